#pragma once

#include "GridRoles.h"
#include "Summary.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kis::ui {

class FilterProxy;

// How date and date-time values group: by value or by one of the calendar periods.
enum class DateGrouping
{
    Default, // by day
    DateAndTime,
    RelativeToToday,
    ByHour,
    ByDate,
    ByMonth,
    ByYear
};

enum class GroupFooterMode
{
    Never,
    WhenExpanded,
    Always
};

// The second proxy: group rows over the filtered and sorted rows. A group row is a parent of
// its subgroups or data rows, and a group footer follows its group as the next sibling. Group
// rows keep the filter proxy's order inside each group. Without grouping it passes rows
// through one to one.
class GroupingProxy : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit GroupingProxy(QObject* parent = nullptr);
    ~GroupingProxy() override;

    // The source must be a FilterProxy.
    void setSourceModel(QAbstractItemModel* model) override;
    FilterProxy* Filter() const { return m_filter; }

    bool IsGrouped() const { return !m_grouping.empty(); }
    const std::vector<SortColumn>& Grouping() const { return m_grouping; }
    void SetGrouping(std::vector<SortColumn> grouping);
    DateGrouping DateGroupingMode() const { return m_dateGrouping; }
    void SetDateGrouping(DateGrouping mode);
    GroupFooterMode FooterMode() const { return m_footerMode; }
    void SetFooterMode(GroupFooterMode mode);

    RowKind KindOf(const QModelIndex& index) const;
    // The filter proxy's row of a data row, -1 for other rows.
    int FilterRow(const QModelIndex& index) const;
    QModelIndex IndexOfFilterRow(int filterRow, int column = 0) const;
    // Shows every row at once (new data shows its first rows first, the rest from the event loop).
    void ExposeAll();
    static constexpr int ExposeBlock = 1000;

    // Data rows in the order the grid shows them, groups expanded or not.
    int DataRowCount() const;
    QModelIndex DataRowAt(int position, int column = 0) const;
    int PositionOfFilterRow(int filterRow) const;
    // The filter proxy's rows under a group row (all of them, expanded or not).
    std::vector<int> FilterRowsUnder(const QModelIndex& group) const;
    int GroupLevel(const QModelIndex& index) const;

    bool IsExpanded(const QModelIndex& group) const;
    void SetExpanded(const QModelIndex& group, bool expanded);
    void SetAllExpanded(bool expanded);
    // Expansion by the groups' values, kept across regrouping and in stored views.
    QStringList ExpandedPaths() const;
    void SetExpandedPaths(const QStringList& paths);
    // Every group row, parents before their children.
    QModelIndexList GroupIndexes() const;

    // Group footers sum only the filter rows this accepts (the selected rows), or all rows.
    void SetSummaryRows(std::function<bool(int filterRow)> accepts);
    QVariant GroupSummary(const QModelIndex& groupOrFooter, int column) const;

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

signals:
    void GroupingChanged();
    void ExpansionChanged();
    // Groups were built anew (the view takes over their expansion).
    void Regrouped();

private:
    struct Child
    {
        bool Footer = false;
        int Node = 0;
    };
    // A group: its value, its rows (a range of m_order) and its children. Kept small, since a
    // grouping by two columns can make a group of every few rows.
    struct Node
    {
        int Parent = -1;
        int Level = -1;
        int First = 0;
        int Count = 0;
        bool Leaf = false;
        bool Expanded = false;
        int Row = 0;
        std::vector<Child> Children;
        // By column, then the group row's summaries; on demand.
        mutable std::unique_ptr<std::vector<std::optional<QVariant>>> Summaries;
    };
    struct Item
    {
        RowKind Kind = RowKind::Data;
        int Node = -1;      // group or footer
        int FilterRow = -1; // data
    };

    Item ItemOf(const QModelIndex& index) const;
    int GroupNodeOf(const QModelIndex& index) const; // group row or footer: its group
    QModelIndex IndexOfNode(int node, int column = 0) const;
    QModelIndex FooterIndexOf(int node, int column = 0) const;
    bool ShowsFooter(const Node& node) const;
    void Build();
    void LimitExposure();
    void BuildLevel(int node, int level, int first, int count, const QString& path);
    // The group's values from the top, the identity by which expansion and persistent indexes
    // find a group again after a regrouping.
    QString PathOf(int node) const;
    QVariant NodeValue(int node) const;
    int NodeOfPath(const QString& path) const;
    void PlaceChildren(int node);
    QVariant GroupValue(const QVariant& value) const;
    QString GroupText(const QVariant& value, int column) const;
    // A summary of the group's rows, cached in the node at `slot`.
    QVariant NodeSummary(const Node& node, int column, SummaryKind kind, int slot) const;
    // What the group row shows in place of its row count; empty when no column asks for it.
    QString GroupRowSummaries(int node) const;

    // A regrouping as one layout change that keeps selection, current row and expansion.
    void BeginRegroup();
    void EndRegroup();
    template <class Change> void Regroup(Change change);
    void SourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last);
    void SourceRowsInserted();
    void SourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last);
    void SourceRowsRemoved();
    void SourceRowsAboutToBeMoved(const QModelIndex&, int first, int last, const QModelIndex&,
                                  int destination);
    void SourceRowsMoved();
    void SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                           const QList<int>& roles);
    void SourceHeaderDataChanged(Qt::Orientation orientation, int first, int last);

    FilterProxy* m_filter = nullptr; // the source, kept typed: the view asks for every row
    int m_exposed = -1;              // rows shown so far while not grouped, -1 for all
    std::vector<SortColumn> m_grouping;
    DateGrouping m_dateGrouping = DateGrouping::Default;
    GroupFooterMode m_footerMode = GroupFooterMode::WhenExpanded;
    std::vector<Node> m_nodes;                // [0] is the root
    std::vector<int> m_order;                 // filter rows in group order
    std::vector<int> m_position;              // place of each filter row in m_order
    std::vector<int> m_leafFirst;             // first place of each leaf group, ascending
    std::vector<int> m_leafNodes;             // the leaf group at the same index
    mutable QHash<QString, int> m_nodeOfPath; // filled when first asked after a build
    QSet<QString> m_expanded;
    std::function<bool(int)> m_summaryRows;

    int m_regroupDepth = 0;
    QModelIndexList m_layoutOwn;
    struct Saved
    {
        QPersistentModelIndex Data;
        QString Path;
        bool Footer = false;
        int Column = 0;
    };
    std::vector<Saved> m_layoutSaved;
    std::vector<QMetaObject::Connection> m_sourceConnections;
};

} // namespace kis::ui
