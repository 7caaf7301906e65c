/*
 * Shows calls in a filterable grid and lets the user set who pays for them, pair them and unpair
 * them. The constructor builds the filter strip, the queries behind it and the actions; settings,
 * opening parameters and the user's rights then fill the filters before the first load.
 * FilterDataset turns the filters into parameters of the reading procedure on each load. The
 * functions go from the selected keys through RunForCalls to the database and back to a refresh.
 * m_initialising holds back rereading until the start is finished, and m_adminMode decides whether
 * the user is limited to his own calls.
 */
#include "tel_grid_PrehledHovoru.h"

#include "tel_u_list.h"
#include "tel_u_procedurecalls.h"

#include "repository/controls/rps_Properties.h"
#include "repository/lists/rps_GridFormSupport.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "appframe/db/ac_SelectProc.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/DateEdit.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/LookupCombo.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

namespace {

// The opener may set this parameter itself; DecideAdminMode fills it from the module's rights only
// when it is absent.
const QString AdminModeParameter = QStringLiteral("AdminMode");
const QString DatumOdSetting = QStringLiteral("DatumOd");
const QString DatumDoSetting = QStringLiteral("DatumDo");
const QString CannotOpenData = QStringLiteral("messages.errors.cannot_open_data");
// Bit 32 of the module's rights: acting for others, here the view of every call.
constexpr qint64 ActForOthersRight = qint64(1) << 32;

// An empty editor can give an invalid or a null QVariant; both become a database null, which the
// queries receive as a value not chosen.
kis::Variant FromEditValue(const QVariant& value)
{
    return value.isValid() && !value.isNull() ? kis::Variant::FromQVariant(value) : kis::Variant::Null();
}

std::vector<kis::ui::GridColumn> Columns()
{
    // The captions are Czech text in plain char literals, so they are decoded as UTF-8; the field
    // names are plain ASCII and take the cheaper Latin-1 route.
    const auto column = [](const char* field, const char* caption, int width, bool visible = true,
                           const QString& format = {}) {
        return TelColumn(QLatin1String(field), QString::fromUtf8(caption), width, visible, format);
    };
    // The price is built apart from the returned list because it also carries a footer sum and two
    // summaries for group rows.
    kis::ui::GridColumn price = column("CENA", "Cena", 95, true, QStringLiteral("#,##0.00"));
    price.FooterSummary = kis::ui::SummaryKind::Sum;
    // A group row tells what its calls cost and how many they are; a sum of prices none of which
    // is known yet says nothing.
    price.GroupRowSummaries = {{kis::ui::SummaryKind::Sum,
                                [](const QVariant&, const QString& sum) {
                                    // The sum arrives already as text: "120,50" gives "Cena:
                                    // 120,50 Kč", and an empty one gives the bare caption without
                                    // a currency.
                                    return sum.isEmpty() ? QStringLiteral("Cena: ")
                                                         : QStringLiteral("Cena: %1 Kč").arg(sum);
                                }},
                               {kis::ui::SummaryKind::Count, [](const QVariant&, const QString& count) {
                                    return QStringLiteral("Počet: ") + count;
                                }}};
    return {column("VOLANO_Z_PREDVOLBA", "Předvolba (z)", 80),
            column("VOLANO_Z_CISLA", "Voláno z čísla", 105),
            column("VOLAJICI", "Volající", 130),
            column("VOLAJICI_OSOBA", "Volající kontaktní osoba", 130, false),
            column("VOLAJICI_FIRMA", "Volající kontakt", 130, false),
            column("DELKA", "Délka", 55),
            column("DATUM", "Datum", 75, true, QStringLiteral("dd.mm.yyyy")),
            column("CAS", "Čas", 60, true, QStringLiteral("hh:nn:ss")),
            price,
            column("VOLANO_NA_PREDVOLBA", "Předvolba (na)", 85),
            column("VOLANO_NA_CISLO", "Voláno na číslo", 105),
            column("VOLANY", "Volaný", 130),
            column("VOLANA_OSOBA", "Volaná kontaktní osoba", 130, false),
            column("VOLANA_FIRMA", "Volaný kontakt", 130, false),
            column("CIL", "Cíl", 90),
            column("TYP_HOVORU", "Typ hovoru", 75),
            column("CISLO_VYUCTOVANI", "Číslo vyúčtování", 95),
            column("OPERATOR", "Operátor", 90),
            column("DATUM_CAS", "Datum, čas", 125, false, QStringLiteral("dd.mm.yyyy hh:nn:ss")),
            column("TYP_UHRADY", "Typ úhrady", 130),
            TelCheckColumn(QStringLiteral("ZMENA"), QStringLiteral("Změněný záznam"), 95, false),
            column("DUVOD_UHRADY", "Důvod úhrady", 130),
            column("USTREDNA", "Ústředna", 90),
            column("LINKA", "Linka", 55),
            column("POBOCKA", "Pobočka", 60),
            TelCheckColumn(QStringLiteral("SPAROVANY"), QStringLiteral("Spárovaný"), 70),
            column("SMER_HOVORU", "Směr", 70),
            column("DELKA_TIME", "Délka[h:m:s]", 80, false, QStringLiteral("hh:nn:ss")),
            column("POCET_SMS", "Počet SMS", 70, false),
            column("OBJEM_DAT", "Objem dat", 70, false, QStringLiteral("#,##0.00")),
            column("DEN_V_TYDNU", "Den", 70)};
}

// Makes one filter combo keyed by ID. The columns must not be empty, because the first of them
// also becomes the text shown in the closed combo. The list source comes later, from
// CreateLookups.
kis::ui::LookupCombo* NewLookup(QWidget* parent, const char* name,
                                const QList<kis::ui::LookupColumn>& columns)
{
    auto* lookup = new kis::ui::LookupCombo(parent);
    lookup->setObjectName(QLatin1String(name));
    lookup->SetKeyFieldNames(QStringLiteral("ID"));
    lookup->SetListFieldName(columns.front().FieldName);
    lookup->SetListColumns(columns);
    // Delete empties the combo, which FromEditValue then turns into null; this is how the user
    // takes a filter off again.
    lookup->SetClearKey(QKeySequence(Qt::Key_Delete));
    lookup->setMinimumWidth(170);
    return lookup;
}

} // namespace

