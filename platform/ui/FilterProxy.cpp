/*
 * Presents a flat source model through declared columns, with its rows filtered and sorted. Two
 * vectors hold the row mapping: m_rows gives the source row of each shown row, and m_proxyOfSource
 * gives the reverse, with -1 for a hidden row. While m_mappedAsIdentity is set, both are empty and
 * row numbers pass straight through. Changed settings are compiled and mapped again inside a model
 * reset or a layout change. Signals from the source either patch the vectors row by row or cause a
 * full remap, and both vectors must agree before views are told that a change is finished.
 */
#include "FilterProxy.h"

#include "RowSorter.h"
#include "Values.h"

#include <numeric>

namespace kis::ui {

namespace {
// More rows than this arriving or changing at once are mapped again as one layout change.
constexpr int PieceLimit = 64;
} // namespace

FilterProxy::FilterProxy(QObject* parent) : QAbstractProxyModel(parent), m_today(QDate::currentDate()) {}

FilterProxy::~FilterProxy() = default;

// Replaces all columns under a model reset. Sort entries beyond the new column count are dropped,
// so with three columns an entry for column 3 goes. Compile comes before Remap because Remap asks
// the compiled filter about each row.
void FilterProxy::SetColumns(std::vector<GridColumn> columns)
{
    beginResetModel();
    m_columns.SetColumns(std::move(columns));
    WatchLookups();
    std::erase_if(m_sorting, [&](const SortColumn& s) { return s.Column >= m_columns.Count(); });
    m_sourceOrder.clear();
    Compile();
    Remap();
    endResetModel();
}

void FilterProxy::UpdateColumn(int column, const GridColumn& declaration)
{
    GridColumn& target = m_columns.At(column);
    const QString field = target.FieldName;
    // Compared before the assignment below overwrites the old lookup model.
    const bool lookupChanged = target.Lookup.Model != declaration.Lookup.Model;
    target = declaration;
    // The field name survives whatever the declaration says, since filter conditions find their
    // column by it.
    target.FieldName = field;
    if (lookupChanged) {
        m_columns.ForgetLookups();
        WatchLookups();
    }
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

// Rebuilds the connections to the columns' lookup models. The old ones go first, otherwise a
// lookup that stays in use would be handled twice per change.
void FilterProxy::WatchLookups()
{
    for (const auto& connection : m_lookupConnections)
        disconnect(connection);
    m_lookupConnections.clear();
    // A lookup change is not traced to the rows that show it, so the cached lookups are dropped
    // and the whole table is announced as changed.
    const auto changed = [this] {
        m_columns.ForgetLookups();
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    };
    for (const GridColumn& column : m_columns.All()) {
        QAbstractItemModel* lookup = column.Lookup.Model.data();
        if (!lookup)
            continue;
        m_lookupConnections.push_back(connect(lookup, &QAbstractItemModel::modelReset, this, changed));
        m_lookupConnections.push_back(connect(lookup, &QAbstractItemModel::layoutChanged, this, changed));
        m_lookupConnections.push_back(connect(lookup, &QAbstractItemModel::dataChanged, this, changed));
        m_lookupConnections.push_back(connect(lookup, &QAbstractItemModel::rowsInserted, this, changed));
        m_lookupConnections.push_back(connect(lookup, &QAbstractItemModel::rowsRemoved, this, changed));
    }
}

void FilterProxy::setSourceModel(QAbstractItemModel* model)
{
    beginResetModel();
    // Signals of the previous source must stop here, as their row numbers would be applied to the
    // new source's mapping.
    for (const auto& connection : m_sourceConnections)
        disconnect(connection);
    m_sourceConnections.clear();
    QAbstractProxyModel::setSourceModel(model);
    m_source = model;
    m_columns.SetSourceModel(model);
    if (model) {
        auto& c = m_sourceConnections;
        c.push_back(connect(model, &QAbstractItemModel::modelAboutToBeReset, this,
                            &FilterProxy::SourceAboutToBeReset));
        c.push_back(connect(model, &QAbstractItemModel::modelReset, this, &FilterProxy::SourceReset));
        c.push_back(connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                            &FilterProxy::SourceRowsAboutToBeInserted));
        c.push_back(
            connect(model, &QAbstractItemModel::rowsInserted, this, &FilterProxy::SourceRowsInserted));
        c.push_back(connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                            &FilterProxy::SourceRowsAboutToBeRemoved));
        c.push_back(connect(model, &QAbstractItemModel::rowsRemoved, this, &FilterProxy::SourceRowsRemoved));
        c.push_back(connect(model, &QAbstractItemModel::dataChanged, this, &FilterProxy::SourceDataChanged));
        c.push_back(connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this,
                            &FilterProxy::SourceLayoutAboutToBeChanged));
        c.push_back(
            connect(model, &QAbstractItemModel::layoutChanged, this, &FilterProxy::SourceLayoutChanged));
        // A row move in the source is handled like a layout change: positions are saved before it
        // and the mapping is rebuilt after it.
        c.push_back(connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this,
                            &FilterProxy::SourceLayoutAboutToBeChanged));
        c.push_back(connect(model, &QAbstractItemModel::rowsMoved, this, &FilterProxy::SourceLayoutChanged));
        // Columns of the source come and go only as a whole new query: bind them anew.
        c.push_back(connect(model, &QAbstractItemModel::columnsAboutToBeInserted, this,
                            &FilterProxy::SourceAboutToBeReset));
        c.push_back(connect(model, &QAbstractItemModel::columnsInserted, this, &FilterProxy::SourceReset));
        c.push_back(connect(model, &QAbstractItemModel::columnsAboutToBeRemoved, this,
                            &FilterProxy::SourceAboutToBeReset));
        c.push_back(connect(model, &QAbstractItemModel::columnsRemoved, this, &FilterProxy::SourceReset));
        c.push_back(connect(model, &QAbstractItemModel::columnsAboutToBeMoved, this,
                            &FilterProxy::SourceAboutToBeReset));
        c.push_back(connect(model, &QAbstractItemModel::columnsMoved, this, &FilterProxy::SourceReset));
        c.push_back(connect(model, &QAbstractItemModel::headerDataChanged, this, [this] {
            m_columns.Bind();
            if (m_columns.Count() > 0)
                emit headerDataChanged(Qt::Horizontal, 0, m_columns.Count() - 1);
        }));
    }
    Compile();
    Remap();
    endResetModel();
}

