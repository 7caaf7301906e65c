/*
 * Lets callers read a port's rotated files and its live file as one run of byte positions, and
 * cuts the bytes read into lines. The rotated files are found again by name alone: RotatedPath
 * writes the start position into the name, RotatedSegments parses it back and sorts by it, and
 * StreamBase takes the end of the last one as the start of the live file. TRawDataStream works on
 * the extent it was given, lists the folder when it first needs the rotated files and then keeps
 * that list.
 */
#include "RawDataStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace isservice {

namespace {

// Start 1048576 is written as 000000001048576. RotatedSegments accepts exactly this width, so
// another value here would drop the files already rotated from the stream.
constexpr int StartDigits = 15;

// PBX_COM1.dat gives PBX_COM1 and .dat.
std::pair<QString, QString> NameParts(const QString& path)
{
    const QFileInfo info(path);
    return {info.completeBaseName(), info.suffix().isEmpty() ? QString() : u'.' + info.suffix()};
}

void ReadPart(const QString& path, qint64 offset, qint64 size, QByteArray& into)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset))
        throw std::runtime_error(
            QStringLiteral("Soubor %1 nelze číst: %2").arg(path, file.errorString()).toStdString());
    const QByteArray part = file.read(size);
    // A part that comes out short without an error is accepted: Read fills the missing positions,
    // before the next file or at the end.
    if (part.size() != size && file.error() != QFileDevice::NoError)
        throw std::runtime_error(
            QStringLiteral("Soubor %1 nelze číst: %2").arg(path, file.errorString()).toStdString());
    into += part;
}

} // namespace

QString RotatedPath(const QString& path, const QDate& day, qint64 start)
{
    const auto [name, suffix] = NameParts(path);
    return QFileInfo(path).dir().filePath(QStringLiteral("%1.%2.%3%4")
                                              .arg(name, day.toString(QStringLiteral("yyyyMMdd")))
                                              .arg(start, StartDigits, 10, QLatin1Char('0'))
                                              .arg(suffix));
}

std::vector<TRawDataSegment> RotatedSegments(const QString& path)
{
    const auto [name, suffix] = NameParts(path);
    const QDir folder = QFileInfo(path).dir();
    std::vector<TRawDataSegment> segments;
    const QFileInfoList files =
        folder.entryInfoList({name + QStringLiteral(".*.*") + suffix}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo& file : files) {
        // PBX_COM1.<day>.<start>.dat: the start is what counts; a name of another pattern is no
        // piece of the stream.
        const QStringList parts = file.fileName().mid(name.size() + 1).chopped(suffix.size()).split(u'.');
        bool number = false;
        const qint64 start = parts.size() == 2 ? parts.at(1).toLongLong(&number) : -1;
        if (number && start >= 0 && parts.at(1).size() == StartDigits)
            segments.push_back({file.filePath(), start, file.size()});
    }
    // Begin takes the first segment, StreamBase the last, and Read passes through them once from
    // front to back, so all three need this order.
    std::sort(segments.begin(), segments.end(),
              [](const TRawDataSegment& a, const TRawDataSegment& b) { return a.Start < b.Start; });
    return segments;
}

// The size on disk counts, so a rotated file has to keep its length: when the last one starts at
// 1000 and holds 500 bytes, the live file begins at 1500.
qint64 StreamBase(const QString& path)
{
    const std::vector<TRawDataSegment> segments = RotatedSegments(path);
    return segments.empty() ? 0 : segments.back().End();
}

const std::vector<TRawDataSegment>& TRawDataStream::Segments()
{
    if (!m_listed) {
        m_segments = RotatedSegments(m_extent.Path);
        // What lies beyond the file being written was rotated after the extent was taken.
        std::erase_if(m_segments, [&](const TRawDataSegment& s) { return s.Start >= m_extent.Base; });
        m_listed = true;
    }
    return m_segments;
}

qint64 TRawDataStream::Begin()
{
    if (m_extent.Base == 0)
        return 0;
    const std::vector<TRawDataSegment>& segments = Segments();
    return segments.empty() ? m_extent.Base : std::min(segments.front().Start, m_extent.Base);
}

QByteArray TRawDataStream::Read(qint64 from, qint64 to)
{
    QByteArray bytes;
    if (to <= from)
        return bytes;
    bytes.reserve(to - from);
    // What is gone reads as line ends: it keeps the positions of the rest and forms no line.
    const auto readUpTo = [&](const QString& path, qint64 start, qint64 end) {
        // The bytes gathered so far give the next position wanted. Reading 90 to 130 with a
        // rotated file at 0 to 100 and the live file at 120 takes 10 bytes from offset 90, then 20
        // line ends for the gap, then 10 bytes from offset 0 of the live file.
        const qint64 at = from + bytes.size();
        if (end <= at)
            return;
        if (start > at)
            bytes.append(QByteArray(std::min(start, to) - at, '\n'));
        if (start < to)
            ReadPart(path, from + bytes.size() - start, std::min(end, to) - (from + bytes.size()), bytes);
    };
    if (from < m_extent.Base) {
        for (const TRawDataSegment& segment : Segments())
            readUpTo(segment.Path, segment.Start, std::min(segment.End(), m_extent.Base));
    }
    readUpTo(m_extent.Path, m_extent.Base, to);
    if (bytes.size() < to - from)
        bytes.append(QByteArray(to - from - bytes.size(), '\n'));
    return bytes;
}

std::pair<QString, qint64> TRawDataStream::FileAt(qint64 position)
{
    if (position >= m_extent.Base)
        return {m_extent.Path, position - m_extent.Base};
    for (const TRawDataSegment& segment : Segments()) {
        if (position >= segment.Start && position < segment.End())
            return {segment.Path, position - segment.Start};
    }
    return {m_extent.Path, position - m_extent.Base};
}

bool IsRawLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

std::vector<TRawDataLine> SplitRawLines(QByteArrayView data, qint64 position)
{
    std::vector<TRawDataLine> lines;
    qsizetype start = 0;
    qsizetype i = 0;
    // "A", CR, LF, "B", LF read from position 100 gives "A" at 100 and "B" at 103. Two line ends
    // in a row give an empty line, unless they are the pair CR LF. A CR as the last byte of the
    // data ends its line alone.
    while (i < data.size()) {
        const char c = data[i];
        if (!IsRawLineEnd(c)) {
            ++i;
            continue;
        }
        lines.push_back({position + start, data.sliced(start, i - start)});
        i += (c == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ? 2 : 1;
        start = i;
    }
    // Bytes after the last line end are returned as a line too, so a caller that wants whole lines
    // must pass data that ends with one.
    if (start < data.size())
        lines.push_back({position + start, data.sliced(start)});
    return lines;
}

} // namespace isservice
