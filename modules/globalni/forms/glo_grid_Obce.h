#pragma once

#include "repository/lists/rps_GridForm.h"

// Municipalities with their district; the addresses choose from them.
class TGloGridObce : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridObce(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                      const TVarList* internalParameters = nullptr);
};
