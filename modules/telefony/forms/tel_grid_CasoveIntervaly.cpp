/*
 * Sets up the list of time intervals, a single name column with its editor and delete procedure,
 * through one call to TelSetUpList.
 */
#include "tel_grid_CasoveIntervaly.h"

#include "tel_u_list.h"

TTelGridCasoveIntervaly::TTelGridCasoveIntervaly(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TTelActingForOthersForm(owner, parameters, internalParameters)
{
    // The values go by position, and several neighbours are plain strings: the read procedure,
    // table, editor class and delete procedure could be swapped and still compile.
    TelSetUpList(*this, {QStringLiteral(" Časové intervaly"),
                         9030,
                         QStringLiteral("TELEFONY.CASOVE_INTERVALY"),
                         QStringLiteral("P_TEL_CASOVE_INTERVALY_READ"),
                         QStringLiteral("TEL_CASOVE_INTERVALY"),
                         QStringLiteral("TTelEditCasoveIntervaly"),
                         QStringLiteral("P_TEL_CASOVE_INTERVALY_DELETE"),
                         {TelColumn(QStringLiteral("NAZEV"), QStringLiteral("Název"), 260)},
                         {QStringLiteral("NAZEV")}});
    resize(460, 380);
}
