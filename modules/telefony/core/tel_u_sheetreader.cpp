/*
 * Runs a separate reader program on a workbook and turns the bytes it writes into cells.
 * ReadWorkbookCells checks the file and starts the process, RunReader passes the output on in
 * whatever chunks arrive, and CellStream cuts the chunks into records, checks them and collects
 * the cells. Trouble on the way is thrown as a ReadError and gets its message and file name in
 * ReadWorkbookCells. A failure the program itself reports is kept in the stream and looked at only
 * after the process has ended in order.
 */
#include "tel_u_sheetreader.h"

#include "tel_u_errors.h"

#include "core/BoundedFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QtEndian>

#include <bit>
#include <cstring>
#include <optional>

namespace telefony {

namespace {

namespace protocol = sheetprotocol;

// What went wrong apart from what the program itself reports.
enum class ReadError
{
    // The output breaks the record format, or the program ended without an end or failure record.
    Garbage,
    // The output passes a limit of the protocol: total bytes, text length, cells or shared texts.
    TooLarge,
    // Either the wall-clock deadline kept here or the program's own exit code for used-up
    // processor time.
    TimeLimit,
    Crash
};

QString ReasonText(TTelSheetFailure failure)
{
    switch (failure) {
    case TTelSheetFailure::NotWorkbook:
        return QStringLiteral("soubor není sešit .xls ani .xlsx");
    case TTelSheetFailure::NoSheet:
        return QStringLiteral("sešit nemá žádný list");
    case TTelSheetFailure::TooLarge:
        return QStringLiteral("sešit je příliš velký");
    case TTelSheetFailure::OutOfMemory:
        return QStringLiteral("čtení sešitu potřebovalo příliš mnoho paměti");
    case TTelSheetFailure::Damaged:
        break;
    }
    // Reached by Damaged, and by a value outside the enumeration.
    return QStringLiteral("sešit je poškozený");
}

QString ReasonText(ReadError error)
{
    switch (error) {
    case ReadError::TooLarge:
        return ReasonText(TTelSheetFailure::TooLarge);
    case ReadError::TimeLimit:
        return QStringLiteral("čtení sešitu trvalo příliš dlouho");
    case ReadError::Crash:
        return QStringLiteral("sešit je poškozený, čtečka sešitů při jeho čtení havarovala");
    case ReadError::Garbage:
        break;
    }
    return QStringLiteral("čtečka sešitů vrátila neplatná data");
}

ETelReaderError Unreadable(const QString& fileName, const QString& reason)
{
    // Both arguments go into one arg() call, so a "%2" inside a file name is not taken for a
    // placeholder.
    return ETelReaderError(QStringLiteral("Sešit „%1“ nelze přečíst: %2").arg(fileName, reason));
}

bool IsCellType(std::uint8_t tag)
{
    // The range test relies on the cell types being numbered 1 to 6 without a gap; a type added
    // after DateTime must move the upper bound. The shared, end and failure tags lie outside the
    // range.
    return tag >= std::uint8_t(TTelCellType::Text) && tag <= std::uint8_t(TTelCellType::DateTime);
}

bool IsFailure(std::uint8_t code)
{
    return code >= std::uint8_t(TTelSheetFailure::NotWorkbook) &&
           code <= std::uint8_t(TTelSheetFailure::OutOfMemory);
}

// Reads the records of the program's output as they come. Nothing the program writes is
// trusted: every tag, address and length is checked before it is used.
class CellStream
{
public:
    // Throws ReadError.
    void Feed(const QByteArray& bytes)
    {
        // Counted over the whole run and checked before the append, so the chunk that crosses the
        // limit is never buffered.
        m_total += bytes.size();
        if (m_total > protocol::MaxOutputBytes)
            throw ReadError::TooLarge;
        m_pending.append(bytes);
        // Takes each complete record and leaves the rest for the next call: when 10 of a number's
        // 17 bytes have come, they wait in m_pending. The used bytes are removed once at the end,
        // not after each record, which would shift the buffer every time.
        qsizetype pos = 0;
        while (const qsizetype length = RecordLength(pos))
            pos += Take(pos, length);
        m_pending.remove(0, pos);
    }

    bool Finished() const { return m_finished; }
    const std::optional<TTelSheetFailure>& Failure() const { return m_failure; }
    std::vector<TTelCell> TakeCells() { return std::move(m_cells); }

private:
    // Does not check the bounds: the caller must know that four bytes are there.
    std::uint32_t U32(qsizetype pos) const { return qFromLittleEndian<quint32>(m_pending.constData() + pos); }
    double Double(qsizetype pos) const
    {
        // The bytes are put in order as an integer first, so the result is right on a big-endian
        // machine too.
        return std::bit_cast<double>(qFromLittleEndian<quint64>(m_pending.constData() + pos));
    }