TTelGridPrehledHovoru::TTelGridPrehledHovoru(QObject* owner, const TVarList* parameters,
                                             const TVarList* internalParameters)
    : TrpsExtGridForm(owner, parameters, internalParameters)
{
    // The two empty entries stand where the other lists name their edit form and their deleting
    // procedure: calls are not edited or deleted from here.
    TelSetUpList(*this, {QStringLiteral(" Přehled všech hovorů"),
                         9150,
                         QStringLiteral("TELEFONY.PREHLED_HOVORU"),
                         QStringLiteral("P_TEL_PREHLED_HOVORU"),
                         QStringLiteral("TEL_HOVORY"),
                         {},
                         {},
                         Columns(),
                         {QStringLiteral("DATUM_CAS")}});
    TrpsGridProperties& properties = *GridProperties();
    properties.AllowFunction = true;
    properties.AllowPrint = true;
    properties.GridFooter = true;
    properties.GridColumnAutoWidth = false;
    properties.TopPanelVisible = true;
    // The order matters. CreateFilterPanel makes the combos and the reload button, CreateLookups
    // attaches queries to those combos, and CreateActions gives the button its text and its
    // action; an earlier call would use pointers not yet set.
    CreateFilterPanel();
    CreateLookups();
    CreateActions();
    HighlightChangedCalls();
    resize(1240, 600);
}

TTelGridPrehledHovoru::~TTelGridPrehledHovoru() = default;

// Only the value 1 marks a row. A null converts to 0 and leaves the row plain.
void TTelGridPrehledHovoru::HighlightChangedCalls()
{
    // A call changed since the last recalculation stands out until the next one.
    TelEmphasizeRows(*this, QStringLiteral("ZMENA"),
                     [](const QVariant& value) { return value.toInt() == 1; });
}

// Builds the strip from left to right: the period, the lookups with the check box, the reload
// button and the tabs of the two views. It creates widgets only; their values are set later by the
// loading steps.
void TTelGridPrehledHovoru::CreateFilterPanel()
{
    // The filters stand in a strip of their own inside the window's top panel.
    auto* panel = new QWidget(TopPanel());
    panel->setObjectName(QStringLiteral("pnlFiltr"));
    TopPanel()->layout()->addWidget(panel);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* period = new QGroupBox(QStringLiteral(" Období  "), panel);
    period->setObjectName(QStringLiteral("gbObdobi"));
    auto* periodLayout = new QGridLayout(period);
    periodLayout->setContentsMargins(6, 2, 6, 4);
    m_datumOd = new kis::ui::DateEdit(period);
    m_datumOd->setObjectName(QStringLiteral("dedDAtumOd"));
    m_datumDo = new kis::ui::DateEdit(period);
    m_datumDo->setObjectName(QStringLiteral("dedDatumDo"));
    // The buddy makes the letter after the ampersand in the label move the focus to the editor
    // beside it.
    const auto label = [](const QString& text, QWidget* buddy, QWidget* parent) {
        auto* shown = new QLabel(text, parent);
        shown->setBuddy(buddy);
        shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return shown;
    };
    periodLayout->addWidget(label(QStringLiteral("&Od:"), m_datumOd, period), 0, 0);
    periodLayout->addWidget(m_datumOd, 0, 1);
    periodLayout->addWidget(label(QStringLiteral("D&o:"), m_datumDo, period), 1, 0);
    periodLayout->addWidget(m_datumDo, 1, 1);
    layout->addWidget(period);

    auto* filters = new QWidget(panel);
    auto* grid = new QGridLayout(filters);
    grid->setContentsMargins(0, 0, 0, 0);
    m_platba = NewLookup(filters, "lcbxPlatba",
                         {{QStringLiteral("PLNE_CISLO_DOKLADU"), QStringLiteral("Platba"), 60, 120},
                          {QStringLiteral("PLATCE"), QStringLiteral("Plátce"), 60, 120}});
    m_platce =
        NewLookup(filters, "lcbxPlatce", {{QStringLiteral("SUBJEKT"), QStringLiteral("Plátce"), 80, 200}});
    m_subjekt =
        NewLookup(filters, "lcbxSubjekt", {{QStringLiteral("SUBJEKT"), QStringLiteral("Subjekt"), 80, 200}});
    m_operator = NewLookup(filters, "lcbxOperator",
                           {{QStringLiteral("OPERATOR_NAME"), QStringLiteral("Operátor"), 80, 200}});
    m_interval = NewLookup(filters, "lcbxCasovyInterval",
                           {{QStringLiteral("NAZEV"), QStringLiteral("Časový interval"), 80, 200}});
    grid->addWidget(label(QStringLiteral("Pl&atba:"), m_platba, filters), 0, 0);
    grid->addWidget(m_platba, 0, 1);
    grid->addWidget(label(QStringLiteral("&Plátce:"), m_platce, filters), 1, 0);
    grid->addWidget(m_platce, 1, 1);
    grid->addWidget(label(QStringLiteral("&Subjekt:"), m_subjekt, filters), 0, 2);
    grid->addWidget(m_subjekt, 0, 3);
    grid->addWidget(label(QStringLiteral("Op&erátor:"), m_operator, filters), 1, 2);
    grid->addWidget(m_operator, 1, 3);
    grid->addWidget(label(QStringLiteral("Časový &interval:"), m_interval, filters), 0, 4);
    grid->addWidget(m_interval, 0, 5);
    m_soukrome = new QCheckBox(QStringLiteral("Zobrazit osobní &kontakty"), filters);
    m_soukrome->setObjectName(QStringLiteral("chbxSoukrome"));
    // The third state means no choice and is the default. FilterDataset sends it as null, a
    // checked box as 1 and an unchecked one as 0.
    m_soukrome->setTristate(true);
    m_soukrome->setCheckState(Qt::PartiallyChecked);
    grid->addWidget(m_soukrome, 1, 5);
    layout->addWidget(filters);

    m_prenacist = new QPushButton(panel);
    m_prenacist->setObjectName(QStringLiteral("btnPrednacist"));
    layout->addWidget(m_prenacist, 0, Qt::AlignBottom);

    // The grid's two views: the table and the bands by calling and called number.
    m_views = new QTabBar(panel);
    m_views->setObjectName(QStringLiteral("tabGridViews"));
    m_views->addTab(QStringLiteral("Ta&bulka"));
    m_views->addTab(QStringLiteral("Pás&y"));
    m_views->setShape(QTabBar::RoundedSouth);
    layout->addWidget(m_views, 0, Qt::AlignBottom);
    layout->addStretch(1);
    // Connected only after both tabs exist, because adding the first tab makes it current and
    // would already emit the signal.
    connect(m_views, &QTabBar::currentChanged, this, [this](int view) { ShowView(view); });
    // The top strip is as tall as the filters need.
    TopPanel()->setMinimumHeight(panel->sizeHint().height() + 4);

    // The list of subjects depends on the payer, so a change of payer rereads it.
    connect(m_platce, &kis::ui::LookupCombo::EditValueChanged, this, [this] { PayerChanged(); });
}

