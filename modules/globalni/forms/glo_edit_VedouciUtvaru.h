#pragma once

#include "glo_edit_OsobaUtvaru.h"

// The head of a unit for a time.
class TGloEditVedouciUtvaru : public TGloEditOsobaUtvaru
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditVedouciUtvaru(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                               const TVarList* internalParameters = nullptr);
};
