/*
 * Turns the filter proxy's flat rows into a tree of groups, data rows and group footers, or passes
 * them through while nothing is grouped. Build sorts the row numbers into m_order and describes
 * the groups in m_nodes, with node 0 as the root. An index carries its parent's node number as
 * internal id, which ItemOf resolves for the other methods. Changes of rows or grouping run
 * between BeginRegroup and EndRegroup, which save the persistent indexes, rebuild everything and
 * map them back. Expansion survives because it is kept as paths of group keys, not as node
 * numbers.
 */
#include "GroupingProxy.h"

#include "FilterProxy.h"
#include "Summary.h"
#include "Texts.h"
#include "Values.h"

#include <QDateTime>
#include <QFont>
#include <QTimer>

#include <numeric>

namespace kis::ui {

namespace {

// The groups of dates relative to today, in time order.
enum RelativeDay
{
    // GroupValue hands these numbers out as the group's value and the groups are sorted by them,
    // so the order of the enumerators is the order on the screen.
    Older,
    LastYearDay,
    EarlierThisYear,
    LastMonthDay,
    EarlierThisMonth,
    LastWeekDay,
    EarlierThisWeek,
    YesterdayDay,
    TodayDay,
    TomorrowDay,
    LaterThisWeek,
    NextWeekDay,
    Beyond
};

// The tests run from the nearest period to the farthest and the first match wins. When today is
// Wednesday the 15th, the 13th is earlier this week, the 6th last week, the 5th earlier this
// month, the 19th later this week, the 20th next week and the 27th beyond.
int RelativeTo(QDate day, QDate today)
{
    // Qt counts Monday as 1 and Sunday as 7, so a Wednesday goes back two days and a Sunday six.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    if (day == today)
        return TodayDay;
    if (day == today.addDays(-1))
        return YesterdayDay;
    // Stands before the week tests, so on a Sunday the next day is tomorrow although it belongs to
    // the next week.
    if (day == today.addDays(1))
        return TomorrowDay;
    if (day > today)
        return day < monday.addDays(7) ? LaterThisWeek : (day < monday.addDays(14) ? NextWeekDay : Beyond);
    if (day >= monday)
        return EarlierThisWeek;
    if (day >= monday.addDays(-7))
        return LastWeekDay;
    if (day >= firstOfMonth)
        return EarlierThisMonth;
    // Stands before the year tests: in January the days of December count as last month, not as
    // last year.
    if (day >= firstOfMonth.addMonths(-1))
        return LastMonthDay;
    if (day.year() == today.year())
        return EarlierThisYear;
    return day.year() == today.year() - 1 ? LastYearDay : Older;
}

QString RelativeText(int group)
{
    switch (group) {
    case Older:
        return Texts::Past();
    case LastYearDay:
        return Texts::LastYear();
    case EarlierThisYear:
        return Texts::ThisYear();
    case LastMonthDay:
        return Texts::LastMonth();
    case EarlierThisMonth:
        return Texts::ThisMonth();
    case LastWeekDay:
        return Texts::LastWeek();
    case EarlierThisWeek:
        return Texts::ThisWeek();
    case YesterdayDay:
        return Texts::Yesterday();
    case TodayDay:
        return Texts::Today();
    case TomorrowDay:
        return Texts::Tomorrow();
    case LaterThisWeek:
        return Texts::LaterThisWeek();
    case NextWeekDay:
        return Texts::NextWeek();
    default:
        return Texts::Future();
    }
}

// Put before each key, the first one too, so the path of a group is not empty even when its key
// is. EndRegroup tells group rows from data rows by that.
constexpr QChar PathSeparator(0x1F);

} // namespace

GroupingProxy::GroupingProxy(QObject* parent) : QAbstractProxyModel(parent)
{
    // The root is there from the start, so rowCount can read node 0 and the loops over groups can
    // begin at 1 before anything was built.
    m_nodes.emplace_back();
}

GroupingProxy::~GroupingProxy() = default;

void GroupingProxy::setSourceModel(QAbstractItemModel* model)
{
    Q_ASSERT(!model || qobject_cast<FilterProxy*>(model));
    beginResetModel();
    // The connections are kept so that exactly these are cut from the old model; those the base
    // class or others made are left alone.
    for (const auto& connection : m_sourceConnections)
        disconnect(connection);
    m_sourceConnections.clear();
    QAbstractProxyModel::setSourceModel(model);
    m_filter = static_cast<FilterProxy*>(model);
    if (model) {
        auto& c = m_sourceConnections;
        // The reset of the source is wrapped in one of our own: it opens before the source changes
        // and closes only after the tree was built from the new rows.
        c.push_back(
            connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); }));
        c.push_back(connect(model, &QAbstractItemModel::modelReset, this, [this] {
            Build();
            LimitExposure();
            endResetModel();
            emit Regrouped();
        }));
        c.push_back(connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
                            &GroupingProxy::SourceRowsAboutToBeInserted));
        c.push_back(
            connect(model, &QAbstractItemModel::rowsInserted, this, &GroupingProxy::SourceRowsInserted));
        c.push_back(connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                            &GroupingProxy::SourceRowsAboutToBeRemoved));
        c.push_back(
            connect(model, &QAbstractItemModel::rowsRemoved, this, &GroupingProxy::SourceRowsRemoved));
        c.push_back(connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this,
                            &GroupingProxy::SourceRowsAboutToBeMoved));
        c.push_back(connect(model, &QAbstractItemModel::rowsMoved, this, &GroupingProxy::SourceRowsMoved));
        // Taken as a regroup also when nothing is grouped, since the persistent indexes have to
        // follow the rows to their new places.
        c.push_back(
            connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, &GroupingProxy::BeginRegroup));
        c.push_back(connect(model, &QAbstractItemModel::layoutChanged, this, &GroupingProxy::EndRegroup));
        c.push_back(
            connect(model, &QAbstractItemModel::dataChanged, this, &GroupingProxy::SourceDataChanged));
        c.push_back(connect(model, &QAbstractItemModel::headerDataChanged, this,
                            &GroupingProxy::SourceHeaderDataChanged));
    }
    Build();
    LimitExposure();
    endResetModel();
}

