/*
 * Builds the list of unit item templates by passing this form and the Sablony register to the
 * shared set-up.
 */
#include "glo_grid_SablonyUtvaru.h"

#include "glo_UnitRegisters.h"

TGloGridSablonyUtvaru::TGloGridSablonyUtvaru(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    SetHelpContext(9440);
    GloSetUpUnitRegisterGrid(*this, GloUnitRegisters::Sablony());
}
