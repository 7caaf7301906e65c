/*
 * Fills a grid form entirely from the TypyFirem code list description, all within its constructor.
 */
#include "glo_grid_TypyFirem.h"

#include "glo_CodeList.h"

TGloGridTypyFirem::TGloGridTypyFirem(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    GloSetUpCodeListGrid(*this, GloCodeLists::TypyFirem());
}
