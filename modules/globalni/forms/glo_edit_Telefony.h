#pragma once

#include "glo_edit_CustomTelefony.h"

// The phone-number editor of the menu: a new number is stored through the database, which finds or
// creates the number itself; a subject is assigned here or in the assignment editor.
class TGloEditTelefony : public TGloEditCustomTelefony
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TGloEditTelefony(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                                          const TVarList* internalParameters = nullptr);
};
