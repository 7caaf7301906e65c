#pragma once

#include "tel_u_formatsettings.h"

#include <QString>

#include <vector>

namespace telefony {

// The first sheet of a workbook (.xls or .xlsx, told apart by content) as cell texts. Numbers are
// written without an exponent, so a phone number stored as a number keeps its digits; date and
// time cells are written in the workstation's format, as a conversion without a format reads them.
class TTelSheet
{
public:
    // Throws ETelReaderError when the file cannot be read as a workbook.
    static TTelSheet Load(const QString& fileName, const TTelFormatSettings& settings);

    // Index of the last row with a cell, -1 for an empty sheet.
    int LastRow() const { return int(m_rows.size()) - 1; }
    // The text of a cell by zero-based row and column; empty outside the sheet.
    QString Cell(int row, int column) const;

    // The text of a number cell.
    static QString NumberText(double value, QChar decimalSeparator);

private:
    static TTelSheet LoadXls(const QString& fileName, const TTelFormatSettings& settings);
    static TTelSheet LoadXlsx(const QString& fileName, const TTelFormatSettings& settings);
    void SetCell(int row, int column, QString text);

    std::vector<std::vector<QString>> m_rows;
};

} // namespace telefony
