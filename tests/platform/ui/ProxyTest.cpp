// The model chain under changes of the source: rows inserted, removed, changed and reset while
// filtered, sorted and grouped; checked by Qt's model tester and against a plain recomputation.
#include "ModelChecker.h"
#include "TableModel.h"

#include "ui/FilterProxy.h"
#include "ui/GroupingProxy.h"
#include "ui/Values.h"

#include <QCoreApplication>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <random>

using namespace kis::ui;

namespace {

// "Brno" and "brno" differ in case alone, and "Cheb" belongs after "Hodonín" in Czech order, where
// "Ch" follows "H". A plain comparison of characters would get both wrong.
const QStringList Cities{"Brno", "Praha", "Čáslav", "Cheb", "Hodonín", "brno"};

// The fields stand in the order CITY, AMOUNT, DAY that the tests give their models.
TableModel::Row RandomRow(std::mt19937& random)
{
    // One draw more than there are cities: 0 to 5 pick a name, 6 leaves the city null, so blank
    // values take part in sorting and grouping too.
    const int city = int(random() % (Cities.size() + 1));
    // Amounts run from 0 to 49, so limits such as 10 and 20 split the rows. Days run from 1
    // January to 31 March 2026, which gives three months to group by.
    return {city == Cities.size() ? QVariant() : QVariant(Cities[city]), qlonglong(random() % 50),
            QDate(2026, 1, 1).addDays(int(random() % 90))};
}

std::vector<TableModel::Row> RandomRows(std::mt19937& random, int count)
{
    std::vector<TableModel::Row> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(RandomRow(random));
    return rows;
}

// The tests address columns by position, so this order has to match the models' fields: 0 is the
// city, 1 the amount, 2 the day. The amount alone carries a group summary.
std::vector<GridColumn> Columns()
{
    GridColumn amount{"AMOUNT", "Částka"};
    amount.GroupSummary = SummaryKind::Sum;
    return {{"CITY", "Město"}, amount, {"DAY", "Den"}};
}

// What the filter proxy must show: accepted rows by amount descending, then city, then source order.
std::vector<int> Expected(const TableModel& model, int minimum)
{
    // Works straight from the source model, without the proxy, so that an error in the proxy
    // cannot show up on both sides of the comparison.
    std::vector<int> rows;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row, 1).data(Qt::EditRole).toLongLong() >= minimum)
            rows.push_back(row);
    // The sort has to be stable: rows equal in amount and city keep the ascending source order in
    // which they were collected.
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        const auto amountA = model.index(a, 1).data(Qt::EditRole).toLongLong();
        const auto amountB = model.index(b, 1).data(Qt::EditRole).toLongLong();
        if (amountA != amountB)
            return amountA > amountB;
        return CompareValues(NormalValue(model.index(a, 0).data(Qt::EditRole)),
                             NormalValue(model.index(b, 0).data(Qt::EditRole))) < 0;
    });
    return rows;
}

// The grid's two proxies over a model.
struct Chain
{
    // The chain runs model, filter, groups: row numbers of the grouping proxy translate to filter
    // rows first, and those to source rows.
    explicit Chain(QAbstractItemModel* model)
    {
        Filter.SetColumns(Columns());
        Filter.setSourceModel(model);
        Groups.setSourceModel(&Filter);
    }
    // Declared before Groups, so it is destroyed after it and the grouping proxy does not outlive
    // its source.
    FilterProxy Filter;
    GroupingProxy Groups;
};

// Lists source row numbers in the order the proxy shows them, the same form that Expected returns.
std::vector<int> Shown(const FilterProxy& proxy)
{
    std::vector<int> rows;
    for (int row = 0; row < proxy.rowCount(); ++row)
        rows.push_back(proxy.SourceRow(row));
    return rows;
}

// The limit itself passes: AtLeast(20) keeps an amount of 20, as the >= in Expected does. The
// condition finds its column by the field name, not by position.
FilterCriteria AtLeast(int minimum)
{
    FilterCriteria criteria;
    criteria.Root().Add(FilterNode::Condition({"AMOUNT", FilterOperator::GreaterEqual, {minimum}}));
    return criteria;
}

