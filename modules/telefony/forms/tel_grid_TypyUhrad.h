#pragma once

#include "repository/lists/rps_GridForm.h"

// The payment types of calls: paid by the firm or by the worker (read only).
class TTelGridTypyUhrad : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridTypyUhrad(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                           const TVarList* internalParameters = nullptr);
};
