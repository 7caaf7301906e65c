/*
 * Edits an organisational unit together with four details: items, heads, responsible persons and
 * groups. The constructor sets up the main record, then adds the details, and OpenLookups fills
 * the lookup lists after initialisation. Heads are written in a panel below their list, while the
 * other three details open separate editors. DoMainQueryAfterInsert gives a new unit the values
 * whose controls are hidden.
 */
#include "glo_edit_Utvary.h"

#include "ui_glo_edit_Utvary.h"
#include "ui_glo_edit_UtvaryVedouci.h"

#include "glo_CodeList.h"
#include "glo_UnitRegisters.h"
#include "glo_u_detail.h"
#include "glo_u_lookuplist.h"

#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"

#include <QLayout>
#include <QTabWidget>

namespace {

// Gives the date columns of all details here the same width and day-first format.
kis::ui::GridColumn DateColumn(const char* field, const QString& caption)
{
    kis::ui::GridColumn column(QLatin1String(field), caption, 85);
    column.DisplayFormat = QStringLiteral("dd.mm.yyyy");
    return column;
}

// Heads and responsible persons: dated persons of the unit.
TGloDetail PersonsDetail(const char* name, const QString& caption, const char* procedures,
                         const char* deleteProcedure, const char* table, const char* editor,
                         const QString& personCaption)
{
    // Only the procedure name is put in by arg, while :ID stays a query parameter:
    // P_GLO_ODPOVEDNE_OSOBY_DET_R gives "SELECT * FROM P_GLO_ODPOVEDNE_OSOBY_DET_R(:ID)". The
    // foreign key is the same for both kinds of persons, so both tables must have ID_GLO_UTVARY.
    return GloSeparatelyEditedDetail(
        QLatin1String(name), caption, QStringLiteral("SELECT * FROM %1(:ID)").arg(QLatin1String(procedures)),
        QStringLiteral("execute procedure %1(:ID)").arg(QLatin1String(deleteProcedure)), QLatin1String(table),
        QStringLiteral("ID_GLO_UTVARY"), QLatin1String(editor),
        {DateColumn("DATUM_OD", QStringLiteral("Datum od")),
         DateColumn("DATUM_DO", QStringLiteral("Datum do")),
         {QStringLiteral("PLNE_JMENO_TITUL_ZA"), personCaption, 250}},
        {QStringLiteral("DATUM_OD")});
}

} // namespace