// Describes the banded view: one band for the calling side, one for the called side and one
// without a caption for the call itself. The columns marked false are the contact columns that
// Columns also creates hidden, so both views start with the same ones out of sight.
std::vector<kis::ui::Grid::Band> TTelGridPrehledHovoru::GridTVBanded()
{
    using Column = kis::ui::Grid::BandColumn;
    return {{QStringLiteral("Voláno z císla"),
             {{QStringLiteral("VOLANO_Z_PREDVOLBA")},
              {QStringLiteral("VOLANO_Z_CISLA")},
              {QStringLiteral("VOLAJICI")},
              Column{QStringLiteral("VOLAJICI_OSOBA"), false},
              Column{QStringLiteral("VOLAJICI_FIRMA"), false}}},
            {QStringLiteral("Volané císlo"),
             {{QStringLiteral("VOLANO_NA_PREDVOLBA")},
              {QStringLiteral("VOLANO_NA_CISLO")},
              {QStringLiteral("VOLANY")},
              Column{QStringLiteral("VOLANA_OSOBA"), false},
              Column{QStringLiteral("VOLANA_FIRMA"), false}}},
            {QString(),
             {{QStringLiteral("DELKA")},
              {QStringLiteral("CIL")},
              {QStringLiteral("TYP_HOVORU")},
              {QStringLiteral("CENA")},
              {QStringLiteral("CISLO_VYUCTOVANI")},
              {QStringLiteral("DATUM")},
              {QStringLiteral("CAS")},
              {QStringLiteral("OPERATOR")}}}};
}

// Switches between the table, view 0, and the bands, view 1. The state of the grid decides, not
// the tab, so asking for the view already shown changes nothing; in particular the saved table
// layout is not overwritten by a banded one.
void TTelGridPrehledHovoru::ShowView(int view)
{
    if (view == 1 && !Grid()->IsBanded()) {
        // The table's layout waits for the way back.
        m_tableLayout = Grid()->SaveView();
        Grid()->SetBands(GridTVBanded());
    } else if (view == 0 && Grid()->IsBanded()) {
        // The bands must go first, since the stored layout was taken from the grid without them.
        Grid()->SetBands({});
        Grid()->RestoreView(m_tableLayout);
    }
    // Keeps the tab in step when the switch comes from code. Setting the index emits
    // currentChanged and enters this method again, but the grid and the index then already match
    // and the second pass ends at once. Example: SaveItemsToDefaultTemplate asks for 0 while the
    // bands are shown; the first pass restores the table and moves the tab, the second does
    // nothing.
    if (m_views->currentIndex() != view)
        m_views->setCurrentIndex(view);
}

void TTelGridPrehledHovoru::SaveItemsToDefaultTemplate()
{
    // The saved layout is the table's.
    ShowView(0);
    TrpsExtGridForm::SaveItemsToDefaultTemplate();
}

// Makes a query owned by the form and appends it to m_lookupOrder. It has no database or
// transaction yet; OpenLookups assigns them before opening, so a query created any other way would
// not be opened or refreshed with the rest.
TacQuery* TTelGridPrehledHovoru::NewLookupQuery(const QString& name, const QString& sql)
{
    auto* query = new TacQuery(this);
    query->setObjectName(name);
    query->SetSQL(sql);
    m_lookupOrder.push_back(query);
    return query;
}

