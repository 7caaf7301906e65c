/*
 * Fills a grid form entirely from the Zeme code list description, within its constructor.
 */
#include "glo_grid_Zeme.h"

#include "glo_CodeList.h"

TGloGridZeme::TGloGridZeme(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    GloSetUpCodeListGrid(*this, GloCodeLists::Zeme());
}
