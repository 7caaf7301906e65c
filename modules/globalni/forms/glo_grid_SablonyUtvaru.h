#pragma once

#include "repository/lists/rps_GridForm.h"

// Templates of unit items, applied to many units at once.
class TGloGridSablonyUtvaru : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridSablonyUtvaru(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};