// A view lays out every row it is given before it paints. New data shows its first rows at
// once and the rest right after, from the event loop (or as soon as anything needs them).
void GroupingProxy::LimitExposure()
{
    // -1 means that no row is held back. The callers run inside a model reset, so the limit needs
    // no signal of its own.
    m_exposed = -1;
    // A grouped tree was already built over all rows, so only the flat list is limited.
    if (IsGrouped() || !m_filter || m_filter->rowCount() <= ExposeBlock)
        return;
    m_exposed = ExposeBlock;
    // Fires once the event loop runs again; if something has called ExposeAll by then, the late
    // call finds -1 and returns.
    QTimer::singleShot(0, this, &GroupingProxy::ExposeAll);
}

void GroupingProxy::ExposeAll()
{
    if (m_exposed < 0)
        return;
    const int rows = m_filter ? m_filter->rowCount() : 0;
    if (rows <= m_exposed) {
        m_exposed = -1;
        return;
    }
    // The rows held back are announced as inserted: with 200 exposed out of 1000 these are rows
    // 200 to 999. The limit must fall between the two calls, because rowCount reads it.
    beginInsertRows({}, m_exposed, rows - 1);
    m_exposed = -1;
    endInsertRows();
}

void GroupingProxy::SetGrouping(std::vector<SortColumn> grouping)
{
    const int columns = sourceModel() ? sourceModel()->columnCount() : 0;
    // Column numbers the source does not have would be used unchecked as soon as values are read.
    // They are dropped before the comparison, so a list that differs only by them changes nothing.
    std::erase_if(grouping, [&](const SortColumn& g) { return g.Column < 0 || g.Column >= columns; });
    if (grouping == m_grouping)
        return;
    // Groups are formed from the rows at hand, and canFetchMore answers false while grouped, so a
    // view would not ask for the rest later.
    if (!grouping.empty() && Filter())
        Filter()->FetchAll();
    Regroup([&] { m_grouping = std::move(grouping); });
    emit GroupingChanged();
}

void GroupingProxy::SetDateGrouping(DateGrouping mode)
{
    if (mode == m_dateGrouping)
        return;
    Regroup([&] { m_dateGrouping = mode; });
    emit GroupingChanged();
}

void GroupingProxy::SetFooterMode(GroupFooterMode mode)
{
    if (mode == m_footerMode)
        return;
    Regroup([&] { m_footerMode = mode; });
}

// ---- building ----

QVariant GroupingProxy::GroupValue(const QVariant& value) const
{
    // Values that are not dates form groups as they are; dates are cut down to the start of their
    // period so that equal periods give equal keys. By month, 14:35 on the 15th of March becomes
    // the 1st of March; by hour it becomes 14:00 on the 15th.
    if (!IsDateLike(value))
        return value;
    const QDateTime moment = AsDateTime(value);
    switch (m_dateGrouping) {
    case DateGrouping::DateAndTime:
        return value;
    case DateGrouping::RelativeToToday:
        // Gives a number instead of a date. It depends on the filter's current day, so the same
        // row may fall into another group after that day changes.
        return qlonglong(RelativeTo(moment.date(), Filter()->Today()));
    case DateGrouping::ByHour:
        return QDateTime(moment.date(), QTime(moment.time().hour(), 0));
    case DateGrouping::ByMonth:
        return QDate(moment.date().year(), moment.date().month(), 1);
    case DateGrouping::ByYear:
        return QDate(moment.date().year(), 1, 1);
    case DateGrouping::Default:
    case DateGrouping::ByDate:
        return moment.date();
    }
    return value;
}