// Equal criteria return early without a signal. Rows not yet loaded could match, so an active,
// non-empty filter first loads the whole source. That happens before ChangeLayout, because the
// arriving rows send their own insert signals, which must not fall inside a layout change.
void FilterProxy::SetCriteria(const FilterCriteria& criteria)
{
    if (criteria == m_criteria)
        return;
    if (m_filterActive && !criteria.IsEmpty())
        FetchAll();
    ChangeLayout([&] {
        m_criteria = criteria;
        Compile();
    });
    emit CriteriaChanged();
}

// Switching keeps the criteria and only changes whether they apply. CriteriaChanged is emitted for
// this too, so listeners need one signal for both.
void FilterProxy::SetFilterActive(bool active)
{
    if (active == m_filterActive)
        return;
    if (active && !m_criteria.IsEmpty())
        FetchAll();
    ChangeLayout([&] {
        m_filterActive = active;
        Compile();
    });
    emit CriteriaChanged();
}

void FilterProxy::SetSorting(std::vector<SortColumn> sorting)
{
    // Invalid columns are removed before the comparison, so with five columns a request for column
    // 7 alone counts as no sorting.
    std::erase_if(sorting,
                  [&](const SortColumn& s) { return s.Column < 0 || s.Column >= m_columns.Count(); });
    if (sorting == m_sorting)
        return;
    // A sorting equal to m_sourceOrder does not load the rest of the source. Any other non-empty
    // sorting does, since a row still to be fetched could belong anywhere.
    if (!sorting.empty() && sorting != m_sourceOrder)
        FetchAll();
    ChangeLayout([&] { m_sorting = std::move(sorting); });
    emit SortingChanged();
}

// The counterpart of the check in SetSorting: if the current sorting differs from the new source
// order, the remaining rows are loaded. m_sorting itself stays the same, so SortingChanged is not
// emitted.
void FilterProxy::SetSourceOrder(std::vector<SortColumn> order)
{
    if (order == m_sourceOrder)
        return;
    if (!m_sorting.empty() && m_sorting != order)
        FetchAll();
    ChangeLayout([&] { m_sourceOrder = std::move(order); });
}

