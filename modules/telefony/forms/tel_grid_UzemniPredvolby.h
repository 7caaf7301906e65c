#pragma once

#include "repository/lists/rps_GridForm.h"

// The area codes of the countries, which tell the region of a number.
class TTelGridUzemniPredvolby : public TrpsGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelGridUzemniPredvolby(QObject* owner = nullptr,
                                                 const TVarList* parameters = nullptr,
                                                 const TVarList* internalParameters = nullptr);
};
