/*
 * Builds the editors for the module's code lists and worker registers, each on its designed form.
 * Five of them take their statements and captions from a register description through a common
 * base: the constructor creates the controls, attaches the lookups or fills the combos, and calls
 * SetUpRegister last. Where a new record needs starting values, they are set after the base has
 * set its own. The working-time pattern is edited differently, as a master record with a grid of
 * week days beneath it, whose typed times and day names are converted by column editors.
 */
#include "vpr_edit_Ciselniky.h"

#include "ui_vpr_edit_CinnostiOblibene.h"
#include "ui_vpr_edit_MimopracovniPriznaky.h"
#include "ui_vpr_edit_PracovniDoba.h"
#include "ui_vpr_edit_PracovniDobaPracovniku.h"
#include "ui_vpr_edit_PrislusnostPracovniku.h"
#include "ui_vpr_edit_SazbyPracovniku.h"

#include "vpr_u_columneditors.h"

#include "../vpr_u_hodiny.h"
#include "../vpr_u_utils.h"

#include "globalni/forms/glo_u_detail.h"
#include "globalni/forms/glo_u_lookuplist.h"

#include "repository/controls/rps_GridColumnEditors.h"
#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "ui/DataBinder.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QStandardItemModel>
#include <QTabWidget>

// The order is for display, Monday first, while the numbers start with Sunday as 1, so Sunday
// comes last here. Take the day from the number of the pair, never from its position.
const std::vector<std::pair<int, QString>>& VprWeekDayTexts()
{
    static const std::vector<std::pair<int, QString>> texts{
        {2, QStringLiteral("pondělí")}, {3, QStringLiteral("úterý")}, {4, QStringLiteral("středa")},
        {5, QStringLiteral("čtvrtek")}, {6, QStringLiteral("pátek")}, {7, QStringLiteral("sobota")},
        {1, QStringLiteral("neděle")}};
    return texts;
}

// ---- non-working flags ----

TVprEditMimopracovniPriznaky::TVprEditMimopracovniPriznaky(QObject* owner, const TVarList* parameters,
                                                           const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::MimopracovniPriznaky()),
      m_ui(std::make_unique<Ui::TVprEditMimopracovniPriznaky>())
{
    // Creates the controls on the base's main page; m_ui's pointers are unset until this has run,
    // so it precedes each use of them.
    m_ui->setupUi(tsMain());
    // The combo gets its items before SetUpRegister, which expects the form's own data to be
    // ready.
    VprFillCodeCombo(*m_ui->cbTyp, VprFlagTypeTexts());
    SetUpRegister(m_ui->edPriznak);
}

// This destructor and those below are defined here, where the included ui headers make the Ui
// classes complete for unique_ptr.
TVprEditMimopracovniPriznaky::~TVprEditMimopracovniPriznaky() = default;

// Runs for a new record only. The base goes first, so its defaults are in place, and TYP then
// starts as 0 instead of null.
void TVprEditMimopracovniPriznaky::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TVprEditRegister::DoMainQueryAfterInsert(dataSet);
    dataSet.FieldByName(QStringLiteral("TYP")).SetValue(0);
}

// ---- rates ----

TVprEditSazbyPracovniku::TVprEditSazbyPracovniku(QObject* owner, const TVarList* parameters,
                                                 const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::SazbyPracovniku()),
      m_ui(std::make_unique<Ui::TVprEditSazbyPracovniku>())
{
    m_ui->setupUi(tsMain());
    // The worker lookup is attached before SetUpRegister, in the order the base asks for; it also
    // serves as the start control.
    AttachWorker(*m_ui->lcPracovnik);
    SetUpRegister(m_ui->lcPracovnik);
}

TVprEditSazbyPracovniku::~TVprEditSazbyPracovniku() = default;

void TVprEditSazbyPracovniku::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TVprEditRegister::DoMainQueryAfterInsert(dataSet);
    // The start day is offered from the date of the user's computer, not of the database server;
    // an existing record keeps its own date.
    dataSet.FieldByName(QStringLiteral("SAZBA_OD")).SetValue(QDate::currentDate());
}

// ---- memberships ----