// Every change a data set makes, a few times over.
template <class Check> void Churn(TableModel& model, std::mt19937& random, Check check)
{
    // Check runs after each step, while the model stands still; its argument names the step for
    // the failure message.
    for (int round = 0; round < 6; ++round) {
        // The position may equal the row count, so rows are also appended, and an empty model can
        // take its first ones.
        model.Insert(int(random() % (model.rowCount() + 1)), RandomRows(random, 1 + int(random() % 3)));
        check("insert");
        model.Insert(model.rowCount(), RandomRows(random, 70)); // many at once
        check("insert many");
        // The start is at most rowCount - 6 and the count at most 5, so the range stays inside the
        // model. The 70 rows inserted just before keep the divisor above zero.
        model.Remove(int(random() % (model.rowCount() - 5)), 1 + int(random() % 5));
        check("remove");
        for (int i = 0; i < 5; ++i) {
            // Changes the city or the amount and leaves the day alone. Under a filter and sorting
            // a new amount can bring a row in, drop it or move it.
            const int column = int(random() % 2);
            model.Set(int(random() % model.rowCount()), column, RandomRow(random)[std::size_t(column)]);
        }
        check("change");
    }
    model.Reset(RandomRows(random, 120));
    check("reset");
    // Check now runs on a model without rows, so it must not assume that there is a first or a
    // last one.
    model.Remove(0, model.rowCount());
    check("empty");
    // Leaves 10 rows behind, which are what a second Churn over the same model starts from.
    model.Insert(0, RandomRows(random, 10));
    check("refill");
}

} // namespace

TEST(GridProxies, FilterProxyFollowsTheSource)
{
    // The fixed seed repeats the same draws on each run of a build, so a failing step can be
    // reached again.
    std::mt19937 random(7);
    TableModel model({"CITY", "AMOUNT", "DAY"}, RandomRows(random, 150));
    FilterProxy proxy;
    proxy.SetColumns(Columns());
    proxy.setSourceModel(&model);
    ModelChecker checker(&proxy); // the filter proxy alone

    // Neither filtered nor sorted: row for row.
    Churn(model, random, [&](const char* step) {
        // A failed ASSERT returns from this lambda only; Churn goes on with its later steps.
        ASSERT_EQ(proxy.rowCount(), model.rowCount()) << step;
        // In the "empty" step both sides are -1: SourceRow(-1) has to answer -1 for a row that
        // does not exist.
        EXPECT_EQ(proxy.SourceRow(proxy.rowCount() - 1), model.rowCount() - 1) << step;
    });

    proxy.SetCriteria(AtLeast(20));
    // Has to stay in step with the order written into Expected, as the limit 20 has to with its
    // second argument.
    proxy.SetSorting({{1, Qt::DescendingOrder}, {0, Qt::AscendingOrder}});
    Churn(model, random, [&](const char* step) {
        ASSERT_EQ(Shown(proxy), Expected(model, 20)) << step;
        // RowOfSource must undo SourceRow for each row shown, so a mapping updated in one
        // direction only is caught here.
        for (int row = 0; row < proxy.rowCount(); ++row)
            ASSERT_EQ(proxy.RowOfSource(proxy.SourceRow(row)), row) << step;
    });
    // The tester only collects its findings while the model changes; this line is what makes them
    // fail the test, for both passes of Churn.
    EXPECT_EQ(checker.Failures(), QStringList());
}

