#pragma once

#include "vpr_u_workerlist.h"

// "Kontrola překročení pracovní doby": per worker and day of the period, the hours recorded in
// work records beside the working time; read only.
class TvprGridKontrolaPracovniDoby : public TVprGridWorkerList
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TvprGridKontrolaPracovniDoby(QObject* owner = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);

    bool OnNewRecordUpdate() override { return false; }
    bool OnOpenRecordUpdate() override { return false; }
    bool OnEditRecordUpdate() override { return false; }
    bool OnDeleteRecordUpdate() override { return false; }

protected:
    void AfterBuildUserInterface() override;
};
