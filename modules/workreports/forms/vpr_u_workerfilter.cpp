/*
 * Offers the workers in a tool-bar combo, turns the chosen name into a query parameter, and gives
 * lists of workers' rows helpers for ownership, editing and preset selections. The constructor
 * builds the combo, Fill loads it and ApplyRight makes the first choice, in that order; later
 * changes pass through Changed to OnChange. The combo holds names alone, so m_workers is searched
 * by text to get back to an ID. While m_filling is set, changes made by Fill and ApplyRight do not
 * reach OnChange.
 */
#include "vpr_u_workerfilter.h"

#include "vpr_u_columneditors.h"

#include "../vpr_u_utils.h"

#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_MenuForm.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_Dialogs.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/Grid.h"
#include "ui/Values.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolBar>

#include <algorithm>

namespace {

const QString AllWorkers = QStringLiteral("[Vše]");
constexpr int MaxComboWidth = 200;

} // namespace

TVprBarComboBox::TVprBarComboBox(QObject* parent)
    : TrpsCustomBarItem(parent), m_label(new QLabel), m_combo(new QComboBox)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 0);
    // Adding the label and the combo to the layout makes them children of box, which then deletes
    // them with itself.
    layout->addWidget(m_label);
    layout->addWidget(m_combo);
    m_label->setBuddy(m_combo);
    m_combo->setEditable(false);
    setDefaultWidget(box);
}

TVprWorkerFilter::TVprWorkerFilter(TrpsMenuForm& form, TOptions options)
    : QObject(&form), m_form(form), m_options(std::move(options))
{
    QString barCaption =
        form.GetMessage(QStringLiteral("messages.modules.workreports.menus.captions.cmb_pracovnik"));
    barCaption.remove(u'&');
    form.CreateToolBar(barCaption, dsTop, 1, -1, false, true);
    // The static_cast relies on the form creating the class whose meta object is passed; creation
    // through a meta object needs the Q_INVOKABLE constructor.
    auto* item = static_cast<TVprBarComboBox*>(form.CreateCustomItem(TVprBarComboBox::staticMetaObject,
                                                                     form.GetCategory(QStringLiteral("view")),
                                                                     barCaption, m_options.Caption, -1));
    item->Label()->setText(m_options.Caption);
    m_combo = item->Combo();
    m_combo->setObjectName(QStringLiteral("cmb_pracovnik"));
    m_combo->setToolTip(QStringLiteral("Filtr pracovníků"));
    m_combo->setStatusTip(QStringLiteral("Filtr pracovníků"));
    if (m_options.WithAll)
        m_combo->addItem(AllWorkers);
    // Connected only after "[Vše]" is added: the first item of an empty combo becomes current at
    // once and would already call Changed.
    connect(m_combo, &QComboBox::currentIndexChanged, this, &TVprWorkerFilter::Changed);
}

void TVprWorkerFilter::Fill(TacTransaction* transaction)
{
    // Clearing the combo and adding its first item both move the current index, which would
    // otherwise reload the list in the middle of filling.
    m_filling = true;
    m_combo->clear();
    m_workers.clear();
    if (m_options.WithAll)
        m_combo->addItem(AllWorkers);
    TacQuery workers;
    try {
        workers.SetDatabase(transaction->DefaultDatabase());
        workers.SetTransaction(transaction);
        // A transaction started here is left running; Fill neither commits it nor rolls it back.
        if (!transaction->InTransaction())
            transaction->StartTransaction();
        workers.SetSQL(
            QStringLiteral("SELECT ID, PLNE_JMENO FROM P_GLO_OSOBY_PRACOVNICI_R(NULL, :AVLASTNI)"));
        workers.ParamByName(QStringLiteral("AVLASTNI")).SetValue(m_options.OwnEmployees);
        workers.Open();
    } catch (const std::exception& error) {
        const QString text = m_form.GetMessage(QStringLiteral("messages.errors.cannot_open_data"));
        // The general message appears only when HandleDatabaseError has not dealt with the error.
        // Either way Fill goes on, so the combo is still left in a usable state.
        if (!HandleDatabaseError(error, text))
            acShowDatabaseException(error, text, &m_form);
    }
    // The rows come in blocks while they are read: a failure there is the list's, not the opening's.
    try {
        if (workers.Active())
            for (workers.First(); !workers.Eof(); workers.Next())
                m_workers.emplace_back(workers.FieldByName(QStringLiteral("ID")).AsInteger(),
                                       workers.FieldByName(QStringLiteral("PLNE_JMENO")).AsString());
    } catch (const std::exception&) {
        // Rows read before the failure are dropped too, so the combo does not offer an incomplete
        // set of workers as if it were whole.
        m_workers.clear();
        acMessageDlg(QStringLiteral("Nepovedlo se načíst seznam pracovníků"), mtError, {mbOK}, 0);
    }
    QStringList names;
    for (const auto& worker : m_workers)
        names << worker.second;
    // Only the names are sorted, m_workers keeps the order of the query. Workers (7, "Novák") and
    // (3, "Adam") show as Adam, Novák, so a combo index must not be used as an index into
    // m_workers.
    if (m_options.Sorted)
        kis::ui::SortCzech(names);
    m_combo->addItems(names);
    // As wide as its longest name, within a limit.
    int width = 0;
    const QFontMetrics metrics(m_combo->font());
    for (int i = 0; i < m_combo->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(m_combo->itemText(i)));
    // The limit caps the minimum width in pixels: a longest name of 150 with a scroll bar of 16
    // gives 190, one of 180 would give 220 and is cut to 200.
    m_combo->setMinimumWidth(
        std::min(MaxComboWidth, width + m_combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24));
    m_filling = false;
}