TEST(GridProxies, GroupingProxyFollowsTheSource)
{
    std::mt19937 random(11);
    TableModel model({"CITY", "AMOUNT", "DAY"}, RandomRows(random, 150));
    Chain chain(&model);
    FilterProxy& filter = chain.Filter;
    GroupingProxy& groups = chain.Groups;
    // Declared after the model and the chain, so the tester is gone before the proxies it watches.
    ModelChecker checker(&groups);

    // Ungrouped it passes rows through.
    Churn(model, random, [&](const char* step) { ASSERT_EQ(groups.rowCount(), model.rowCount()) << step; });

    filter.SetCriteria(AtLeast(10));
    filter.SetSorting({{1, Qt::DescendingOrder}});
    groups.SetFooterMode(GroupFooterMode::Always);
    // Two levels: cities ascending, and inside each city its days descending, which the next call
    // gathers into months.
    groups.SetGrouping({{0, Qt::AscendingOrder}, {2, Qt::DescendingOrder}});
    groups.SetDateGrouping(DateGrouping::ByMonth);
    // With footers on, the top level alternates: row 0 is the first city, row 1 its footer, row 2
    // the second city. Expanding the footer must have no effect, and the check at the end of each
    // step would notice if it had.
    groups.SetExpanded(groups.index(1, 0), true); // a footer does not expand
    // Keeps the value and not the index, because the rows move with each change while the city
    // stays the same.
    const QVariant expandedCity = groups.index(2, 0).data(ValueRole);
    groups.SetExpanded(groups.index(2, 0), true);

    // Walks the whole tree, city, month, row, and gathers the filter rows it meets. Children are
    // counted in collapsed groups as well, so expansion does not matter to the walk.
    Churn(model, random, [&](const char* step) {
        // Groups in Czech order, footers after them, every filtered row once, in the filter's order.
        std::vector<int> seen;
        QVariant previous;
        for (int top = 0; top < groups.rowCount(); ++top) {
            const QModelIndex city = groups.index(top, 0);
            if (groups.KindOf(city) == RowKind::GroupFooter) {
                // A footer directly follows its group on the same level, so two footers in a row
                // fail here.
                ASSERT_EQ(groups.KindOf(groups.index(top - 1, 0)), RowKind::Group) << step;
                continue;
            }
            ASSERT_EQ(groups.KindOf(city), RowKind::Group) << step;
            const QVariant value = city.data(ValueRole);
            if (top > 0) {
                // Strictly less, not less or equal: two neighbouring groups of equal value would
                // mean that one city was split.
                ASSERT_LT(CompareValues(previous, value), 0) << step;
            }
            previous = value;
            int count = 0;
            for (int m = 0; m < groups.rowCount(city); ++m) {
                const QModelIndex month = groups.index(m, 0, city);
                // Skips the footers of the months, which stand among a city's children.
                if (groups.KindOf(month) != RowKind::Group)
                    continue;
                std::vector<int> inMonth;
                for (int r = 0; r < groups.rowCount(month); ++r) {
                    const int filterRow = groups.FilterRow(groups.index(r, 0, month));
                    // Compares through EqualValues and not as text, so a "brno" row may lie in the
                    // group of "Brno", and a null city in the blank one.
                    ASSERT_TRUE(EqualValues(filter.Value(filterRow, 0), value)) << step;
                    inMonth.push_back(filterRow);
                }
                // Ascending filter rows inside a month mean that grouping kept the filter's
                // sorting there.
                ASSERT_TRUE(std::is_sorted(inMonth.begin(), inMonth.end())) << step;
                seen.insert(seen.end(), inMonth.begin(), inMonth.end());
                count += int(inMonth.size());
            }
            // The group's count covers the data rows of all its months, without the month groups
            // and footers themselves.
            ASSERT_EQ(city.data(GroupCountRole).toInt(), count) << step;
        }
        // Sorted, the rows met must be exactly 0, 1, 2 up to the last filter row: a missing row
        // and one shown twice both break the equality.
        std::sort(seen.begin(), seen.end());
        std::vector<int> all(std::size_t(filter.rowCount()));
        std::iota(all.begin(), all.end(), 0);
        ASSERT_EQ(seen, all) << step;
        // Expansion follows the group's value through every regrouping.
        for (const QModelIndex& group : groups.GroupIndexes()) {
            // Only cities are compared; months have values of their own. The rule also spans the
            // "empty" step: if the expanded city comes back with the refill, its group must be
            // expanded again.
            if (groups.GroupLevel(group) == 0) {
                ASSERT_EQ(groups.IsExpanded(group), EqualValues(group.data(ValueRole), expandedCity)) << step;
            }
        }
    });
    EXPECT_EQ(checker.Failures(), QStringList());
}