// Creates the queries behind the filters and ties them to their combos. The order of creation is
// also the order in which OpenLookups opens them.
void TTelGridPrehledHovoru::CreateLookups()
{
    m_qOperatori = NewLookupQuery(QStringLiteral("qOperatori"),
                                  QStringLiteral("select * from P_TEL_OPERATORI_READ(:ID)"));
    m_qOmezeniOstHovoru = NewLookupQuery(QStringLiteral("qOmezeniOstHovoru"),
                                         QStringLiteral("select * from P_TEL_OMEZENI_OST_HOVORU_READ(:ID)"));
    m_qCasoveIntervaly = NewLookupQuery(QStringLiteral("qCasoveIntervaly"),
                                        QStringLiteral("select * from P_TEL_CASOVE_INTERVALY_READ(:ID)"));
    // This query takes two parameters that other methods set: RestrictToUser gives the payer and,
    // for a user who is not one, the subject; PayerChanged gives the payer after each later
    // change.
    m_qSubjekty = NewLookupQuery(
        QStringLiteral("qSubjekty"),
        QStringLiteral("select * from P_TEL_HOVORY_SUBJEKTY_READ(:AID_PLATCE, :AID_SUBJEKTU)"));
    m_qPlatci =
        NewLookupQuery(QStringLiteral("qPlatci"), QStringLiteral("select * from P_TEL_PLATCI_READ(:AID)"));
    m_qPlatby = NewLookupQuery(
        QStringLiteral("qPlatby"),
        QStringLiteral(
            "select * from P_TEL_PLATBY_READ(:AID, :AID_PLATCE, :AID_OBDOBI, :AID_KNIHY, :ASTAV_ZAZNAMU)"));
    // The model is owned by the form and wraps the query, so closing and opening the query renews
    // the combo's list without attaching it again.
    const auto attach = [this](kis::ui::LookupCombo* lookup, TacQuery* query) {
        lookup->SetListSource(new kis::data::DataSetModel(query, this));
    };
    attach(m_operator, m_qOperatori);
    attach(m_interval, m_qCasoveIntervaly);
    attach(m_subjekt, m_qSubjekty);
    attach(m_platce, m_qPlatci);
    attach(m_platba, m_qPlatby);
}

// Creates the functions, the reload action and the reports, and starts the timer that enables
// them. It needs the reload button of the filter strip to exist.
void TTelGridPrehledHovoru::CreateActions()
{
    const QString functions = QStringLiteral("Funkce");
    actSetTypUhradyFirma =
        NewGridAction(this, "actSetTypUhradyFirma", QStringLiteral("Hrazeno firmou"), {}, functions, 128);
    actSetTypUhradySubjekt = NewGridAction(this, "actSetTypUhradySubjekt",
                                           QStringLiteral("Hrazeno pracovníkem"), {}, functions, 129);
    actSparovat = NewGridAction(this, "actSparovat", QStringLiteral("Spárování"), {}, functions, 142);
    actZrusitParovani =
        NewGridAction(this, "actZrusitParovani", QStringLiteral("Zrušit párování"), {}, functions, 143);
    actPrejdiNaSparovanyHovor = NewGridAction(
        this, "actPrejdiNaSparovanyHovor", QStringLiteral("Přejdi na spárovaný hovor"), {}, functions, 170);
    // The reload action has no category and is not among m_functions, so it stays out of the
    // functions menu and toolbar; the button in the filter strip triggers it.
    actPrenacistData = NewGridAction(this, "actPrenacistData", QStringLiteral("Přenačíst data"),
                                     QStringLiteral("Přenačist data"), {});
    // This one list feeds both the menu and the toolbar, so its order is the order handed to both.
    m_functions = {actSetTypUhradyFirma, actSetTypUhradySubjekt, actSparovat, actZrusitParovani,
                   actPrejdiNaSparovanyHovor};
    // The numbers are the payment types sent to the database: 0 for a call paid by the firm, 1 for
    // one paid by the worker.
    connect(actSetTypUhradyFirma, &QAction::triggered, this, [this] { SetTypUhrady(0); });
    connect(actSetTypUhradySubjekt, &QAction::triggered, this, [this] { SetTypUhrady(1); });
    connect(actSparovat, &QAction::triggered, this, &TTelGridPrehledHovoru::Sparovat);
    connect(actZrusitParovani, &QAction::triggered, this, &TTelGridPrehledHovoru::ZrusitParovani);
    connect(actPrejdiNaSparovanyHovor, &QAction::triggered, this,
            &TTelGridPrehledHovoru::PrejdiNaSparovanyHovor);
    connect(actPrenacistData, &QAction::triggered, this, &TTelGridPrehledHovoru::PrenacistData);
    // The list's own refresh, connected before, reads the filters' lists again too.
    connect(actRefresh, &QAction::triggered, this, &TTelGridPrehledHovoru::ReopenLookups);
    // The button copies its text and hint from the action once, here; a later change of the
    // action's text would not reach it.
    m_prenacist->setText(actPrenacistData->iconText());
    m_prenacist->setToolTip(actPrenacistData->toolTip());
    // A click goes through the action, so the button and the action share one handler.
    connect(m_prenacist, &QPushButton::clicked, actPrenacistData, &QAction::trigger);

    // The payment reports shared with the other lists come first and this window's own follow. No
    // handler is set on them here, unlike in the lists of payers and payments, which pass the
    // selected payers.
    std::vector<TTelReport> reports = TelPaymentReports();
    reports.insert(
        reports.end(),
        {{"actSeznamFiremJednoradkovy", QStringLiteral("Seznam firem"),
          QStringLiteral("GLOBALNI.SEZNAMFIREMJEDNORADKOVY"), true},
         {"actSeznamOsobJednoradkovy", QStringLiteral("Seznam osob"),
          QStringLiteral("GLOBALNI.SEZNAMOSOBJEDNORADKOVY")},
         {"actSeznamTelefonuASubjektuObdobi", QStringLiteral("Historie přiřazení telefonních čísel"),
          QStringLiteral("GLOBALNI.SEZNAMTELEFONUASUBJEKTUOBDOBI")},
         {"actUhradyDleSubjektu", QStringLiteral("Úhrady dle subjektů"),
          QStringLiteral("TELEFONY.UHRADYDLESUBJEKTU"), true},
         {"actUhradyDleTelefonuSubjektu", QStringLiteral("Úhrady dle telefonních čísel subjektů"),
          QStringLiteral("TELEFONY.UHRADYDLETELEFONUSUBJEKTU")},
         {"actUhradydleTelefonu", QStringLiteral("Úhrady dle telefonních čísel"),
          QStringLiteral("TELEFONY.UHRADYDLETELEFONU")},
         {"actNakladyDleOperatoruACisel", QStringLiteral("Náklady dle operátorů a telefonních čísel"),
          QStringLiteral("TELEFONY.NAKLADYDLEOPERATORUACISEL")},
         {"actNakladyVlastniANevlastni",
          QStringLiteral("Souhrn vlastních nákladů a nákladů hrazených subjekty"),
          QStringLiteral("TELEFONY.NAKLADYVLASTNIANEVLASTNI")},
         {"actGrafNejrusnejsiDen", QStringLiteral("Graf nejrušnější den"),
          QStringLiteral("TELEFONY.GRAFNEJRUSNEJSIDEN"), true},
         {"actGrafNejrusnejsiHodina", QStringLiteral("Graf nejrušnější hodina"),
          QStringLiteral("TELEFONY.GRAFNEJRUSNEJSIHODINA")},
         {"actGrafSumarizaceHovoru", QStringLiteral("Graf sumarizace hovorů"),
          QStringLiteral("TELEFONY.GRAFSUMARIZACEHOVORU")},
         {"actUhradyDleSubjektuAIntervalu", QStringLiteral("Grafy úhrad dle subjektů a časových intervalů"),
          QStringLiteral("TELEFONY.UHRADYDLESUBJEKTUAINTERVALU")}});
    m_reports = TelAddReports(*this, reports);

    // The functions depend on the selection and the dataset, which are polled every 250 ms rather
    // than followed by signals.
    auto* timer = new QTimer(this);
    timer->setInterval(250);
    connect(timer, &QTimer::timeout, this, &TTelGridPrehledHovoru::UpdateFunctionActions);
    timer->start();
}

