#pragma once

#include "glo_RegisterGridForm.h"

// The firms ("Kontakty"): the inactive filter remembered per user, approval of the selected firms
// and its withdrawal, and the reports on firms.
class TGloGridFirmy : public TGloRegisterGridForm
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloGridFirmy(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                       const TVarList* internalParameters = nullptr);
};
