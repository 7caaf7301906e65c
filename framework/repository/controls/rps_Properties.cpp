/*
 * Holds the settings and event hooks of list windows, editors and their detail pages, and applies
 * some of them to grids, queries and tabs. Callers raise events through the Do methods, which pass
 * their arguments to a handler if one is set. Sorting is kept by field name and becomes column
 * numbers only when applied to a grid. State columns ask their owner before taking a position, and
 * required controls drop out of their collection when the widget is destroyed. A detail page
 * pushes its read-only and editing flags down to its query and its grid unificator, and Loaded
 * completes that once loading is over.
 */
#include "rps_Properties.h"

#include "rps_Texts.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/SqlDataSet.h"
#include "ui/GridView.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <stdexcept>

namespace {

// Calling an empty std::function would throw, hence the test. The arguments are forwarded, so a
// bool& or QString& parameter lets the handler change the caller's own variable; without a handler
// that variable keeps the value it came with. The two packs are separate so that the passed types
// need not match the event's signature exactly.
template <class... Args, class... Values>
void Fire(const std::function<void(Args...)>& event, Values&&... values)
{
    if (event)
        event(std::forward<Values>(values)...);
}

// The tab widget of a page and the page's index in it.
std::pair<QTabWidget*, int> TabOf(QWidget* page)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab widget is the grandparent
    // of the page. A null page or one placed elsewhere gives a null widget and -1.
    auto* stack = page ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    return {tabs, tabs ? tabs->indexOf(page) : -1};
}

} // namespace

// --- TrpsSortingCollection ---

TrpsSortingItem& TrpsSortingCollection::Add()
{
    return Insert(Count());
}

// The index is clamped rather than refused: with two items, -3 inserts at the front and 99 at the
// end. Items are stored by value, so the returned reference should not be kept across a later
// insertion.
TrpsSortingItem& TrpsSortingCollection::Insert(int index)
{
    return *m_items.insert(m_items.begin() + std::clamp(index, 0, Count()), TrpsSortingItem());
}

const TrpsSortingItem& TrpsSortingCollection::Items(int index) const
{
    // Unlike Insert, a wrong index throws std::out_of_range; a negative one turns into a huge
    // unsigned number and throws too.
    return m_items.at(static_cast<std::size_t>(index));
}

void TrpsSortingCollection::SetItems(int index, const TrpsSortingItem& item)
{
    m_items.at(static_cast<std::size_t>(index)) = item;
}

void TrpsSortingCollection::Assign(const TrpsSortingCollection& source)
{
    if (&source != this)
        m_items = source.m_items;
}

// The order of the items is the order of the sort keys. With grid columns ID, NAZEV, DATUM and the
// items datum descending, then NAZEV ascending, the grid gets column 2 descending followed by
// column 1 ascending.
void TrpsSortingCollection::ApplyTo(kis::ui::Grid& grid) const
{
    std::vector<kis::ui::SortColumn> sorting;
    for (const TrpsSortingItem& item : m_items) {
        int column = -1;
        // The loop stops at the first column with the name, because a found column makes the
        // second condition false.
        for (int i = 0; i < grid.ColumnCount() && column < 0; ++i) {
            if (grid.Column(i).FieldName.compare(item.FieldName, Qt::CaseInsensitive) == 0)
                column = i;
        }
        // A field the grid does not show, or an item set to no sorting, is left out without an
        // error and the later keys move up.
        if (column < 0 || item.SortOrder == soNone)
            continue;
        sorting.push_back(
            {column, item.SortOrder == soDescending ? Qt::DescendingOrder : Qt::AscendingOrder});
    }
    // The whole sorting is replaced, so an empty result is passed on as well.
    grid.SetSorting(std::move(sorting));
}

// --- TrpsStateColumn ---

void TrpsStateColumn::SetPosition(int position)
{
    if (position == m_position)
        return;
    // The answer starts as a refusal: without a check function, or when it declines, the old
    // position stays. The check may also throw, which leaves the position unchanged too.
    bool ok = false;
    if (m_check)
        m_check(this, position, m_visible, ok);
    if (ok)
        m_position = position;
}

void TrpsStateColumn::Assign(const TrpsStateColumn& source)
{
    // The position goes through this column's own check, not the source's, so it can be refused
    // while the visibility is still copied. If the check throws, the visibility is not copied
    // either.
    SetPosition(source.m_position);
    m_visible = source.m_visible;
}

