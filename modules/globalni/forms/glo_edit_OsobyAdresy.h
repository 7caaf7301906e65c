#pragma once

#include "glo_edit_CustomAdresy.h"

// An address of a person: a person has no registered office.
class TGloEditOsobyAdresy : public TGloEditCustomAdresy
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditOsobyAdresy(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                             const TVarList* internalParameters = nullptr);
};
