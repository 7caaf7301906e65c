#pragma once

#include "tel_u_actsforothers.h"

#include "repository/lists/rps_GridForm.h"

// The limits of the calls the firm pays beyond its contacts.
class TTelGridOmezeniOstHovoru : public TTelActingForOthersForm<TrpsGridForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridOmezeniOstHovoru(QObject* owner = nullptr,
                                                  const TVarList* parameters = nullptr,
                                                  const TVarList* internalParameters = nullptr);
};
