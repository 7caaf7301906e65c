#include "tel_u_xlsreader.h"

#include "tel_u_callconvert.h"
#include "tel_u_errors.h"

namespace telefony {

TTelXLSReader::TTelXLSReader(const QString& fileName, const TTelFormatNode& formatNode,
                             const TTelFormatSettings& settings)
    : TTelReader(fileName, formatNode, settings), m_sheetColumns(ColumnIndexes(formatNode)),
      m_workbook(TTelSheet::Load(fileName, settings))
{
    // Only header rows by number; lead strings and separators mean nothing in a sheet.
    for (const TTelSkipLine& skip : formatNode.SkipLines()) {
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
    const int lastRow = m_workbook.LastRow();
    while (m_skipRows.count(m_rowIndex) && m_rowIndex < lastRow)
        ++m_rowIndex;
    if (m_rowIndex > lastRow)
        return {};
    const int row = m_rowIndex++;
    auto call = std::make_unique<TCall>();
    const std::vector<TTelColumn>& columns = FormatNode().Columns();
    for (size_t i = 0; i < columns.size(); ++i) {
        if (auto error = ApplyColumn(*call, columns[i], m_workbook.Cell(row, m_sheetColumns[i])))
            return {nullptr, std::move(error)};
    }
    if (row == 0) {
        if (auto error = CheckPeriod(*call))
            return {nullptr, std::move(error)};
    }
    return {std::move(call), std::nullopt};
}

} // namespace telefony