// --- TrpsStateColums ---

TrpsStateColums::TrpsStateColums(QObject* owner) : QObject(owner)
{
    // Each column reports back to this object, which alone can compare the positions of all of
    // them.
    for (TrpsStateColumn& column : m_columns) {
        column.SetCheckStateColumns([this](QObject* sender, int position, bool visible, bool& ok) {
            DoCheckStateColumns(sender, position, visible, ok);
        });
    }
    StavZaznamu().SetVisible(true);
}

// The order matters: ColumnOfField uses a name's place in this list as the index into m_columns,
// so both must be changed together.
const QStringList& TrpsStateColums::FieldNames()
{
    static const QStringList names{QStringLiteral("DATUM_AKTIVOVANO"),   QStringLiteral("DATUM_AKTIVOVANO_B"),
                                   QStringLiteral("DATUM_AKTIVOVANO_U"), QStringLiteral("DATUM_KONTROLOVANO"),
                                   QStringLiteral("DATUM_PORIZENO"),     QStringLiteral("DATUM_UZAVRENO"),
                                   QStringLiteral("DATUM_ZARAZENO"),     QStringLiteral("STAV_ZAZNAMU"),
                                   QStringLiteral("SCHVALENO")};
    return names;
}

TrpsStateColumn* TrpsStateColums::ColumnOfField(const QString& fieldName)
{
    // The names in the list are upper case, so raising the argument makes the search ignore case:
    // "datum_porizeno" is found at 4. An unknown field gives null.
    const qsizetype index = FieldNames().indexOf(fieldName.toUpper());
    return index < 0 ? nullptr : &m_columns[index];
}

// Decides whether a column may take a position; the visibility plays no part. Example with
// StavZaznamu at 0 and another column at 2: a third column asking for 2 is refused quietly, asking
// for 0 throws, and asking for 3 is accepted.
void TrpsStateColums::DoCheckStateColumns(QObject* sender, int position, bool, bool& ok)
{
    ok = false;
    const auto* column = qobject_cast<TrpsStateColumn*>(sender);
    if (!column)
        return;
    // -1 is exempt from the uniqueness rule, so several columns can have it at once; other
    // negative numbers are refused below.
    if (position == -1) {
        ok = true;
        return;
    }
    if (position < 0)
        return;
    // This must come before the loop, which would otherwise turn the clash with StavZaznamu into a
    // quiet refusal. StavZaznamu itself skips the test and is checked against the others like any
    // column.
    if (column != &StavZaznamu() && position == StavZaznamu().Position())
        throw std::runtime_error("Špatně přiřazená hodnota!");
    for (const TrpsStateColumn& other : m_columns) {
        if (&other != column && other.Position() == position)
            return;
    }
    ok = true;
}

// --- TrpsGridProperties ---

TrpsGridProperties::TrpsGridProperties(QObject* owner)
    : QObject(owner), m_sorting(std::make_unique<TrpsSortingCollection>(this)),
      m_stateColumns(std::make_unique<TrpsStateColums>())
{
    setObjectName(QStringLiteral("GridProperties"));
}

TrpsGridProperties::~TrpsGridProperties()
{
    // Both objects are freed while this one is still whole, before the QObject base destructor
    // runs.
    m_stateColumns.reset();
    m_sorting.reset();
}

void TrpsGridProperties::SetAllowPeriods(bool value)
{
    // Segments are allowed only together with periods. Switching periods off clears the segments
    // as well, and switching them on again does not bring the segments back.
    m_allowPeriods = value;
    if (!value)
        m_allowPeriodsSegments = false;
}

void TrpsGridProperties::SetAllowPeriodsSegments(bool value)
{
    // Switching segments on without periods is ignored without notice, so a caller has to allow
    // periods first.
    if (!value || m_allowPeriods)
        m_allowPeriodsSegments = value;
}

QString TrpsGridProperties::GetEditClassName() const
{
    // A handler replaces the stored name altogether: it starts from an empty string, and if it
    // sets nothing the result is empty.
    if (!OnGetEditClassName)
        return EditClassName;
    QString name;
    OnGetEditClassName(name);
    return name;
}

QString TrpsGridProperties::GetRelationsIdentification() const
{
    // Here the handler starts from the stored value and may leave it as it is. It works on a copy,
    // so the property itself does not change.
    QString identification = RelationsIdentification;
    Fire(OnGetRelationsIdentification, identification);
    return identification;
}