QString GroupingProxy::GroupText(const QVariant& value, int column) const
{
    if (!value.isValid())
        return Texts::NullValue();
    const bool dates = IsDateLike(value) || m_dateGrouping == DateGrouping::RelativeToToday;
    if (dates && m_dateGrouping != DateGrouping::DateAndTime && m_dateGrouping != DateGrouping::Default &&
        m_dateGrouping != DateGrouping::ByDate) {
        const QDate day = value.toDate();
        switch (m_dateGrouping) {
        case DateGrouping::RelativeToToday:
            if (IsNumber(value))
                return RelativeText(value.toInt());
            break;
        case DateGrouping::ByHour:
            return CzechLocale().toString(value.toDateTime(), QStringLiteral("d.M.yyyy H:00"));
        case DateGrouping::ByMonth:
            return CzechLocale().standaloneMonthName(day.month()) + QLatin1Char(' ') +
                   QString::number(day.year());
        case DateGrouping::ByYear:
            return QString::number(day.year());
        default:
            break;
        }
    }
    // Dates grouped by day or by full date and time keep the column's own format, as do ordinary
    // values.
    return Filter()->Columns().Format(value, column);
}

QVariant GroupingProxy::NodeValue(int node) const
{
    // The group's first row holds the value the group was made by.
    const Node& n = m_nodes[std::size_t(node)];
    // Computed from the row at each call instead of being stored, so it holds only while m_order
    // matches the filter's rows. That is why BeginRegroup takes the paths before the tree is
    // rebuilt.
    return GroupValue(
        m_filter->Value(m_order[std::size_t(n.First)], m_grouping[std::size_t(n.Level)].Column));
}

QString GroupingProxy::PathOf(int node) const
{
    QStringList keys;
    // Walks up to the root and puts each key in front, so the outermost group comes first. The
    // root itself gives an empty path.
    for (; node > 0; node = m_nodes[std::size_t(node)].Parent)
        keys.prepend(GroupKey(NodeValue(node)));
    return keys.isEmpty() ? QString() : PathSeparator + keys.join(PathSeparator);
}

int GroupingProxy::NodeOfPath(const QString& path) const
{
    // Build clears the table, and it is filled again by the first question after that, so a
    // rebuild that nobody asks about paths does not pay for it. -1 means that the group no longer
    // exists.
    if (m_nodeOfPath.isEmpty())
        for (std::size_t n = 1; n < m_nodes.size(); ++n)
            m_nodeOfPath.insert(PathOf(int(n)), int(n));
    return m_nodeOfPath.value(path, -1);
}

// Emits nothing itself, so it must run inside a model reset or a layout change; node numbers and
// indexes from before are void afterwards.
void GroupingProxy::Build()
{
    m_nodes.clear();
    m_nodes.emplace_back();
    m_nodeOfPath.clear();
    m_order.clear();
    m_position.clear();
    m_leafFirst.clear();
    m_leafNodes.clear();
    // Ungrouped, only the root stays and the two row tables give their memory back; rows are then
    // passed through by number.
    if (!IsGrouped() || !Filter()) {
        m_order.shrink_to_fit();
        m_position.shrink_to_fit();
        return;
    }
    const int count = Filter()->rowCount();
    m_order.resize(std::size_t(count));
    std::iota(m_order.begin(), m_order.end(), 0);
    BuildLevel(0, 0, 0, count, QString());
    m_position.assign(std::size_t(count), 0);
    // The inverse of m_order: the order 2, 0, 1 gives the positions 1, 2, 0. It leads from a
    // filter row to its place in the tree.
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_position[std::size_t(m_order[i])] = int(i);
    for (std::size_t n = 0; n < m_nodes.size(); ++n)
        if (m_nodes[n].Leaf && n > 0) {
            // IndexOfFilterRow searches this list by halving, so it has to be ascending. It is,
            // because BuildLevel numbers the nodes depth first, from left to right.
            m_leafFirst.push_back(m_nodes[n].First);
            m_leafNodes.push_back(int(n));
        }
    // Leaf groups were created in order of their places.
}

