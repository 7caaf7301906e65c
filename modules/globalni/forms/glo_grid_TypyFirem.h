/*
 * Declares a grid form whose invokable constructor lets Qt's meta-object system create it by
 * reflection.
 */
#pragma once

#include "repository/lists/rps_GridForm.h"

// Legal forms of firms.
class TGloGridTypyFirem : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridTypyFirem(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
};