TVprEditPrislusnostPracovniku::TVprEditPrislusnostPracovniku(QObject* owner, const TVarList* parameters,
                                                             const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::PrislusnostPracovniku()),
      m_ui(std::make_unique<Ui::TVprEditPrislusnostPracovniku>())
{
    m_ui->setupUi(tsMain());
    AttachWorker(*m_ui->lcPracovnik);
    // Unit and item are handed over together because they form a pair over one units model.
    VprAttachUnits(*m_ui->cbUtvar, *m_ui->cbPolozka);
    SetUpRegister(m_ui->lcPracovnik);
}

TVprEditPrislusnostPracovniku::~TVprEditPrislusnostPracovniku() = default;

void TVprEditPrislusnostPracovniku::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TVprEditRegister::DoMainQueryAfterInsert(dataSet);
    // As with the rates, a new membership begins today unless the user changes the date.
    dataSet.FieldByName(QStringLiteral("PRISLUSNOST_OD")).SetValue(QDate::currentDate());
}

// ---- the workers' patterns ----

TVprEditPracovniDobaPracovniku::TVprEditPracovniDobaPracovniku(QObject* owner, const TVarList* parameters,
                                                               const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::PracovniDobaPracovniku()),
      m_ui(std::make_unique<Ui::TVprEditPracovniDobaPracovniku>()),
      m_patterns(new TGloLookupList(*this, QStringLiteral("select * from P_VPR_PRACOVNI_DOBA_R(NULL)")))
{
    m_ui->setupUi(tsMain());
    AttachWorker(*m_ui->lcPracovnik);
    // The lookup stores the pattern's ID and shows its NAZEV. The class names are passed as text,
    // so renaming TVprEditPracovniDoba must be repeated here, as the compiler will not notice. The
    // query itself is opened later, in OpenLookups.
    m_patterns->Attach(*m_ui->lcPracDoba, QStringLiteral("ID"), QStringLiteral("NAZEV"),
                       QStringLiteral("Pracovní doba"), QStringLiteral("TVprGridPracovniDoba"),
                       QStringLiteral("TVprEditPracovniDoba"));
    SetUpRegister(m_ui->lcPracovnik);
    // Choosing another worker rebuilds the caption; the empty argument is enough because
    // SetFormCaption does not read it.
    connect(m_ui->lcPracovnik, &kis::ui::LookupCombo::EditValueChanged, this, [this] { SetFormCaption({}); });
}

TVprEditPracovniDobaPracovniku::~TVprEditPracovniDobaPracovniku() = default;

// The base opens the workers first. If a query throws, the steps after it are skipped. The caption
// comes last, when the worker's text can be looked up.
void TVprEditPracovniDobaPracovniku::OpenLookups()
{
    TVprEditRegister::OpenLookups();
    m_patterns->Open();
    SetFormCaption({});
}

// The argument is ignored: the caption is put together from the window's original caption and the
// text shown in the worker lookup. It is therefore safe to call repeatedly, as the worker's name
// is not appended to an earlier result.
void TVprEditPracovniDobaPracovniku::SetFormCaption(const QString&)
{
    // Not before the window has taken its own caption.
    if (OriginalCaption().isEmpty())
        return;
    const QString worker = m_ui->lcPracovnik->DisplayText();
    // The qualified call reaches the base version; an unqualified one would call this method again
    // without end. With the caption Doba and the worker Novak the result is " Doba  [Novak]",
    // without a worker " Doba ". Passing both texts to one arg call keeps a percent sign in the
    // caption from being taken for a placeholder.
    TrpsMenuForm::SetFormCaption(worker.isEmpty()
                                     ? QStringLiteral(" %1 ").arg(OriginalCaption())
                                     : QStringLiteral(" %1  [%2]").arg(OriginalCaption(), worker));
}

// ---- favourite activities ----

TVprEditCinnostiOblibene::TVprEditCinnostiOblibene(QObject* owner, const TVarList* parameters,
                                                   const TVarList* internalParameters)
    : TVprEditRegister(owner, parameters, internalParameters, VprRegisters::CinnostiOblibene()),
      m_ui(std::make_unique<Ui::TVprEditCinnostiOblibene>())
{
    m_ui->setupUi(tsMain());
    // There is no worker lookup on this form, so only the unit and item are attached.
    VprAttachUnits(*m_ui->cbUtvar, *m_ui->cbPolozka);
    SetUpRegister(m_ui->edPopis);
}