    // The length of the text whose length field is at `pos`.
    qsizetype TextLength(qsizetype pos) const
    {
        // Checked as soon as the length field is there, before the text is waited for; otherwise a
        // huge length would keep the buffer growing.
        const std::uint32_t length = U32(pos);
        if (length > protocol::MaxTextBytes)
            throw ReadError::TooLarge;
        return qsizetype(length);
    }

    // The length of the whole record at `pos`, 0 while it has not all come yet.
    qsizetype RecordLength(qsizetype pos) const
    {
        const qsizetype available = m_pending.size() - pos;
        // The magic counts as the first record, so it may arrive in pieces as well; Take compares
        // it.
        if (!m_magic)
            return available >= qsizetype(sizeof protocol::Magic) ? qsizetype(sizeof protocol::Magic) : 0;
        if (available < 1)
            return 0;
        if (m_finished)
            throw ReadError::Garbage; // nothing may follow the end
        const std::uint8_t tag = std::uint8_t(m_pending[pos]);
        // Fixed parts are the tag (1), row and column (4 each) and the value: 1+4+4+1 = 10 for a
        // boolean, 1+4+4+8 = 17 for a double. A text has a 13-byte head with its length at offset
        // 9, so 5 bytes of text make 18; until the head is complete, 13 is enough to answer "not
        // yet". Boolean and Text must be tested before IsCellType, which accepts them too.
        qsizetype length = 0;
        if (tag == protocol::EndTag)
            length = 1;
        else if (tag == protocol::FailureTag)
            length = 2;
        else if (tag == std::uint8_t(TTelCellType::Boolean))
            length = 10;
        else if (tag == std::uint8_t(TTelCellType::Text))
            length = available >= 13 ? 13 + TextLength(pos + 9) : 13;
        else if (tag == protocol::SharedTextTag)
            length = available >= 5 ? 5 + TextLength(pos + 1) : 5;
        else if (tag == protocol::SharedCellTag)
            length = 13;
        else if (IsCellType(tag))
            length = 17;
        else
            throw ReadError::Garbage;
        return available >= length ? length : 0;
    }

    // Handles one record that RecordLength found complete, so its fields can be read without
    // further bounds checks. Returns the length to step over.
    qsizetype Take(qsizetype pos, qsizetype length)
    {
        const char* data = m_pending.constData() + pos;
        if (!m_magic) {
            if (std::memcmp(data, protocol::Magic, sizeof protocol::Magic) != 0)
                throw ReadError::Garbage;
            m_magic = true;
            return length;
        }
        const std::uint8_t tag = std::uint8_t(data[0]);
        if (tag == protocol::EndTag) {
            m_finished = true;
        } else if (tag == protocol::FailureTag) {
            if (!IsFailure(std::uint8_t(data[1])))
                throw ReadError::Garbage;
            // A failure also finishes the stream: it is a complete answer, not output that broke
            // off.
            m_failure = TTelSheetFailure(data[1]);
            m_finished = true;
        } else if (tag == protocol::SharedTextTag) {
            // Kept once, however many cells show it.
            if (std::int64_t(m_shared.size()) >= protocol::MaxSharedTexts)
                throw ReadError::TooLarge;
            m_shared.push_back(QString::fromUtf8(data + 5, length - 5));
        } else {
            TakeCell(pos, tag, length);
        }
        return length;
    }

    void TakeCell(qsizetype pos, std::uint8_t tag, qsizetype length)
    {
        // A shared cell becomes an ordinary text cell; the users of the cells see no difference.
        const TTelCellType type = tag == protocol::SharedCellTag ? TTelCellType::Text : TTelCellType(tag);
        TTelCell cell;
        cell.Type = type;
        cell.Row = U32(pos + 1);
        cell.Column = U32(pos + 5);
        // Addresses count from 0, so the last row allowed is 1048575.
        if (cell.Row >= protocol::MaxRows || cell.Column >= protocol::MaxColumns)
            throw ReadError::Garbage;
        if (std::int64_t(m_cells.size()) >= protocol::MaxCells)
            throw ReadError::TooLarge;
        if (tag == protocol::SharedCellTag) {
            // A number may only point back to a text already received; with none received, even 0
            // is refused.
            const std::uint32_t number = U32(pos + 9);
            if (number >= m_shared.size())
                throw ReadError::Garbage;
            // QString shares its data, so this adds a reference and not another copy of the
            // characters.
            cell.Text = m_shared[number];
        } else if (type == TTelCellType::Text) {
            cell.Text = QString::fromUtf8(m_pending.constData() + pos + 13, length - 13);
        } else if (type == TTelCellType::Boolean) {
            const std::uint8_t value = std::uint8_t(m_pending[pos + 9]);
            if (value > 1)
                throw ReadError::Garbage;
            cell.Value = value;
        } else {
            cell.Value = Double(pos + 9);
        }
        m_cells.push_back(std::move(cell));
    }

