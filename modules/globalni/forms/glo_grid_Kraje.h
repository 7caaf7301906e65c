/*
 * Declares a list form for regions that adds only a constructor to the general one.
 */
#pragma once

#include "repository/lists/rps_GridForm.h"

// Regions of the municipalities.
class TGloGridKraje : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridKraje(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
};