TGloEditUtvary::TGloEditUtvary(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : TrpsMDEditForm(owner, parameters, internalParameters), m_ui(std::make_unique<Ui::TGloEditUtvary>()),
      m_unitTypes(new TGloLookupList(*this, QStringLiteral("SELECT * FROM P_GLO_TYPY_UTVARU_R(NULL)"))),
      m_costTypes(new TGloLookupList(*this, QStringLiteral("SELECT * FROM P_GLO_TYPY_NAKLADU_R(NULL)"))),
      m_persons(new TGloLookupList(*this, GloPersonsLookupSql())),
      m_headsUi(std::make_unique<Ui::TGloEditUtvaryVedouci>())
{
    SetHelpContext(9400);
    m_ui->setupUi(tsMain());
    GloSetUpUnitDetailEditor(
        *this,
        {QStringLiteral(" Útvary"),
         QStringLiteral("GLOBALNI.UTVARY"),
         QStringLiteral("P_GLO_UTVARY_R"),
         QStringLiteral("P_GLO_UTVARY"),
         {QStringLiteral("KOD"), QStringLiteral("NAZEV"), QStringLiteral("DATUM_ZAHAJENI"),
          QStringLiteral("DATUM_UKONCENI"), QStringLiteral("POPIS"), QStringLiteral("ID_TYPU_UTVARU"),
          QStringLiteral("ID_TYPU_NAKLADU"), QStringLiteral("SPECIALNI"), QStringLiteral("STAV_ZAZNAMU")},
         QStringLiteral("GLO_UTVARY"),
         QStringLiteral("G_GLO_UTVARY"),
         QStringLiteral("NAZEV")},
        m_ui->edKod);
    resize(680, 680);
    // Follows the shared set-up, so that this select with its state parameter is the one in force.
    qMain()->SetSQL(QStringLiteral("select * from P_GLO_UTVARY_R(:AID, :ASTAV_ZAZNAMU)"));
    // The state is passed as NULL, so the record is read again by its ID and not filtered by the
    // state it has just been given.
    usMain()->RefreshSQL = QStringLiteral("select * from P_GLO_UTVARY_R(:ID, NULL)");
    TrpsEditProperties& properties = *EditProperties();
    properties.AllowStates = true;
    properties.AllowRecordInfo = true;
    // Documents and notations of a unit are kept.
    properties.AllowDocuments = true;
    properties.AllowNotations = true;
    properties.SetStateComboBox(m_ui->cbStavZaznamu);
    GloSetRequiredFields(*this, {{QStringLiteral("KOD"), QStringLiteral("Kód")},
                                 {QStringLiteral("NAZEV"), QStringLiteral("Název")}});
    // The type, cost type and special switch are kept as the register sets them.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{m_ui->lblTyp, m_ui->lcTyp, m_ui->lblTypNakladu, m_ui->lcTypNakladu,
                                         m_ui->lblSpecialni, m_ui->chSpecialni}) {
        hidden->hide();
        // The controls are disabled as well as hidden, so they cannot take input; a new unit gets
        // these values from DoMainQueryAfterInsert.
        hidden->setEnabled(false);
    }
    m_unitTypes->Attach(*m_ui->lcTyp, QStringLiteral("ID"), QStringLiteral("POPIS"), QStringLiteral("Typ"));
    m_costTypes->Attach(*m_ui->lcTypNakladu, QStringLiteral("ID"), QStringLiteral("POPIS"),
                        QStringLiteral("Typ nákladu"));

    SetUpHeads();
    TGloDetail items = GloSeparatelyEditedDetail(
        QStringLiteral("PolozkyUtvaru"), QStringLiteral("&Položky útvaru"),
        QStringLiteral("SELECT * FROM P_GLO_POLOZKY_UTVARU_DET_R(:ID)"),
        QStringLiteral("execute procedure P_GLO_POLOZKY_UTVARU_D(:ID)"), QStringLiteral("GLO_POLOZKY_UTVARU"),
        QStringLiteral("ID_GLO_UTVARY"), QStringLiteral("TGloEditPolozkyUtvaru"),
        {{QStringLiteral("KOD"), QStringLiteral("Kód"), 80},
         {QStringLiteral("NAZEV"), QStringLiteral("Název"), 200},
         DateColumn("DATUM_UKONCENI", QStringLiteral("Datum ukončení")),
         {QStringLiteral("POPIS"), QStringLiteral("Popis"), 200}});
    // The heads were added just before, so position 0 is needed to put the items ahead of them.
    items.Position = 0;
    m_items = GloAddDetail(*this, items, nullptr);
    m_responsible = GloAddDetail(
        *this,
        PersonsDetail("OdpovedneOsoby", QStringLiteral("O&dpovědné osoby"), "P_GLO_ODPOVEDNE_OSOBY_DET_R",
                      "P_GLO_ODPOVEDNE_OSOBY_UTVARU_D", "GLO_ODPOVEDNE_OSOBY_UTVARU",
                      "TGloEditOdpovedneOsobyUtvaru", QStringLiteral("Odpovědná osoba")),
        nullptr);
    // The procedure is called with NULL and the rows are narrowed to this unit by the WHERE
    // clause, unlike the other details, which pass the unit's ID to the procedure.
    m_groups =
        GloAddDetail(*this,
                     GloSeparatelyEditedDetail(
                         QStringLiteral("Skupiny"), QStringLiteral("S&kupiny"),
                         QStringLiteral("SELECT * FROM P_GLO_UTVARY_SKUPINY_R(NULL) WHERE ID_GLO_UTVARY=:ID"),
                         QStringLiteral("execute procedure P_GLO_UTVARY_SKUPINY_D(:ID)"),
                         QStringLiteral("GLO_UTVARY_SKUPINY"), QStringLiteral("ID_GLO_UTVARY"),
                         QStringLiteral("TGloEditUtvarySkupiny"),
                         {{QStringLiteral("KOD_SKUPINY"), QStringLiteral("Kód"), 70},
                          {QStringLiteral("NAZEV_SKUPINY"), QStringLiteral("Název"), 250}},
                         {QStringLiteral("NAZEV_SKUPINY")}),
                     nullptr);
    // Done after the last detail is added, so that the editor opens on the page at index 0
    // whatever the adding did to the current page.
    pcDetail()->setCurrentIndex(0);
    OnAfterInit = [this](QObject*) { OpenLookups(); };
}

