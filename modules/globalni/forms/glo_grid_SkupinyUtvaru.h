#pragma once

#include "repository/lists/rps_GridForm.h"

// The groups units are put into, to filter the units list by.
class TGloGridSkupinyUtvaru : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridSkupinyUtvaru(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};