// Groups the rows in m_order from first on, count of them, by one grouping column, then calls
// itself for each group with the next column. Past the last column the node is a leaf, and its
// children are data rows.
void GroupingProxy::BuildLevel(int nodeId, int level, int first, int count, const QString& path)
{
    if (level == int(m_grouping.size())) {
        m_nodes[std::size_t(nodeId)].Leaf = true;
        return;
    }
    const SortColumn grouping = m_grouping[std::size_t(level)];
    // One pass gives each row the number of its group, then the groups are put in order and the
    // rows placed by a stable counting sort.
    QHash<QString, int> groupOfKey;
    // Keeps the first value met for each key; the groups are compared by these, one per group and
    // not one per row.
    std::vector<QVariant> values;
    std::vector<int> groupOfRow(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const QVariant value = GroupValue(Filter()->Value(m_order[std::size_t(first + i)], grouping.Column));
        const QString key = GroupKey(value);
        auto found = groupOfKey.constFind(key);
        if (found == groupOfKey.constEnd()) {
            found = groupOfKey.insert(key, int(values.size()));
            values.push_back(value);
        }
        groupOfRow[std::size_t(i)] = *found;
    }
    std::vector<int> byValue(values.size());
    std::iota(byValue.begin(), byValue.end(), 0);
    std::sort(byValue.begin(), byValue.end(), [&](int a, int b) {
        const int order = CompareValues(values[std::size_t(a)], values[std::size_t(b)]);
        // Descending turns round only the groups. The rows inside a group keep the order the
        // filter gave them, as the placing below goes through them from the front.
        return grouping.Order == Qt::DescendingOrder ? order > 0 : order < 0;
    });
    std::vector<int> rank(values.size());
    for (std::size_t r = 0; r < byValue.size(); ++r)
        rank[std::size_t(byValue[r])] = int(r);
    // One entry more than there are groups, so that group r takes the places from start[r] up to
    // start[r + 1]. Rows with values b, a, b, c give counts 1, 2, 1 in sorted order and the starts
    // 0, 1, 3, 4; the rows end up as 1, 0, 2, 3.
    std::vector<int> start(values.size() + 1, 0);
    for (int group : groupOfRow)
        ++start[std::size_t(rank[std::size_t(group)]) + 1];
    std::partial_sum(start.begin(), start.end(), start.begin());
    std::vector<int> placed(static_cast<std::size_t>(count));
    // A copy that moves on with each row placed; start itself is still needed below for the first
    // row and count of each group.
    std::vector<int> next(start.begin(), start.end() - 1);
    for (int i = 0; i < count; ++i)
        placed[std::size_t(next[std::size_t(rank[std::size_t(groupOfRow[std::size_t(i)])])]++)] =
            m_order[std::size_t(first + i)];
    // Has to be written back before the recursion, which reads its rows from the same stretch of
    // m_order.
    std::copy(placed.begin(), placed.end(), m_order.begin() + first);

    // Paths are needed only to find expanded groups.
    const bool paths = !m_expanded.isEmpty();
    for (std::size_t r = 0; r < byValue.size(); ++r) {
        Node child;
        child.Parent = nodeId;
        child.Level = level;
        child.First = first + start[r];
        child.Count = start[r + 1] - start[r];
        const QString childPath =
            paths ? path + PathSeparator + GroupKey(values[std::size_t(byValue[r])]) : QString();
        child.Expanded = paths && m_expanded.contains(childPath);
        const int childId = int(m_nodes.size());
        m_nodes.push_back(std::move(child));
        m_nodes[std::size_t(nodeId)].Children.push_back({false, childId});
        // The recursion adds nodes and may move the vector's memory, so nodes are reached by
        // number here and no reference is held across the call.
        BuildLevel(childId, level + 1, m_nodes[std::size_t(childId)].First,
                   m_nodes[std::size_t(childId)].Count, childPath);
    }
    PlaceChildren(nodeId);
}

bool GroupingProxy::ShowsFooter(const Node& node) const
{
    return m_footerMode == GroupFooterMode::Always ||
           (m_footerMode == GroupFooterMode::WhenExpanded && node.Expanded);
}

// Lays out a node's children: each group followed by its footer when it shows one.
void GroupingProxy::PlaceChildren(int nodeId)
{
    Node& node = m_nodes[std::size_t(nodeId)];
    std::vector<Child> children;
    for (const Child& child : node.Children) {
        // Old footer entries are dropped and made anew, so the method can run again after a group
        // was opened or closed. A footer takes a row among its group's siblings: groups A, B and C
        // with a footer only under A get the rows 0, 2 and 3.
        if (child.Footer)
            continue;
        m_nodes[std::size_t(child.Node)].Row = int(children.size());
        children.push_back(child);
        if (ShowsFooter(m_nodes[std::size_t(child.Node)]))
            children.push_back({true, child.Node});
    }
    node.Children = std::move(children);
}

// ---- regrouping ----

void GroupingProxy::BeginRegroup()
{
    // Regroups may nest; only the outermost pair saves the indexes, rebuilds and emits.
    if (m_regroupDepth++ > 0)
        return;
    // Inserts the rows held back, which must not happen once the layout change has been announced.
    ExposeAll();
    // Emitted before the list is taken, because views and selection models may create persistent
    // indexes in answer to it.
    emit layoutAboutToBeChanged();
    m_layoutOwn = persistentIndexList();
    m_layoutSaved.clear();
    m_layoutSaved.reserve(std::size_t(m_layoutOwn.size()));
    for (const QModelIndex& index : m_layoutOwn) {
        Saved saved;
        saved.Column = index.column();
        const Item item = ItemOf(index);
        if (item.Kind == RowKind::Data)
            saved.Data = QPersistentModelIndex(Filter()->index(item.FilterRow, 0));
        else {
            // Build hands out new node numbers, so a group or footer row is remembered by its
            // path.
            saved.Path = PathOf(item.Node);
            saved.Footer = item.Kind == RowKind::GroupFooter;
        }
        m_layoutSaved.push_back(std::move(saved));
    }
}

