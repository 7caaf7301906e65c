/*
 * Holds a sheet as a vector of cells sorted by row and column, finds cells in it by binary search
 * and turns their values into text. Load hands the cells from ReadWorkbookCells to the
 * constructor, which sorts them and removes duplicates; each lookup depends on that order. Text is
 * made anew for each request from the cell's type and the settings passed in, so nothing formatted
 * is stored.
 */
#include "tel_u_spreadsheet.h"

#include "tel_u_datetime.h"
#include "tel_u_errors.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace telefony {

namespace {

// Compares row first, then column, as the constructor's sort does; lower_bound needs the two to
// agree.
bool Before(const TTelCell& cell, std::pair<int, int> address)
{
    return std::pair(int(cell.Row), int(cell.Column)) < address;
}

// A serial number as a point in time in whole seconds, as the cell shows it.
TTelDateTime SerialDateTime(double serial)
{
    // Both bounds are in milliseconds; `end` is the midnight after the last day and is itself
    // excluded.
    static const TTelDateTime first = EncodeDate(QDate(1, 1, 1));
    static const TTelDateTime end = EncodeDate(QDate(9999, 12, 31)) + MsPerDay;
    // Checked before the conversion: a serial far beyond the calendar does not fit the milliseconds.
    if (serial >= double(first / MsPerDay) && serial < double(end / MsPerDay)) {
        // Rounds to whole seconds: 1.5 days × 86400 gives 129600 s, then milliseconds. Rounding
        // can lift a serial in the last half second of 9999 up to `end`, hence the second check.
        // NaN fails the comparison above and ends in the exception.
        const TTelDateTime seconds = std::llround(serial * double(MsPerDay / MsPerSecond)) * MsPerSecond;
        if (seconds >= first && seconds < end)
            return seconds;
    }
    throw ETelConvertError(QStringLiteral("„%1“ není platné datum ani čas").arg(serial, 0, 'g', 15));
}

} // namespace

TTelSheet TTelSheet::Load(const QString& fileName, const TTelSheetReaderOptions& options)
{
    return TTelSheet(ReadWorkbookCells(fileName, options));
}

TTelSheet::TTelSheet(std::vector<TTelCell> cells) : m_cells(std::move(cells))
{
    const auto byAddress = [](const TTelCell& a, const TTelCell& b) {
        return std::pair(a.Row, a.Column) < std::pair(b.Row, b.Column);
    };
    // Must be stable: cells with the same address stay in the order they came, so the loop below
    // can let the later one win.
    std::stable_sort(m_cells.begin(), m_cells.end(), byAddress);
    // A cell written twice keeps its later value.
    std::size_t kept = 0;
    // Compacts in place. After sorting, "not before" means the same address, so `kept` steps back
    // and the later cell overwrites the earlier: addresses (0,0), (0,0), (0,1) end as two cells,
    // the second and the third.
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        if (kept > 0 && !byAddress(m_cells[kept - 1], m_cells[i]))
            --kept;
        // Avoids moving a cell onto itself.
        if (kept != i)
            m_cells[kept] = std::move(m_cells[i]);
        ++kept;
    }
    m_cells.resize(kept);
}

int TTelSheet::LastRow() const
{
    return m_cells.empty() ? -1 : int(m_cells.back().Row);
}

std::optional<int> TTelSheet::RowWithCells(int row) const
{
    // A negative row starts the search at row 0. Column 0 sorts first, so the result is the first
    // cell of that row or of the next row that has one.
    const auto cell =
        std::lower_bound(m_cells.begin(), m_cells.end(), std::pair(std::max(row, 0), 0), Before);
    if (cell == m_cells.end())
        return std::nullopt;
    return int(cell->Row);
}

QString TTelSheet::Cell(int row, int column, const TTelFormatSettings& settings) const
{
    // The search gives the first cell at or after the address, so the match has to be confirmed,
    // and the end tested before the cell is read.
    const auto cell = std::lower_bound(m_cells.begin(), m_cells.end(), std::pair(row, column), Before);
    if (row < 0 || column < 0 || cell == m_cells.end() || int(cell->Row) != row ||
        int(cell->Column) != column)
        return {};
    return CellText(*cell, settings);
}

QString TTelSheet::CellText(const TTelCell& cell, const TTelFormatSettings& settings)
{
    switch (cell.Type) {
    case TTelCellType::Text:
        return cell.Text;
    case TTelCellType::Number:
        return NumberText(cell.Value, settings.DecimalSeparator);
    case TTelCellType::Boolean:
        return cell.Value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case TTelCellType::Date:
        return DateText(ToQDateTime(SerialDateTime(cell.Value)).date(), settings);
    case TTelCellType::Time:
        return TimeText(ToQDateTime(SerialDateTime(cell.Value)).time(), settings);
    case TTelCellType::DateTime: {
        const QDateTime value = ToQDateTime(SerialDateTime(cell.Value));
        return DateText(value.date(), settings) + QLatin1Char(' ') + TimeText(value.time(), settings);
    }
    }
    return {};
}

QString TTelSheet::NumberText(double value, QChar decimalSeparator)
{
    if (!std::isfinite(value))
        return {};
    // Whole numbers go through an integer, which prints every digit: 420777123456 stays as it is.
    // The bound keeps the value within 15 digits and well inside qint64.
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives 0.3.
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        // Keeps 15 significant digits without an exponent: 0.00001234 has the logarithm floor -5,
        // so 14 + 5 = 19 decimals, and the trailing zeros are cut below. Zero never gets here, so
        // the logarithm is finite.
        const int decimals = std::clamp(14 - int(std::floor(std::log10(std::fabs(value)))), 0, 30);
        text = QString::number(value, 'f', decimals);
        // Without a decimal point the zeros belong to the number, as in 1e20, and must stay.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    // Last, because the steps above look for a point.
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

} // namespace telefony