void TrpsGridProperties::DoAfterCloseData(kis::data::DataSet& dataSet)
{
    Fire(AfterCloseData, dataSet);
}

void TrpsGridProperties::DoAfterDelete(kis::data::DataSet& dataSet)
{
    Fire(AfterDelete, dataSet);
}

void TrpsGridProperties::DoAfterEditFormClose()
{
    Fire(AfterEditFormClose);
}

void TrpsGridProperties::DoAfterOpenData(kis::data::DataSet& dataSet)
{
    Fire(AfterOpenData, dataSet);
}

void TrpsGridProperties::DoBeforeCloseData(kis::data::DataSet& dataSet)
{
    Fire(BeforeCloseData, dataSet);
}

void TrpsGridProperties::DoBeforeDelete(kis::data::DataSet& dataSet)
{
    Fire(BeforeDelete, dataSet);
}

void TrpsGridProperties::DoBeforeOpenData(kis::data::DataSet& dataSet)
{
    Fire(BeforeOpenData, dataSet);
}

void TrpsGridProperties::DoSelectionChanged(kis::ui::Grid* sender)
{
    Fire(OnSelectionChanged, sender);
}

// Without a handler the flag keeps the caller's value, so the caller must set it before the call.
void TrpsGridProperties::DoOnDataSetDeleteError(const std::exception& error, bool& handled)
{
    Fire(OnDataSetDeleteError, error, handled);
}

// --- required controls ---

void TrpsRequiredControlItem::SetControl(QWidget* control)
{
    m_control = control;
    // A second pointer is kept for comparison because m_control is already cleared when the
    // destroyed signal arrives. An earlier control stays connected, but its end no longer removes
    // this item, as the pointers differ.
    m_watched = control;
    if (control)
        m_collection.Watch(control);
}

QString TrpsRequiredControlItem::DisplayName() const
{
    return m_control ? m_control->objectName() : QStringLiteral("unassigned");
}

void TrpsRequiredControlItem::Assign(const TrpsRequiredControlItem& source)
{
    // Going through SetControl makes this item's own collection watch the widget, whichever
    // collection the source belongs to.
    SetControl(source.m_control);
    Enabled = source.Enabled;
    FromState = source.FromState;
}

TrpsRequiredControlItem& TrpsRequiredControlsCollection::Add()
{
    return Insert(Count());
}

TrpsRequiredControlItem& TrpsRequiredControlsCollection::Insert(int index)
{
    // Items are held by pointer, so a returned reference survives further insertions; it ends when
    // the item is removed, also through the destruction of its control.
    return **m_items.insert(m_items.begin() + std::clamp(index, 0, Count()),
                            std::make_unique<TrpsRequiredControlItem>(*this));
}

TrpsRequiredControlItem& TrpsRequiredControlsCollection::Items(int index) const
{
    return *m_items.at(static_cast<std::size_t>(index));
}

void TrpsRequiredControlsCollection::SetItems(int index, const TrpsRequiredControlItem& item)
{
    // The values are copied into the existing item, which keeps its place and its tie to this
    // collection.
    Items(index).Assign(item);
}

void TrpsRequiredControlsCollection::Assign(const TrpsRequiredControlsCollection& source)
{
    // Without this test, assigning a collection to itself would clear the items it is about to
    // copy.
    if (&source == this)
        return;
    m_items.clear();
    for (const std::unique_ptr<TrpsRequiredControlItem>& item : source.m_items)
        Add().Assign(*item);
}

// Derived classes count too, so a date editor passes as a QAbstractSpinBox. A null pointer gives
// false.
bool TrpsRequiredControlsCollection::IsRequiredControl(const QWidget* control)
{
    return qobject_cast<const QLineEdit*>(control) || qobject_cast<const QTextEdit*>(control) ||
           qobject_cast<const QPlainTextEdit*>(control) || qobject_cast<const QAbstractSpinBox*>(control) ||
           qobject_cast<const QComboBox*>(control);
}

void TrpsRequiredControlsCollection::Watch(const QWidget* control)
{
    // Several items may name the same widget; the unique connection keeps it to one call, and that
    // call removes all of them.
    connect(control, &QObject::destroyed, this, &TrpsRequiredControlsCollection::RemoveControl,
            Qt::UniqueConnection);
}

