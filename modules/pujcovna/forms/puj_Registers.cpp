/*
 * Connects each rental form to its register description and otherwise leaves all work to the
 * generic grid and edit forms. The grid and the editor of a register pass the same description
 * object, so a change to a field or column is made once, in the description.
 */
#include "puj_Registers.h"

#include "puj_RegisterDescriptions.h"

// Whichever of this grid and its editor is constructed first causes the description to be built.
TPujGridPujcovny::TPujGridPujcovny(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TAgdGridForm(PujRegisters::Pujcovny(), owner, parameters, internalParameters)
{}

TPujEditPujcovny::TPujEditPujcovny(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TAgdEditForm(PujRegisters::Pujcovny(), owner, parameters, internalParameters)
{}

TPujGridSkupinyPredmetu::TPujGridSkupinyPredmetu(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TAgdGridForm(PujRegisters::SkupinyPredmetu(), owner, parameters, internalParameters)
{}

TPujEditSkupinyPredmetu::TPujEditSkupinyPredmetu(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TAgdEditForm(PujRegisters::SkupinyPredmetu(), owner, parameters, internalParameters)
{}

// The description's function has a shorter name than the form: DruhyPrijmu serves both this grid
// and its editor.
TPujGridDruhyPrijmuDoPujcoven::TPujGridDruhyPrijmuDoPujcoven(QObject* owner, const TVarList* parameters,
                                                             const TVarList* internalParameters)
    : TAgdGridForm(PujRegisters::DruhyPrijmu(), owner, parameters, internalParameters)
{}

TPujEditDruhyPrijmuDoPujcoven::TPujEditDruhyPrijmuDoPujcoven(QObject* owner, const TVarList* parameters,
                                                             const TVarList* internalParameters)
    : TAgdEditForm(PujRegisters::DruhyPrijmu(), owner, parameters, internalParameters)
{}
