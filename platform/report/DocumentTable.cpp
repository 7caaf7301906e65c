/*
 * Flattens the texts of a rendered document into a grid in two passes over the same items. The
 * first gathers left edges and merges close ones into column starts; the second gives each Row
 * number a table row, in order of first appearance, and files each text under a column.
 */
#include "DocumentTable.h"

#include "Document.h"

#include <algorithm>
#include <map>

namespace kis::report {

namespace {

constexpr double ColumnTolerance = 1.0; // millimetres

bool Exported(const Item& item, bool firstPage)
{
    if (item.Kind != ItemKind::Text || item.Band == BandType::PageFooter)
        return false;
    return firstPage || item.Band != BandType::PageHeader;
}

} // namespace

DocumentTable DocumentTable::Of(const Document& document)
{
    std::vector<double> edges;
    for (std::size_t p = 0; p < document.Pages.size(); ++p)
        for (const Item& item : document.Pages[p].Items)
            if (Exported(item, p == 0))
                edges.push_back(item.Rect.left());
    std::sort(edges.begin(), edges.end());
    std::vector<double> starts;
    // The distance counts from the column's first edge, so 10.0, 10.6 and 11.2 give the starts
    // 10.0 and 11.2.
    for (double edge : edges)
        if (starts.empty() || edge - starts.back() > ColumnTolerance)
            starts.push_back(edge);

    DocumentTable table;
    table.Columns = static_cast<int>(starts.size());
    std::map<int, std::size_t> rowOf; // band print -> table row
    for (std::size_t p = 0; p < document.Pages.size(); ++p) {
        for (const Item& item : document.Pages[p].Items) {
            if (!Exported(item, p == 0))
                continue;
            // Keyed by Row alone: items with the same number share a table row even across pages.
            auto [it, added] = rowOf.emplace(item.Row, table.Rows.size());
            if (added)
                table.Rows.emplace_back(starts.size());
            const auto column =
                std::upper_bound(starts.begin(), starts.end(), item.Rect.left() + ColumnTolerance / 2) -
                starts.begin() - 1;
            TableCell& cell = table.Rows[it->second][std::max<std::ptrdiff_t>(0, column)];
            // Texts meeting in one cell are joined by a blank, but the last one's value replaces
            // the earlier.
            cell.Text = cell.Text.isEmpty() ? item.Text : cell.Text + QLatin1Char(' ') + item.Text;
            cell.Value = item.Value;
        }
    }
    return table;
}

} // namespace kis::report