// The argument is used only as an address, since the widget is already being destroyed. Items
// without a control hold null and so are not matched.
void TrpsRequiredControlsCollection::RemoveControl(QObject* control)
{
    // The item's pointer is already cleared; compare what it held.
    std::erase_if(m_items, [control](const std::unique_ptr<TrpsRequiredControlItem>& item) {
        return item->m_watched == control;
    });
}

// --- TrpsEditProperties ---

TrpsEditProperties::TrpsEditProperties(QObject* owner)
    : QObject(owner), m_requiredControls(std::make_unique<TrpsRequiredControlsCollection>(this))
{
    setObjectName(QStringLiteral("EditProperties"));
}

TrpsEditProperties::~TrpsEditProperties()
{
    m_requiredControls.reset();
}

// As with the relations identification, the handler gets a copy of the stored field name and may
// keep or replace it.
QString TrpsEditProperties::GetIdentificationField() const
{
    QString identification = IdentificationField;
    Fire(OnGetIdentificationField, identification);
    return identification;
}

void TrpsEditProperties::DoAfterMainDataClose(kis::data::DataSet& dataSet)
{
    Fire(AfterMainDataClose, dataSet);
}

void TrpsEditProperties::DoAfterMainDataDelete(kis::data::DataSet& dataSet)
{
    Fire(AfterMainDataDelete, dataSet);
}

void TrpsEditProperties::DoAfterMainDataInsert(kis::data::DataSet& dataSet)
{
    Fire(AfterMainDataInsert, dataSet);
}

void TrpsEditProperties::DoAfterMainDataOpen(kis::data::DataSet& dataSet)
{
    Fire(AfterMainDataOpen, dataSet);
}

void TrpsEditProperties::DoAfterMainDataPost(kis::data::DataSet& dataSet)
{
    Fire(AfterMainDataPost, dataSet);
}

void TrpsEditProperties::DoAfterRecordDuplicate(int sourceRecID)
{
    Fire(AfterRecordDuplicate, sourceRecID);
}

void TrpsEditProperties::DoBeforeMainDataClose(kis::data::DataSet& dataSet)
{
    Fire(BeforeMainDataClose, dataSet);
}

void TrpsEditProperties::DoBeforeMainDataDelete(kis::data::DataSet& dataSet)
{
    Fire(BeforeMainDataDelete, dataSet);
}

void TrpsEditProperties::DoBeforeMainDataInsert(kis::data::DataSet& dataSet)
{
    Fire(BeforeMainDataInsert, dataSet);
}

void TrpsEditProperties::DoBeforeMainDataOpen(kis::data::DataSet& dataSet)
{
    Fire(BeforeMainDataOpen, dataSet);
}

void TrpsEditProperties::DoBeforeMainDataPost(kis::data::DataSet& dataSet)
{
    Fire(BeforeMainDataPost, dataSet);
}

// This and the two methods below pass the handled flag by reference; it comes back untouched when
// no handler is set.
void TrpsEditProperties::DoOnMainDataSetDeleteError(const std::exception& error, bool& handled)
{
    Fire(OnMainDataSetDeleteError, error, handled);
}

void TrpsEditProperties::DoOnMainDataSetInsertError(const std::exception& error, bool& handled)
{
    Fire(OnMainDataSetInsertError, error, handled);
}

void TrpsEditProperties::DoOnMainDataSetPostError(const std::exception& error, bool& handled)
{
    Fire(OnMainDataSetPostError, error, handled);
}

// --- TrpsGridUnificator ---

namespace {

// The data set behind a grid that lists one, else none.
kis::data::SqlDataSet* GridDataSet(const kis::ui::Grid* grid)
{
    // Each cast can fail: a grid over another model, or a model over a data set that is not an
    // SqlDataSet, counts as having none.
    auto* model = grid ? qobject_cast<kis::data::DataSetModel*>(grid->SourceModel()) : nullptr;
    return model ? qobject_cast<kis::data::SqlDataSet*>(model->GetDataSet()) : nullptr;
}

} // namespace

void TrpsGridUnificator::SetGrid(kis::ui::Grid* grid)
{
    if (grid == m_grid)
        return;
    // The old view is released before the pointer moves on, since afterwards there would be no way
    // to reach it.
    if (m_grid && m_grid->View())
        m_grid->View()->removeEventFilter(this);
    m_grid = grid;
    if (grid && grid->View())
        grid->View()->installEventFilter(this);
    // During loading the look is left for TrpsDetailProperties::Loaded, which applies it when the
    // flags are final.
    if (!m_loading)
        DoUnificate();
    // Written back as read: a data set without key fields gets "ID".
    SetMultiSelect(MultiSelect());
    SetKeyFieldNames(KeyFieldNames());
    SetColumnAutoWidth(ColumnAutoWidth());
    SetColumnFiltering(ColumnFiltering());
}