void TTelGridPrehledHovoru::BuildMenu()
{
    TrpsExtGridForm::BuildMenu();
    TelBuildFunctionsMenu(*this, m_functions);
    TelBuildPrintMenu(*this, m_reports);
}

void TTelGridPrehledHovoru::BuildToolbars()
{
    TrpsExtGridForm::BuildToolbars();
    TelBuildFunctionsToolbar(*this, m_functions);
}

// Sets the default period, from 1 January of this year to today: on 15 March 2024 it is 1 January
// to 15 March 2024. Stored settings and opening parameters may replace either date later.
void TTelGridPrehledHovoru::AfterBuildUserInterface()
{
    TrpsExtGridForm::AfterBuildUserInterface();
    const QDate today = QDate::currentDate();
    m_datumOd->setDate(QDate(today.year(), 1, 1));
    m_datumDo->setDate(today);
}

// Restores the two dates of the period; the other filters are not kept between openings. Without
// active user settings the dates stay as they are.
void TTelGridPrehledHovoru::LoadFormSettings()
{
    TrpsExtGridForm::LoadFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    // A stored empty text is an empty date (no bound); nothing stored keeps the default.
    const auto restore = [settings](const QString& key, kis::ui::DateEdit* edit) {
        // The two tests tell different things apart: a value never stored leaves the editor alone,
        // while a stored empty text clears it. Taking them as one would bring the default back
        // each time the user had chosen an open period.
        const kis::Variant value = settings->GetValue(key);
        if (value.IsEmptyOrNull())
            return;
        if (value.AsString().isEmpty())
            edit->clear();
        else
            edit->setDate(value.AsDate());
    };
    restore(DatumOdSetting, m_datumOd);
    restore(DatumDoSetting, m_datumDo);
}

void TTelGridPrehledHovoru::SaveFormSettings()
{
    TrpsExtGridForm::SaveFormSettings();
    TacUserSettings* settings = UserSettings();
    if (!settings || !settings->Active())
        return;
    // An empty date is stored as an empty text and not as null, because the loading takes null for
    // nothing stored.
    const auto store = [settings](const QString& key, const kis::ui::DateEdit* edit) {
        settings->SetValue(key, edit->isNull() ? kis::Variant(QString()) : kis::Variant(edit->date()));
    };
    store(DatumOdSetting, m_datumOd);
    store(DatumDoSetting, m_datumDo);
}

// The order of the steps carries the meaning. Opening parameters replace stored dates, then the
// rights are decided, and the restriction to the user comes after the parameters so that it
// replaces a payer they brought. The lookups open next, because their queries take the parameters
// set by the restriction, and only then does the base go on.
void TTelGridPrehledHovoru::AfterLoadFormSettings()
{
    ApplyOpenParameters();
    DecideAdminMode();
    if (!m_adminMode)
        RestrictToUser();
    try {
        OpenLookups();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(CannotOpenData), this);
        // Without the lists of the filters the window does not start: it is marked to close, and
        // the return skips the base's part and the offer to recalculate.
        SetCloseForm(true);
        return;
    }
    TrpsExtGridForm::AfterLoadFormSettings();
    // From here on PrenacistData and ReopenLookups do their work; until now they returned at once.
    m_initialising = false;
    if (!CloseForm())
        QTimer::singleShot(0, this, [this] { TelOfferRecalculation(*this); });
}

