/*
 * Sets up the list of subjects with the billing template now assigned to each, through one call to
 * TelSetUpList.
 */
#include "tel_grid_ParametryVyuctovaniHovoru.h"

#include "tel_u_list.h"

TTelGridParametryVyuctovaniHovoru::TTelGridParametryVyuctovaniHovoru(QObject* owner,
                                                                     const TVarList* parameters,
                                                                     const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    // The values go by position, and the strings in the middle would compile in any order: read
    // procedure, table, editor class, delete procedure. Field names such as AKTUALNI_SABLONA have
    // to match what the read procedure returns, not the table's own columns.
    TelSetUpList(*this, {QStringLiteral(" Šablony vyúčtování k subjektům"),
                         9110,
                         QStringLiteral("TELEFONY.SABLONY_K_SUBJEKTUM"),
                         QStringLiteral("P_TEL_PARAM_VYUCT_HOVORU_READ"),
                         QStringLiteral("TEL_PARAM_VYUCT_HOVORU"),
                         QStringLiteral("TTelEditParametryVyuctovaniHovoru"),
                         QStringLiteral("P_TEL_PARAM_VYUCT_HOVORU_DELETE"),
                         {TelColumn(QStringLiteral("SUBJEKT"), QStringLiteral("Subjekt"), 240),
                          TelColumn(QStringLiteral("AKTUALNI_SABLONA"),
                                    QStringLiteral("Aktuálně přiřazená šablona"), 220)},
                         {QStringLiteral("SUBJEKT")}});
    resize(560, 400);
}