void GroupingProxy::EndRegroup()
{
    if (--m_regroupDepth > 0)
        return;
    Build();
    QModelIndexList moved;
    moved.reserve(m_layoutOwn.size());
    // The new list must match m_layoutOwn entry by entry; a row or group that is gone therefore
    // gets an invalid index instead of being left out.
    for (const Saved& saved : m_layoutSaved) {
        if (saved.Path.isEmpty()) {
            moved.append(saved.Data.isValid() ? IndexOfFilterRow(saved.Data.row(), saved.Column)
                                              : QModelIndex());
            continue;
        }
        const int node = NodeOfPath(saved.Path);
        // A group whose footer is no longer shown also gives an invalid index here, from
        // FooterIndexOf.
        moved.append(
            node < 0 ? QModelIndex()
                     : (saved.Footer ? FooterIndexOf(node, saved.Column) : IndexOfNode(node, saved.Column)));
    }
    // Done before layoutChanged, so that those who listen find their persistent indexes already
    // pointing to the new places.
    changePersistentIndexList(m_layoutOwn, moved);
    m_layoutOwn.clear();
    m_layoutSaved.clear();
    emit layoutChanged();
    emit Regrouped();
}

// The change runs after the paths were saved and before the tree is rebuilt, so it may set the
// grouping, the modes or the expanded paths, and still reads the old nodes.
template <class Change> void GroupingProxy::Regroup(Change change)
{
    BeginRegroup();
    change();
    EndRegroup();
}

void GroupingProxy::SourceRowsAboutToBeInserted(const QModelIndex& parent, int first, int last)
{
    // The source's row numbers apply to the full list, so rows held back are shown before the
    // insertion is passed on.
    ExposeAll();
    // Where new rows land in the groups is not known before their values can be read, so a grouped
    // tree is rebuilt instead of announcing single insertions.
    if (IsGrouped())
        BeginRegroup();
    else
        beginInsertRows(mapFromSource(parent), first, last);
}

void GroupingProxy::SourceRowsInserted()
{
    if (IsGrouped())
        EndRegroup();
    else
        endInsertRows();
}

void GroupingProxy::SourceRowsAboutToBeRemoved(const QModelIndex& parent, int first, int last)
{
    // Must come while the source still has the rows, since ExposeAll announces them as inserted
    // first.
    ExposeAll();
    if (IsGrouped())
        BeginRegroup();
    else
        beginRemoveRows(mapFromSource(parent), first, last);
}

void GroupingProxy::SourceRowsRemoved()
{
    if (IsGrouped())
        EndRegroup();
    else
        endRemoveRows();
}

void GroupingProxy::SourceRowsAboutToBeMoved(const QModelIndex&, int first, int last, const QModelIndex&,
                                             int destination)
{
    ExposeAll();
    if (IsGrouped())
        BeginRegroup();
    else
        beginMoveRows({}, first, last, {}, destination);
}

void GroupingProxy::SourceRowsMoved()
{
    if (IsGrouped())
        EndRegroup();
    else
        endMoveRows();
}

void GroupingProxy::SourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                      const QList<int>& roles)
{
    if (!IsGrouped()) {
        // Rows held back are unknown to the view, so the range is cut to those exposed. With 200
        // exposed, a change of rows 150 to 300 is passed on as 150 to 199, and one that starts at
        // 250 not at all.
        const int bottom = std::min(bottomRight.row(), rowCount() - 1);
        if (topLeft.row() <= bottom)
            emit dataChanged(index(topLeft.row(), topLeft.column()), index(bottom, bottomRight.column()),
                             roles);
        return;
    }
    // A changed value may move its row to another group.
    Regroup([] {});
}

void GroupingProxy::SourceHeaderDataChanged(Qt::Orientation orientation, int first, int last)
{
    if (IsGrouped() && orientation == Qt::Horizontal) {
        // Summaries are cached by slot and not by kind, so a kind changed in a column's
        // declaration would otherwise go on showing the old result.
        for (Node& node : m_nodes)
            node.Summaries.reset();
    }
    emit headerDataChanged(orientation, first, last);
}

// ---- expansion ----

bool GroupingProxy::IsExpanded(const QModelIndex& group) const
{
    const Item item = ItemOf(group);
    return item.Kind == RowKind::Group && m_nodes[std::size_t(item.Node)].Expanded;
}

// Opening or closing leaves the group's own row count alone, as hiding the children is the view's
// work. The one row that can come or go is the footer, in the mode that shows it for open groups.
void GroupingProxy::SetExpanded(const QModelIndex& group, bool expanded)
{
    const Item item = ItemOf(group);
    if (item.Kind != RowKind::Group)
        return;
    Node& node = m_nodes[std::size_t(item.Node)];
    if (node.Expanded == expanded)
        return;
    const bool footerBefore = ShowsFooter(node);
    node.Expanded = expanded;
    // The path is kept besides the flag in the node, because nodes are thrown away at the next
    // rebuild.
    if (expanded)
        m_expanded.insert(PathOf(item.Node));
    else
        m_expanded.remove(PathOf(item.Node));
    const bool footerAfter = ShowsFooter(node);
    if (footerBefore != footerAfter) {
        const QModelIndex parent = group.parent();
        // The footer is a row of the group's parent, right below the group: a group in row 3 has
        // its footer in row 4.
        const int row = node.Row + 1;
        if (footerAfter)
            beginInsertRows(parent, row, row);
        else
            beginRemoveRows(parent, row, row);
        // Runs between the begin and end calls, since it changes the parent's children and the row
        // numbers of the groups that follow.
        PlaceChildren(node.Parent);
        if (footerAfter)
            endInsertRows();
        else
            endRemoveRows();
    }
    emit ExpansionChanged();
}

