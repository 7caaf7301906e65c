/*
 * Turns the rows of a sheet into calls, one for each ReadCall that succeeds. The constructors pair
 * the column nodes with sheet columns and collect the header rows; ReadCall then moves m_rowIndex
 * down the sheet, passes over header rows and applies the columns to a new call. A result with
 * neither call nor error means that no row is left.
 */
#include "tel_u_xlsreader.h"

#include "tel_u_callconvert.h"
#include "tel_u_errors.h"

namespace telefony {

TTelXLSReader::TTelXLSReader(const QString& fileName, const TTelFormatNode& formatNode,
                             const TTelFormatSettings& settings, const TTelSheetReaderOptions& sheetReader)
    : TTelXLSReader(fileName, formatNode, settings,
                    std::make_shared<const TTelSheet>(TTelSheet::Load(fileName, sheetReader)))
{}

TTelXLSReader::TTelXLSReader(const QString& fileName, const TTelFormatNode& formatNode,
                             const TTelFormatSettings& settings, std::shared_ptr<const TTelSheet> workbook)
    : TTelReader(fileName, formatNode, settings), m_sheetColumns(ColumnIndexes(formatNode)),
      m_workbook(std::move(workbook))
{
    // Only header rows by number; lead strings and separators mean nothing in a sheet.
    for (const TTelSkipLine& skip : formatNode.SkipLines()) {
        // The number is a row index from 0 and drops that row alone: 2 drops row 2, while rows 0
        // and 1 are still read.
        if (const auto row = skip.Number ? TextToInteger(*skip.Number) : std::nullopt; row && *row >= 0)
            m_skipRows.insert(*row);
    }
}

std::unique_ptr<TCall> TTelXLSReader::GetCall()
{
    return CallOf(ReadCall());
}

TTelReadResult TTelXLSReader::ReadCall()
{
    std::optional<int> row = m_workbook->RowWithCells(m_rowIndex);
    while (row && m_skipRows.count(*row))
        row = m_workbook->RowWithCells(*row + 1);
    if (!row) {
        m_rowIndex = m_workbook->LastRow() + 1;
        return {};
    }
    // Moved on before the columns are applied, so that after an error the next call continues with
    // the following row.
    m_rowIndex = *row + 1;
    auto call = std::make_unique<TCall>();
    const std::vector<TTelColumn>& columns = FormatNode().Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (auto error = ApplyColumn(*call, columns[i], m_workbook->Cell(*row, m_sheetColumns[i], Settings())))
            return {nullptr, std::move(error)};
    }
    if (*row == 0) {
        if (auto error = CheckPeriod(*call))
            return {nullptr, std::move(error)};
    }
    return {std::move(call), std::nullopt};
}

} // namespace telefony
