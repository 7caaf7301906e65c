#pragma once

#include "tel_u_formatsettings.h"
#include "tel_u_sheetreader.h"

#include <QString>

#include <optional>
#include <vector>

namespace telefony {

// The first sheet of a workbook (.xls or .xlsx, told apart by content): only the cells it holds,
// however far apart they lie. The readers see each cell as text: numbers without an exponent, so
// that a phone number stored as a number keeps its digits; dates and times in the workstation's
// format, as a conversion without a format reads them.
class TTelSheet
{
public:
    // Throws ETelReaderError when the file cannot be read as a workbook.
    static TTelSheet Load(const QString& fileName,
                          const TTelSheetReaderOptions& options = TTelSheetReaderOptions());

    explicit TTelSheet(std::vector<TTelCell> cells);

    // Index of the last row with a cell, -1 for an empty sheet.
    int LastRow() const;
    // The first row from `row` on that holds a cell; nullopt when none does.
    std::optional<int> RowWithCells(int row) const;
    // The text of a cell by zero-based row and column; empty where the sheet has no cell. Throws
    // ETelConvertError for a date or time outside the calendar (years 1 to 9999).
    QString Cell(int row, int column, const TTelFormatSettings& settings) const;

    static QString CellText(const TTelCell& cell, const TTelFormatSettings& settings);
    // The text of a number cell.
    static QString NumberText(double value, QChar decimalSeparator);

private:
    std::vector<TTelCell> m_cells; // by row, then by column
};

} // namespace telefony
