#pragma once

#include "repository/lists/rps_ExtGridForm.h"

// The telephone exchanges whose call records the imports read.
class TTelGridUstredny : public TrpsExtGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridUstredny(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
};
