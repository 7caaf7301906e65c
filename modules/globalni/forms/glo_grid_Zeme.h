#pragma once

#include "repository/lists/rps_GridForm.h"

// Countries with their dialling prefix; one of them is the company's own.
class TGloGridZeme : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridZeme(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                      const TVarList* internalParameters = nullptr);
};
