/*
 * Ties the form classes to their descriptions: each constructor passes one register and its own
 * arguments on to the base form, which does the rest. Behaviour is therefore changed in the
 * description or in the base class, not here.
 */
#include "obv_Registers.h"

#include "obv_RegisterDescriptions.h"

TObvGridZbozi::TObvGridZbozi(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdGridForm(ObvRegisters::Zbozi(), owner, parameters, internalParameters)
{}

TObvEditZbozi::TObvEditZbozi(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TAgdEditForm(ObvRegisters::Zbozi(), owner, parameters, internalParameters)
{}

TObvGridZpusobyDodani::TObvGridZpusobyDodani(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TAgdGridForm(ObvRegisters::ZpusobyDodani(), owner, parameters, internalParameters)
{}

TObvEditZpusobyDodani::TObvEditZpusobyDodani(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TAgdEditForm(ObvRegisters::ZpusobyDodani(), owner, parameters, internalParameters)
{}

TObvGridFormyUhrady::TObvGridFormyUhrady(QObject* owner, const TVarList* parameters,
                                         const TVarList* internalParameters)
    : TAgdGridForm(ObvRegisters::FormyUhrady(), owner, parameters, internalParameters)
{}

// The matching editor, TObvEditUzivatele, has a file of its own because it adds a password box to
// what the description gives.
TObvGridUzivatele::TObvGridUzivatele(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TAgdGridForm(ObvRegisters::Uzivatele(), owner, parameters, internalParameters)
{}

// Built on the document grid, in step with Documents being set in the order description; the other
// lists here use the plain grid.
TObvGridObjednavky::TObvGridObjednavky(QObject* owner, const TVarList* parameters,
                                       const TVarList* internalParameters)
    : TAgdDocGridForm(ObvRegisters::Objednavky(), owner, parameters, internalParameters)
{}