bool TrpsGridUnificator::ColumnAutoWidth() const
{
    // Without a grid the getters answer with defaults (true here and for filtering, false for
    // multiple selection) and the setters do nothing.
    return m_grid ? m_grid->ColumnAutoWidth() : true;
}

void TrpsGridUnificator::SetColumnAutoWidth(bool value)
{
    if (m_grid && m_grid->ColumnAutoWidth() != value)
        m_grid->SetColumnAutoWidth(value);
}

bool TrpsGridUnificator::ColumnFiltering() const
{
    return m_grid ? m_grid->ColumnFilterButtons() : true;
}

void TrpsGridUnificator::SetColumnFiltering(bool value)
{
    if (m_grid && m_grid->ColumnFilterButtons() != value)
        m_grid->SetColumnFilterButtons(value);
}

bool TrpsGridUnificator::MultiSelect() const
{
    return m_grid ? m_grid->MultiSelect() : false;
}

void TrpsGridUnificator::SetMultiSelect(bool value)
{
    if (m_grid && m_grid->MultiSelect() != value)
        m_grid->SetMultiSelect(value);
}

QString TrpsGridUnificator::KeyFieldNames() const
{
    const kis::data::SqlDataSet* dataSet = GridDataSet(m_grid);
    if (!dataSet)
        return {};
    // The fallback is what makes the write-back in SetGrid effective: an empty key reads as "ID",
    // differs from the stored value and is therefore written.
    return dataSet->KeyFields().isEmpty() ? QStringLiteral("ID") : dataSet->KeyFields();
}

void TrpsGridUnificator::SetKeyFieldNames(const QString& value)
{
    kis::data::SqlDataSet* dataSet = GridDataSet(m_grid);
    if (dataSet && dataSet->KeyFields() != value)
        dataSet->SetKeyFields(value);
}

void TrpsGridUnificator::DoUnificate()
{
    if (!m_grid)
        return;
    kis::ui::GridView* view = m_grid->View();
    view->setFrameShape(QFrame::NoFrame);
    // Read-only wins over separate editing. With separate editing only the platform's edit key
    // opens a cell; otherwise moving to a cell, typing or a double click opens it too.
    if (m_readOnly)
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    else if (m_separateEditing)
        view->setEditTriggers(QAbstractItemView::EditKeyPressed);
    else
        view->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
    m_grid->SetMultiSelect(MultiSelect());
    m_grid->SetColumnFilterButtons(ColumnFiltering());
    m_grid->SetColumnAutoWidth(ColumnAutoWidth());
    m_grid->SetNoDataText(QString::fromUtf8(csNoData));
    // The application's look decides, not a window's own style sheet.
    m_grid->setStyleSheet(QString());
    view->setStyleSheet(QString());
}

// Makes Enter step to the next cell when cells are edited in place. With separate editing the key
// is left to the view, and so are key presses with a modifier.
bool TrpsGridUnificator::eventFilter(QObject* watched, QEvent* event)
{
    if (m_separateEditing || !m_grid || watched != m_grid->View() || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    kis::ui::GridView* view = m_grid->View();
    const QModelIndex current = view->currentIndex();
    // With no current cell there is nowhere to step from, so the view handles the key itself.
    if (!current.isValid())
        return false;
    if (const QModelIndex next = view->NextCell(current, true, true); next.isValid())
        view->setCurrentIndex(next);
    // The key is consumed even when there is no next cell, so the view does not act on it at the
    // end of the grid.
    return true;
}

// --- TrpsDetailProperties ---

TrpsDetailProperties::TrpsDetailProperties(QObject* owner)
    : QObject(owner), m_sorting(std::make_unique<TrpsSortingCollection>(this))
{}

TrpsDetailProperties::~TrpsDetailProperties() = default;

void TrpsDetailProperties::SetDataSource(kis::data::DataSetModel* dataSource)
{
    if (dataSource == m_dataSource)
        return;
    // The new source's query takes over the read-only flag at once; the query of the previous
    // source keeps what it was last given.
    m_dataSource = dataSource;
    PassReadOnlyToQuery();
}

void TrpsDetailProperties::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    // The flag is remembered even without a page to switch.
    m_enabled = value;
    if (!m_tabSheet)
        return;
    m_tabSheet->setEnabled(value);
    const auto [tabs, index] = TabOf(m_tabSheet);
    // For a page outside a tab widget there is no tab to switch, and just the page itself changes.
    if (tabs && index >= 0) {
        tabs->setTabEnabled(index, value);
        tabs->setTabVisible(index, value);
    }
    m_tabSheet->setVisible(value);
}

