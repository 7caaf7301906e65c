/*
 * Declares two list windows and a recording editor for the tests. Each list constructor only fills
 * in data: its source, its columns and its grid properties. The documents list refers to the
 * editor by class name, and the registrars below make the classes known under their meta-objects.
 * The editor copies four internal parameters into a list shared by the whole process and then asks
 * to be closed, so a test can read how it was opened.
 */
#include "zko_grid_Doklady.h"

#include "repository/controls/rps_Properties.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_SQLMemQuery.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_SelectProc.h"

#include "data/UpdateSql.h"
#include "ui/Grid.h"

namespace {

// These objects register the classes during static initialization, before any test body runs.
const TacClassRegistrar doklady(TZkoGridDoklady::staticMetaObject);
const TacClassRegistrar druhy(TZkoGridDruhy::staticMetaObject);
const TacClassRegistrar editor(TZkoEditDoklad::staticMetaObject);

} // namespace

TZkoGridDoklady::TZkoGridDoklady(QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("Doklady"));
    spSeznam()->SetStoredProcName(QStringLiteral("P_ZKO_DOKLADY_SEZNAM"));
    auto* update = new kis::data::UpdateSql(this);
    // Reads one record again by its ID. ID_OBDOBI is not selected, so a refresh brings no new
    // value for that column.
    update->RefreshSQL =
        QStringLiteral("SELECT NAZEV, CASTKA, STAV_ZAZNAMU, SCHVALENO FROM ZKO_DOKLADY WHERE ID = :ID");
    spSeznam()->SetUpdateObject(update);
    // Built apart because format and footer sum go beyond the three constructor values; both must
    // be set before the column is copied into the list below.
    kis::ui::GridColumn castka(QStringLiteral("CASTKA"), QStringLiteral("Částka"), 90);
    castka.DisplayFormat = QStringLiteral("#,##0.00");
    castka.FooterSummary = kis::ui::SummaryKind::Sum;
    Grid()->SetColumns({{QStringLiteral("ID"), QStringLiteral("ID"), 50},
                        {QStringLiteral("NAZEV"), QStringLiteral("Název"), 220},
                        castka,
                        {QStringLiteral("ID_OBDOBI"), QStringLiteral("Období"), 60}});
    TrpsGridProperties& properties = *GridProperties();
    properties.TableName = QStringLiteral("ZKO_DOKLADY");
    properties.DeleteProcedure = QStringLiteral("P_ZKO_DOKLADY_D");
    // Must match the class name exactly; the compiler does not check it if the class is renamed.
    properties.EditClassName = QStringLiteral("TZkoEditDoklad");
    properties.SetAllowPeriods(true);
    properties.AllowStates = true;
    properties.AllowPrint = true;
    properties.GridFooter = true;
    properties.FieldsToStateChange = QStringLiteral("NAZEV;CASTKA");
    properties.StateColumns().StavZaznamu().SetVisible(true);
    properties.StateColumns().Schvaleno().SetVisible(true);
    properties.Sorting().Add().FieldName = QStringLiteral("ID");
}

TZkoGridDruhy::TZkoGridDruhy(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    setWindowTitle(QStringLiteral("Druhy dokladů"));
    // This list is fed by a query on mqSeznam, not by a procedure on spSeznam as the documents
    // are.
    mqSeznam()->SetSQL(QStringLiteral("SELECT * FROM ZKO_DRUHY ORDER BY ID"));
    Grid()->SetColumns({{QStringLiteral("ID"), QStringLiteral("ID"), 50},
                        {QStringLiteral("NAZEV"), QStringLiteral("Název"), 200}});
    GridProperties()->TableName = QStringLiteral("ZKO_DRUHY");
    GridProperties()->SwitchToSQLMemTable = true;
}

TZkoEditDoklad::TZkoEditDoklad(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TacForm(owner, parameters, internalParameters)
{
    const TVarList& internal = InternalParameters();
    // The values follow the field order of Opening. All four are variants, so a swapped pair would
    // still compile.
    Opened().push_back({ParamValue(internal, QLatin1String(csEditMode)),
                        ParamValue(internal, QLatin1String(csEditedRecords)),
                        ParamValue(internal, QLatin1String(csPeriodID)),
                        ParamValue(internal, QLatin1String(csCallClassName))});
    SetCloseForm(true);
}

std::vector<TZkoEditDoklad::Opening>& TZkoEditDoklad::Opened()
{
    // Created on the first call and kept until the program ends, so openings add up across tests.
    // A later push_back may invalidate references to earlier entries.
    static std::vector<Opening> opened;
    return opened;
}