void TVprWorkerFilter::ApplyRight(bool editAllWorkers)
{
    m_filling = true;
    if (editAllWorkers && m_options.WithAll) {
        // Index 0 is "[Vše]", because Fill adds it before the names. A filter without that item
        // takes the other branch even for a user with the right; the combo then stays enabled and
        // he can pick another worker.
        m_combo->setCurrentIndex(0);
    } else {
        if (m_options.NothingForOwn)
            m_combo->setCurrentIndex(-1);
        else
            SelectWorker(VprUserPersonID());
        m_combo->setEnabled(editAllWorkers);
    }
    // Changed is muted here, so the first choice is recorded by hand. OnChange does not run for
    // it.
    m_lastFilter = Filter();
    m_filling = false;
}

bool TVprWorkerFilter::SelectWorker(int id)
{
    // Goes from the ID to the name and from the name to the index, as sorting and "[Vše]" shift
    // the positions. An unknown ID leaves nothing chosen, which Filter reports as -1. Called
    // outside ApplyRight, a choice that moves the index also runs OnChange.
    for (const auto& worker : m_workers)
        if (worker.first == id) {
            m_combo->setCurrentIndex(m_combo->findText(worker.second));
            return true;
        }
    m_combo->setCurrentIndex(-1);
    return false;
}

int TVprWorkerFilter::SelectedWorkerID() const
{
    const QString text = m_combo->currentText();
    for (const auto& worker : m_workers)
        if (worker.second == text)
            return worker.first;
    // Both an empty text and "[Vše]" end here with -1, which is why Filter tests for those two
    // before it asks for an ID.
    return -1;
}

kis::Variant TVprWorkerFilter::Filter() const
{
    const QString text = m_combo->currentText();
    if (text.isEmpty())
        return kis::Variant(-1);
    if (text == AllWorkers)
        return kis::Variant::Null();
    const int id = SelectedWorkerID();
    // Worker 42 gives 42. A text that matches no worker read gives the last filter recorded
    // instead of widening the list to everybody.
    return id >= 0 ? kis::Variant(id) : m_lastFilter;
}

void TVprWorkerFilter::Changed()
{
    if (m_filling)
        return;
    // Recorded before OnChange runs, so a reload started there already works with the new choice.
    m_lastFilter = Filter();
    if (OnChange)
        OnChange();
}

void VprSetWorkerParam(kis::data::Param* worker, const TVprWorkerFilter* filter)
{
    if (!worker)
        return;
    const kis::Variant chosen = filter ? filter->Filter() : kis::Variant::Null();
    // NULL, from "[Vše]" or from having no filter, unsets the parameter; -1 is an ordinary value
    // and is passed on.
    if (chosen.IsNull())
        worker->Clear();
    else
        worker->SetValue(chosen);
}

int VprWorkerOfRow(const TrpsGridForm& list, int sourceRow)
{
    const kis::data::DataSet* rows = list.GetCurrentDataSet();
    const kis::data::Field* worker =
        rows && rows->Active() ? rows->FindField(QStringLiteral("ID_PRACOVNIKA")) : nullptr;
    // The row is checked against the record count before its value is read. A missing column, a
    // closed data set and an empty value all come back as -1.
    if (!worker || sourceRow < 0 || sourceRow >= rows->RecordCount())
        return -1;
    const kis::Variant value = rows->ValueAt(sourceRow, worker->FieldNo());
    return value.IsEmptyOrNull() ? -1 : value.AsInt();
}

void VprPutEditedWorker(const TrpsGridForm& list, std::optional<int> listWorker, TVarList& parameters)
{
    const kis::data::DataSet* rows = list.GetCurrentDataSet();
    // The worker the list was opened for wins over the focused row. With neither, an empty value
    // is put, so both parameters are set on every call and nothing stays from an earlier one.
    const kis::Variant worker = listWorker ? kis::Variant(*listWorker)
                                : rows && rows->Active() && list.FocusedRow() >= 0
                                    ? VprRowValue(*rows, list.FocusedRow(), "ID_PRACOVNIKA")
                                    : kis::Variant();
    parameters.PutValue(QStringLiteral("ID_PRACOVNIKA"), worker);
    parameters.PutValue(QStringLiteral("ZPracovniku"), listWorker ? 1 : 0);
}

void VprKeepOwnRowsSelected(TrpsGridForm& list)
{
    std::vector<int> own;
    for (const int row : list.Grid()->SelectedSourceRows())
        if (VprWorkerOfRow(list, row) == VprUserPersonID())
            own.push_back(row);
    // The rows are gathered first and selected in one call; when none is the user's own, the
    // selection ends up empty.
    list.Grid()->SelectSourceRows(own);
}

void VprApplyPresetSelection(TrpsGridForm& list)
{
    kis::data::Param* selection = list.FindCurrentDatasetParam(QStringLiteral("AID_SELECTION"));
    if (!selection)
        return;
    TVarList& internal = list.InternalParameters();
    if (!internal.Exists(QLatin1String(csEditedRecords))) {
        selection->Clear();
        return;
    }
    // The selection is stored in the list's own transaction, started if need be, so that the
    // list's query can see it there.
    TacTransaction* transaction = list.Transaction();
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    // The IDs as text, or an array of them as a window of several records passes them.
    const kis::Variant ids = internal.GetValue(QLatin1String(csEditedRecords));
    const int stored = ids.IsArray() ? SetRecordsSelection(transaction, ids)
                                     : SetRecordsSelection(transaction, ids.AsString());
    // On -1 the parameter keeps the value it had.
    if (stored != -1)
        selection->SetValue(stored);
}
