/*
 * Describes the list of billing templates in one call of TelSetUpList and sets the window's size.
 * The constructor is the only code here; reading, editing and deleting work through the names
 * passed in the description.
 */
#include "tel_grid_SablonyVyuctovani.h"

#include "tel_u_list.h"

TTelGridSablonyVyuctovani::TTelGridSablonyVyuctovani(QObject* owner, const TVarList* parameters,
                                                     const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    // The entries are told apart by their position alone: the reading procedure is fourth, the
    // table fifth, the editor's class sixth and the deleting procedure seventh. The columns form
    // two pairs, a check column for whether the calls are paid and the time interval that goes
    // with it, first for the firm's calls and then for the others.
    TelSetUpList(*this, {QStringLiteral(" Šablony vyúčtování hovorného"),
                         9050,
                         QStringLiteral("TELEFONY.SABLONY_VYUCTOVANI"),
                         QStringLiteral("P_TEL_VYUCTOVANI_SABLONY_READ"),
                         QStringLiteral("TEL_VYUCTOVANI_SABLONY"),
                         QStringLiteral("TTelEditSablonyVyuctovani"),
                         QStringLiteral("P_TEL_VYUCTOVANI_SABLONY_DELETE"),
                         {TelColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 200),
                          TelCheckColumn(QStringLiteral("UHRADA_FIREMNICH_HOVORU"),
                                         QStringLiteral("Úhrada firemních hovorů"), 140),
                          TelColumn(QStringLiteral("CASOVY_INTERVAL_FIREMNICH"),
                                    QStringLiteral("Časový interval firemních hovorů"), 190),
                          TelCheckColumn(QStringLiteral("UHRADA_OSTATNICH_HOVORU"),
                                         QStringLiteral("Úhrada ostatních hovorů"), 140),
                          TelColumn(QStringLiteral("CASOVY_INTERVAL_OSTATNICH"),
                                    QStringLiteral("Časový interval ostatních hovorů"), 190),
                          TelColumn(QStringLiteral("LIMIT"), QStringLiteral("Limit"), 160)},
                         {QStringLiteral("NAZEV")}});
    resize(1000, 420);
}
