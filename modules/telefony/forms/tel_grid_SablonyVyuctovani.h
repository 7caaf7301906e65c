#pragma once

#include "tel_u_actsforothers.h"

#include "repository/lists/rps_ExtGridForm.h"

// The billing templates: which calls the firm pays, in which time intervals and up to which limit.
class TTelGridSablonyVyuctovani : public TTelActingForOthersForm<TrpsExtGridForm>
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridSablonyVyuctovani(QObject* owner = nullptr,
                                                   const TVarList* parameters = nullptr,
                                                   const TVarList* internalParameters = nullptr);
};
