#pragma once

#include "glo_edit_CustomPrirazeniTelefonSubjekt.h"

// The assignment editor the person, firm and phone-number editors open for their assignments.
class TGloEditPrirazeniTelefonSubjekt : public TGloEditCustomPrirazeniTelefonSubjekt
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditPrirazeniTelefonSubjekt(QObject* owner = nullptr,
                                                         const TVarList* parameters = nullptr,
                                                         const TVarList* internalParameters = nullptr);
};
