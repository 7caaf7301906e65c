#pragma once

#include "repository/lists/rps_GridForm.h"

// Every unit the user sees with each of its items, heads and responsible persons: read only.
class TGloGridSeznamUtvaruAPolozek : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridSeznamUtvaruAPolozek(QObject* owner = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);

    bool OnNewRecordUpdate() override { return false; }
    bool OnOpenRecordUpdate() override { return false; }
    bool OnEditRecordUpdate() override { return false; }
    bool OnDeleteRecordUpdate() override { return false; }

protected:
    void BuildMenu() override;
};
