/*
 * Fills a grid form entirely from the TypyAdres code list description, all within its constructor.
 */
#include "glo_grid_TypyAdres.h"

#include "glo_CodeList.h"

TGloGridTypyAdres::TGloGridTypyAdres(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    GloSetUpCodeListGrid(*this, GloCodeLists::TypyAdres());
}
