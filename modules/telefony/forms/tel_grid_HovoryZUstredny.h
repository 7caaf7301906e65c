/*
 * Declares the list of exchange calls, which adds only a constructor to its base.
 */
#pragma once

#include "tel_u_actsforothers.h"

#include "repository/lists/rps_GridForm.h"

// The calls the exchanges recorded, as they were imported.
class TTelGridHovoryZUstredny : public TTelActingForOthersForm<TrpsGridForm>
{
    Q_OBJECT
public:
    // Q_INVOKABLE lets Qt's meta-object create the list; the defaults allow it without arguments.
    Q_INVOKABLE explicit TTelGridHovoryZUstredny(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};
