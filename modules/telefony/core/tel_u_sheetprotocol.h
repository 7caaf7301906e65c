#pragma once

// What the spreadsheet reader program writes to its standard output, shared by the program and
// its client: the magic, then one record a cell, then an end or a failure record. A record is a
// tag byte and little-endian fields:
//   cell:    tag (a TTelCellType), row u32, column u32 (both from 0), then
//            text: length u32 and that many bytes of UTF-8; boolean: u8; others: an IEEE double
//   shared:  SharedTextTag, length u32 and that many bytes of UTF-8: the next shared text, numbered
//            from 0, written once before the first cell that shows it
//   shared cell: SharedCellTag, row u32, column u32, the number u32 of a shared text written before
//   end:     EndTag
//   failure: FailureTag, a TTelSheetFailure byte
// Dates, times and date-times are serial numbers: days since 30.12.1899, also for workbooks
// counted from 1904.

#include <cstdint>

namespace telefony {

enum class TTelCellType : std::uint8_t
{
    Text = 1,
    Number = 2,
    Boolean = 3,
    Date = 4,
    Time = 5,
    DateTime = 6
};

// Why the reader program gave up on a file.
enum class TTelSheetFailure : std::uint8_t
{
    NotWorkbook = 1,
    Damaged = 2,
    NoSheet = 3,
    TooLarge = 4,
    OutOfMemory = 5
};

namespace sheetprotocol {

inline constexpr char Magic[4] = {'K', 'S', 'C', '1'};
inline constexpr std::uint8_t SharedTextTag = 0x7C;
inline constexpr std::uint8_t SharedCellTag = 0x7D;
inline constexpr std::uint8_t EndTag = 0x7E;
inline constexpr std::uint8_t FailureTag = 0x7F;

// The program's exit code when its processor time ran out.
inline constexpr int ExitTimeLimit = 3;

// The largest workbook read: larger than any statement; the reader's memory limit would stop a
// larger one anyway. A larger file is refused unread.
inline constexpr std::int64_t MaxWorkbookBytes = std::int64_t(256) << 20;
// The largest sheet a workbook format allows, and what one reading passes at the most.
inline constexpr std::uint32_t MaxRows = 1048576;
inline constexpr std::uint32_t MaxColumns = 16384;
inline constexpr std::uint32_t MaxTextBytes = 1 << 20;
inline constexpr std::int64_t MaxCells = 4'000'000;
// Shared texts are bounded like the cells that show them.
inline constexpr std::int64_t MaxSharedTexts = MaxCells;
inline constexpr std::int64_t MaxOutputBytes = std::int64_t(256) << 20;

} // namespace sheetprotocol

} // namespace telefony
