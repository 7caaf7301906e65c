#pragma once

#include "agenda/agd_GridBilance.h"

// " Bilance - Výkaz vozidla": the balance rows of trips.
class TVvoGridBilance : public TAgdGridBilance
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVvoGridBilance(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
};