TEST(GridProxies, SelectionAndCurrentRowSurviveSortFilterAndGrouping)
{
    // Small fixed rows, so each move can be followed: Praha is source row 1 with amount 7, and the
    // limit of 8 further down removes it.
    TableModel model({"CITY", "AMOUNT", "DAY"}, {{"Brno", 5, QDate(2026, 1, 1)},
                                                 {"Praha", 7, QDate(2026, 1, 2)},
                                                 {"Cheb", 1, QDate(2026, 1, 3)},
                                                 {"Brno", 9, QDate(2026, 1, 4)}});
    Chain chain(&model);
    FilterProxy& filter = chain.Filter;
    GroupingProxy& groups = chain.Groups;
    QItemSelectionModel selection(&groups);
    selection.setCurrentIndex(groups.index(1, 1),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);

    // Goes back from the current index through both proxies to the source row, the one number that
    // stays put while the view is rearranged.
    auto currentSource = [&] { return filter.SourceRow(groups.FilterRow(selection.currentIndex())); };
    // The amounts now read 9, 7, 5, 1.
    filter.SetSorting({{1, Qt::DescendingOrder}});
    EXPECT_EQ(currentSource(), 1);
    EXPECT_EQ(selection.currentIndex().column(), 1);
    // The current row becomes a child of the Praha group, so its index gets a parent; the
    // selection has to move along with it.
    groups.SetGrouping({{0, Qt::AscendingOrder}});
    EXPECT_EQ(currentSource(), 1);
    EXPECT_TRUE(selection.isSelected(selection.currentIndex()));
    filter.SetCriteria(AtLeast(8));
    EXPECT_FALSE(selection.currentIndex().isValid()); // Praha (7) went away
    // An empty criteria object lets every row through again, and without grouping no headers are
    // left: four rows.
    filter.SetCriteria({});
    groups.SetGrouping({});
    EXPECT_EQ(groups.rowCount(), 4);
}

TEST(GridProxies, GroupSummariesFollowTheFilter)
{
    TableModel model({"CITY", "AMOUNT", "DAY"}, {{"Brno", 5, QDate(2026, 1, 1)},
                                                 {"Praha", 7, QDate(2026, 1, 2)},
                                                 {"brno", 1, QDate(2026, 1, 3)},
                                                 {"Brno", 9, QDate(2026, 1, 4)},
                                                 {QVariant(), 4, QDate(2026, 1, 4)}});
    Chain chain(&model);
    FilterProxy& filter = chain.Filter;
    GroupingProxy& groups = chain.Groups;
    groups.SetFooterMode(GroupFooterMode::Always);
    groups.SetGrouping({{0, Qt::AscendingOrder}});

    // Keyed by the header text, which holds the row count, so one comparison checks names, counts
    // and sums. The map sorts its keys and says nothing about the order shown.
    auto sums = [&] {
        std::map<QString, qlonglong> result;
        for (const QModelIndex& group : groups.GroupIndexes())
            result[group.data().toString()] = groups.GroupSummary(group, 1).toLongLong();
        return result;
    };
    // Blank first; "Brno" and "brno" are one group.
    EXPECT_EQ(sums(), (std::map<QString, qlonglong>{
                          {"Město: <prázdné> (1)", 4}, {"Město: Brno (3)", 15}, {"Město: Praha (1)", 7}}));
    // Rows 0 and 1 are the blank group and its footer, row 2 is Brno, row 3 its footer. The sum is
    // 5 + 1 + 9.
    EXPECT_EQ(groups.index(3, 1).data().toString(), QStringLiteral("Suma: 15")); // Brno's footer

    filter.SetCriteria(AtLeast(5));
    // The limit drops the blank row (4) and "brno" (1): Brno is left with 5 + 9 = 14, and the
    // blank group disappears instead of staying empty.
    EXPECT_EQ(sums(), (std::map<QString, qlonglong>{{"Město: Brno (2)", 14}, {"Město: Praha (1)", 7}}));
    // Over the selected rows only.
    groups.SetSummaryRows([&](int filterRow) { return filter.Value(filterRow, 1).toInt() == 9; });
    // Without the blank group Brno is row 0 and Praha row 2. The 5 in Brno still passes the filter
    // but not the predicate, so the sum is 9.
    EXPECT_EQ(groups.GroupSummary(groups.index(0, 0), 1).toInt(), 9);
    // A group with no row to sum gives an invalid value, not 0.
    EXPECT_EQ(groups.GroupSummary(groups.index(2, 0), 1), QVariant());
}

