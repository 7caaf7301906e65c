/*
 * Declares a list form that adds nothing to TrpsGridForm but a constructor, where the register's
 * description is applied.
 */
#pragma once

#include "repository/lists/rps_GridForm.h"

// The kinds of unit items.
class TGloGridDruhyPolozekUtvaru : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridDruhyPolozekUtvaru(QObject* owner = nullptr,
                                                    const TVarList* parameters = nullptr,
                                                    const TVarList* internalParameters = nullptr);
};
