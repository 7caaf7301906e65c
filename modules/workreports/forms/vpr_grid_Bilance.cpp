/*
 * Shows the work-report rows that P_VPR_BILANCE_R returns, with amounts totalled in the footer.
 * The constructor fixes the columns, procedure and sorting, and the unit columns are activated
 * once the base has built the interface. On each filtering the base sets its parameters first,
 * then the key is cleared and the preset selection is applied.
 */
#include "vpr_grid_Bilance.h"

#include "vpr_u_columneditors.h"
#include "vpr_u_workerfilter.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_SelectProc.h"

#include "data/Params.h"
#include "ui/Grid.h"

TVprGridBilance::TVprGridBilance(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("Bilance - Výkaz práce"));
    SetHelpContext(11095);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("WORKREPORTS.BILANCE");
    spSeznam()->SetStoredProcName(QStringLiteral("P_VPR_BILANCE_R"));
    // One call yields both unit columns, 150 and 170 wide; they take effect only through their
    // places in SetColumns.
    const auto [unit, item] = VprUnitColumns(150, 170);
    kis::ui::GridColumn day(QStringLiteral("DATUM_CINNOSTI"), QStringLiteral("Datum"), 85);
    day.DisplayFormat = QStringLiteral("dd.mm.yyyy");
    kis::ui::GridColumn amount(QStringLiteral("CASTKA"), QStringLiteral("Částka"), 100);
    amount.DisplayFormat = QStringLiteral(",#0.00");
    amount.FooterSummary = kis::ui::SummaryKind::Sum;
    Grid()->SetColumns({{QStringLiteral("PLNE_JMENO_PRAC"), QStringLiteral("Pracovník"), 160},
                        day,
                        {QStringLiteral("POCET_MJ"), QStringLiteral("Počet M.J."), 80},
                        {QStringLiteral("MJ_KOD"), QStringLiteral("M.J."), 50},
                        amount,
                        unit,
                        item,
                        {QStringLiteral("TYP_STR"), QStringLiteral("Typ"), 120}});
    // Finds its column by field name, so it has to follow SetColumns.
    VprShowColumnAsHours(*Grid(), QStringLiteral("POCET_MJ"));
    TrpsGridProperties& properties = *GridProperties();
    properties.GridColumnAutoWidth = false;
    properties.Sorting().Add().FieldName = QStringLiteral("DATUM_CINNOSTI");
}

void TVprGridBilance::AfterBuildUserInterface()
{
    TrpsGridForm::AfterBuildUserInterface();
    VprActivateUnitColumns(*Grid());
}

// The base runs first so that the cleared AID is not overwritten by it. A data set without that
// parameter is passed over, and the preset selection is applied either way.
void TVprGridBilance::FilterDataset()
{
    TrpsGridForm::FilterDataset();
    if (kis::data::Param* id = FindCurrentDatasetParam(QStringLiteral("AID")))
        id->Clear();
    VprApplyPresetSelection(*this);
}
