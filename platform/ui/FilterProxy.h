#pragma once

#include "ColumnSet.h"
#include "FilterCriteria.h"
#include "GridRoles.h"

#include <QAbstractProxyModel>
#include <QPointer>

#include <optional>
#include <vector>

namespace kis::ui {

// The first proxy over the source: declared columns, filter criteria and a sort on several
// columns. While it neither filters nor sorts (other than in the source's own order) it maps row to
// row and never reads the rows, so that a view over 100 000 rows paints at once; filtering or
// sorting fetches and reads them all.
class FilterProxy : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit FilterProxy(QObject* parent = nullptr);
    ~FilterProxy() override;

    const ColumnSet& Columns() const { return m_columns; }
    void SetColumns(std::vector<GridColumn> columns);
    // Changes a column's caption, format, alignment or summaries (not its field).
    void UpdateColumn(int column, const GridColumn& declaration);

    void setSourceModel(QAbstractItemModel* model) override;

    const FilterCriteria& Criteria() const { return m_criteria; }
    void SetCriteria(const FilterCriteria& criteria);
    // The filter panel's check box: criteria kept but not applied.
    bool FilterActive() const { return m_filterActive; }
    void SetFilterActive(bool active);
    const std::vector<SortColumn>& Sorting() const { return m_sorting; }
    void SetSorting(std::vector<SortColumn> sorting);
    // The order in which the source delivers its rows: sorting by it reads no rows and keeps them
    // where the source puts them, so that a long list in that order paints at once.
    const std::vector<SortColumn>& SourceOrder() const { return m_sourceOrder; }
    void SetSourceOrder(std::vector<SortColumn> order);
    // The day the date operators count from (today unless a test fixes it).
    void SetToday(QDate today);
    QDate Today() const { return m_today; }

    int SourceRow(int row) const;
    int RowOfSource(int sourceRow) const;
    QVariant Value(int row, int column) const { return m_columns.Value(SourceRow(row), column); }
    QString Text(int row, int column) const { return m_columns.Text(SourceRow(row), column); }
    // Reads every row the source still holds back.
    void FetchAll();

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void CriteriaChanged();
    void SortingChanged();

private:
    bool Filtering() const { return m_filterActive && !m_criteria.IsEmpty(); }
    bool IsIdentity() const { return !Filtering() && (m_sorting.empty() || m_sorting == m_sourceOrder); }
    void Compile();
    bool Accepts(int sourceRow) const;
    // Orders two source rows by the sort columns, then by their place in the source.
    bool Before(int leftSource, int rightSource) const;
    // Rows from scratch, without signals.
    void Remap();
    void FillProxyOfSource(std::size_t from = 0);
    // A change of filter or sort as one layout change that keeps selection and current row.
    template <class Change> void ChangeLayout(Change change);
    int InsertPosition(int sourceRow) const;
    void InsertRow(int sourceRow);
    void RemoveRow(int row);
    void Reposition(int sourceRow);

    void WatchLookups();
    void SourceAboutToBeReset();
    void SourceReset();
    void SourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void SourceRowsInserted(const QModelIndex& parent, int first, int last);
    void SourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void SourceRowsRemoved(const QModelIndex& parent, int first, int last);
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void SourceLayoutAboutToBeChanged();
    void SourceLayoutChanged();

    QPointer<QAbstractItemModel> m_source; // sourceModel(), without its lookup on every row
    ColumnSet m_columns;
    FilterCriteria m_criteria;
    bool m_filterActive = true;
    std::vector<SortColumn> m_sorting;
    std::vector<SortColumn> m_sourceOrder;
    QDate m_today;
    std::optional<CompiledFilter> m_filter;
    std::vector<int> m_rows;          // source row of each row (not in identity)
    std::vector<int> m_proxyOfSource; // row of each source row, -1 when filtered out
    bool m_mappedAsIdentity = true;   // the arrays are unused
    QModelIndexList m_layoutOwn;
    QList<QPersistentModelIndex> m_layoutSource;
    std::vector<QMetaObject::Connection> m_sourceConnections;
    std::vector<QMetaObject::Connection> m_lookupConnections;
};

} // namespace kis::ui
