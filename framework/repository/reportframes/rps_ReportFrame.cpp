/*
 * Builds the parameter controls of a report from a descriptor and moves their values between the
 * user's stored settings, the report's parameter list and the controls. The constructor makes the
 * controls and the unopened lists, and AfterCreate opens the lookups. LoadFrameSettings and
 * GetParameters then fill the controls, the latter with the caller's values. SetParameters checks
 * the input and writes the report parameters, while SaveFrameSettings keeps the values for the
 * next time. The lookups and the list procedures share one transaction, started by whichever needs
 * it first. Rows can be preselected only once their lookup has been opened.
 */
#include "rps_ReportFrame.h"

#include "repository/controls/rps_Utils.h"
#include "repository/forms/rps_Form.h"
#include "repository/forms/rps_SettingsStore.h"

#include "appframe/centre/ac_CentreLink.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/DataSetModel.h"
#include "ui/DateEdit.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include "ui_rps_ReportFrame.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSet>

#include <algorithm>
#include <climits>
#include <optional>

using kis::Variant;

namespace {

// Settings are written as text in these formats. A stored time that no longer fits TimeFormat is
// dropped for the default, so a changed format loses the users' kept times.
const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString TimeFormat = QStringLiteral("HH:mm:ss");
// The last whole second, since TimeFormat keeps no fractions: the default range runs from 00:00:00
// to 23:59:59.
const QTime EndOfDay(23, 59, 59);
constexpr int DefaultCount = 10;

QDate DateOfText(const QString& text)
{
    // Text such as 5.3.2024 is tried first, then the ISO form 2024-03-05. Text that fits neither
    // gives an invalid date, which LoadFrameSettings replaces with today.
    QDate date = QDate::fromString(text, QStringLiteral("d.M.yyyy"));
    if (!date.isValid())
        date = QDate::fromString(text, Qt::ISODate);
    return date;
}

// The caller's value of a key; none when the list lacks it or holds NULL.
std::optional<Variant> Given(const TVarList& parameters, const QString& key)
{
    const TVariable* variable = parameters.FindVariable(key);
    if (!variable || variable->Value().IsEmptyOrNull())
        return std::nullopt;
    return variable->Value();
}

void Warn(const QString& key, QWidget* focus)
{
    // The focus moves only after the message call has returned, so that it ends in the field to be
    // corrected.
    acMessageDlg(CentreMessage(key), mtWarning, {mbOK}, 0);
    Focus(focus);
}

} // namespace

// One list at run time: its descriptor, its lookup query, the model over the query and the grid
// that shows it. Row numbers given to Key are rows of the query, not positions in the sorted grid.
struct TrpsReportFrame::List
{
    // Refers to an element of the frame's descriptor, which therefore has to outlive the list.
    const TrpsReportFrameList& Descriptor;
    std::unique_ptr<TacQuery> Query;
    // Declared after Query so that it is destroyed first: it works over a plain pointer to the
    // query.
    std::unique_ptr<kis::data::DataSetModel> Model;
    // Owned by its parent widget pnlSeznam, not by the list.
    kis::ui::Grid* Grid;

    Variant Key(int row) const
    {
        // A lookup without the key field and a row out of range both give an empty value, so
        // callers test for empty before they use a key.
        const kis::data::Field* key = Query->FindField(Descriptor.KeyField);
        return key && row >= 0 && row < Query->RecordCount() ? Query->ValueAt(row, key->FieldNo())
                                                             : Variant();
    }
};

