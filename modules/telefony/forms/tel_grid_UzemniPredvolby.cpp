/*
 * Describes the list of area codes in one call of TelSetUpList, with the country, the code, the
 * region and the code's length as columns, and sets the window's size.
 */
#include "tel_grid_UzemniPredvolby.h"

#include "tel_u_list.h"

TTelGridUzemniPredvolby::TTelGridUzemniPredvolby(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    // The closing entry names ZEME, where the other registers name NAZEV, because this list has no
    // such column. A name put there should be one of the columns above it.
    TelSetUpList(*this, {QStringLiteral(" Územní předvolby"),
                         9100,
                         QStringLiteral("TELEFONY.UZEMNI_PREDVOLBY"),
                         QStringLiteral("P_TEL_UZEMNI_PREDVOLBY_READ"),
                         QStringLiteral("TEL_UZEMNI_PREDVOLBY"),
                         QStringLiteral("TTelEditUzemniPredvolby"),
                         QStringLiteral("P_TEL_UZEMNI_PREDVOLBY_DELETE"),
                         {TelColumn(QStringLiteral("ZEME"), QStringLiteral("Země"), 140),
                          TelColumn(QStringLiteral("PREDVOLBA"), QStringLiteral("Předvolba"), 90),
                          TelColumn(QStringLiteral("OBLAST"), QStringLiteral("Oblast"), 220),
                          TelColumn(QStringLiteral("DELKA_KODU_OBLASTI"), QStringLiteral("Délka kódu"), 90)},
                         {QStringLiteral("ZEME")}});
    resize(620, 420);
}
