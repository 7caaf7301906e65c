#pragma once

#include "glo_edit_OsobaUtvaru.h"

// A person responsible for a unit for a time.
class TGloEditOdpovedneOsobyUtvaru : public TGloEditOsobaUtvaru
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditOdpovedneOsobyUtvaru(QObject* owner = nullptr,
                                                      const TVarList* parameters = nullptr,
                                                      const TVarList* internalParameters = nullptr);
};
