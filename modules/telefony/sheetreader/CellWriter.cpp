/*
 * Writes the cells of a workbook to a file descriptor as a stream of binary records. The stream
 * opens with the magic bytes and closes with End or, after an error, Fail. In between, a cell is a
 * tag, its row, its column and a value, collected in m_buffer and sent in blocks, where
 * m_wholeRecords marks the end of the last complete record.
 */
#include "CellWriter.h"

#include <bit>
#include <cerrno>
#include <unistd.h>

namespace sheetreader {

namespace {

constexpr std::size_t BlockSize = 64 * 1024;

} // namespace

using telefony::TTelCellType;
using telefony::TTelSheetFailure;
namespace protocol = telefony::sheetprotocol;

CellWriter::CellWriter(int fd) : m_fd(fd)
{
    // The spare 64 bytes let a number cell of 1 + 4 + 4 + 8 = 17 bytes cross the block limit
    // without growing the buffer.
    m_buffer.reserve(BlockSize + 64);
    m_buffer.append(protocol::Magic, sizeof protocol::Magic);
    WriteBuffer();
}

void CellWriter::Text(std::uint32_t row, std::uint32_t column, const QByteArray& utf8)
{
    if (utf8.isEmpty())
        return;
    BeginCell(TTelCellType::Text, row, column);
    PutText(utf8);
    EndRecord();
}

// The text is sent once per key and cells then refer to it by number, counted from 0 in the order
// sent, so the receiver must count the same way. For a known key the text is not compared, so one
// key must stand for one text.
void CellWriter::SharedText(std::uint32_t row, std::uint32_t column, std::uint64_t key, QByteArrayView utf8)
{
    if (utf8.isEmpty())
        return;
    auto found = m_sharedNumbers.find(key);
    if (found == m_sharedNumbers.end()) {
        if (std::int64_t(m_sharedNumbers.size()) >= protocol::MaxSharedTexts)
            throw SheetError{TTelSheetFailure::TooLarge};
        Put8(protocol::SharedTextTag);
        PutText(utf8);
        EndRecord();
        found = m_sharedNumbers.emplace(key, std::uint32_t(m_sharedNumbers.size())).first;
    }
    BeginCell(protocol::SharedCellTag, row, column);
    Put32(found->second);
    EndRecord();
}

void CellWriter::Number(std::uint32_t row, std::uint32_t column, double value)
{
    Serial(TTelCellType::Number, row, column, value);
}

void CellWriter::Boolean(std::uint32_t row, std::uint32_t column, bool value)
{
    BeginCell(TTelCellType::Boolean, row, column);
    Put8(value ? 1 : 0);
    EndRecord();
}

void CellWriter::Serial(TTelCellType type, std::uint32_t row, std::uint32_t column, double serial)
{
    BeginCell(type, row, column);
    PutDouble(serial);
    EndRecord();
}

void CellWriter::End()
{
    Put8(protocol::EndTag);
    WriteBuffer();
}

void CellWriter::Fail(TTelSheetFailure reason)
{
    m_buffer.resize(m_wholeRecords); // a cell cut short by the error is not sent
    Put8(protocol::FailureTag);
    Put8(std::uint8_t(reason));
    WriteBuffer();
}

void CellWriter::BeginCell(TTelCellType type, std::uint32_t row, std::uint32_t column)
{
    BeginCell(std::uint8_t(type), row, column);
}

void CellWriter::BeginCell(std::uint8_t tag, std::uint32_t row, std::uint32_t column)
{
    if (row >= protocol::MaxRows || column >= protocol::MaxColumns)
        throw SheetError{TTelSheetFailure::Damaged};
    if (++m_cells > protocol::MaxCells)
        throw SheetError{TTelSheetFailure::TooLarge};
    Put8(tag);
    Put32(row);
    Put32(column);
}

void CellWriter::Put32(std::uint32_t value)
{
    // Lowest byte first: 258 goes out as 2, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        Put8(std::uint8_t(value >> shift));
}

void CellWriter::PutText(QByteArrayView utf8)
{
    if (std::size_t(utf8.size()) > protocol::MaxTextBytes)
        throw SheetError{TTelSheetFailure::TooLarge};
    Put32(std::uint32_t(utf8.size()));
    m_buffer.append(utf8.data(), std::size_t(utf8.size()));
}

void CellWriter::PutDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8)
        Put8(std::uint8_t(bits >> shift));
}

void CellWriter::EndRecord()
{
    m_wholeRecords = m_buffer.size();
    // Sending only between records keeps a begun cell in the buffer, where Fail can still cut it
    // off.
    if (m_buffer.size() >= BlockSize)
        WriteBuffer();
}

void CellWriter::WriteBuffer()
{
    std::size_t written = 0;
    // A write may take only part of the block, so the loop goes on from where it stopped.
    while (written < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + written, m_buffer.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            _exit(1); // the client is gone: nobody is left to tell
        written += std::size_t(n);
    }
    m_buffer.clear();
    // This is an offset into the buffer, so it must go back to zero with it.
    m_wholeRecords = 0;
}

} // namespace sheetreader
