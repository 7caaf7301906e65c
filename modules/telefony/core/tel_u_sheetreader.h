#pragma once

#include "tel_u_sheetprotocol.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace telefony {

// One cell of a sheet as the workbook stores it.
struct TTelCell
{
    std::uint32_t Row = 0; // from 0
    std::uint32_t Column = 0;
    TTelCellType Type = TTelCellType::Text;
    // A number; 1 or 0 for a boolean; for a date, time or date-time the days since 30.12.1899
    // (also for a workbook that counts from 1904).
    double Value = 0;
    QString Text;
};

// How a workbook is read: by the reader program, within these limits.
struct TTelSheetReaderOptions
{
    // "kestrovan-sheetreader" beside the running program.
    static QString DefaultProgram();

    QString Program = DefaultProgram();
    int MemoryMegabytes = 512;
    int CpuSeconds = 30;
    int WallSeconds = 60;
};

// The cells of the first sheet of an .xls or .xlsx workbook, in the order the file holds them;
// empty cells are left out. The workbook is read by the reader program, never in this process:
// a workbook that crashes it, runs it out of its limits or makes it answer nonsense throws
// ETelReaderError with a message saying why, and gives no cell.
std::vector<TTelCell> ReadWorkbookCells(const QString& fileName,
                                        const TTelSheetReaderOptions& options = TTelSheetReaderOptions());

} // namespace telefony