void FilterProxy::sort(int column, Qt::SortOrder order)
{
    // A negative column is Qt's way of asking for no sorting.
    SetSorting(column < 0 ? std::vector<SortColumn>{} : std::vector<SortColumn>{{column, order}});
}

// Compile copies the date into the filter, so conditions such as Today or Last7Days need a new
// compile and remap when the day changes.
void FilterProxy::SetToday(QDate today)
{
    if (today == m_today)
        return;
    ChangeLayout([&] {
        m_today = today;
        Compile();
    });
}

// Loads until the source reports nothing more to fetch. Rows arrive through the source's insert
// signals and are mapped by those handlers on the way.
void FilterProxy::FetchAll()
{
    QAbstractItemModel* source = sourceModel();
    while (source && source->canFetchMore({}))
        source->fetchMore({});
}

// Leaves m_filter empty when no filtering applies, which Accepts reads as letting every row
// through. The callbacks capture this object and read m_columns at the time of the call. Compile
// does not touch the row mapping, so its callers remap afterwards.
void FilterProxy::Compile()
{
    m_filter.reset();
    if (!Filtering())
        return;
    FilterSource source;
    source.ColumnOf = [this](const QString& field) { return m_columns.IndexOf(field); };
    source.Value = [this](int row, int column) { return m_columns.Value(row, column); };
    source.Text = [this](int row, int column) { return m_columns.Text(row, column); };
    source.Today = m_today;
    m_filter.emplace(m_criteria, std::move(source));
}

bool FilterProxy::Accepts(int sourceRow) const
{
    return !m_filter || m_filter->Accepts(sourceRow);
}

// Orders two source rows by the sort columns in turn. Full ties fall back to the source row
// number, also in descending order: rows 3 and 7 with equal values keep 3 first. Two different
// rows therefore never compare as equal, which gives each row one definite place for
// InsertPosition.
bool FilterProxy::Before(int left, int right) const
{
    for (const SortColumn& sort : m_sorting) {
        int order = CompareValues(m_columns.Value(left, sort.Column), m_columns.Value(right, sort.Column));
        if (sort.Order == Qt::DescendingOrder)
            order = -order;
        if (order != 0)
            return order < 0;
    }
    return left < right;
}

// Rebuilds both vectors from nothing and emits no signals, so callers wrap it in a reset or layout
// change. For example, if five source rows leave 1, 3 and 4 accepted and sorting gives 4, 1, 3,
// then m_rows is {4, 1, 3} and m_proxyOfSource is {-1, 1, -1, 2, 0}.
void FilterProxy::Remap()
{
    m_rows.clear();
    m_proxyOfSource.clear();
    m_mappedAsIdentity = IsIdentity() || !sourceModel();
    if (m_mappedAsIdentity) {
        m_rows.shrink_to_fit();
        m_proxyOfSource.shrink_to_fit();
        return;
    }
    const int count = sourceModel()->rowCount();
    m_rows.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row)
        if (Accepts(row))
            m_rows.push_back(row);
    // This order has to agree with Before, because later single-row inserts search m_rows with it.
    SortRows(m_rows, m_sorting, [this](int row, int column) { return m_columns.Value(row, column); });
    m_rows.shrink_to_fit();
    m_proxyOfSource.assign(std::size_t(count), -1);
    FillProxyOfSource();
}

// Renumbers the shown rows from position `from` on; earlier ones keep their numbers. It never
// writes -1, so whoever hides a row must clear that row's entry.
void FilterProxy::FillProxyOfSource(std::size_t from)
{
    for (std::size_t i = from; i < m_rows.size(); ++i)
        m_proxyOfSource[std::size_t(m_rows[i])] = int(i);
}

