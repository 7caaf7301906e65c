/*
 * Sets up a read-only worker list that shows, per worker and day, the total hours beside the
 * working time. The constructor hands the base class a stored procedure, the columns, the period
 * settings and the sort field. Once the base has built the interface, AfterBuildUserInterface
 * takes the record actions away, in line with the header's update handlers, which return false.
 */
#include "vpr_grid_KontrolaPracovniDoby.h"

#include "vpr_u_columneditors.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_SelectProc.h"

#include "ui/Grid.h"

#include <QAction>

TvprGridKontrolaPracovniDoby::TvprGridKontrolaPracovniDoby(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TVprGridWorkerList(owner, parameters, internalParameters, TFilterWorkers::OwnEmployees)
{
    setWindowTitle(QStringLiteral("Kontrola překročení pracovní doby"));
    SetHelpContext(11080);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("WORKREPORTS.PRACOVNI_DOBA_KONTROLA");
    spSeznam()->SetStoredProcName(QStringLiteral("P_VPR_PRACOVNI_DOBA_KONTROLA"));
    kis::ui::GridColumn workingTime(QStringLiteral("PRACOVNI_DOBA"), QStringLiteral("Pracovní doba (h)"),
                                    110);
    workingTime.DisplayFormat = QStringLiteral("#0.00");
    kis::ui::GridColumn day(QStringLiteral("DATUM"), QStringLiteral("Datum"), 90);
    day.DisplayFormat = QStringLiteral("dd.mm.yyyy");
    kis::ui::GridColumn hours(QStringLiteral("CELKOVY_POCET_HODIN"), QStringLiteral("Počet hodin (celkem)"),
                              130);
    hours.DisplayFormat = QStringLiteral("[h]:nn");
    hours.FooterSummary = kis::ui::SummaryKind::Sum;
    Grid()->SetColumns({{QStringLiteral("PLNE_JMENO_PRACOVNIKA"), QStringLiteral("Pracovník"), 200},
                        day,
                        hours,
                        workingTime});
    // Has to follow SetColumns: the column is looked up by its field, and when the grid has none
    // the call returns without a word.
    VprShowColumnAsHours(*Grid(), QStringLiteral("CELKOVY_POCET_HODIN"));
    TrpsGridProperties& properties = *GridProperties();
    properties.SetAllowPeriods(true);
    properties.SetAllowPeriodsSegments(true);
    properties.GridColumnAutoWidth = false;
    properties.GridFooter = true;
    // A row is one worker on one day, so neither field identifies it alone: a worker returns on
    // other dates and a date returns for other workers.
    properties.KeyFieldNames = QStringLiteral("DATUM;ID_PRACOVNIKA");
    properties.Sorting().Add().FieldName = QStringLiteral("DATUM");
}

void TvprGridKontrolaPracovniDoby::AfterBuildUserInterface()
{
    // The base goes first so that the settings below have the last word on these actions.
    TVprGridWorkerList::AfterBuildUserInterface();
    // The check is read only: its record actions are neither offered nor shown.
    for (QAction* action : {actNewRecord, actOpenRecord, actEditRecord, actDeleteRecord}) {
        action->setEnabled(false);
        action->setVisible(false);
    }
}
