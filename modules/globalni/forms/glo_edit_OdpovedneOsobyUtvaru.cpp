/*
 * Supplies the texts, procedure names, table and generator that turn the shared unit-person editor
 * into the one for responsible persons. It adds no behaviour; the arguments are told apart by
 * position alone, since all are strings.
 */
#include "glo_edit_OdpovedneOsobyUtvaru.h"

TGloEditOdpovedneOsobyUtvaru::TGloEditOdpovedneOsobyUtvaru(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TGloEditOsobaUtvaru(owner, parameters, internalParameters, QStringLiteral(" Odpovědné osoby útvaru"),
                          QStringLiteral("GLOBALNI.ODPOVEDNE_OSOBY_UTVARU"),
                          QStringLiteral("P_GLO_ODPOVEDNE_OSOBY_UTV_R_EXT"),
                          QStringLiteral("P_GLO_ODPOVEDNE_OSOBY_UTVARU"),
                          QStringLiteral("GLO_ODPOVEDNE_OSOBY_UTVARU"),
                          QStringLiteral("G_GLO_ODPOVEDNE_OSOBY_UTVARU"), QStringLiteral("Odpovědná osoba"))
{}
