#pragma once

#include "tel_u_actsforothers.h"

#include "repository/lists/rps_GridForm.h"

// The time intervals (days of the week and hours) the billing templates apply in.
class TTelGridCasoveIntervaly : public TTelActingForOthersForm<TrpsGridForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridCasoveIntervaly(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};
