/*
 * Sets up the list of unit item kinds from its shared register description, adding only its own
 * help topic.
 */
#include "glo_grid_DruhyPolozekUtvaru.h"

#include "glo_UnitRegisters.h"

TGloGridDruhyPolozekUtvaru::TGloGridDruhyPolozekUtvaru(QObject* owner, const TVarList* parameters,
                                                       const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    SetHelpContext(9420);
    GloSetUpUnitRegisterGrid(*this, GloUnitRegisters::DruhyPolozek());
}
