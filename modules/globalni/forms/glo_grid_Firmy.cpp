/*
 * Sets up the list of firms; all of it happens in the constructor, and the running behaviour comes
 * from TGloRegisterGridForm. The base gets the key parameter and the name of the inactive filter's
 * action. The constructor then adds the security tag, the reading procedure, the columns, the grid
 * properties for editing and deleting, and finally the reports.
 */
#include "glo_grid_Firmy.h"

#include "glo_u_registerlist.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/lists/rps_RowPictures.h"

#include "appframe/db/ac_SelectProc.h"

#include "ui/Grid.h"

namespace {

kis::ui::GridColumn Column(const QString& field, const QString& caption, int width, bool visible = true)
{
    // A column with "visible" false is still defined in the grid, only not shown.
    kis::ui::GridColumn column(field, caption, width);
    column.Visible = visible;
    return column;
}

kis::ui::GridColumn CheckColumn(const QString& field, const QString& caption, int width)
{
    kis::ui::GridColumn column(field, caption, width);
    column.CheckBox = true;
    return column;
}

} // namespace

TGloGridFirmy::TGloGridFirmy(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TGloRegisterGridForm(owner, parameters, internalParameters, QStringLiteral("AID_FIRMY"), "actNeaktivni",
                           true)
{
    setWindowTitle(QStringLiteral(" Kontakty"));
    resize(900, 520);
    SetHelpContext(8530);
    SecurityTags().SecurityTags().Add().SecurityTag = QStringLiteral("GLOBALNI.KONTAKTY");
    spSeznam()->SetStoredProcName(QStringLiteral("P_GLO_FIRMY_READ"));
    // The logo column has its own query, which calls P_GLO_FIRMY_READ for one firm with two
    // positional arguments; it must follow any change to the procedure's parameters.
    Grid()->SetColumns({
        Column(QStringLiteral("CISLO_FIRMY"), QStringLiteral("Č. kontaktu"), 80),
        Column(QStringLiteral("NAZEV"), QStringLiteral("Název"), 150),
        Column(QStringLiteral("UPLNY_NAZEV"), QStringLiteral("Úplný název"), 200),
        Column(QStringLiteral("ICO"), QStringLiteral("IČ"), 80),
        Column(QStringLiteral("DIC"), QStringLiteral("DIČ"), 100),
        Column(QStringLiteral("E_MAIL1"), QStringLiteral("e-mail 1"), 150),
        Column(QStringLiteral("POZNAMKA"), QStringLiteral("Poznámka"), 150),
        CheckColumn(QStringLiteral("AKTIVNI"), QStringLiteral("Aktivní"), 60),
        CheckColumn(QStringLiteral("SCHVALENO"), QStringLiteral("Schváleno"), 70),
        Column(QStringLiteral("TYP_FIRMY"), QStringLiteral("Typ firmy"), 90),
        Column(QStringLiteral("AKTUALNI_TELEFONY"), QStringLiteral("Aktualně přiřazená čísla"), 160),
        Column(QStringLiteral("E_MAIL2"), QStringLiteral("e-mail 2"), 150, false),
        Column(QStringLiteral("E_MAIL3"), QStringLiteral("e-mail 3"), 150, false),
        Column(QStringLiteral("WEB"), QStringLiteral("Web"), 150, false),
        rpsPictureColumn(*this, QStringLiteral("LOGO"), QStringLiteral("Logo"), 80,
                         QStringLiteral("SELECT LOGO FROM P_GLO_FIRMY_READ(:ID, NULL)")),
    });
    TrpsGridProperties& properties = *GridProperties();
    // The editor is given by its class name as text, so the compiler does not notice when that
    // class is renamed.
    properties.EditClassName = QStringLiteral("TGloEditFirmy");
    properties.TableName = QStringLiteral("GLO_FIRMY");
    properties.KeyParamName = QStringLiteral("AID");
    properties.DeleteProcedure = QStringLiteral("P_GLO_FIRMY_DELETE");
    properties.AllowFunction = true;
    properties.AllowPrint = true;
    properties.AllowRecordInfo = true;
    // The visible columns add up to 1290 even without the logo, against a form width of 900, so
    // they are not fitted to the window.
    properties.GridColumnAutoWidth = false;
    properties.Sorting().Add().FieldName = QStringLiteral("NAZEV");

    // The reports are handed to the base's register, which is why this class needs no menu or
    // toolbar code for them.
    Register().AddReports({
        {"actKartaFirmy", QStringLiteral("Karta firmy (detailní informace o firmě)"),
         QStringLiteral("Globalni.KartaFirmy"), QStringLiteral("Firmy")},
        {"actSeznamFiremJednoradkovy", QStringLiteral("Seznam firem"),
         QStringLiteral("Globalni.SeznamFiremJednoradkovy"), QStringLiteral("Firmy")},
        {"actSeznamFiremViceradkovy", QStringLiteral("Seznam firem podrobný"),
         QStringLiteral("Globalni.SeznamFiremViceradkovy"), QStringLiteral("Firmy")},
    });
}
