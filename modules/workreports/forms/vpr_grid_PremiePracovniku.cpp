/*
 * Sets up the list of workers' bonuses on top of the common worker list. The constructor names the
 * procedures that read and delete, the table and the edit form, and the base class works from
 * these settings. One callback stays behind in the grid properties and supplies the worker when a
 * new bonus is entered.
 */
#include "vpr_grid_PremiePracovniku.h"

#include "vpr_u_columneditors.h"
#include "vpr_u_workerfilter.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_SelectProc.h"

#include "ui/Grid.h"

TVprGridPremiePracovniku::TVprGridPremiePracovniku(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TVprGridWorkerList(owner, parameters, internalParameters, TFilterWorkers::All)
{
    setWindowTitle(QStringLiteral("Prémie pracovníků"));
    SetHelpContext(11090);
    // The work record list adds the same tag, so both lists fall under one right.
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("WORKREPORTS.WORKREPORTS");
    spSeznam()->SetStoredProcName(QStringLiteral("P_VPR_PREMIE_PRACOVNIK_R"));

    // The two columns come as a linked pair: the item editor reads the row's ID_UTVARU, so both
    // belong in the same grid.
    const auto [unit, item] = VprUnitColumns(160, 180);
    kis::ui::GridColumn day(QStringLiteral("DATUM"), QStringLiteral("Datum"), 85);
    day.DisplayFormat = QStringLiteral("dd.mm.yyyy");
    kis::ui::GridColumn bonus(QStringLiteral("PREMIE"), QStringLiteral("Prémie"), 100);
    bonus.DisplayFormat = QStringLiteral(",#.00");
    bonus.FooterSummary = kis::ui::SummaryKind::Sum;
    kis::ui::GridColumn confirmed(QStringLiteral("SCHVALENO"), QStringLiteral("Schváleno"), 70);
    confirmed.CheckBox = true;
    Grid()->SetColumns(
        {{QStringLiteral("PRACOVNIK"), QStringLiteral("Pracovník"), 170}, day, bonus, unit, item, confirmed});

    TrpsGridProperties& properties = *GridProperties();
    properties.SetAllowPeriods(true);
    properties.SetAllowPeriodsSegments(true);
    properties.AllowRecordInfo = true;
    properties.AllowStates = true;
    properties.EditClassName = QStringLiteral("TVprEditPremiePracovniku");
    properties.TableName = QStringLiteral("VPR_PREMIE_PRACOVNIK");
    properties.DeleteProcedure = QStringLiteral("P_VPR_PREMIE_PRACOVNIK_D");
    properties.FieldsToStateChange = QStringLiteral("DATUM,PRACOVNIK,PREMIE");
    properties.GridColumnAutoWidth = false;
    // The order of the names is the order of sorting: by day first, then by worker within the day.
    for (const char* field : {"DATUM", "PRACOVNIK"})
        properties.Sorting().Add().FieldName = QLatin1String(field);
    // A new bonus is the focused row's worker's, as a new membership is.
    properties.OnGetInsertParameters = [this](TVarList& parameters) {
        // Runs when the insert parameters are asked for, not during construction, so it sees the
        // grid as it stands then. It holds this, so it must not be called after the grid is gone.
        VprPutEditedWorker(*this, std::nullopt, parameters);
    };
}