TVprEditCinnostiOblibene::~TVprEditCinnostiOblibene() = default;

void TVprEditCinnostiOblibene::DoMainQueryAfterInsert(kis::data::DataSet& dataSet)
{
    TVprEditRegister::DoMainQueryAfterInsert(dataSet);
    // A new favourite is not an every-day one until the user says so; the field starts as 0, not
    // null.
    dataSet.FieldByName(QStringLiteral("KAZDY_DEN")).SetValue(0);
}

// ---- working-time patterns ----

namespace {

// The days a pattern's row is chosen from, Monday first: ID_DNU is what DEN_V_TYDNU stores.
QStandardItemModel* WeekDaysModel(QObject* owner)
{
    auto* days = new QStandardItemModel(0, 2, owner);
    // The header labels act as the field names of the model: WeekDayEditor refers to the key and
    // the text by exactly these two names, so they must change together.
    days->setHorizontalHeaderLabels({QStringLiteral("ID_DNU"), QStringLiteral("NAZEV_DNU")});
    for (const auto& [day, name] : VprWeekDayTexts()) {
        auto* key = new QStandardItem;
        // The day is set as an integer under the edit role; building the item from a string would
        // make the key a text, while DEN_V_TYDNU holds a number.
        key->setData(day, Qt::EditRole);
        days->appendRow({key, new QStandardItem(name)});
    }
    return days;
}

// The editor uses the model without taking it over, so the model's owner, here the form, must
// outlive it. Seven rows let the whole week show without scrolling.
std::shared_ptr<TrpsGridLookupColumnEditor> WeekDayEditor(QStandardItemModel* days)
{
    auto editor = std::make_shared<TrpsGridLookupColumnEditor>();
    TrpsGridLookup& lookup = editor->Lookup();
    lookup.SetListSource(days);
    lookup.SetKeyFieldNames(QStringLiteral("ID_DNU"));
    lookup.SetListFieldName(QStringLiteral("NAZEV_DNU"));
    lookup.SetListColumns({{QStringLiteral("NAZEV_DNU"), QStringLiteral("Den"), 0, 90}});
    lookup.SetDropDownRows(7);
    return editor;
}

} // namespace

