/*
 * Fills a grid form entirely from the Tituly code list description, within its constructor.
 */
#include "glo_grid_Tituly.h"

#include "glo_CodeList.h"

TGloGridTituly::TGloGridTituly(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    GloSetUpCodeListGrid(*this, GloCodeLists::Tituly());
}