TEST(GridProxies, DateGroupingByPeriods)
{
    // The times sit on the edges of periods: the first and last second of 11 March, the midnight
    // after it, and the last second of 2025.
    TableModel model({"CITY", "AMOUNT", "DAY"},
                     {{"A", 1, QDateTime(QDate(2026, 3, 11), QTime(0, 0))},
                      {"B", 2, QDateTime(QDate(2026, 3, 11), QTime(23, 59, 59))},
                      {"C", 3, QDateTime(QDate(2026, 3, 12), QTime(0, 0))},
                      {"D", 4, QDateTime(QDate(2026, 2, 1), QTime(10, 30))},
                      {"E", 5, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))}});
    FilterProxy filter;
    filter.SetColumns(Columns());
    filter.setSourceModel(&model);
    // A fixed today keeps the relative captions independent of the clock: 11 March is "Dnes", 12
    // March "Zítra".
    filter.SetToday(QDate(2026, 3, 11));
    GroupingProxy groups;
    groups.setSourceModel(&filter);
    // Without footers each top row is a group, so texts() can take them all.
    groups.SetFooterMode(GroupFooterMode::Never);
    groups.SetGrouping({{2, Qt::AscendingOrder}});

    auto texts = [&] {
        QStringList result;
        for (int row = 0; row < groups.rowCount(); ++row)
            result << groups.index(row, 0).data().toString();
        return result;
    };
    // The groups follow their dates, not their captions: "únor" comes before "březen" although the
    // alphabet has them the other way round.
    const struct
    {
        DateGrouping mode;
        QStringList groups;
    } cases[] = {
        {DateGrouping::ByDate,
         {"Den: 31.12.2025 (1)", "Den: 1.2.2026 (1)", "Den: 11.3.2026 (2)", "Den: 12.3.2026 (1)"}},
        {DateGrouping::ByMonth, {"Den: prosinec 2025 (1)", "Den: únor 2026 (1)", "Den: březen 2026 (3)"}},
        {DateGrouping::ByYear, {"Den: 2025 (1)", "Den: 2026 (4)"}},
        {DateGrouping::RelativeToToday,
         {"Den: Minulý rok (1)", "Den: Minulý měsíc (1)", "Den: Dnes (2)", "Den: Zítra (1)"}},
        {DateGrouping::DateAndTime,
         {"Den: 31.12.2025 23:59:59 (1)", "Den: 1.2.2026 10:30:00 (1)", "Den: 11.3.2026 0:00:00 (1)",
          "Den: 11.3.2026 23:59:59 (1)", "Den: 12.3.2026 0:00:00 (1)"}},
    };
    for (const auto& c : cases) {
        // The grouping set above stays; changing the mode alone has to rebuild the groups.
        groups.SetDateGrouping(c.mode);
        EXPECT_EQ(texts(), c.groups) << int(c.mode);
    }
}