void GroupingProxy::SetAllExpanded(bool expanded)
{
    if (!IsGrouped())
        return;
    // PathOf still works inside the change, because the old nodes stay until EndRegroup builds new
    // ones.
    Regroup([&] {
        m_expanded.clear();
        if (expanded)
            for (std::size_t n = 1; n < m_nodes.size(); ++n)
                m_expanded.insert(PathOf(int(n)));
    });
    emit ExpansionChanged();
}

QStringList GroupingProxy::ExpandedPaths() const
{
    QStringList paths(m_expanded.begin(), m_expanded.end());
    // A set has no fixed order; sorting gives the same list, and so the same stored view, for the
    // same open groups.
    paths.sort();
    return paths;
}

void GroupingProxy::SetExpandedPaths(const QStringList& paths)
{
    // Paths that match no group stay in the set, and open the group should a later rebuild bring
    // it up.
    Regroup([&] { m_expanded = QSet<QString>(paths.begin(), paths.end()); });
    emit ExpansionChanged();
}

QModelIndexList GroupingProxy::GroupIndexes() const
{
    QModelIndexList groups;
    // Nodes are numbered depth first, so a group comes before the groups inside it.
    for (std::size_t n = 1; n < m_nodes.size(); ++n)
        groups.append(IndexOfNode(int(n)));
    return groups;
}

// ---- rows ----

GroupingProxy::Item GroupingProxy::ItemOf(const QModelIndex& index) const
{
    Item item;
    if (!index.isValid() || index.model() != this)
        return item;
    // The node of the parent, not of the row itself; 0 at the top level and, without grouping, for
    // all rows.
    const auto parentId = std::size_t(index.internalId());
    if (!IsGrouped()) {
        item.FilterRow = index.row();
        return item;
    }
    const Node& parent = m_nodes[parentId];
    if (parent.Leaf) {
        // A leaf's data rows lie together in m_order: row 3 of a leaf that begins at 10 is entry
        // 13.
        item.FilterRow = m_order[std::size_t(parent.First + index.row())];
        return item;
    }
    const Child& child = parent.Children[std::size_t(index.row())];
    item.Kind = child.Footer ? RowKind::GroupFooter : RowKind::Group;
    item.Node = child.Node;
    return item;
}

int GroupingProxy::GroupNodeOf(const QModelIndex& index) const
{
    const Item item = ItemOf(index);
    // A footer gives the group it sums up, so callers need not tell the two apart.
    return item.Kind == RowKind::Data ? -1 : item.Node;
}

RowKind GroupingProxy::KindOf(const QModelIndex& index) const
{
    return ItemOf(index).Kind;
}

int GroupingProxy::FilterRow(const QModelIndex& index) const
{
    return index.isValid() ? ItemOf(index).FilterRow : -1;
}

int GroupingProxy::GroupLevel(const QModelIndex& index) const
{
    const int node = GroupNodeOf(index);
    return node < 0 ? -1 : m_nodes[std::size_t(node)].Level;
}

QModelIndex GroupingProxy::IndexOfNode(int node, int column) const
{
    // The root has no row of its own and is the invalid index to a view, which is what parent
    // needs for the top level.
    if (node <= 0)
        return {};
    const Node& n = m_nodes[std::size_t(node)];
    return createIndex(n.Row, column, quintptr(n.Parent));
}

QModelIndex GroupingProxy::FooterIndexOf(int node, int column) const
{
    const Node& n = m_nodes[std::size_t(node)];
    if (!ShowsFooter(n))
        return {};
    return createIndex(n.Row + 1, column, quintptr(n.Parent));
}

QModelIndex GroupingProxy::IndexOfFilterRow(int filterRow, int column) const
{
    if (!Filter() || filterRow < 0 || filterRow >= Filter()->rowCount())
        return {};
    // A row still held back has no index yet, so the caller gets an invalid one until ExposeAll
    // has run.
    if (!IsGrouped())
        return m_exposed >= 0 && filterRow >= m_exposed ? QModelIndex()
                                                        : createIndex(filterRow, column, quintptr(0));
    // m_position is as long as the filter was at the last rebuild; rows that came since have no
    // place yet.
    if (filterRow >= int(m_position.size()))
        return {};
    const int position = m_position[std::size_t(filterRow)];
    // Finds the last leaf that begins at or before the position. With leaves beginning at 0, 3 and
    // 7, position 5 belongs to the second one and is its row 2.
    const auto leaf =
        std::upper_bound(m_leafFirst.begin(), m_leafFirst.end(), position) - m_leafFirst.begin() - 1;
    const int node = m_leafNodes[std::size_t(leaf)];
    return createIndex(position - m_nodes[std::size_t(node)].First, column, quintptr(node));
}

int GroupingProxy::DataRowCount() const
{
    return Filter() ? Filter()->rowCount() : 0;
}

