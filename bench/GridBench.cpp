// The grid over an in-memory model of 100 000 rows x 10 columns: first paint against 1 000 rows,
// sorting, grouping and filtering against bare loops doing the same work, and what the proxies
// keep per row.
#include "BenchSupport.h"

#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/GroupingProxy.h"
#include "ui/Values.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCollator>
#include <QDate>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>

using namespace kis::ui;

namespace {

const int Rows = kis::bench::Size(100000, 2000);
constexpr int Columns = 10;

// Holds ready-made values, so that reading a cell costs little and the timings show the work of
// the proxies.
class Table : public QAbstractTableModel
{
public:
    explicit Table(int rows)
    {
        static const QStringList words{"Čáslav", "Cheb",    "Hodonín", "Brno",    "Žďár",
                                       "chata",  "Šumperk", "Ústí",    "Ostrava", "Jihlava"};
        m_rows.reserve(std::size_t(rows));
        for (int i = 0; i < rows; ++i) {
            // 7919 is prime and divides none of the row counts used, so mixed takes each value
            // from 0 to rows - 1 once, in scattered order: with 100 000 rows, i = 1 gives 7919 and
            // i = 13 gives 2947.
            const int mixed = int((i * 7919LL) % rows);
            // The second column has 1 000 distinct texts, not 10 000: the row counts are multiples
            // of 1 000, so i % 1000 settles both the number and the word. Rows 1 and 1001 both
            // read "Cheb skupina 919".
            m_rows.push_back({QVariant(QStringLiteral("%1 %2").arg(words[mixed % 10]).arg(mixed)),
                              QVariant(QStringLiteral("%1 skupina %2").arg(words[i % 10]).arg(mixed % 1000)),
                              QVariant(qlonglong(i)), QVariant(mixed * 0.25),
                              QVariant(QDate(2020, 1, 1).addDays(mixed % 2000)),
                              QVariant(QStringLiteral("Poznámka %1").arg(i % 97)),
                              QVariant(qlonglong(mixed % 13)), QVariant(i % 3 == 0),
                              QVariant(QStringLiteral("X%1").arg(i)), QVariant(mixed * 1.5)});
        }
    }
    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : Columns; }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        return m_rows[std::size_t(index.row())][std::size_t(index.column())];
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // The same names, F0 to F9, that Declared gives its columns; the two have to agree.
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return QStringLiteral("F%1").arg(section);
        return {};
    }

private:
    std::vector<std::array<QVariant, Columns>> m_rows;
};

std::vector<GridColumn> Declared()
{
    std::vector<GridColumn> columns;
    for (int c = 0; c < Columns; ++c)
        columns.emplace_back(QStringLiteral("F%1").arg(c), QStringLiteral("Sloupec %1").arg(c), 90);
    return columns;
}

double FirstPaint(Table& table)
{
    // grab() paints into a pixmap before it returns, so the painting ends inside the timed work
    // without an event loop. Each run builds and destroys a grid of its own, and both count.
    return kis::bench::BestOf(5, [&] {
        Grid grid;
        grid.SetColumns(Declared());
        grid.SetSourceModel(&table);
        grid.resize(1000, 700);
        grid.show();
        grid.grab();
    });
}

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

// The target is itself in bytes a row, so the figure is printed again in the ratio's place: 24
// bytes against 32 reads "ratio 24.000 (target <= 32.00)".
void PrintPerRow(const char* what, double bytesPerRow, double target)
{
    std::printf("%-40s %9.1f bytes a row   ratio %.3f (target <= %.2f)%s\n", what, bytesPerRow, bytesPerRow,
                target, kis::bench::Verdict(bytesPerRow <= target));
}

} // namespace

