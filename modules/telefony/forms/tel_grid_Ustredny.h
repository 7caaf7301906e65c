#pragma once

#include "tel_u_actsforothers.h"

#include "repository/lists/rps_ExtGridForm.h"

// The telephone exchanges whose call records the imports read: who acts for others writes them.
class TTelGridUstredny : public TTelActingForOthersForm<TrpsExtGridForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridUstredny(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
};