// Applies a change and a remap as one layout change, carrying persistent indexes such as
// selections along by source row. An index whose row is now filtered out becomes invalid. It
// relies on source row numbers staying the same throughout; the handlers for a reordered source
// work differently.
template <class Change> void FilterProxy::ChangeLayout(Change change)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Read after the signal, since listeners may create persistent indexes in response to it.
    const QModelIndexList own = persistentIndexList();
    std::vector<int> sources;
    sources.reserve(std::size_t(own.size()));
    // Source rows are noted with the old mapping, before change() and Remap() replace it.
    for (const QModelIndex& index : own)
        sources.push_back(SourceRow(index.row()));
    change();
    Remap();
    QModelIndexList moved;
    moved.reserve(own.size());
    for (qsizetype i = 0; i < own.size(); ++i) {
        const int row = RowOfSource(sources[std::size_t(i)]);
        moved.append(row < 0 ? QModelIndex() : index(row, own[i].column()));
    }
    changePersistentIndexList(own, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int FilterProxy::SourceRow(int row) const
{
    if (row < 0)
        return -1;
    if (m_mappedAsIdentity)
        return row < rowCount() ? row : -1;
    return row < int(m_rows.size()) ? m_rows[std::size_t(row)] : -1;
}

// The reverse of SourceRow. Here -1 means either out of range or hidden by the filter.
int FilterProxy::RowOfSource(int sourceRow) const
{
    if (sourceRow < 0)
        return -1;
    if (m_mappedAsIdentity)
        return sourceRow < rowCount() ? sourceRow : -1;
    return sourceRow < int(m_proxyOfSource.size()) ? m_proxyOfSource[std::size_t(sourceRow)] : -1;
}

// ---- single rows while filtered or sorted ----

int FilterProxy::InsertPosition(int sourceRow) const
{
    // Binary search, valid only while m_rows is sorted by Before. The result runs from 0 to the
    // row count; a new row with the same values as a shown one lands after it if its source number
    // is higher.
    const auto place = std::upper_bound(m_rows.begin(), m_rows.end(), sourceRow,
                                        [this](int row, int other) { return Before(row, other); });
    return int(place - m_rows.begin());
}

// m_proxyOfSource must already have a slot for the source row, because renumbering writes into it.
void FilterProxy::InsertRow(int sourceRow)
{
    const int row = InsertPosition(sourceRow);
    beginInsertRows({}, row, row);
    m_rows.insert(m_rows.begin() + row, sourceRow);
    FillProxyOfSource(std::size_t(row));
    endInsertRows();
}

void FilterProxy::RemoveRow(int row)
{
    beginRemoveRows({}, row, row);
    // Cleared before the erase, while m_rows still tells which source row this was.
    m_proxyOfSource[std::size_t(m_rows[std::size_t(row)])] = -1;
    m_rows.erase(m_rows.begin() + row);
    FillProxyOfSource(std::size_t(row));
    endRemoveRows();
}

// Brings one changed source row up to date. Depending on whether it was shown and is accepted now,
// it is removed, inserted, left alone if hidden before and after, or checked for its place in the
// order.
void FilterProxy::Reposition(int sourceRow)
{
    const int row = RowOfSource(sourceRow);
    const bool accepted = Accepts(sourceRow);
    if (row >= 0 && !accepted) {
        RemoveRow(row);
        return;
    }
    if (row < 0) {
        if (accepted)
            InsertRow(sourceRow);
        return;
    }
    // Comparing with the two neighbours is enough to tell whether the row may stay, so the common
    // edit costs no search.
    const bool afterPrevious = row == 0 || Before(m_rows[std::size_t(row - 1)], sourceRow);
    const bool beforeNext = row + 1 == int(m_rows.size()) || Before(sourceRow, m_rows[std::size_t(row + 1)]);
    if (afterPrevious && beforeNext) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        return;
    }
    // Out of order now: move it where it belongs.
    m_rows.erase(m_rows.begin() + row);
    // Searched with the row taken out, so target is its final position.
    const int target = InsertPosition(sourceRow);
    // Put back at the old place, because views must still see the old order when beginMoveRows is
    // called.
    m_rows.insert(m_rows.begin() + row, sourceRow);
    // Qt counts the destination before the row leaves. Moving row 0 to final position 2 passes 3,
    // while moving row 3 up to 1 passes 1.
    beginMoveRows({}, row, row, {}, target > row ? target + 1 : target);
    m_rows.erase(m_rows.begin() + row);
    m_rows.insert(m_rows.begin() + target, sourceRow);
    // Rows above both positions keep their numbers.
    FillProxyOfSource(std::size_t(std::min(row, target)));
    endMoveRows();
    emit dataChanged(index(target, 0), index(target, columnCount() - 1));
}

// ---- the source's signals ----