int main(int argc, char* argv[])
{
    kis::bench::PreferOffscreenWindows();
    QApplication app(argc, argv);
    Table big(Rows);
    Table small(1000);

    // Nothing reads all rows before the first paint.
    kis::bench::PrintComparison("first paint, 100 000 rows / 1 000 rows", FirstPaint(big), FirstPaint(small),
                                1.5);

    FilterProxy filter;
    filter.SetColumns(Declared());
    filter.setSourceModel(&big);
    const QCollator& collator = CzechCollator();

    // Sorting by a text column against sorting the same strings with the same collator.
    const double sorting = kis::bench::BestOf(3, [&] {
        // Clearing first makes each repeat sort anew; the time of the clearing counts too.
        filter.SetSorting({});
        filter.SetSorting({{0, Qt::AscendingOrder}});
    });
    // Read out before the timing, so that the bare sort pays for ordering only, not for reading
    // the model.
    std::vector<QString> strings;
    for (int row = 0; row < Rows; ++row)
        strings.push_back(big.index(row, 0).data(Qt::EditRole).toString());
    const double bareSort = kis::bench::BestOf(3, [&] {
        std::vector<int> order(strings.size());
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return collator.compare(strings[std::size_t(a)], strings[std::size_t(b)]) < 0;
        });
    });
    kis::bench::PrintComparison("sort 100 000 rows by a text column", sorting, bareSort, 3.0);
    filter.SetSorting({});

    // Grouping by a column of 1 000 values against a loop that reads, keys and orders the same.
    GroupingProxy groups;
    groups.setSourceModel(&filter);
    const double grouping = kis::bench::BestOf(3, [&] {
        groups.SetGrouping({});
        groups.SetGrouping({{1, Qt::AscendingOrder}});
    });
    const double bareGroup = kis::bench::BestOf(3, [&] {
        std::unordered_map<QString, std::vector<int>> rowsOfKey;
        std::vector<QVariant> values;
        for (int row = 0; row < Rows; ++row) {
            QVariant value = NormalValue(big.index(row, 1).data(Qt::EditRole));
            auto& rows = rowsOfKey[GroupKey(value)];
            // operator[] makes an empty list for a new key, so an empty list marks the first row
            // of a group, and the group's value is kept just once.
            if (rows.empty())
                values.push_back(std::move(value));
            rows.push_back(row);
        }
        // Only the distinct values are sorted, about 1 000 of them, not the rows.
        std::sort(values.begin(), values.end(),
                  [](const QVariant& a, const QVariant& b) { return CompareValues(a, b) < 0; });
        std::vector<int> order;
        order.reserve(Rows);
        // The key is computed again from the same normalised value, so it finds the list filled
        // above. Within a group the rows stay in source order.
        for (const QVariant& value : values) {
            const auto& rows = rowsOfKey[GroupKey(value)];
            order.insert(order.end(), rows.begin(), rows.end());
        }
    });
    kis::bench::PrintComparison("group 100 000 rows by 1 000 values", grouping, bareGroup, 3.0);
    // groups stays attached to filter, so its grouping is taken off before the filter is timed.
    groups.SetGrouping({});

    // A "contains" filter against a loop testing the same texts.
    FilterCriteria contains;
    // F5 ends in i % 97, and 16 of the numbers 0 to 96 contain a 9 (9, 19 and so on to 89, then 90
    // to 96), so about one row in six passes.
    contains.Root().Add(FilterNode::Condition({"F5", FilterOperator::Contains, {QStringLiteral("9")}}));
    const double filtering = kis::bench::BestOf(3, [&] {
        filter.SetCriteria({});
        filter.SetCriteria(contains);
    });
    const double bareFilter = kis::bench::BestOf(3, [&] {
        std::vector<int> accepted;
        for (int row = 0; row < Rows; ++row)
            if (big.index(row, 5)
                    .data(Qt::EditRole)
                    .toString()
                    .contains(QStringLiteral("9"), Qt::CaseInsensitive))
                accepted.push_back(row);
    });
    kis::bench::PrintComparison("filter 100 000 rows by \"contains\"", filtering, bareFilter, 3.0);
    filter.SetCriteria({});

    // What the proxies keep per row while they filter, sort and group all rows.
    {
        // Read after the earlier sorting, grouping and criteria were cleared. The chain below is
        // made of new proxies, so what they allocate falls into the difference.
        const std::size_t before = HeapInUse();
        auto chainFilter = std::make_unique<FilterProxy>();
        chainFilter->SetColumns(Declared());
        chainFilter->setSourceModel(&big);
        // Declared after its source, so that it is destroyed first.
        auto chainGroups = std::make_unique<GroupingProxy>();
        chainGroups->setSourceModel(chainFilter.get());
        FilterCriteria most;
        // F2 holds the row number, from 0, so the condition accepts every row: the filter is
        // active and still passes the full count on to sorting and grouping.
        most.Root().Add(FilterNode::Condition({"F2", FilterOperator::GreaterEqual, {0}}));
        chainFilter->SetCriteria(most);
        chainFilter->SetSorting({{0, Qt::AscendingOrder}, {3, Qt::DescendingOrder}});
        chainGroups->SetGrouping({{1, Qt::AscendingOrder}, {6, Qt::AscendingOrder}});
        malloc_trim(0);
        const std::size_t after = HeapInUse();
        // Both proxies are still alive at the second reading. For 100 000 rows, 32 bytes a row
        // allow 3.2 million bytes in all.
        PrintPerRow("proxy memory, filtered, sorted, grouped", double(after - before) / Rows, 32.0);
    }
    return 0;
}
