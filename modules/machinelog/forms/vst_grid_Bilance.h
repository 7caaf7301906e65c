#pragma once

#include "agenda/agd_GridBilance.h"

// " Bilance - Výkaz stroje": the balance rows of machine entries.
class TVstGridBilance : public TAgdGridBilance
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TVstGridBilance(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                         const TVarList* internalParameters = nullptr);
};
