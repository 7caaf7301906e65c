#pragma once

#include "telefony/core/tel_u_sheetprotocol.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace sheetreader {

// Why reading stopped; written as the failure record.
struct SheetError
{
    telefony::TTelSheetFailure Reason;
};

// Writes the cells to the client in blocks that hold whole records only, so that a failure
// record written after an error is never cut into the middle of a cell.
class CellWriter
{
public:
    // Writes the magic at once, so that the client sees it even when reading crashes.
    explicit CellWriter(int fd);

    // Row and column count from 0; an empty text is no cell.
    void Text(std::uint32_t row, std::uint32_t column, const QByteArray& utf8);
    // A text that many cells may show, such as a workbook's shared string: sent once, the first
    // time a cell shows it; `key` tells it from the other shared texts.
    void SharedText(std::uint32_t row, std::uint32_t column, std::uint64_t key, QByteArrayView utf8);
    void Number(std::uint32_t row, std::uint32_t column, double value);
    void Boolean(std::uint32_t row, std::uint32_t column, bool value);
    // A date, time or date-time as days since 30.12.1899.
    void Serial(telefony::TTelCellType type, std::uint32_t row, std::uint32_t column, double serial);

    void End();
    void Fail(telefony::TTelSheetFailure reason);

private:
    void BeginCell(telefony::TTelCellType type, std::uint32_t row, std::uint32_t column);
    void BeginCell(std::uint8_t tag, std::uint32_t row, std::uint32_t column);
    void Put8(std::uint8_t value) { m_buffer.push_back(char(value)); }
    void Put32(std::uint32_t value);
    void PutText(QByteArrayView utf8);
    void PutDouble(double value);
    // Ends a record; writes the buffer once it is full.
    void EndRecord();
    void WriteBuffer();

    int m_fd;
    std::string m_buffer;
    std::size_t m_wholeRecords = 0; // the length of the buffer up to the last whole record
    std::int64_t m_cells = 0;
    std::unordered_map<std::uint64_t, std::uint32_t> m_sharedNumbers; // by key
};

} // namespace sheetreader