// Counts the data rows in the order of the tree, whether their groups are open or closed;
// PositionOfFilterRow goes the opposite way.
QModelIndex GroupingProxy::DataRowAt(int position, int column) const
{
    if (position < 0 || position >= DataRowCount())
        return {};
    return IndexOfFilterRow(IsGrouped() ? m_order[std::size_t(position)] : position, column);
}

int GroupingProxy::PositionOfFilterRow(int filterRow) const
{
    if (filterRow < 0 || filterRow >= DataRowCount())
        return -1;
    return IsGrouped() ? m_position[std::size_t(filterRow)] : filterRow;
}

std::vector<int> GroupingProxy::FilterRowsUnder(const QModelIndex& group) const
{
    const int node = GroupNodeOf(group);
    if (node < 0)
        return {};
    const Node& n = m_nodes[std::size_t(node)];
    // At each level a group's rows, those of its inner groups included, are one unbroken stretch
    // of m_order.
    return {m_order.begin() + n.First, m_order.begin() + n.First + n.Count};
}

// The function is asked by filter row; an empty one lets all rows count. The cached sums go before
// the signals, as a view may read the new ones at once.
void GroupingProxy::SetSummaryRows(std::function<bool(int)> accepts)
{
    m_summaryRows = std::move(accepts);
    for (Node& node : m_nodes)
        node.Summaries.reset();
    for (std::size_t n = 1; n < m_nodes.size(); ++n)
        if (const QModelIndex footer = FooterIndexOf(int(n)); footer.isValid())
            emit dataChanged(footer, footer.siblingAtColumn(columnCount() - 1));
}

QVariant GroupingProxy::GroupSummary(const QModelIndex& groupOrFooter, int column) const
{
    const int nodeId = GroupNodeOf(groupOrFooter);
    if (nodeId < 0 || column < 0 || column >= columnCount())
        return {};
    return NodeSummary(m_nodes[std::size_t(nodeId)], column, Filter()->Columns().At(column).GroupSummary,
                       column);
}

// The slot alone names the cached value, so a caller has to pass the same slot for the same column
// and kind until the cache is reset. New nodes start without a cache, so a rebuild needs no reset.
QVariant GroupingProxy::NodeSummary(const Node& node, int column, SummaryKind kind, int slot) const
{
    if (!node.Summaries)
        node.Summaries = std::make_unique<std::vector<std::optional<QVariant>>>();
    if (node.Summaries->size() <= std::size_t(slot))
        node.Summaries->resize(std::size_t(slot) + 1);
    auto& cached = (*node.Summaries)[std::size_t(slot)];
    // Tells a value not yet computed from a computed one that is null, which is not worked out
    // again.
    if (!cached) {
        std::vector<int> rows;
        for (int i = node.First; i < node.First + node.Count; ++i)
            if (!m_summaryRows || m_summaryRows(m_order[std::size_t(i)]))
                rows.push_back(m_order[std::size_t(i)]);
        cached = Summarize(kind, int(rows.size()),
                           [&](int i) { return Filter()->Value(rows[std::size_t(i)], column); });
    }
    return *cached;
}

QString GroupingProxy::GroupRowSummaries(int nodeId) const
{
    const Node& node = m_nodes[std::size_t(nodeId)];
    QStringList texts;
    // The group row's summaries are cached after the columns' own.
    int slot = columnCount();
    for (int column = 0; column < columnCount(); ++column) {
        for (const GroupRowSummary& summary : Filter()->Columns().At(column).GroupRowSummaries) {
            // With 5 columns the footers use slots 0 to 4 and the first summary here gets 5. The
            // loops go through the declarations in the same order each time, so each summary finds
            // its slot again.
            const QVariant value = NodeSummary(node, column, summary.Kind, slot++);
            // A count is a plain number whatever the column holds, so the column's format is not
            // used for it.
            const QString formatted = value.isNull() ? QString()
                                      : summary.Kind == SummaryKind::Count
                                          ? FormatValue(value)
                                          : Filter()->Columns().Format(value, column);
            texts << (summary.Text ? summary.Text(value, formatted)
                                   : Texts::SummaryText(summary.Kind, formatted));
        }
    }
    return texts.join(QStringLiteral(", "));
}

// ---- the item model ----

QModelIndex GroupingProxy::mapToSource(const QModelIndex& proxyIndex) const
{
    const Item item = ItemOf(proxyIndex);
    // Group rows and footers have no row in the filter, and their index is invalid there.
    if (item.FilterRow < 0 || !Filter())
        return {};
    return Filter()->index(item.FilterRow, proxyIndex.column());
}

QModelIndex GroupingProxy::mapFromSource(const QModelIndex& sourceIndex) const
{
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel())
        return {};
    return IndexOfFilterRow(sourceIndex.row(), sourceIndex.column());
}

QModelIndex GroupingProxy::index(int row, int column, const QModelIndex& parent) const
{
    if (!m_filter || row < 0 || column < 0 || column >= m_filter->Columns().Count() ||
        row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, quintptr(0));
    // The parent is a group in its first column by now: rowCount gives 0 for data rows, footers
    // and other columns, so the range test has refused those.
    return createIndex(row, column, quintptr(GroupNodeOf(parent)));
}

