#pragma once

#include "vpr_edit_Workreports.h"

// A row of a continuous work-report form in the work-record editor.
class TVprEditDenniPracovnikDetail : public TVprEditWorkreports
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVprEditDenniPracovnikDetail(QObject* owner = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);
};