    // Bytes received but not yet taken as records.
    QByteArray m_pending;
    std::int64_t m_total = 0;
    bool m_magic = false;
    bool m_finished = false;
    std::optional<TTelSheetFailure> m_failure;
    std::vector<TTelCell> m_cells;
    std::vector<QString> m_shared; // the shared texts by their number
};

// Runs the program on the workbook and reads what it writes until it ends. Throws ReadError.
void RunReader(QProcess& process, const TTelSheetReaderOptions& options, CellStream& stream)
{
    // One deadline covers both the reading and the wait for the process to end.
    const QDeadlineTimer deadline(std::chrono::seconds(options.WallSeconds));
    for (;;) {
        if (deadline.hasExpired())
            throw ReadError::TimeLimit;
        // Waits only when nothing is buffered, since waitForReadyRead waits for new data. The
        // state is tested first because waitForFinished also returns false for a process that has
        // already ended, which would look like a timeout.
        if (process.bytesAvailable() == 0 && !process.waitForReadyRead(int(deadline.remainingTime()))) {
            // Finished, or its output closed: it has no more to say.
            if (process.state() != QProcess::NotRunning &&
                !process.waitForFinished(int(deadline.remainingTime())))
                throw ReadError::TimeLimit;
            // Output that came in during the wait is still fed; the loop ends only when the buffer
            // is empty.
            if (process.bytesAvailable() == 0)
                break;
        }
        stream.Feed(process.readAllStandardOutput());
    }
    // The order matters: the exit code means something only after a normal exit, and a run stopped
    // by its time limit may lack the end record, which would otherwise be reported as invalid
    // data.
    if (process.exitStatus() == QProcess::CrashExit)
        throw ReadError::Crash;
    if (process.exitCode() == protocol::ExitTimeLimit)
        throw ReadError::TimeLimit;
    if (!stream.Finished())
        throw ReadError::Garbage;
}

} // namespace

QString TTelSheetReaderOptions::DefaultProgram()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kestrovan-sheetreader"));
}

std::vector<TTelCell> ReadWorkbookCells(const QString& fileName, const TTelSheetReaderOptions& options)
{
    // The program gets the open workbook as its input and is never told a path. Only a plain file
    // is opened: a pipe would block.
    const QFileInfo info(fileName);
    if (!info.isFile())
        throw Unreadable(fileName, QStringLiteral("soubor neexistuje"));
    if (info.size() > protocol::MaxWorkbookBytes)
        throw Unreadable(fileName, kis::TooLargeFileText(info.size(), protocol::MaxWorkbookBytes));
    // Opened only to learn early whether it can be read and to report the system's reason;
    // QProcess opens the file again by its name.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Unreadable(fileName, file.errorString());
    file.close();

    QProcess process;
    process.setProgram(options.Program);
    // The program is told its memory and processor limits; the wall-clock limit is kept on this
    // side, in RunReader.
    process.setArguments({QStringLiteral("--memory-mb"), QString::number(options.MemoryMegabytes),
                          QStringLiteral("--cpu-seconds"), QString::number(options.CpuSeconds)});
    process.setStandardInputFile(fileName);
    // Discarded, as nothing here reads it and QProcess would collect it in memory.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setWorkingDirectory(QDir::rootPath());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted())
        throw Unreadable(fileName, QStringLiteral("čtečku sešitů „%1“ nelze spustit").arg(options.Program));

    CellStream stream;
    try {
        RunReader(process, options, stream);
    } catch (ReadError error) {
        // Ends a program that is still running and waits for it before the exception leaves; for
        // one that has already ended, kill() has no effect.
        process.kill();
        process.waitForFinished();
        throw Unreadable(fileName, ReasonText(error));
    }
    // Cells that came before a failure record are dropped with the stream, so a caller never gets
    // part of a sheet.
    if (stream.Failure())
        throw Unreadable(fileName, ReasonText(*stream.Failure()));
    return stream.TakeCells();
}

} // namespace telefony
