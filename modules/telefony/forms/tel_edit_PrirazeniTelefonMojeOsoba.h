#pragma once

#include "globalni/forms/glo_edit_CustomPrirazeniTelefonSubjekt.h"

// An assignment of a number of the user's own book to one of his own contacts.
class TTelEditPrirazeniTelefonMojeOsoba : public TGloEditCustomPrirazeniTelefonSubjekt
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TTelEditPrirazeniTelefonMojeOsoba(QObject* owner = nullptr,
                                                           const TVarList* parameters = nullptr,
                                                           const TVarList* internalParameters = nullptr);
};
