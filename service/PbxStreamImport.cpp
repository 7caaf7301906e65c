#include "PbxStreamImport.h"

#include "ImportPosition.h"
#include "RejectedLines.h"

#include "telefony/core/tel_u_callconvert.h"
#include "telefony/core/tel_u_callformat.h"
#include "telefony/core/tel_u_calllist.h"
#include "telefony/import/tel_u_callwriter.h"
#include "telefony/import/tel_u_importerrors.h"
#include "telefony/import/tel_u_pbximport.h"

#include "core/BadLines.h"
#include "fb/Error.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace isservice {

namespace {

// New lines read and stored in one transaction.
constexpr qint64 ChunkSize = qint64(4) << 20;
// How much raw data before the new lines is read with them, so that a short call there and its
// twin among them are told apart as when the whole file is read: more than a busy exchange prints
// in the minute such twins lie apart.
constexpr qint64 ContextSize = qint64(64) << 10;
// The bytes of a line the log shows.
constexpr int ShownBytes = 60;

// Engine errors about a value: the call can never be stored as it is.
constexpr std::intptr_t ConvertError = 335544334;
constexpr std::intptr_t DateRangeExceeded = 335544810;
constexpr std::intptr_t MalformedString = 335544849;
constexpr std::intptr_t DatetimeRangeExceeded = 335544913;
constexpr std::intptr_t NumericOutOfRange = 335544916;

bool IsRefusedValue(const kis::fb::Error& error)
{
    namespace gds = kis::fb::gds;
    for (const std::intptr_t code :
         {gds::Arith, gds::StringTruncation, gds::TransliterationFailed, gds::NotNull, gds::CheckConstraint,
          ConvertError, DateRangeExceeded, MalformedString, DatetimeRangeExceeded, NumericOutOfRange}) {
        if (error.HasCode(code))
            return true;
    }
    return false;
}

// The first bytes of a line as the log shows them: what is not printable ASCII as \xNN.
QString Shown(QByteArrayView line)
{
    QString shown;
    for (const char c : line.first(std::min<qsizetype>(line.size(), ShownBytes))) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\')
            shown += QLatin1Char(c);
        else
            shown += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    if (line.size() > ShownBytes)
        shown += QStringLiteral("… (%1 bajtů)").arg(line.size());
    return shown;
}

// A line of control characters only: the readers pass over it as empty, but it came from somewhere.
bool IsNoise(QByteArrayView line)
{
    const auto nul = [](char c) { return c == '\0'; };
    return !std::all_of(line.begin(), line.end(), nul) &&
           std::all_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Where the first line end after `from` in the bytes ends (a CR LF counts whole), or -1.
qsizetype AfterFirstLineEnd(const QByteArray& bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (IsRawLineEnd(bytes.at(i)))
            return i + (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n' ? 2 : 1);
    }
    return -1;
}

} // namespace

TPbxStreamImport::TPbxStreamImport(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                   const telefony::TTelPbxImport& pbx, int pbxId, const TRawDataExtent& raw,
                                   const QString& databaseName, TImportLog log)
    : m_database(database), m_transaction(transaction), m_pbx(pbx), m_pbxId(pbxId), m_stream(raw),
      m_name(QFileInfo(raw.Path).completeBaseName()), m_databaseName(databaseName), m_log(std::move(log))
{}

int TPbxStreamImport::Run()
{
    const std::optional<qint64> position = ReadImportPosition(m_database, m_transaction, m_pbxId, m_name);
    // A position beyond the stream's end belongs to files that are gone.
    if (position && *position <= m_stream.End())
        return Resume(*position);
    return Search();
}

int TPbxStreamImport::Resume(qint64 from)
{
    if (from < m_stream.Extent().Base)
        from = std::max(from, m_stream.Begin());
    int stored = 0;
    while (from < m_stream.End()) {
        if (!m_transaction.IsActive())
            m_transaction.Start();
        const QByteArray bytes = ReadForward(from, m_stream.End());
        stored += ImportLines(from, bytes, TWalk::Resume).Stored;
        from += bytes.size();
        WriteImportPosition(m_database, m_transaction, m_pbxId, m_name, from);
        m_transaction.Commit();
    }
    return stored;
}

int TPbxStreamImport::Search()
{
    const qint64 begin = m_stream.Begin();
    int stored = 0;
    for (qint64 to = m_stream.End(); to > begin;) {
        const QByteArray bytes = ReadBackward(begin, to);
        to -= bytes.size();
        const TResult result = ImportLines(to, bytes, TWalk::Search);
        stored += result.Stored;
        if (result.Stopped)
            break;
    }
    WriteImportPosition(m_database, m_transaction, m_pbxId, m_name, m_stream.End());
    m_transaction.Commit();
    return stored;
}

QByteArray TPbxStreamImport::ReadForward(qint64 from, qint64 end)
{
    QByteArray bytes = m_stream.Read(from, std::min(end, from + ChunkSize));
    if (from + bytes.size() < end) {
        // Whole lines only; a line longer than a chunk is read in pieces.
        const qsizetype last = std::max(bytes.lastIndexOf('\r'), bytes.lastIndexOf('\n'));
        if (last >= 0)
            bytes.truncate(last + 1);
    }
    return bytes;
}

QByteArray TPbxStreamImport::ReadBackward(qint64 begin, qint64 to)
{
    const qint64 from = std::max(begin, to - ChunkSize);
    QByteArray bytes = m_stream.Read(from, to);
    if (from > begin) {
        const qsizetype start = AfterFirstLineEnd(bytes);
        if (start > 0 && start < bytes.size())
            bytes.remove(0, start);
    }
    return bytes;
}

int TPbxStreamImport::HeaderLineCount() const
{
    const auto format = telefony::TTelCallFormat::Parse(m_pbx.Description());
    const telefony::TTelFormatNode& node = format->PbxNode();
    int count = 0;
    for (const telefony::TTelSkipLine& skip : node.SkipLines()) {
        if (const auto number = skip.Number ? telefony::TextToInteger(*skip.Number) : std::nullopt)
            count = std::max(count, *number + 1);
    }
    // A period is tested on the first line after the header.
    return node.IsPeriod() ? count + 1 : count;
}

std::vector<TRawDataLine> TPbxStreamImport::LeadLines(qint64 from, std::vector<QByteArray>& buffers)
{
    buffers.reserve(buffers.size() + 2);
    std::vector<TRawDataLine> lines;
    qint64 contextStart = std::max<qint64>(0, from - ContextSize);
    bool atLineStart = contextStart == 0;
    if (const int header = HeaderLineCount(); header > 0) {
        const qint64 begin = m_stream.Begin();
        const qint64 end = std::min(from, begin + ContextSize);
        lines = SplitRawLines(buffers.emplace_back(m_stream.Read(begin, end)), begin);
        // A line that reaches the end of what was read may go on.
        if (!lines.empty() && end < from && lines.back().Position + lines.back().Bytes.size() >= end)
            lines.pop_back();
        lines.resize(std::min<std::size_t>(lines.size(), std::size_t(header)));
        if (!lines.empty()) {
            const qint64 headerEnd = lines.back().Position + lines.back().Bytes.size();
            const qint64 next =
                headerEnd + std::max<qsizetype>(0, AfterFirstLineEnd(m_stream.Read(
                                                       headerEnd, std::min(from, headerEnd + 2))));
            if (next >= contextStart) {
                contextStart = next;
                atLineStart = true;
            }
        }
    }
    if (contextStart >= from)
        return lines;
    QByteArray context = m_stream.Read(contextStart, from);
    qint64 position = from - context.size();
    if (!atLineStart || position != contextStart) {
        // The context begins inside a line: that piece is no line.
        const qsizetype start = AfterFirstLineEnd(context);
        if (start < 0)
            return lines;
        context.remove(0, start);
        position += start;
    }
    for (const TRawDataLine& line : SplitRawLines(buffers.emplace_back(std::move(context)), position))
        lines.push_back(line);
    return lines;
}

void TPbxStreamImport::ReadLines(telefony::TTelPbxCallList& calls,
                                 const std::vector<TRawDataLine>& lines) const
{
    // One line of text per raw line, so that the reader's lines are ours. The byte-order mark of
    // UTF-8 has each line decoded on its own (UTF-8 or CP1250), whatever bytes the first one holds.
    QTemporaryFile text(QDir(QDir::tempPath()).filePath(QStringLiteral("KestrovanISService-XXXXXX.dat")));
    QByteArray content("\xEF\xBB\xBF");
    for (const TRawDataLine& line : lines) {
        for (const char c : line.Bytes) {
            if (c != '\0')
                content += c;
        }
        content += '\n';
    }
    if (!text.open() || text.write(content) != content.size() || !text.flush())
        throw telefony::ETelImportError(telefony::TTelImportFailure::FileNotRead,
                                        QStringLiteral("Data souboru %1 nelze připravit k importu: %2")
                                            .arg(m_stream.Extent().Path, text.errorString()));
    if (!calls.ImportFromFile(text.fileName()))
        throw telefony::ETelImportError(
            telefony::TTelImportFailure::FileNotRead,
            QStringLiteral("Data souboru %1 neodpovídají popisu formátu ústředny.")
                .arg(m_stream.Extent().Path));
}

TPbxStreamImport::TResult TPbxStreamImport::ImportLines(qint64 from, const QByteArray& bytes, TWalk walk)
{
    std::vector<QByteArray> leadBytes;
    std::vector<TRawDataLine> lines = LeadLines(from, leadBytes);
    const std::size_t firstNew = lines.size();
    for (const TRawDataLine& line : SplitRawLines(bytes, from))
        lines.push_back(line);
    const auto isNew = [&](qint64 line) { return line < 0 || std::size_t(line) >= firstNew; };

    telefony::TTelPbxCallList calls(m_pbx.Description(), m_pbx.Settings());
    calls.SetPrefixes(m_pbx.Pbx().Prefixes);
    calls.SetRefuseCutValues(true);
    std::vector<bool> read(lines.size());
    // Every line set aside is noted; of the lines passed over, all are counted and only the first
    // few keep their reason for the log, so that a chunk of junk costs no more than its lines.
    std::vector<TNote> notes;
    std::vector<std::size_t> passedOver;
    calls.OnLineSkipped = [&](qint64 line, const QString& reason) {
        if (line >= 0 && std::size_t(line) < lines.size())
            read[std::size_t(line)] = true;
        if (line < 0 || !isNew(line))
            return;
        if (passedOver.size() < kis::BadLines::Kept)
            notes.push_back({std::size_t(line), false, reason});
        passedOver.push_back(std::size_t(line));
    };
    ReadLines(calls, lines);
    calls.FixDoubleCalls();
    for (int i = 0; i < calls.GetCount(); ++i) {
        if (const qint64 line = calls.CallLine(i); line >= 0 && std::size_t(line) < lines.size())
            read[std::size_t(line)] = true;
    }

    TResult result;
    std::size_t stop = firstNew;
    telefony::TTelPbxCallWriter writer(m_database, m_transaction, m_pbxId);
    for (int i = calls.GetCount() - 1; i >= 0; --i) {
        const qint64 line = calls.CallLine(i);
        if (!isNew(line))
            break;
        const auto reject = [&](const QString& reason) {
            if (line >= 0)
                notes.push_back({std::size_t(line), true, reason});
        };
        if (const QString refusal = calls.CallRefusal(i); !refusal.isEmpty()) {
            reject(refusal);
            continue;
        }
        try {
            if (writer.Store(telefony::PbxCallValues(calls.GetCall(i)))) {
                ++result.Stored;
            } else if (walk == TWalk::Search) {
                result.Stopped = true;
                stop = line < 0 ? lines.size() : std::size_t(line) + 1;
                break;
            }
        } catch (const kis::fb::Error& error) {
            if (!IsRefusedValue(error))
                throw;
            reject(error.Text());
        }
    }
    for (std::size_t line = firstNew; line < lines.size(); ++line) {
        if (!read[line] && IsNoise(lines[line].Bytes)) {
            if (passedOver.size() < kis::BadLines::Kept)
                notes.push_back({line, false, QStringLiteral("řádek obsahuje jen řídicí znaky")});
            passedOver.push_back(line);
        }
    }
    // What lies before a stored call was seen by an earlier import.
    std::erase_if(notes, [&](const TNote& note) { return note.Line < stop; });
    const qint64 passedOverNow =
        std::count_if(passedOver.begin(), passedOver.end(), [&](std::size_t line) { return line >= stop; });
    const qint64 unnoted = passedOverNow - std::count_if(notes.begin(), notes.end(),
                                                         [](const TNote& note) { return !note.Rejected; });
    WriteNotes(std::move(notes), lines, unnoted);
    return result;
}

void TPbxStreamImport::WriteNotes(std::vector<TNote> notes, const std::vector<TRawDataLine>& lines,
                                  qint64 unnoted)
{
    std::sort(notes.begin(), notes.end(), [](const TNote& a, const TNote& b) { return a.Line < b.Line; });
    for (const TNote& note : notes) {
        const TRawDataLine& line = lines.at(note.Line);
        const auto [path, offset] = m_stream.FileAt(line.Position);
        const QString where = QStringLiteral("%1, bajt %2").arg(QFileInfo(path).fileName()).arg(offset);
        const QString reason = note.Reason.simplified();
        if (!note.Rejected) {
            if (m_log)
                m_log(
                    QStringLiteral("Řádek ústředny %1 (%2) vynechán, neodpovídá popisu formátu: %3; %4: „%5“")
                        .arg(m_pbxId)
                        .arg(m_databaseName, reason, where, Shown(line.Bytes)));
            continue;
        }
        const QString key = QStringLiteral("ústředna %1, databáze %2, pozice %3")
                                .arg(m_pbxId)
                                .arg(m_databaseName)
                                .arg(line.Position);
        SetLineAside(m_stream.Extent().Path, key, where, reason, line.Bytes.toByteArray());
        if (m_log)
            m_log(
                QStringLiteral("Řádek ústředny %1 (%2) nelze uložit jako hovor, odložen do %3: %4; %5: „%6“")
                    .arg(m_pbxId)
                    .arg(m_databaseName, QFileInfo(RejectedLinesPath(m_stream.Extent().Path)).fileName(),
                         reason, where, Shown(line.Bytes)));
    }
    if (unnoted > 0 && m_log)
        m_log(QStringLiteral("Ústředna %1 (%2): dalších %3 řádků vynecháno, neodpovídají popisu formátu.")
                  .arg(m_pbxId)
                  .arg(m_databaseName)
                  .arg(unnoted));
}

} // namespace isservice
