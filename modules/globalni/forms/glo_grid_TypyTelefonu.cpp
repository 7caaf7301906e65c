/*
 * Fills a grid form entirely from the TypyTelefonu code list description, with all work in its
 * constructor.
 */
#include "glo_grid_TypyTelefonu.h"

#include "glo_CodeList.h"

TGloGridTypyTelefonu::TGloGridTypyTelefonu(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    GloSetUpCodeListGrid(*this, GloCodeLists::TypyTelefonu());
}