void TrpsDetailProperties::SetGridUnificator(TrpsGridUnificator* unificator)
{
    if (unificator == m_gridUnificator)
        return;
    // A unificator set later gets the flags this object already holds, so the order of setting
    // them does not matter. The previous one is not reset.
    m_gridUnificator = unificator;
    if (unificator) {
        unificator->SetReadOnly(m_readOnly);
        unificator->SetSeparateEditing(m_separateEditing);
    }
}

void TrpsDetailProperties::SetReadOnly(bool value)
{
    if (value == m_readOnly)
        return;
    m_readOnly = value;
    // The flag has two receivers, the query for the data and the unificator for the cell editors,
    // and they must agree.
    PassReadOnlyToQuery();
    if (m_gridUnificator)
        m_gridUnificator->SetReadOnly(value);
}

void TrpsDetailProperties::SetSeparateEditing(bool value)
{
    m_separateEditing = value;
    if (m_gridUnificator)
        m_gridUnificator->SetSeparateEditing(value);
}

// Ends the loading phase. The order counts: DoUnificate picks the edit triggers from the flags, so
// both are passed first, and from then on SetGrid applies the look immediately.
void TrpsDetailProperties::Loaded()
{
    if (!m_gridUnificator)
        return;
    m_gridUnificator->SetReadOnly(m_readOnly);
    m_gridUnificator->SetSeparateEditing(m_separateEditing);
    m_gridUnificator->SetLoading(false);
    m_gridUnificator->DoUnificate();
}

void TrpsDetailProperties::PassReadOnlyToQuery()
{
    // A TacQuery is the one kind of data set that receives the flag; with another kind, or no
    // source, nothing happens.
    auto* query = m_dataSource ? qobject_cast<TacQuery*>(m_dataSource->GetDataSet()) : nullptr;
    if (query)
        query->SetReadOnly(m_readOnly);
}

void TrpsDetailProperties::DoAfterDataClose(kis::data::DataSet& dataSet)
{
    Fire(AfterDataClose, dataSet);
}

void TrpsDetailProperties::DoAfterDataDelete(kis::data::DataSet& dataSet)
{
    Fire(AfterDataDelete, dataSet);
}

void TrpsDetailProperties::DoAfterDataOpen(kis::data::DataSet& dataSet)
{
    Fire(AfterDataOpen, dataSet);
}

void TrpsDetailProperties::DoAfterDataPost(kis::data::DataSet& dataSet)
{
    Fire(AfterDataPost, dataSet);
}

void TrpsDetailProperties::DoAfterRecordDuplicate(int sourceRecID)
{
    Fire(AfterRecordDuplicate, sourceRecID);
}

void TrpsDetailProperties::DoBeforeDataClose(kis::data::DataSet& dataSet)
{
    Fire(BeforeDataClose, dataSet);
}

void TrpsDetailProperties::DoBeforeDataDelete(kis::data::DataSet& dataSet)
{
    Fire(BeforeDataDelete, dataSet);
}

void TrpsDetailProperties::DoBeforeDataOpen(kis::data::DataSet& dataSet)
{
    Fire(BeforeDataOpen, dataSet);
}

void TrpsDetailProperties::DoBeforeDataPost(kis::data::DataSet& dataSet)
{
    Fire(BeforeDataPost, dataSet);
}

// The handler reports through the flag, which the error methods of this class hand on by
// reference; unset events leave it alone.
void TrpsDetailProperties::DoOnDataSetDeleteError(const std::exception& error, bool& handled)
{
    Fire(OnDataSetDeleteError, error, handled);
}

void TrpsDetailProperties::DoOnDataSetInsertError(const std::exception& error, bool& handled)
{
    Fire(OnDataSetInsertError, error, handled);
}

void TrpsDetailProperties::DoOnDataSetPostError(const std::exception& error, bool& handled)
{
    Fire(OnDataSetPostError, error, handled);
}