// Both generated headers are included above because two Ui objects are deleted here.
TGloEditUtvary::~TGloEditUtvary() = default;

void TGloEditUtvary::SetUpHeads()
{
    // The heads are written in place below their list and saved with the unit.
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlVedouci"));
    // The panel has its own generated form. It must be filled before the start control and the
    // person lookup below are taken from it.
    m_headsUi->setupUi(panel);
    TGloDetail heads = PersonsDetail(
        "Detail", QStringLiteral("&Vedoucí útvaru"), "P_GLO_VEDOUCI_UTVARU_DET_R", "P_GLO_VEDOUCI_UTVARU_D",
        "GLO_VEDOUCI_UTVARU", "TGloEditVedouciUtvaru", QStringLiteral("Vedoucí útvaru"));
    const QStringList fields{QStringLiteral("ID_GLO_UTVARY"), QStringLiteral("ID_GLO_OSOBY"),
                             QStringLiteral("DATUM_OD"), QStringLiteral("DATUM_DO")};
    // Insert and update are built from one field list, so a field added to it must be accepted by
    // both procedures.
    heads.InsertSQL = GloProcedureCall(QStringLiteral("P_GLO_VEDOUCI_UTVARU_I"), fields);
    heads.ModifySQL = GloProcedureCall(QStringLiteral("P_GLO_VEDOUCI_UTVARU_U"), fields);
    heads.GeneratorName = QStringLiteral("G_GLO_VEDOUCI_UTVARU");
    heads.Required = {{QStringLiteral("ID_GLO_OSOBY"), QStringLiteral("Vedoucí útvaru")}};
    // PersonsDetail describes a list with a separate editor; these two switches turn it into one
    // edited in the panel below, which is why the heads also need the insert and update
    // statements, a generator and a required field.
    heads.SeparateEditing = false;
    heads.EditPanelBelow = true;
    m_heads = GloAddDetail(*this, heads, panel);
    m_heads.Properties->SetStartControl(m_headsUi->deVedouciOd);
    // The row is read again for the head's name the list shows.
    m_heads.Properties->AfterDataPost = [this](kis::data::DataSet&) {
        // Later puts the refresh off until the post has finished, so the data is not reloaded
        // while it is still being posted. The user may have moved to another detail by then, so
        // the current detail is tested inside the deferred call and not before it.
        Later([this] {
            if (CurrentDetail() == m_heads.Properties)
                DetailDataRefresh();
        });
    };
    // The list shows the current head.
    GloRefreshCallerOnDetailChange(*this, *m_heads.Properties);
    // The lookup sits in the heads panel, not in the main form, so it is attached here after that
    // panel is set up.
    m_persons->Attach(*m_headsUi->lcVedouci, QStringLiteral("ID"), QStringLiteral("JMENO"),
                      QStringLiteral("Jméno"), QStringLiteral("TGloGridOsoby"),
                      QStringLiteral("TGloEditOsoby"));
}

void TGloEditUtvary::OpenLookups()
{
    // The person list is opened together with the two lists of the main form, so SetUpHeads must
    // have attached it before initialisation ends.
    GloOpenLookupLists(*this, {m_unitTypes, m_costTypes, m_persons});
}

void TGloEditUtvary::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TrpsMDEditForm::DoMainQueryAfterInsert(dataSet);
    // The base handler has run, so these values stand: unit type 0, not special, cost type 2. Zero
    // is a real preset here, not a missing value.
    GloPresetFields(dataSet, {{"ID_TYPU_UTVARU", 0}, {"SPECIALNI", 0}, {"ID_TYPU_NAKLADU", 2}});
}
