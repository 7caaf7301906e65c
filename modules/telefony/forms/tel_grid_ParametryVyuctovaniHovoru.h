#pragma once

#include "tel_u_actsforothers.h"

#include "repository/lists/rps_GridForm.h"

// The billing parameters of subjects: the template each one has now.
class TTelGridParametryVyuctovaniHovoru : public TTelActingForOthersForm<TrpsGridForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridParametryVyuctovaniHovoru(QObject* owner = nullptr,
                                                           const TVarList* parameters = nullptr,
                                                           const TVarList* internalParameters = nullptr);
};
