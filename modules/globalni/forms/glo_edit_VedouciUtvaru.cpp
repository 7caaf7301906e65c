/*
 * Adapts the editor of a person assigned to a unit to heads of units: it passes its caption,
 * procedures and table name to TGloEditOsobaUtvaru and adds no behaviour of its own.
 */
#include "glo_edit_VedouciUtvaru.h"

TGloEditVedouciUtvaru::TGloEditVedouciUtvaru(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TGloEditOsobaUtvaru(owner, parameters, internalParameters, QStringLiteral(" Vedoucí útvaru"),
                          QStringLiteral("GLOBALNI.VEDOUCI_UTVARU"),
                          QStringLiteral("P_GLO_VEDOUCI_UTVARU_R_EXT"),
                          QStringLiteral("P_GLO_VEDOUCI_UTVARU"), QStringLiteral("GLO_VEDOUCI_UTVARU"),
                          QStringLiteral("G_GLO_VEDOUCI_UTVARU"), QStringLiteral("Vedoucí útvaru"))
{}
