#pragma once

#include "repository/lists/rps_GridForm.h"

// Titles of persons, before and after the name.
class TGloGridTituly : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridTituly(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                        const TVarList* internalParameters = nullptr);
};