// Keeps a reference to the descriptor, not a copy, so a temporary one must not be passed.
TrpsReportFrame::TrpsReportFrame(const TrpsReportFrameDescriptor& descriptor, QWidget* parent,
                                 const TVarList* parameters, const TVarList* internalParameters)
    : TrpsFrame(parent, parameters, internalParameters), m_descriptor(descriptor),
      m_ui(std::make_unique<Ui::ReportFrame>()), m_transaction(new TacTransaction(this)),
      m_kontakty(new QButtonGroup(this)), m_pobTel(new QButtonGroup(this))
{
    m_ui->setupUi(this);
    m_transaction->setObjectName(QStringLiteral("traMain"));
    // With rec_version a read takes the last committed version of a row even while another
    // transaction is changing it; nowait reports a lock conflict at once instead of waiting for
    // the other side.
    m_transaction->SetParams({QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("nowait"),
                              QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    // The ids double as the values of the parameters "Moje" and "PobTel" and of their settings, so
    // renumbering the buttons would change what reports receive.
    m_kontakty->addButton(m_ui->rbFiremni, 0);
    m_kontakty->addButton(m_ui->rbMoje, 1);
    m_pobTel->addButton(m_ui->rbTelefony, 0);
    m_pobTel->addButton(m_ui->rbPobocky, 1);
    connect(m_pobTel, &QButtonGroup::idClicked, this, &TrpsReportFrame::ShowMode);
    ShowControls();
    for (const TrpsReportFrameChoice& choice : m_descriptor.Choices)
        AddChoice(choice);
    for (const TrpsReportFrameList& list : m_descriptor.Lists)
        AddList(list);
}

void TrpsReportFrame::AddChoice(const TrpsReportFrameChoice& descriptor)
{
    auto* box = new QGroupBox(descriptor.Caption, this);
    box->setObjectName(QStringLiteral("rgr") + descriptor.Key);
    auto* layout = new QGridLayout(box);
    auto* group = new QButtonGroup(box);
    // A descriptor with zero or negative columns counts as one column, which keeps the division
    // below valid.
    const int columns = std::max(1, descriptor.Columns);
    // Rounded up, and filled column by column: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3 rows,
    // so items 0 to 2 stand in the first column and 3 and 4 in the second. Without items rows is
    // 0, but then the loop does not divide by it.
    const int rows = (int(descriptor.Items.size()) + columns - 1) / columns;
    for (std::size_t i = 0; i < descriptor.Items.size(); ++i) {
        auto* button = new QRadioButton(descriptor.Items[i].first, box);
        group->addButton(button, descriptor.Items[i].second);
        layout->addWidget(button, int(i) % rows, int(i) / rows);
    }
    // One button is checked from the start, as checkedId would otherwise be -1 and go to the
    // report as the value.
    if (!group->buttons().isEmpty())
        group->buttons().constFirst()->setChecked(true);
    // Goes in before the last item of the layout, so the boxes follow the descriptor's order and
    // that item stays at the end.
    m_ui->layTop->insertWidget(m_ui->layTop->count() - 1, box);
    m_choices.push_back(group);
}

namespace {

// Checks the button of the value, or the first one for a value the group does not offer.
void CheckChoice(QButtonGroup& group, int value)
{
    QAbstractButton* button = group.button(value);
    if (!button && !group.buttons().isEmpty())
        button = group.buttons().constFirst();
    if (button)
        button->setChecked(true);
}

} // namespace

TrpsReportFrame::~TrpsReportFrame()
{
    // The values are kept however the frame goes; a dialog that closed has kept them already.
    try {
        // Called here because the controls are still alive; m_ui and the lists are gone by the
        // time the base destructor runs. An exception leaving a destructor would end the program,
        // hence the catch.
        BeforeDestruction();
    } catch (const std::exception&) {
        // The store has shown why it could not save.
    }
}

kis::ui::Grid* TrpsReportFrame::ListGrid(int index) const
{
    return index >= 0 && index < int(m_lists.size()) ? m_lists[index]->Grid : nullptr;
}

// Gives every control a default, hidden ones too, so each holds a usable value when neither a
// setting nor a parameter supplies one.
void TrpsReportFrame::ShowControls()
{
    const TrpsReportFrameDescriptor& d = m_descriptor;
    const QDate today = QDate::currentDate();
    m_ui->grpDatum->setVisible(d.SingleDate);
    m_ui->grpObdobi->setVisible(d.DateRange);
    m_ui->grpCas->setVisible(d.TimeRange);
    m_ui->grpPocet->setVisible(d.Count);
    m_ui->rgrKontakty->setVisible(d.Contacts);
    m_ui->rgrPobTel->setVisible(d.PhoneOrBranch);
    // Hidden for every descriptor. GetParameters can still check it, and SetParameters passes its
    // state on when the descriptor has a caption for it.
    m_ui->chbSpecialni->setVisible(false);
    m_ui->chbSpecialni->setText(d.SpecialCaption);
    m_ui->cxDatum->setDate(today);
    m_ui->cxDatumOd->setDate(today);
    m_ui->cxDatumDo->setDate(today);
    m_ui->cxCasOd->setTime(QTime(0, 0));
    m_ui->cxCasDo->setTime(EndOfDay);
    m_ui->grpPocet->setTitle(d.CountCaption);
    // A spin box has bounds in any case, so "without bounds" becomes the whole range of int.
    if (d.CountMin == 0 && d.CountMax == 0)
        m_ui->cxPocetZaznamu->setRange(INT_MIN, INT_MAX);
    else
        m_ui->cxPocetZaznamu->setRange(d.CountMin, d.CountMax);
    // Set after the range, because the spin box clamps to it: with bounds 1 to 5 the default 10
    // becomes 5.
    m_ui->cxPocetZaznamu->setValue(DefaultCount);
    // With the list panel hidden, the stretch takes up the free height and the other controls stay
    // at the top.
    if (d.Lists.empty()) {
        m_ui->lblSeznam->hide();
        m_ui->pnlSeznam->hide();
        m_ui->layMain->addStretch();
    }
}

// Prepares a list without touching the database. The grid gets its model only in OpenLookup, after
// the attempt to open the query.
void TrpsReportFrame::AddList(const TrpsReportFrameList& descriptor)
{
    auto list = std::make_unique<List>(List{descriptor, std::make_unique<TacQuery>(), nullptr, nullptr});
    list->Query->setObjectName(QStringLiteral("qSeznam%1").arg(m_lists.size()));
    list->Query->SetReadOnly(true);
    list->Query->SetSQL(descriptor.LookupSQL);
    list->Model = std::make_unique<kis::data::DataSetModel>(list->Query.get());
    auto* grid = new kis::ui::Grid(m_ui->pnlSeznam);
    grid->setObjectName(QStringLiteral("GridSeznam%1").arg(m_lists.size()));
    std::vector<kis::ui::GridColumn> columns;
    for (const TrpsReportFrameColumn& column : descriptor.Columns)
        columns.emplace_back(column.FieldName, column.Caption, 150);
    // The key goes along as an invisible column; the chosen keys are read from the query through
    // List::Key, not from the grid.
    kis::ui::GridColumn key(descriptor.KeyField);
    key.Visible = false;
    columns.push_back(key);
    grid->SetColumns(std::move(columns));
    grid->SetMultiSelect(true);
    grid->SetIncrementalSearch(true);
    grid->SetColumnFilterButtons(false);
    grid->SetFilterRowVisible(false);
    grid->SetGroupByBoxVisible(false);
    grid->SetColumnAutoWidth(true);
    grid->SetNoDataText(descriptor.NoDataText ? QStringLiteral("<Nejsou data k zobrazení>") : QString());
    grid->View()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lists shown together each carry their own caption.
    if (m_descriptor.Lists.size() > 1 && !m_descriptor.PhoneOrBranch) {
        auto* caption = new QLabel(descriptor.Caption, m_ui->pnlSeznam);
        caption->setBuddy(grid);
        m_ui->laySeznam->addWidget(caption);
    }
    m_ui->laySeznam->addWidget(grid);
    list->Grid = grid;
    m_lists.push_back(std::move(list));
}

// Opens every list, including the one hidden by the phone or branch choice, so that switching
// needs no query and GetParameters can preselect rows in both.
void TrpsReportFrame::AfterCreate()
{
    for (auto& list : m_lists)
        OpenLookup(*list);
    ShowMode();
}

// A failure is shown to the user and goes no further, so the remaining lists are still opened and
// the frame stays usable for its other parameters.
void TrpsReportFrame::OpenLookup(List& list)
{
    try {
        list.Query->SetDatabase(m_transaction->DefaultDatabase());
        list.Query->SetTransaction(m_transaction);
        if (list.Descriptor.DateParam)
            list.Query->ParamByName(QStringLiteral("Datum")).SetValue(QDate::currentDate());
        // The lists share the transaction: the first one starts it and the others join it.
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        list.Query->Open();
        // PresetSelection and the all-rows case of SelectionText walk the query up to RecordCount,
        // so the whole result has to be there.
        list.Query->FetchAll();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, CentreMessage(list.Descriptor.OpenErrorKey), this);
    }
    kis::ui::Grid& grid = *list.Grid;
    grid.SetSourceModel(list.Model.get());
    // Sorted before the focus is set below, because row 0 there means the first row as shown. A
    // sort field that is not a column gives a negative index and leaves the grid unsorted.
    if (const int sort = grid.ColumnOfField(list.Descriptor.SortField); sort >= 0)
        grid.SetSorting({{sort, Qt::AscendingOrder}});
    // The first row takes the focus without being chosen.
    if (QAbstractItemModel* shown = grid.View()->model(); shown && shown->rowCount() > 0)
        grid.View()->selectionModel()->setCurrentIndex(shown->index(0, 0), QItemSelectionModel::NoUpdate);
}

// Everything but the phones button counts as 1, even no checked button with its id of -1, so the
// result always fits as an index into two lists.
int TrpsReportFrame::Mode() const
{
    return m_pobTel->checkedId() == 0 ? 0 : 1;
}

// Shows only the list of the current mode; the hidden one keeps its selection, which SetParameters
// then leaves out. The shared label serves a single list or the phone and branch pair, while lists
// shown together have the captions made in AddList.
void TrpsReportFrame::ShowMode()
{
    if (m_lists.empty())
        return;
    int shown = 0;
    if (m_descriptor.PhoneOrBranch && m_lists.size() > 1) {
        shown = Mode();
        for (std::size_t i = 0; i < m_lists.size(); ++i)
            m_lists[i]->Grid->setVisible(int(i) == shown);
    }
    m_ui->lblSeznam->setText(m_lists[shown]->Descriptor.Caption);
    m_ui->lblSeznam->setVisible(m_lists.size() == 1 || m_descriptor.PhoneOrBranch);
}

// --- settings ---

QString TrpsReportFrame::StoredText(const QString& key) const
{
    // NULL becomes the empty text, which parses as no date, time or number, so a missing setting
    // and an unreadable one end in the same default.
    const Variant value = UserSettings()->GetValue(key);
    return value.IsEmptyOrNull() ? QString() : value.AsString();
}

void TrpsReportFrame::WriteSetting(const QString& key, const QString& text)
{
    UserSettings()->SetValue(key, Variant(text));
}

void TrpsReportFrame::LoadFrameSettings()
{
    // Selections are not kept in the settings, so each list parameter starts as the empty text.
    // This comes before the check for a settings store, so it happens without one too.
    for (const TrpsReportFrameList& list : m_descriptor.Lists)
        Parameters().PutValue(list.ParamKey, QString());
    if (!UserSettings() || !UserSettings()->Active())
        return;
    TacHourGlassCursor cursor;
    const auto date = [this](const QString& key) {
        const QDate stored = DateOfText(StoredText(key));
        return stored.isValid() ? stored : QDate::currentDate();
    };
    const auto time = [this](const QString& key, QTime fallback) {
        const QTime stored = QTime::fromString(StoredText(key), TimeFormat);
        return stored.isValid() ? stored : fallback;
    };
    // The ok flag tells a stored "0" from missing or unreadable text, for which toInt returns 0 as
    // well.
    const auto number = [this](const QString& key, int fallback) {
        bool ok = false;
        const int stored = StoredText(key).toInt(&ok);
        return ok ? stored : fallback;
    };
    const TrpsReportFrameDescriptor& d = m_descriptor;
    if (d.SingleDate)
        m_ui->cxDatum->setDate(date(QStringLiteral("FraSet.Datum")));
    if (d.DateRange) {
        m_ui->cxDatumOd->setDate(date(QStringLiteral("FraSet.DatumOd")));
        m_ui->cxDatumDo->setDate(date(QStringLiteral("FraSet.DatumDo")));
    }
    if (d.TimeRange) {
        m_ui->cxCasOd->setTime(time(QStringLiteral("FraSet.CasOd"), QTime(0, 0)));
        m_ui->cxCasDo->setTime(time(QStringLiteral("FraSet.CasDo"), EndOfDay));
    }
    if (d.Count)
        m_ui->cxPocetZaznamu->setValue(number(QStringLiteral("FraSet.PocetZaznamu"), DefaultCount));
    // The group has buttons only for 0 and 1, and button() returns null for other ids, so stray
    // values are folded: a stored 7 chooses 0 here, but 1 for "PobTel" below.
    if (d.Contacts)
        m_kontakty->button(number(QStringLiteral("FraSet.Moje"), 0) == 1 ? 1 : 0)->setChecked(true);
    if (d.PhoneOrBranch)
        m_pobTel->button(number(QStringLiteral("FraSet.PobTel"), 0) == 0 ? 0 : 1)->setChecked(true);
    for (std::size_t i = 0; i < m_choices.size(); ++i)
        CheckChoice(*m_choices[i], number(QStringLiteral("FraSet.") + d.Choices[i].Key, 0));
}

// Writes only the values the descriptor uses and leaves other "FraSet." keys as they are. Keys and
// text forms have to agree with what LoadFrameSettings reads.
void TrpsReportFrame::SaveFrameSettings()
{
    if (!UserSettings() || !UserSettings()->Active())
        return;
    const TrpsReportFrameDescriptor& d = m_descriptor;
    if (d.SingleDate)
        WriteSetting(QStringLiteral("FraSet.Datum"), m_ui->cxDatum->date().toString(DateFormat));
    if (d.DateRange) {
        WriteSetting(QStringLiteral("FraSet.DatumOd"), m_ui->cxDatumOd->date().toString(DateFormat));
        WriteSetting(QStringLiteral("FraSet.DatumDo"), m_ui->cxDatumDo->date().toString(DateFormat));
    }
    if (d.TimeRange) {
        WriteSetting(QStringLiteral("FraSet.CasOd"), m_ui->cxCasOd->time().toString(TimeFormat));
        WriteSetting(QStringLiteral("FraSet.CasDo"), m_ui->cxCasDo->time().toString(TimeFormat));
    }
    if (d.Count)
        WriteSetting(QStringLiteral("FraSet.PocetZaznamu"), QString::number(m_ui->cxPocetZaznamu->value()));
    if (d.Contacts)
        WriteSetting(QStringLiteral("FraSet.Moje"), QString::number(m_kontakty->checkedId()));
    if (d.PhoneOrBranch)
        WriteSetting(QStringLiteral("FraSet.PobTel"), QString::number(Mode()));
    for (std::size_t i = 0; i < m_choices.size(); ++i)
        WriteSetting(QStringLiteral("FraSet.") + d.Choices[i].Key,
                     QString::number(m_choices[i]->checkedId()));
    if (!d.SpecialCaption.isEmpty())
        WriteSetting(QStringLiteral("FraSet.Specialni"),
                     m_ui->chbSpecialni->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

// --- parameters ---

QStringList TrpsReportFrame::ParseSelection(const QString& text)
{
    // The first closing bracket must also be the last character: "(1,2)" passes, while "1,2",
    // "(1,2" and "(1),(2)" give no keys.
    const qsizetype close = text.indexOf(u')');
    if (!text.startsWith(u'(') || close != text.size() - 1)
        return {};
    QStringList keys;
    // Blanks and empty items drop out: "(1, 5,,7)" gives 1, 5 and 7.
    for (const QString& item : text.mid(1, close - 1).split(u','))
        if (const QString key = item.trimmed(); !key.isEmpty())
            keys << key;
    return keys;
}

void TrpsReportFrame::PresetSelection(List& list, const QString& text)
{
    const QStringList wanted = ParseSelection(text);
    // Text without an opening bracket is no selection and leaves the grid alone, whereas "()" goes
    // on and hands the grid an empty set of rows.
    if (wanted.isEmpty() && !text.startsWith(u'('))
        return;
    const QSet<QString> keys(wanted.begin(), wanted.end());
    std::vector<int> rows;
    // Keys are compared as text. A wanted key that the lookup does not contain is passed over
    // silently.
    for (int row = 0; row < list.Query->RecordCount(); ++row)
        if (const Variant key = list.Key(row); !key.IsEmptyOrNull() && keys.contains(key.AsString()))
            rows.push_back(row);
    list.Grid->SelectSourceRows(rows);
}

// Lays the caller's values over the controls. A key that is missing or NULL leaves its control as
// it was, so a stored or default value stays in force.
bool TrpsReportFrame::GetParameters()
{
    TVarList& p = Parameters();
    const TrpsReportFrameDescriptor& d = m_descriptor;
    const auto preset = [&p](const char* key, const std::function<void(const Variant&)>& apply) {
        if (const std::optional<Variant> value = Given(p, QLatin1String(key)))
            apply(*value);
    };
    if (d.SingleDate)
        preset("Datum", [this](const Variant& v) { m_ui->cxDatum->setDate(v.AsDate()); });
    if (d.DateRange) {
        preset("DatumOd", [this](const Variant& v) { m_ui->cxDatumOd->setDate(v.AsDate()); });
        preset("DatumDo", [this](const Variant& v) { m_ui->cxDatumDo->setDate(v.AsDate()); });
    }
    if (d.TimeRange) {
        preset("CasOd", [this](const Variant& v) { m_ui->cxCasOd->setTime(v.AsTime()); });
        preset("CasDo", [this](const Variant& v) { m_ui->cxCasDo->setTime(v.AsTime()); });
    }
    if (d.Count)
        preset("PocetZaznamu", [this](const Variant& v) { m_ui->cxPocetZaznamu->setValue(v.AsInt()); });
    if (d.Contacts)
        preset("Moje",
               [this](const Variant& v) { m_kontakty->button(v.AsInt() == 1 ? 1 : 0)->setChecked(true); });
    if (d.PhoneOrBranch)
        preset("PobTel", [this](const Variant& v) {
            m_pobTel->button(v.AsInt() == 0 ? 0 : 1)->setChecked(true);
            // Checking a button from code does not emit idClicked, so the visible list has to be
            // switched here.
            ShowMode();
        });
    for (std::size_t i = 0; i < m_choices.size(); ++i)
        if (const std::optional<Variant> value = Given(p, d.Choices[i].Key))
            CheckChoice(*m_choices[i], value->AsInt());
    if (!d.SpecialCaption.isEmpty())
        preset("Specialni", [this](const Variant& v) { m_ui->chbSpecialni->setChecked(v.AsBool()); });
    // The branches level before the phones level, as the lists are told.
    for (auto it = m_lists.rbegin(); it != m_lists.rend(); ++it)
        if (const std::optional<Variant> value = Given(p, (*it)->Descriptor.ParamKey))
            PresetSelection(**it, value->AsString());
    return true;
}

bool TrpsReportFrame::ValidateRanges()
{
    // Equal dates pass and mean a period of one day.
    if (m_descriptor.DateRange && m_ui->cxDatumDo->date() < m_ui->cxDatumOd->date()) {
        Warn(QStringLiteral("messages.errors.date_from_greater_then_date_to"), m_ui->cxDatumOd);
        return false;
    }
    // Times are compared without regard to the dates: 22:00 to 06:00 is refused even when the
    // period covers several days.
    if (m_descriptor.TimeRange && m_ui->cxCasDo->time() < m_ui->cxCasOd->time()) {
        Warn(QStringLiteral("messages.errors.interval_error"), m_ui->cxCasOd);
        return false;
    }
    return true;
}

QString TrpsReportFrame::SelectionText(const List& list, bool allRows) const
{
    std::vector<int> rows;
    if (allRows) {
        for (int row = 0; row < list.Query->RecordCount(); ++row)
            rows.push_back(row);
    } else {
        // The grid translates its selection into query rows, as List::Key expects, whatever the
        // sorting shown.
        rows = list.Grid->SelectedSourceRows();
    }
    // NULL keys and repeats are left out: rows with the keys 5, 7, 5 and NULL give "5,7".
    QStringList keys;
    for (int row : rows)
        if (const Variant key = list.Key(row); !key.IsEmptyOrNull() && !keys.contains(key.AsString()))
            keys << key.AsString();
    return keys.join(u',');
}

// Writes one list's selection under ParamKey and, if the list has a procedure, its printable text
// under ListParamKey. False tells SetParameters to stop; that happens only when the procedure
// fails and the descriptor does not let the report run regardless.
bool TrpsReportFrame::WriteSelection(List& list, bool chosen)
{
    const TrpsReportFrameList& d = list.Descriptor;
    const bool hasList = !d.ListProcedure.isEmpty();
    // A list that is not chosen has its parameters emptied, so that keys from an earlier run do
    // not reach the report.
    if (!chosen) {
        Parameters().PutValue(d.ParamKey, QString());
        if (hasList)
            Parameters().PutValue(d.ListParamKey, QString());
        return true;
    }
    QString keys = SelectionText(list, false);
    const bool allRows = m_descriptor.EmptySelection == TrpsEmptySelection::AllRows;
    // Under AllRows no selection means the whole list; keys remains empty here only if the lookup
    // yields no keys at all.
    if (keys.isEmpty() && allRows)
        keys = SelectionText(list, true);
    QString selection = BracketStr(keys, true);
    if (keys.isEmpty() && m_descriptor.EmptySelection == TrpsEmptySelection::MinusOne)
        selection = QStringLiteral("(-1)");
    // Stored before the procedure runs, so its failure costs only the printable text and the
    // report still gets its keys.
    Parameters().PutValue(d.ParamKey, selection);
    if (!hasList)
        return true;
    // Without keys there is nothing to describe and the call is spared, for "(-1)" as well. Under
    // AllRows the procedure runs even for an empty lookup.
    if (keys.isEmpty() && !allRows) {
        Parameters().PutValue(d.ListParamKey, QString());
        return true;
    }
    try {
        TacSQLWaitCursor cursor;
        TacStoredProc procedure(this);
        procedure.SetDatabase(m_transaction->DefaultDatabase());
        procedure.SetTransaction(m_transaction);
        procedure.SetStoredProcName(d.ListProcedure);
        procedure.ParamByName(d.ListInput).SetValue(selection);
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        procedure.ExecProc();
        Parameters().PutValue(d.ListParamKey, procedure.ParamByName(d.ListOutput).Value().AsString());
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, CentreMessage(QStringLiteral("messages.errors.cannot_open_data")),
                                this);
        // ListParamKey has not been written at this point and keeps whatever it held before.
        return m_descriptor.ListFailureRuns;
    }
}

// Reads the controls in a fixed order: take over typed text, refuse empty dates, check the ranges,
// then write. Each refusal shows a message and moves the focus to the field concerned.
bool TrpsReportFrame::SetParameters()
{
    // Text still being typed is not yet the control's value; without this step a report started
    // from the keyboard could get the previous one.
    for (kis::ui::DateEdit* edit : {m_ui->cxDatum, m_ui->cxDatumOd, m_ui->cxDatumDo})
        edit->Commit();
    for (QTimeEdit* edit : {m_ui->cxCasOd, m_ui->cxCasDo})
        edit->interpretText();
    // Yields the edit only if the frame uses it and it is empty, so a hidden date cannot block the
    // report.
    const auto used = [this](kis::ui::DateEdit* edit, bool shown) {
        return shown && edit->isNull() ? edit : nullptr;
    };
    // A report reads its period from these: an empty date is no period.
    for (kis::ui::DateEdit* empty :
         {used(m_ui->cxDatum, m_descriptor.SingleDate), used(m_ui->cxDatumOd, m_descriptor.DateRange),
          used(m_ui->cxDatumDo, m_descriptor.DateRange)})
        if (empty) {
            acMessageDlg(kis::ui::DateEdit::InvalidDateText(), mtWarning, {mbOK}, 0);
            Focus(empty);
            return false;
        }
    m_ui->cxPocetZaznamu->interpretText();
    if (!ValidateRanges())
        return false;
    // Nothing has been written up to here, so a refused input leaves the parameters untouched. A
    // list procedure that fails later leaves those already written in place.
    TVarList& p = Parameters();
    const TrpsReportFrameDescriptor& d = m_descriptor;
    if (d.SingleDate)
        p.PutValue(QStringLiteral("Datum"), m_ui->cxDatum->date());
    if (d.DateRange) {
        p.PutValue(QStringLiteral("DatumOd"), m_ui->cxDatumOd->date());
        p.PutValue(QStringLiteral("DatumDo"), m_ui->cxDatumDo->date());
    }
    if (d.TimeRange) {
        p.PutValue(QStringLiteral("CasOd"), m_ui->cxCasOd->time());
        p.PutValue(QStringLiteral("CasDo"), m_ui->cxCasDo->time());
    }
    if (d.Count)
        p.PutValue(QStringLiteral("PocetZaznamu"), m_ui->cxPocetZaznamu->value());
    if (d.Contacts)
        p.PutValue(QStringLiteral("Moje"), m_kontakty->checkedId());
    if (d.PhoneOrBranch)
        p.PutValue(QStringLiteral("PobTel"), Mode());
    for (std::size_t i = 0; i < m_choices.size(); ++i)
        p.PutValue(d.Choices[i].Key, m_choices[i]->checkedId());
    if (!d.SpecialCaption.isEmpty()) {
        const bool special = m_ui->chbSpecialni->isChecked();
        p.PutValue(QStringLiteral("Specialni"),
                   d.SpecialAsNumber ? Variant(special ? 1 : 0) : Variant(special));
    }
    if (d.PhoneOrBranch && m_lists.size() > 1) {
        // In mode 0 list 1 is emptied and list 0 written, in mode 1 the other way round. Emptying
        // comes first, so it could not wipe the chosen keys even if both lists used one parameter
        // name.
        const int chosen = Mode();
        return WriteSelection(*m_lists[1 - chosen], false) && WriteSelection(*m_lists[chosen], true);
    }
    for (auto& list : m_lists)
        if (!WriteSelection(*list, true))
            return false;
    return true;
}
