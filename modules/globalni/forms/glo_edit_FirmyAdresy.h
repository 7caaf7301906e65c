#pragma once

#include "glo_edit_CustomAdresy.h"

// An address of a firm, which may be its registered office.
class TGloEditFirmyAdresy : public TGloEditCustomAdresy
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditFirmyAdresy(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                             const TVarList* internalParameters = nullptr);
};