// Takes over the filters the opener passed. An absent parameter leaves the editor as it is,
// whereas a date passed as null clears it: ADATUM_OD given as null removes the default 1 January,
// and the period has no start.
void TTelGridPrehledHovoru::ApplyOpenParameters()
{
    TVarList& parameters = Parameters();
    const std::pair<const char*, kis::ui::LookupCombo*> lookups[] = {
        {"AID_PLATBY", m_platba}, {"AID_PLATCE", m_platce}, {"AID_SUBJEKTU", m_subjekt}};
    for (const auto& [name, lookup] : lookups)
        if (parameters.Exists(QLatin1String(name)))
            lookup->SetEditValue(parameters.GetValue(QLatin1String(name)).ToQVariant());
    const std::pair<const char*, kis::ui::DateEdit*> dates[] = {{"ADATUM_OD", m_datumOd},
                                                                {"ADATUM_DO", m_datumDo}};
    for (const auto& [name, edit] : dates)
        if (parameters.Exists(QLatin1String(name))) {
            const kis::Variant value = parameters.GetValue(QLatin1String(name));
            if (value.IsEmptyOrNull())
                edit->clear();
            else
                edit->setDate(value.AsDate());
        }
}

// Settles whether the user sees the calls of others. The result is written back to the parameters
// and then read from there, so a value from the opener and one from the rights pass through the
// same test.
void TTelGridPrehledHovoru::DecideAdminMode()
{
    TVarList& parameters = Parameters();
    if (!parameters.Exists(AdminModeParameter)) {
        const TacModuleCentre* module =
            AppCentre ? AppCentre->FindModuleCentre(QLatin1String(metaObject()->className())) : nullptr;
        // The right is one bit of a 64-bit number: 1 shifted by 32 is 4294967296, so rights of
        // 4294967297 contain it and rights of 1 do not. A module that is not found counts as
        // having no right.
        const int admin = module && (module->Rights() & ActForOthersRight) ? 1 : 0;
        if (Logger())
            Logger()->Writeln(module ? QStringLiteral("ModuleCentre.Rights=%1").arg(module->Rights())
                                     : QStringLiteral("Parameters[csAdminMode] := 0;"));
        parameters.PutValue(AdminModeParameter, admin);
    }
    const kis::Variant value = parameters.GetValue(AdminModeParameter);
    // Only the text "1" turns the mode on; null or another value such as 2 leaves it off.
    m_adminMode = !value.IsEmptyOrNull() && value.AsString() == QLatin1String("1");
    if (Logger())
        Logger()->Writeln(QStringLiteral("Parameters[csAdminMode]=%1")
                              .arg(value.IsEmptyOrNull() ? QStringLiteral("null") : value.AsString()));
}

// Ties the filters to the logged-in person. A payer with ID 12 gets the payer filter 12 and may
// choose among his subjects. A person who is not a payer but has subject 40 gets the subject
// filter 40, locked. A person with no subject gets the subject filter -1.
void TTelGridPrehledHovoru::RestrictToUser()
{
    try {
        TacTransaction* transaction = Transaction();
        TacQuery current(this);
        // The left join keeps the subject's row when it has no payer; ID_PLATCE is then null,
        // which is how the two cases are told apart below.
        current.SetSQL(QStringLiteral("select gs.ID as ID,   TP.id as ID_PLATCE\n"
                                      "from GLO_SUBJEKTY gs\n"
                                      "  left join TEL_PLATCI TP on (tp.id_subjekta = gs.id)\n"
                                      "where (gs.ID_OSOBY = :AID_OSOBY)"));
        current.SetDatabase(transaction->DefaultDatabase());
        current.SetTransaction(transaction);
        if (!transaction->InTransaction())
            transaction->StartTransaction();
        // Without an AppCentre there is no known person, and -1 is searched for instead.
        current.ParamByName(QStringLiteral("AID_OSOBY")).SetValue(AppCentre ? AppCentre->UserPersonID() : -1);
        current.Open();
        const kis::Variant payer = current.IsEmpty()
                                       ? kis::Variant::Null()
                                       : current.FieldByName(QStringLiteral("ID_PLATCE")).Value();
        const kis::Variant subject =
            current.IsEmpty() ? kis::Variant::Null() : current.FieldByName(QStringLiteral("ID")).Value();
        m_qSubjekty->ParamByName(QStringLiteral("AID_PLATCE")).SetValue(payer);
        // A change signal raised here does no reading: the form is still initialising and the
        // query of subjects is not open, so PayerChanged returns at once.
        m_platce->SetEditValue(payer.ToQVariant());
        if (payer.IsEmptyOrNull()) {
            // Not a payer: his own calls only; without a subject of his own, none at all.
            m_qSubjekty->ParamByName(QStringLiteral("AID_SUBJEKTU")).SetValue(subject);
            // The -1 is needed because a null would reach the reading procedure as a filter not
            // chosen, which is a different thing from having no subject.
            m_subjekt->SetEditValue(subject.IsEmptyOrNull() ? QVariant(-1) : subject.ToQVariant());
            m_subjekt->setEnabled(false);
        }
        // Whose calls the window shows, for the support reading the log.
        if (Logger()) {
            const auto shown = [](const kis::Variant& value) {
                return value.IsEmptyOrNull() ? QStringLiteral("Null") : value.AsString();
            };
            Logger()->Writeln(QStringLiteral("qAktualniSubjekt.fieldByName(csID_PLATCE).Value=") +
                              shown(payer));
            Logger()->Writeln(QStringLiteral("qAktualniSubjekt.fieldByName(csID).Value=") + shown(subject));
            Logger()->Writeln(QStringLiteral("lcbxSubjekt.EditValue=") +
                              shown(FromEditValue(m_subjekt->EditValue())));
        }
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
    // The payment and the payer are locked for a payer and a non-payer alike; only the lock on the
    // subject depends on the case.
    m_platba->setEnabled(false);
    m_platce->setEnabled(false);
}

// Opens the queries of the filters, or rereads them when they are open already. Errors are left to
// the callers, which differ: the start of the form closes the window, ReopenLookups only shows the
// message.
void TTelGridPrehledHovoru::OpenLookups()
{
    const TacHourGlassCursor cursor;
    TacTransaction* transaction = Transaction();
    // A transaction already running is used as it is; starting a second one on the same object is
    // avoided.
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    for (TacQuery* query : m_lookupOrder) {
        // The query is closed first, both to read fresh rows and to have it closed while the
        // database and transaction are assigned.
        query->Close();
        query->SetDatabase(transaction->DefaultDatabase());
        query->SetTransaction(transaction);
        query->Open();
    }
}

// Rereads the subjects for the payer now chosen. A payer set during the start is skipped as long
// as the query is not open, because OpenLookups will open it anyway.
void TTelGridPrehledHovoru::PayerChanged()
{
    if (m_initialising && !m_qSubjekty->Active())
        return;
    const TacHourGlassCursor cursor;
    try {
        m_qSubjekty->ParamByName(QStringLiteral("AID_PLATCE")).SetValue(FromEditValue(m_platce->EditValue()));
        // A new parameter value takes effect only when the query is opened again, hence the
        // closing and opening.
        m_qSubjekty->Close();
        m_qSubjekty->Open();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(CannotOpenData), this);
    }
}