TVprEditPracovniDoba::TVprEditPracovniDoba(QObject* owner, const TVarList* parameters,
                                           const TVarList* internalParameters)
    : TrpsMDEditForm(owner, parameters, internalParameters),
      m_ui(std::make_unique<Ui::TVprEditPracovniDoba>())
{
    m_ui->setupUi(tsMain());
    // This form does not descend from TVprEditRegister, so it takes its caption, statements and
    // required fields through the free function instead of SetUpRegister.
    VprSetUpRegisterEditor(*this, VprRegisters::PracovniDoba());
    pcEdit()->setTabText(pcEdit()->indexOf(tsMain()), QStringLiteral("Obecné"));
    EditProperties()->SetStartControl(m_ui->edNazev);
    EditProperties()->AllowDocuments = false;
    EditProperties()->AllowNotations = false;

    // Makes one column for a time of day, each with an editor of its own. What is typed goes
    // through VprReadTime to become the field's value, VprShowTime turns the value back into text,
    // and VprTimeRefusal is set as the editor's refusal.
    const auto timeColumn = [](const QString& field, const QString& caption) {
        kis::ui::GridColumn column(field, caption, 65);
        auto editor = std::make_shared<TVprTextColumnEditor>(
            TVprTextColumnEditor::EditorKind(), 10,
            [](const QString& typed, int) { return VprReadTime(typed); }, VprShowTime);
        editor->Refusal = VprTimeRefusal;
        column.Editor = editor;
        return column;
    };
    kis::ui::GridColumn day(QStringLiteral("DEN_V_TYDNU"), QStringLiteral("Den"), 90);
    // The field is a number but the cell shows the name of a day, hence the alignment of a text.
    day.Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    day.Editor = WeekDayEditor(WeekDaysModel(this));
    // One list serves both the insert and the update call, so the two procedures must take these
    // values in the same order. The last field ties the day to its pattern.
    const QStringList fields{QStringLiteral("DEN_V_TYDNU"), QStringLiteral("PRICHOD_OD"),
                             QStringLiteral("PRICHOD_DO"),  QStringLiteral("ODCHOD_OD"),
                             QStringLiteral("ODCHOD_DO"),   QStringLiteral("ID_VPR_PRACOVNI_DOBA")};
    // The description is filled by position, so the empty entries hold their places and must stay.
    // All five visible columns are required; their captions are spelled out in full at the end,
    // because the grid headings Od and Do each occur twice.
    const TGloDetailParts days =
        GloAddDetail(*this,
                     {QStringLiteral("Detail"),
                      QStringLiteral("&Rozvržení pracovní doby"),
                      QStringLiteral("select * from P_VPR_PRACOVNI_DOBA_DET_R(:ID)"),
                      GloProcedureCall(QStringLiteral("P_VPR_PRACOVNI_DOBA_DET_I"), fields),
                      GloProcedureCall(QStringLiteral("P_VPR_PRACOVNI_DOBA_DET_U"), fields),
                      QStringLiteral("execute procedure P_VPR_PRACOVNI_DOBA_DET_D(:ID)"),
                      QString(),
                      QStringLiteral("G_VPR_PRACOVNI_DOBA_DET"),
                      QStringLiteral("VPR_PRACOVNI_DOBA_DET"),
                      QStringLiteral("ID_VPR_PRACOVNI_DOBA"),
                      QString(),
                      {day, timeColumn(QStringLiteral("PRICHOD_OD"), QStringLiteral("Od")),
                       timeColumn(QStringLiteral("PRICHOD_DO"), QStringLiteral("Do")),
                       timeColumn(QStringLiteral("ODCHOD_OD"), QStringLiteral("Od")),
                       timeColumn(QStringLiteral("ODCHOD_DO"), QStringLiteral("Do"))},
                      {QStringLiteral("DEN_V_TYDNU")},
                      {},
                      {{QStringLiteral("DEN_V_TYDNU"), QStringLiteral("Den")},
                       {QStringLiteral("PRICHOD_OD"), QStringLiteral("Příchod od")},
                       {QStringLiteral("PRICHOD_DO"), QStringLiteral("Příchod do")},
                       {QStringLiteral("ODCHOD_OD"), QStringLiteral("Odchod od")},
                       {QStringLiteral("ODCHOD_DO"), QStringLiteral("Odchod do")}}},
                     nullptr);
    m_days = days.Grid;
    // The bands tell the two pairs of Od and Do apart, the first for arrival and the second for
    // departure. The names must match the fields of the columns above.
    m_days->SetBands(
        {{QStringLiteral("Dny v týdnu"), {{QStringLiteral("DEN_V_TYDNU")}}},
         {QStringLiteral("Příchod"), {{QStringLiteral("PRICHOD_OD")}, {QStringLiteral("PRICHOD_DO")}}},
         {QStringLiteral("Odchod"), {{QStringLiteral("ODCHOD_OD")}, {QStringLiteral("ODCHOD_DO")}}}});
    // Adds typing to the ways a cell is opened for editing and keeps the triggers the view already
    // had.
    m_days->View()->setEditTriggers(m_days->View()->editTriggers() | QAbstractItemView::AnyKeyPressed);
    // The length typed is booked to the nearest half hour, and shown so.
    connect(&Binder(), &kis::ui::DataBinder::ValueWritten, this, [this](QWidget* control) {
        // The signal comes for other bound controls too, so the one holding the length is picked
        // out.
        if (control == m_ui->sePracovniDoba)
            RoundLength();
    });
}

// Works on the field, not on the control, so the record itself holds the rounded length. A missing
// or null field is left alone, so an empty length does not become zero.
void TVprEditPracovniDoba::RoundLength()
{
    kis::data::Field* length = qMain()->FindField(QStringLiteral("PRACOVNI_DOBA"));
    if (!length || length->IsNull())
        return;
    const double typed = length->AsFloat();
    // Written only when rounding changes something: 7.6 becomes 7.5, while 7.5 stays untouched and
    // the record gets no needless change. Comparing doubles exactly works here because half hours
    // have an exact binary form.
    if (const double rounded = VprRoundToHalfHours(typed); rounded != typed)
        length->SetValue(rounded);
}

TVprEditPracovniDoba::~TVprEditPracovniDoba() = default;
