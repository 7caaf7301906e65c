/*
 * Configures a grid over the firm phone number procedure, and a register variant of it that can
 * also print. The base constructor supplies the procedure, columns, editor, table, delete call and
 * sorting; the derived constructor runs after it and adds only the security tag and the print
 * permission. BuildMenu then appends four report actions to the menu the base has built.
 */
#include "glo_grid_Telefony.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"

#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_ExtendedActions.h"

#include "data/Params.h"
#include "ui/Grid.h"

TGloGridCustomTelefony::TGloGridCustomTelefony(QObject* owner, const TVarList* parameters,
                                               const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters)
{
    SetHelpContext(8480);
    setWindowTitle(QStringLiteral(" Telefonní čísla"));
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_TELEFONY_FIREMNI_READ"));
    Grid()->SetColumns({{QStringLiteral("PREDVOLBA"), QStringLiteral("Předvolba"), 80},
                        {QStringLiteral("TELEFON"), QStringLiteral("Telefonní číslo"), 140},
                        {QStringLiteral("SUBJEKT"), QStringLiteral("Subjekt (aktuální)"), 260}});
    TrpsGridProperties& properties = *GridProperties();
    properties.EditClassName = QStringLiteral("TGloEditTelefony");
    properties.TableName = QStringLiteral("GLO_TELEFONY_FIREMNI");
    properties.KeyParamName = QStringLiteral("AID");
    properties.DeleteProcedure = QStringLiteral("P_GLO_TELEFONY_FIREMNI_DELETE");
    // The order of the two Add calls is the sort order: by prefix first, then by number among
    // equal prefixes.
    properties.Sorting().Add().FieldName = QStringLiteral("PREDVOLBA");
    properties.Sorting().Add().FieldName = QStringLiteral("TELEFON");
}

TGloGridTelefony::TGloGridTelefony(QObject* owner, const TVarList* parameters,
                                   const TVarList* internalParameters)
    : TGloGridCustomTelefony(owner, parameters, internalParameters)
{
    SetHelpContext(8480);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.TELEFONNI_CISLA");
    GridProperties()->AllowPrint = true;
}

// The base menu is built first, because the reports go into its print submenu siTisk. The form
// owns each action, so nothing here deletes them.
void TGloGridTelefony::BuildMenu()
{
    TGloGridCustomTelefony::BuildMenu();
    const struct
    {
        const char* Name;
        const char* Caption;
        const char* Report;
    } reports[] = {
        {"actSeznamSubjektuTelefonuDatum", "Jmenný telefonní seznam",
         "Globalni.SeznamSubjektuATelefonuDatum"},
        {"actSeznamSubjektuTelefonuObdobi", "Historie přiřazení telefonních čísel dle subjektů",
         "Globalni.SeznamSubjektuATelefonuObdobi"},
        {"actSeznamTelefonuSubjektuDatum", "Telefonní seznam", "Globalni.SeznamTelefonuASubjektuDatum"},
        {"actSeznamTelefonuSubjektuObdobi", "Historie přiřazení telefonních čísel",
         "Globalni.SeznamTelefonuASubjektuObdobi"},
    };
    bool first = true;
    for (const auto& report : reports) {
        auto* action = new TReportExecuteAction(this);
        action->setObjectName(QLatin1String(report.Name));
        // Captions contain Czech diacritics and need UTF-8 decoding; the names and report paths
        // are plain ASCII.
        action->setText(QString::fromUtf8(report.Caption));
        action->SetReportPath(QLatin1String(report.Report));
        // The last argument is true for the first report only.
        CreateMenuItem(action, QStringLiteral("siTisk"), -1, first);
        first = false;
    }
}