// Passes the current filters to the reading procedure just before the list is read. Changing a
// filter therefore does not alter the rows until the next load, for example by the reload button.
void TTelGridPrehledHovoru::FilterDataset()
{
    TrpsExtGridForm::FilterDataset();
    // The parameters below belong to the main list's procedure; another current dataset keeps what
    // the base gave it.
    if (GetCurrentDataSet() != spSeznam())
        return;
    const std::vector<TTelListParam> values = {
        {"ADATUM_OD", TelDateParam(*m_datumOd)},
        {"AID_OPERATORA", FromEditValue(m_operator->EditValue())},
        {"AID_CASOVEHO_INTERVALU", FromEditValue(m_interval->EditValue())},
        {"ADATUM_DO", TelDateParam(*m_datumDo)},
        {"AID_SUBJEKTU", FromEditValue(m_subjekt->EditValue())},
        {"AID_PLATCE", FromEditValue(m_platce->EditValue())},
        {"AID_PLATBY", FromEditValue(m_platba->EditValue())},
        {"AADMINMOD", kis::Variant(m_adminMode ? 1 : 0)},
        {"ASOUKROME", m_soukrome->checkState() == Qt::PartiallyChecked
                          ? kis::Variant::Null()
                          : kis::Variant(m_soukrome->isChecked() ? 1 : 0)},
    };
    // Filters left empty are sent as nulls and not skipped, so a value from the previous load does
    // not remain in force. The mode of the user travels along as 1 or 0.
    TelSetListParams(*this, values);
}

// Reads the calls first and the lists of the filters after them. During the start it does nothing,
// as the form loads both itself.
void TTelGridPrehledHovoru::PrenacistData()
{
    if (m_initialising)
        return;
    RefreshData();
    ReopenLookups();
}

// Runs after the list's own refresh and from PrenacistData. A failure is shown and the window
// stays open, unlike a failure at the start.
void TTelGridPrehledHovoru::ReopenLookups()
{
    if (m_initialising)
        return;
    try {
        OpenLookups();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, GetMessage(CannotOpenData), this);
    }
}

// Enables each function by the number of calls it works with: pairing needs exactly two, going to
// the paired call exactly one, and cancelling a pairing at least one.
void TTelGridPrehledHovoru::UpdateFunctionActions()
{
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const bool rows = GetWorkWithGrid() && dataSet && dataSet->Active() && !dataSet->IsEmpty();
    // Setting who pays needs the admin mode on top of rows to work with, and it is off while the
    // list is only browsed. SetTypUhrady checks the mode again itself.
    const bool paymentTypes = rows && m_adminMode && UseTableName() && !BrowseMode();
    actSetTypUhradyFirma->setEnabled(paymentTypes);
    actSetTypUhradySubjekt->setEnabled(paymentTypes);
    actSparovat->setEnabled(rows && SelectedCount() == 2);
    actZrusitParovani->setEnabled(rows && SelectedCount() >= 1);
    actPrejdiNaSparovanyHovor->setEnabled(rows && SelectedCount() == 1);
    // Reloading needs no rows: an empty result is just when the user will change the filters and
    // read again.
    actPrenacistData->setEnabled(dataSet && dataSet->Active());
}

