#pragma once

#include "tel_u_reader.h"
#include "tel_u_spreadsheet.h"

#include <memory>
#include <set>
#include <vector>

namespace telefony {

// Reads the first sheet of a workbook row by row; a column node's "columnID" is the sheet column.
class TTelXLSReader : public TTelReader
{
public:
    // Reads the workbook; throws when it cannot be read or a column node has no "columnID".
    TTelXLSReader(const QString& fileName, const TTelFormatNode& formatNode,
                  const TTelFormatSettings& settings,
                  const TTelSheetReaderOptions& sheetReader = TTelSheetReaderOptions());
    // Reads a workbook read already, so that the format nodes of one import read it once.
    TTelXLSReader(const QString& fileName, const TTelFormatNode& formatNode,
                  const TTelFormatSettings& settings, std::shared_ptr<const TTelSheet> workbook);

    // A row without cells is no call, and a header row is never read as one.
    std::unique_ptr<TCall> GetCall() override;
    TTelReadResult ReadCall() override;
    qint64 Position() const override { return m_rowIndex; }

    int RowIndex() const { return m_rowIndex; }
    const TTelSheet& Workbook() const { return *m_workbook; }
    const std::set<int>& SkipRows() const { return m_skipRows; }

private:
    std::vector<int> m_sheetColumns; // of the column nodes, in node order
    std::shared_ptr<const TTelSheet> m_workbook;
    int m_rowIndex = 0;
    std::set<int> m_skipRows;
};

} // namespace telefony
