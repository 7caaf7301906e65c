#pragma once

#include "repository/lists/rps_GridForm.h"

// Kinds of phone numbers of the subjects.
class TGloGridTypyTelefonu : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridTypyTelefonu(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                              const TVarList* internalParameters = nullptr);
};