// Gives the selected keys as numbers and silently drops those that are not a number or are
// negative: "17", "x" and "-5" give just 17. The result can therefore be shorter than the
// selection, and callers that need an exact count test it themselves.
std::vector<int> TTelGridPrehledHovoru::SelectedCallKeys() const
{
    QStringList keys;
    FillSelectedRecords(keys);
    std::vector<int> ids;
    for (const QString& key : keys) {
        bool number = false;
        const int id = key.toInt(&number);
        if (number && id >= 0)
            ids.push_back(id);
    }
    return ids;
}

// The common way to the database for the functions: one statement run once per parameter set. With
// no calls or no database it does nothing, not even a refresh.
void TTelGridPrehledHovoru::RunForCalls(const QString& sql, const std::vector<TTelCallParams>& calls)
{
    TacDatabase* database = Transaction() ? Transaction()->DefaultDatabase() : nullptr;
    if (calls.empty() || !database)
        return;
    const TacHourGlassCursor cursor;
    try {
        TelExecuteAll(*database, sql, calls);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
        // After a failure the list is not refreshed, so the rows and the selection stay as they
        // were; only a success goes on to RefreshData.
        return;
    }
    RefreshData();
}

// Sets the payment type of all selected calls at once, one parameter set per call, all with the
// same type.
void TTelGridPrehledHovoru::SetTypUhrady(int type)
{
    if (!m_adminMode)
        return;
    std::vector<TTelCallParams> calls;
    for (const int id : SelectedCallKeys())
        calls.push_back({{QStringLiteral("AID"), id}, {QStringLiteral("AID_TYPU_UHRADY"), type}});
    RunForCalls(QStringLiteral("EXECUTE PROCEDURE P_TEL_HOVORY_TYP_UHRADY_SET(:AID, :AID_TYPU_UHRADY)"),
                calls);
}

// Pairs two calls of which exactly one lies on a billing statement. The refusal is decided here,
// from the rows already loaded, before the database is asked.
void TTelGridPrehledHovoru::Sparovat()
{
    const std::vector<int> keys = SelectedCallKeys();
    // Two selected rows do not guarantee two keys, since SelectedCallKeys leaves out unusable
    // ones; keys[0] and keys[1] are read only after this test.
    if (keys.size() != 2)
        return;
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const int statementField = dataSet->FieldByName(QStringLiteral("ID_VYUCTOVANI")).FieldNo();
    const int keyField = dataSet->FieldByName(QStringLiteral("ID")).FieldNo();
    // Finds the call by walking the loaded rows and gives its statement's ID. A call without a
    // statement and a call not found both give -1, so the test below can use the sign alone.
    const auto statementOf = [&](int id) {
        for (int row = 0; row < dataSet->RecordCount(); ++row)
            if (dataSet->ValueAt(row, keyField).AsInt() == id) {
                const kis::Variant value = dataSet->ValueAt(row, statementField);
                return value.IsEmptyOrNull() ? -1 : value.AsInt();
            }
        return -1;
    };
    const int first = statementOf(keys[0]);
    const int second = statementOf(keys[1]);
    // True when both calls have a statement or neither has: 15 and 16, or -1 and -1, are refused
    // with a message, while 15 and -1 go on to pairing.
    if ((first < 0) == (second < 0)) {
        acShowMessage(
            GetMessage(QStringLiteral("messages.modules.telefony.errors.duplicity_calls_must_be_different")));
        return;
    }
    // The two keys go in the order of the selection, whichever of them has the statement, so the
    // procedure gets either order.
    RunForCalls(QStringLiteral("EXECUTE PROCEDURE P_TEL_HOVORY_SPAROVAT(:AID, :AID_DUPL)"),
                {{{QStringLiteral("AID"), keys[0]}, {QStringLiteral("AID_DUPL"), keys[1]}}});
}

// Takes any number of selected calls and sends the key alone; it does not look up whether a call
// is paired at all.
void TTelGridPrehledHovoru::ZrusitParovani()
{
    std::vector<TTelCallParams> calls;
    for (const int id : SelectedCallKeys())
        calls.push_back({{QStringLiteral("AID"), id}});
    RunForCalls(QStringLiteral("EXECUTE PROCEDURE P_TEL_HOVORY_ZRUSIT_PAROVANI(:AID)"), calls);
}

// Moves the selection from the one selected call to the call it is paired with, using the ID
// stored in its row. Nothing is read from the database here by this method's own query.
void TTelGridPrehledHovoru::PrejdiNaSparovanyHovor()
{
    const std::vector<int> keys = SelectedCallKeys();
    if (keys.size() != 1)
        return;
    const kis::data::DataSet* dataSet = GetCurrentDataSet();
    const int keyField = dataSet->FieldByName(QStringLiteral("ID")).FieldNo();
    const int pairField = dataSet->FieldByName(QStringLiteral("ID_DUPLICITNIHO_HOVORU")).FieldNo();
    for (int row = 0; row < dataSet->RecordCount(); ++row)
        if (dataSet->ValueAt(row, keyField).AsInt() == keys.front()) {
            const kis::Variant paired = dataSet->ValueAt(row, pairField);
            // A call without a pair leaves the selection and the groups as they are, since the
            // return comes before they are touched.
            if (paired.IsEmptyOrNull())
                return;
            Grid()->ClearSelection();
            // The paired call may lie in a collapsed group, so all groups are opened before it is
            // looked for.
            Grid()->ExpandAll();
            // LocateRecord moves the focus, and the focused row is then selected. If the call is
            // not among the rows shown, for example because of the filters, nothing is selected
            // afterwards, as the old selection has been cleared already.
            if (LocateRecord(paired))
                Grid()->SelectSourceRows({FocusedRow()});
            // The keyed row has been found and handled, so the rest of the list need not be
            // searched.
            return;
        }
}