void FilterProxy::SourceAboutToBeReset()
{
    beginResetModel();
}

void FilterProxy::SourceReset()
{
    // Columns are bound again first, since filter and sorting read their values through them. The
    // mapping must be complete before endResetModel, when views start reading.
    m_columns.Bind();
    m_columns.ForgetLookups();
    Compile();
    Remap();
    endResetModel();
}

void FilterProxy::SourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last)
{
    // Under identity the place of the new rows is known already. Otherwise it depends on values
    // that can be read only once the rows exist, so the work waits for SourceRowsInserted.
    if (!parent.isValid() && m_mappedAsIdentity)
        beginInsertRows({}, first, last);
}

void FilterProxy::SourceRowsInserted(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (m_mappedAsIdentity) {
        endInsertRows();
        return;
    }
    const int count = last - first + 1;
    // Source rows at or after the insertion have moved down. With three rows inserted at 2, m_rows
    // {4, 1, 3} becomes {7, 1, 6}.
    for (int& row : m_rows)
        if (row >= first)
            row += count;
    // The new rows start as hidden, which gives InsertRow its slots and lets ChangeLayout work
    // with the new numbering.
    m_proxyOfSource.insert(m_proxyOfSource.begin() + first, std::size_t(count), -1);
    if (count > PieceLimit) {
        ChangeLayout([] {});
        return;
    }
    for (int row = first; row <= last; ++row)
        if (Accepts(row))
            InsertRow(row);
}

// Takes the rows out while the source still has them, so the mapping and the announcements refer
// to existing rows. Renumbering the remaining source rows waits for SourceRowsRemoved.
void FilterProxy::SourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (m_mappedAsIdentity) {
        beginRemoveRows({}, first, last);
        return;
    }
    std::vector<int> rows;
    for (int source = first; source <= last; ++source)
        if (const int row = RowOfSource(source); row >= 0)
            rows.push_back(row);
    // Descending order means that each removal leaves the positions still to be handled unchanged.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    // Remove runs of neighbouring rows together, from the bottom up.
    for (std::size_t i = 0; i < rows.size();) {
        // Collects one run of adjacent rows. For {9, 8, 4} the first pass removes 8 to 9 and the
        // second removes 4.
        std::size_t j = i + 1;
        while (j < rows.size() && rows[j] == rows[j - 1] - 1)
            ++j;
        const int top = rows[j - 1], bottom = rows[i];
        beginRemoveRows({}, top, bottom);
        for (int row = top; row <= bottom; ++row)
            m_proxyOfSource[std::size_t(m_rows[std::size_t(row)])] = -1;
        m_rows.erase(m_rows.begin() + top, m_rows.begin() + bottom + 1);
        FillProxyOfSource(std::size_t(top));
        endRemoveRows();
        i = j;
    }
}

void FilterProxy::SourceRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid())
        return;
    if (m_mappedAsIdentity) {
        endRemoveRows();
        return;
    }
    // The removed rows have already left m_rows, so only later ones shift. After removing source
    // rows 2 to 4, row 6 becomes 3.
    const int count = last - first + 1;
    for (int& row : m_rows)
        if (row > last)
            row -= count;
    m_proxyOfSource.erase(m_proxyOfSource.begin() + first, m_proxyOfSource.begin() + last + 1);
}

// Ignores which columns changed and treats whole rows, as any column may take part in the filter
// or sorting.
void FilterProxy::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    if (topLeft.parent().isValid() || columnCount() == 0)
        return;
    if (m_mappedAsIdentity) {
        emit dataChanged(index(topLeft.row(), 0), index(bottomRight.row(), columnCount() - 1));
        return;
    }
    // A difference of 64 means 65 rows, so this matches the count > PieceLimit test for inserts.
    if (bottomRight.row() - topLeft.row() >= PieceLimit) {
        ChangeLayout([] {});
        // The changed rows may now be scattered, so the whole table is announced.
        if (rowCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        return;
    }
    for (int source = topLeft.row(); source <= bottomRight.row(); ++source)
        Reposition(source);
}

