/*
 * Builds the list of unit groups by passing this form and the Skupiny register to the shared
 * set-up.
 */
#include "glo_grid_SkupinyUtvaru.h"

#include "glo_UnitRegisters.h"

TGloGridSkupinyUtvaru::TGloGridSkupinyUtvaru(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    SetHelpContext(9430);
    GloSetUpUnitRegisterGrid(*this, GloUnitRegisters::Skupiny());
}
