/*
 * Sets up the lists of the agenda registers and fills the parameters of their stored procedures.
 * AgdSetUpList() turns a description into columns, bands and grid properties for both the plain
 * and the document list. On each filtering the base class sets its parameters first and unset ones
 * then become null. The plain list goes on to apply the records it was opened with, the period and
 * its own filter combos, in this order. The chosen filters also travel as insert parameters, so
 * that a new record can start with them.
 */
#include "agd_GridForm.h"

#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/forms/rps_ClassCreator.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_SelectProc.h"

#include "data/Params.h"
#include "ui/Grid.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QToolBar>

// Returns false, with nothing changed, when the form shows a dataset other than its stored
// procedure; TAgdGridForm::FilterDataset() stops on that. Values that the window has set are kept.
bool AgdClearUnsetParameters(TrpsGridForm& form)
{
    if (form.GetCurrentDataSet() != form.spSeznam())
        return false;
    // The procedure's parameters the window does not set restrict nothing (looking one up prepares
    // them).
    form.FindCurrentDatasetParam(QStringLiteral("AID"));
    kis::data::ParamList& parameters = form.spSeznam()->Params();
    for (int i = 0; i < parameters.Count(); ++i)
        if (parameters[i].Value().IsEmpty())
            parameters[i].SetValue(kis::Variant::Null());
    return true;
}

// Returns true only if a stored selection now restricts the list. The parameter is set to null
// before anything else, so each early return after that leaves the list unrestricted by a
// selection, also when an earlier run had set one.
bool AgdApplyEditedRecords(TrpsGridForm& form)
{
    kis::data::Param* selection = form.FindCurrentDatasetParam(QStringLiteral("AID_SELECTION"));
    if (!selection)
        return false;
    selection->SetValue(kis::Variant::Null());
    const QString name = QLatin1String(csEditedRecords);
    if (!form.InternalParameters().Exists(name))
        return false;
    TacTransaction* transaction = form.Transaction();
    // The selection is written within the form's transaction, which therefore has to be running
    // before SetRecordsSelection() is called.
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    const kis::Variant ids = form.InternalParameters().GetValue(name);
    // The records may come as an array or as text, each with its own overload. The result is the
    // number by which the procedure finds the selection, or -1 if there is none to use.
    const int stored = ids.IsArray() ? SetRecordsSelection(transaction, ids)
                                     : SetRecordsSelection(transaction, ids.AsString());
    if (stored == -1)
        return false;
    selection->SetValue(stored);
    return true;
}

namespace {

// The values' texts as the list's lookup of a column: the value i shows the i-th text.
kis::ui::GridLookup ChoicesLookup(QObject& owner, const QStringList& choices)
{
    // The form owns the table, so it lives as long as the grid's lookup needs it. For the choices
    // "Ne", "Ano" the rows are (0, "Ne") and (1, "Ano").
    auto* table = new QStandardItemModel(int(choices.size()), 2, &owner);
    for (int i = 0; i < choices.size(); ++i) {
        table->setData(table->index(i, 0), i);
        table->setData(table->index(i, 1), choices[i]);
    }
    kis::ui::GridLookup lookup;
    lookup.Model = table;
    return lookup;
}

} // namespace

void AgdSetUpList(TrpsGridForm& form, const TAgdRegister& description)
{
    form.setWindowTitle(description.ListCaption);
    if (description.HelpContext > 0)
        form.SetHelpContext(description.HelpContext);
    if (!description.SecurityTag.isEmpty())
        form.SecurityTags().SecurityTags().Add().SecurityTag = description.SecurityTag;
    form.spSeznam()->SetStoredProcName(description.ListProcedure);
    std::vector<kis::ui::GridColumn> columns;
    for (const TAgdColumn& column : description.Columns) {
        kis::ui::GridColumn& shown = columns.emplace_back(column.Field, column.Caption, column.Width);
        shown.Visible = column.Visible;
        shown.CheckBox = column.CheckBox;
        shown.DisplayFormat = column.Format;
        // One setting gives both totals, the one in the footer and the one of each group.
        shown.FooterSummary = shown.GroupSummary = column.Summary;
        if (!column.Choices.isEmpty())
            shown.Lookup = ChoicesLookup(form, column.Choices);
    }
    form.Grid()->SetColumns(std::move(columns));
    std::vector<kis::ui::Grid::Band> bands;
    for (const TAgdBand& band : description.Bands) {
        kis::ui::Grid::Band& shown = bands.emplace_back();
        shown.Caption = band.Caption;
        for (const QString& field : band.Fields)
            shown.Columns.push_back({field, band.Visible});
    }
    // Without bands in the description SetBands() is not called at all, and the grid keeps its
    // plain columns.
    if (!bands.empty())
        form.Grid()->SetBands(bands);
    TrpsGridProperties& properties = *form.GridProperties();
    properties.TableName = description.Table;
    properties.DeleteProcedure = description.DeleteProcedure;
    properties.EditClassName = description.EditClass;
    for (const QString& field : description.Sorting)
        properties.Sorting().Add().FieldName = field;
}

