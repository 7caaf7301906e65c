#pragma once

#include "tel_u_actsforothers.h"

#include "repository/lists/rps_GridForm.h"

// Which subject a branch of an exchange belonged to, and when.
class TTelGridPobockyKSubjektum : public TTelActingForOthersForm<TrpsGridForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridPobockyKSubjektum(QObject* owner = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
};
