/*
 * Describes the list of payment types, a name and a description for each, in one call of
 * TelSetUpList.
 */
#include "tel_grid_TypyUhrad.h"

#include "tel_u_list.h"

TTelGridTypyUhrad::TTelGridTypyUhrad(QObject* owner, const TVarList* parameters,
                                     const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    // The two empty entries stand where the other lists name an editor's class and a deleting
    // procedure. They have to stay, as the columns after them are found by position.
    TelSetUpList(*this, {QStringLiteral(" Typy úhrad"),
                         0,
                         QStringLiteral("TELEFONY.TYPY_UHRAD"),
                         QStringLiteral("P_TEL_TYPY_UHRAD_READ"),
                         QStringLiteral("TEL_TYPY_UHRAD"),
                         {},
                         {},
                         {TelColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 180),
                          TelColumn(QStringLiteral("POPIS"), QStringLiteral("Popis"), 280)},
                         {QStringLiteral("NAZEV")}});
    resize(540, 320);
}
