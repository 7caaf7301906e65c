#include "tel_u_xlsreader.h"

#include "tel_u_callconvert.h"
#include "tel_u_errors.h"

namespace telefony {

TTelXLSReader::TTelXLSReader(const QString& fileName, const TTelFormatNode& formatNode,
                             const TTelFormatSettings& settings)
    : TTelReader(fileName, formatNode, settings), m_workbook(TTelSheet::Load(fileName, settings))
{
    // Only header rows by number; lead strings and separators mean nothing in a sheet.
    for (const TTelSkipLine& skip : formatNode.SkipLines()) {
        if (const auto row = skip.Number ? TextToInteger(*skip.Number) : std::nullopt; row && *row >= 0)
            m_skipRows.insert(*row);
    }
}

std::unique_ptr<TCall> TTelXLSReader::GetCall()
{
    const int lastRow = m_workbook.LastRow();
    while (m_skipRows.count(m_rowIndex) && m_rowIndex < lastRow)
        ++m_rowIndex;
    if (m_rowIndex > lastRow)
        return nullptr;
    const int row = m_rowIndex++;
    auto call = std::make_unique<TCall>();
    for (const TTelColumn& column : FormatNode().Columns()) {
        if (!column.ColumnID())
            continue;
        const auto sheetColumn = TextToInteger(*column.ColumnID());
        if (!sheetColumn)
            throw ETelConvertError(QStringLiteral("„%1“ není platné celé číslo").arg(*column.ColumnID()));
        ApplyColumn(*call, column, m_workbook.Cell(row, *sheetColumn));
    }
    if (row == 0)
        CheckPeriod(*call);
    return call;
}

} // namespace telefony