TAgdGridForm::TAgdGridForm(const TAgdRegister& description, QObject* owner, const TVarList* parameters,
                           const TVarList* internalParameters)
    : TrpsGridForm(owner, parameters, internalParameters), m_description(description)
{
    AgdSetUpList(*this, description);
    GridProperties()->SetAllowPeriods(description.Periods);
    // Index 0 is the item for all records and adds no parameter, so only a real choice is handed
    // to the editor. m_filterCombos is filled in the order of Filters, which lets one index serve
    // both; the double bound covers the time before the combos exist.
    GridProperties()->OnGetInsertParameters = [this](TVarList& insertParameters) {
        for (std::size_t i = 0; i < m_filterCombos.size() && i < m_description.Filters.size(); ++i)
            if (m_filterCombos[i] && m_filterCombos[i]->currentIndex() > 0)
                insertParameters.PutValue(m_description.Filters[i].InsertParameter, FilterKey(int(i)));
    };
}

TAgdDocGridForm::TAgdDocGridForm(const TAgdRegister& description, QObject* owner, const TVarList* parameters,
                                 const TVarList* internalParameters)
    : TrpsDocGridForm(owner, parameters, internalParameters), m_description(description)
{
    AgdSetUpList(*this, description);
    TrpsGridProperties& properties = *GridProperties();
    properties.SetAllowPeriods(true);
    properties.AllowRecordInfo = true;
    properties.AllowStates = true;
}

// Document lists have no filter combos and take no handed-over records, so clearing the unset
// parameters is all that is added to the base class.
void TAgdDocGridForm::FilterDataset()
{
    TrpsDocGridForm::FilterDataset();
    AgdClearUnsetParameters(*this);
}

QComboBox* TAgdGridForm::FilterCombo(const QString& name) const
{
    for (const QPointer<QComboBox>& combo : m_filterCombos)
        if (combo && combo->objectName() == name)
            return combo;
    return nullptr;
}

void TAgdGridForm::BuildToolbars()
{
    TrpsGridForm::BuildToolbars();
    // The filters have a row of their own: the list's own bars keep the period in sight.
    for (const TAgdListFilter& filter : m_description.Filters) {
        QToolBar* bar = CreateToolBar(QString(filter.Caption).remove(u'&').remove(u':').trimmed(), dsTop, 2,
                                      0, false, true);
        auto* label = new QLabel(filter.Caption, bar);
        auto* combo = new QComboBox(bar);
        combo->setObjectName(filter.ComboName);
        combo->setMinimumWidth(160);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        label->setBuddy(combo);
        bar->addWidget(label);
        bar->addWidget(combo);
        m_filterCombos.emplace_back(combo);
        // Added before the signal is connected: the first item moves the index from -1 to 0, which
        // would otherwise count as a choice and reload the list.
        combo->addItem(QStringLiteral("[%1]").arg(GetMessage(QStringLiteral("messages.captions.all_items"))),
                       0);
        connect(combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!Initializing())
                RefreshData();
        });
    }
}

void TAgdGridForm::FillFilter(QComboBox& combo, const TAgdListFilter& filter)
{
    // Filled once, when the list first reads its data in its transaction.
    if (combo.property("filled").toBool() || !Transaction() || !Transaction()->DefaultDatabase())
        return;
    // Marked before the query runs, so a failing query shows its error once and not at every
    // refresh. Items read before the failure stay in the combo.
    combo.setProperty("filled", true);
    // This runs while the data is being filtered, so filling must not start RefreshData() through
    // the combo's signal.
    const QSignalBlocker quiet(combo);
    try {
        TacQuery query(this);
        query.SetDatabase(Transaction()->DefaultDatabase());
        query.SetTransaction(Transaction());
        query.SetSQL(filter.Sql);
        query.Open();
        while (!query.Eof()) {
            combo.addItem(query.FieldByName(QStringLiteral("NAZEV")).AsString(),
                          query.FieldByName(QStringLiteral("ID")).AsInteger());
            query.Next();
        }
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

// Translates a combo's choice for the procedure: an item with ID 7 gives 7, while the item for all
// records, whose data is 0, and a combo that no longer exists give null, which means no
// restriction.
kis::Variant TAgdGridForm::FilterKey(int index) const
{
    const QComboBox* combo = m_filterCombos[index];
    const int key = combo ? combo->currentData().toInt() : 0;
    return key > 0 ? kis::Variant(key) : kis::Variant::Null();
}

void TAgdGridForm::FilterDataset()
{
    TrpsGridForm::FilterDataset();
    if (!AgdClearUnsetParameters(*this))
        return;
    // Needed by the period rule below: period 12 stays 12 in a list opened normally, but becomes
    // null when the list was opened with chosen records, which could otherwise be hidden by it.
    const bool chosenRecords = AgdApplyEditedRecords(*this);
    // The agendas' procedures read every period for a null one: the choice of all periods (-1)
    // asks for that, and the records the list was opened with show whatever their period.
    if (kis::data::Param* period = FindCurrentDatasetParam(QStringLiteral("AID_OBDOBI"));
        period && (chosenRecords || period->Value().IsEmptyOrNull() || period->Value().AsInt() < 0))
        period->SetValue(kis::Variant::Null());
    for (std::size_t i = 0; i < m_filterCombos.size() && i < m_description.Filters.size(); ++i) {
        // The combo is filled before its key is read. On the first run it still stands on the item
        // for all records, so the parameter is null and the list starts unfiltered.
        if (m_filterCombos[i])
            FillFilter(*m_filterCombos[i], m_description.Filters[i]);
        if (kis::data::Param* param = FindCurrentDatasetParam(m_description.Filters[i].Parameter))
            param->SetValue(FilterKey(int(i)));
    }
}