TEST(GridProxies, ManyRowsShowTheirFirstBlockFirst)
{
    std::mt19937 random(3);
    TableModel model({"CITY", "AMOUNT", "DAY"}, RandomRows(random, 5000));
    Chain chain(&model);
    ModelChecker checker(&chain.Groups);
    // The view gets the first block before it paints; the rest comes from the event loop.
    EXPECT_EQ(chain.Groups.rowCount(), GroupingProxy::ExposeBlock);
    // A row not yet exposed has no index, although the filter already holds it.
    EXPECT_FALSE(chain.Groups.IndexOfFilterRow(4000).isValid());
    // No further call on the proxy is needed: running the pending events exposes the remaining
    // rows.
    QCoreApplication::processEvents();
    EXPECT_EQ(chain.Groups.rowCount(), 5000);
    EXPECT_TRUE(chain.Groups.IndexOfFilterRow(4000).isValid());
    // Anything that changes rows shows them all first.
    model.Reset(RandomRows(random, 3000));
    // A reset starts over with one block, even though all rows were shown before it.
    EXPECT_EQ(chain.Groups.rowCount(), GroupingProxy::ExposeBlock);
    model.Remove(10, 5);
    // 3000 - 5, with no events processed in between: the removal itself had to expose the rest.
    // Sorting does the same below.
    EXPECT_EQ(chain.Groups.rowCount(), 2995);
    model.Reset(RandomRows(random, 3000));
    chain.Filter.SetSorting({{1, Qt::AscendingOrder}});
    EXPECT_EQ(chain.Groups.rowCount(), 3000);
    EXPECT_EQ(checker.Failures(), QStringList());
}

namespace {

// A source that gives its rows in blocks, as a data set fetches them.
class BlockModel : public TableModel
{
public:
    BlockModel(std::vector<Row> rows, int block)
        : TableModel({"CITY", "AMOUNT", "DAY"}), m_all(std::move(rows)), m_block(block)
    {
        // The base starts without rows; this loads the first block. Inside the constructor the
        // call reaches this class's own fetchMore, and m_all and m_block are already set.
        fetchMore({});
    }
    bool canFetchMore(const QModelIndex& parent) const override
    {
        // The row count doubles as the number of rows fetched so far, which holds as long as rows
        // enter through fetchMore alone.
        return !parent.isValid() && std::size_t(rowCount()) < m_all.size();
    }
    void fetchMore(const QModelIndex& parent) override
    {
        const std::size_t from = std::size_t(rowCount());
        // The last block may be shorter. With 1000 rows in blocks of 100 the tenth call takes 900
        // to 1000, and after that from equals to and nothing is inserted.
        const std::size_t to = std::min(m_all.size(), from + std::size_t(m_block));
        if (parent.isValid() || from == to)
            return;
        Insert(int(from), std::vector<Row>(m_all.begin() + long(from), m_all.begin() + long(to)));
    }

private:
    std::vector<Row> m_all;
    int m_block;
};

} // namespace

TEST(GridProxies, SortingInTheSourcesOwnOrderReadsNoRows)
{
    std::vector<TableModel::Row> rows;
    // The number is padded to four digits so that text order equals number order: without it
    // "Město 10" would sort before "Město 9".
    for (int i = 0; i < 1000; ++i)
        rows.push_back(
            {QStringLiteral("Město %1").arg(i, 4, 10, QLatin1Char('0')), qlonglong(i), QDate(2026, 1, 1)});
    BlockModel model(rows, 100);
    FilterProxy filter;
    filter.setSourceModel(&model);
    filter.SetColumns(Columns());
    // Tells the filter which order the rows already arrive in. It comes before SetSorting, so that
    // asking for that same order has no need to fetch the rest.
    filter.SetSourceOrder({{0, Qt::AscendingOrder}});
    filter.SetSorting({{0, Qt::AscendingOrder}});
    EXPECT_EQ(model.rowCount(), 100) << "nothing read ahead";
    // Row 99 is the last of the first block.
    EXPECT_EQ(filter.index(99, 0).data().toString(), "Město 0099");
    // Another order needs every row.
    filter.SetSorting({{0, Qt::DescendingOrder}});
    // The last name sits in the last block, so descending order cannot show its first row until
    // all ten blocks are in.
    EXPECT_EQ(model.rowCount(), 1000);
    EXPECT_EQ(filter.index(0, 0).data().toString(), "Město 0999");
    filter.SetSorting({{0, Qt::AscendingOrder}});
    EXPECT_EQ(filter.index(0, 0).data().toString(), "Město 0000");
}
