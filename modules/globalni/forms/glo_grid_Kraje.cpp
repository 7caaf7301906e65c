/*
 * Sets up the list of regions wholly from its shared code list description.
 */
#include "glo_grid_Kraje.h"

#include "glo_CodeList.h"

TGloGridKraje::TGloGridKraje(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    GloSetUpCodeListGrid(*this, GloCodeLists::Kraje());
}