// Here the source's own row numbers are about to change, so plain numbers as in ChangeLayout would
// not do. Persistent source indexes are kept instead, and the source moves them along. Column 0 is
// enough to find the row; the proxy column is taken from m_layoutOwn afterwards.
void FilterProxy::SourceLayoutAboutToBeChanged()
{
    emit layoutAboutToBeChanged();
    m_layoutOwn = persistentIndexList();
    m_layoutSource.clear();
    for (const QModelIndex& index : m_layoutOwn)
        m_layoutSource.append(QPersistentModelIndex(mapToSource(this->index(index.row(), 0))));
}

void FilterProxy::SourceLayoutChanged()
{
    // The mapping has to be rebuilt first, because mapFromSource below looks rows up in it.
    Remap();
    QModelIndexList moved;
    for (qsizetype i = 0; i < m_layoutOwn.size(); ++i) {
        const QModelIndex mapped = mapFromSource(m_layoutSource[i]);
        moved.append(mapped.isValid() ? index(mapped.row(), m_layoutOwn[i].column()) : QModelIndex());
    }
    changePersistentIndexList(m_layoutOwn, moved);
    m_layoutOwn.clear();
    m_layoutSource.clear();
    emit layoutChanged();
}

// ---- the item model ----

QModelIndex FilterProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    if (!proxyIndex.isValid() || !sourceModel())
        return {};
    // Negative for a column with no source column. Such a cell maps to source column 0, so its row
    // can still be found, but mapping back need not return the same column.
    const int section = m_columns.SourceColumn(proxyIndex.column());
    const int row = SourceRow(proxyIndex.row());
    if (row < 0)
        return {};
    return sourceModel()->index(row, std::max(section, 0));
}

QModelIndex FilterProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    const int row = RowOfSource(sourceIndex.row());
    if (row < 0)
        return {};
    // Column 0 stands in when no declared column shows this source column; if several do, the
    // first one wins.
    int column = 0;
    for (int c = 0; c < m_columns.Count(); ++c)
        if (m_columns.SourceColumn(c) == sourceIndex.column()) {
            column = c;
            break;
        }
    return index(row, column);
}

QModelIndex FilterProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex FilterProxy::parent(const QModelIndex&) const
{
    return {};
}

QModelIndex FilterProxy::sibling(int row, int column, const QModelIndex&) const
{
    return index(row, column);
}

int FilterProxy::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_source)
        return 0;
    // The vectors are empty under identity, so the count comes from the source.
    return m_mappedAsIdentity ? m_source->rowCount() : int(m_rows.size());
}

int FilterProxy::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_columns.Count();
}

bool FilterProxy::hasChildren(const QModelIndex& parent) const
{
    return !parent.isValid() && rowCount() > 0;
}

QVariant FilterProxy::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return {};
    const int source = SourceRow(index.row());
    if (source < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return m_columns.Text(source, index.column());
    case Qt::EditRole:
    case ValueRole:
        return m_columns.Value(source, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            m_columns.AlignmentOf(index.column(), m_columns.Value(source, index.column())));
    case RowKindRole:
        return QVariant::fromValue(int(RowKind::Data));
    case SourceRowRole:
        return source;
    case Qt::DecorationRole:
        // A column without a RowPicture gets its decoration from the source like the remaining
        // roles.
        if (const auto& picture = m_columns.At(index.column()).RowPicture)
            return picture(source);
        [[fallthrough]];
    default:
        // Columns with no source column answer nothing here, because mapToSource would hand them
        // the data of source column 0.
        return m_columns.SourceColumn(index.column()) < 0 ? QVariant() : mapToSource(index).data(role);
    }
}

QVariant FilterProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.Count())
        return QAbstractProxyModel::headerData(section, orientation, role);
    const GridColumn& column = m_columns.At(section);
    switch (role) {
    case Qt::DisplayRole:
        return column.Title();
    case FieldNameHeaderRole:
        return column.FieldName;
    default:
        return {};
    }
}

Qt::ItemFlags FilterProxy::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Editability comes from the column declaration alone; the source's flags are not consulted.
    return m_columns.At(index.column()).Editable() ? flags | Qt::ItemIsEditable : flags;
}

bool FilterProxy::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && sourceModel() && sourceModel()->canFetchMore({});
}

void FilterProxy::fetchMore(const QModelIndex& parent)
{
    // The fetched rows come back through the source's insert signals, so nothing is mapped here.
    if (canFetchMore(parent))
        sourceModel()->fetchMore({});
}

} // namespace kis::ui