QModelIndex GroupingProxy::parent(const QModelIndex& child) const
{
    if (!child.isValid() || child.internalId() == 0)
        return {};
    return IndexOfNode(int(child.internalId()));
}

QModelIndex GroupingProxy::sibling(int row, int column, const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    // A view asks for the cells of one row again and again; they share the internal id, so neither
    // the parent nor the row count is looked up.
    if (row == index.row() && column >= 0 && column < columnCount())
        return createIndex(row, column, index.internalId());
    return this->index(row, column, parent(index));
}

int GroupingProxy::rowCount(const QModelIndex& parent) const
{
    if (!Filter())
        return 0;
    if (!IsGrouped()) {
        if (parent.isValid())
            return 0;
        const int rows = m_filter->rowCount();
        return m_exposed >= 0 ? std::min(rows, m_exposed) : rows;
    }
    if (!parent.isValid())
        return int(m_nodes[0].Children.size());
    // Without this a view could find the same children under each cell of a group row.
    if (parent.column() != 0) // only the first column holds a tree
        return 0;
    const Item item = ItemOf(parent);
    if (item.Kind != RowKind::Group)
        return 0;
    const Node& node = m_nodes[std::size_t(item.Node)];
    return node.Leaf ? node.Count : int(node.Children.size());
}

int GroupingProxy::columnCount(const QModelIndex&) const
{
    return m_filter ? m_filter->Columns().Count() : 0;
}

bool GroupingProxy::hasChildren(const QModelIndex& parent) const
{
    return rowCount(parent) > 0;
}

QVariant GroupingProxy::data(const QModelIndex& index, int role) const
{
    const Item item = ItemOf(index);
    if (!index.isValid())
        return {};
    if (role == RowKindRole)
        return int(item.Kind);
    if (item.Kind == RowKind::Data) {
        if (role == GroupLevelRole)
            return -1;
        return Filter()->index(item.FilterRow, index.column()).data(role);
    }
    const Node& node = m_nodes[std::size_t(item.Node)];
    const int groupColumn = m_grouping[std::size_t(node.Level)].Column;
    switch (role) {
    case GroupLevelRole:
        return node.Level;
    case GroupCountRole:
        return node.Count;
    case SourceRowRole:
        return -1;
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        break;
    }
    if (item.Kind == RowKind::Group) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            // The whole text belongs to column 0, since the view paints a group row across its
            // full width.
            if (index.column() != 0)
                return QString();
            if (const QString summaries = GroupRowSummaries(item.Node); !summaries.isEmpty())
                return Texts::GroupRow(Filter()->Columns().At(groupColumn).Title(),
                                       GroupText(NodeValue(item.Node), groupColumn), summaries);
            return Texts::GroupRow(Filter()->Columns().At(groupColumn).Title(),
                                   GroupText(NodeValue(item.Node), groupColumn), node.Count);
        case ValueRole:
            return NodeValue(item.Node);
        default:
            return {};
        }
    }
    // From here on the row is a footer: data rows and groups have returned above.
    const SummaryKind kind = Filter()->Columns().At(index.column()).GroupSummary;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        if (kind == SummaryKind::None)
            return QString();
        const QVariant value = GroupSummary(index, index.column());
        // As in the group row, a count is not put into the column's format.
        const QString text = kind == SummaryKind::Count ? FormatValue(value)
                                                        : Filter()->Columns().Format(value, index.column());
        return Texts::SummaryText(kind, text);
    }
    case ValueRole:
        return GroupSummary(index, index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(
            Filter()->Columns().AlignmentOf(index.column(), GroupSummary(index, index.column())));
    default:
        return {};
    }
}

QVariant GroupingProxy::headerData(int section, Qt::Orientation orientation, int role) const
{
    return Filter() ? Filter()->headerData(section, orientation, role) : QVariant();
}

Qt::ItemFlags GroupingProxy::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Data rows take the filter's flags, so whether a cell can be edited or selected is decided
    // there.
    if (!IsGrouped() || KindOf(index) == RowKind::Data)
        return Filter()->flags(Filter()->index(ItemOf(index).FilterRow, index.column()));
    switch (KindOf(index)) {
    case RowKind::Data:
    case RowKind::Group:
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    case RowKind::GroupFooter:
        // Footers cannot be selected, and the flag spares the view from asking them for children.
        return Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
    }
    return Qt::NoItemFlags;
}

bool GroupingProxy::canFetchMore(const QModelIndex& parent) const
{
    // Nothing more is fetched while rows already fetched are still held back; the view would
    // otherwise ask for more after seeing only the first block.
    return !parent.isValid() && !IsGrouped() && m_exposed < 0 && m_filter && m_filter->canFetchMore({});
}

void GroupingProxy::fetchMore(const QModelIndex& parent)
{
    if (canFetchMore(parent))
        m_filter->fetchMore({});
}

} // namespace kis::ui
