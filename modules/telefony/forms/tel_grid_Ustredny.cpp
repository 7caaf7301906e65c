/*
 * Describes the list of exchanges in one call of TelSetUpList, with an editor and a deleting
 * procedure, and sets the window's size.
 */
#include "tel_grid_Ustredny.h"

#include "tel_u_list.h"

#include "repository/controls/rps_Properties.h"

// The base is named without its template argument: inside the class the short name already means
// TTelActingForOthersForm<TrpsExtGridForm>, the base given in the header.
TTelGridUstredny::TTelGridUstredny(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    TelSetUpList(*this, {QStringLiteral("Ústředny"),
                         9260,
                         QStringLiteral("TELEFONY.USTREDNY"),
                         QStringLiteral("P_TEL_USTREDNY_READ"),
                         QStringLiteral("TEL_USTREDNY"),
                         QStringLiteral("TTelEditUstredny"),
                         QStringLiteral("P_TEL_USTREDNY_DELETE"),
                         {TelColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 200),
                          TelColumn(QStringLiteral("TYP_USTREDNY"), QStringLiteral("Typ ústředny"), 160),
                          TelColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 360)},
                         {QStringLiteral("NAZEV")}});
    resize(780, 420);
}
