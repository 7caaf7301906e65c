#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

#include <vector>

namespace isservice {

// Everything a serial port sent is one stream of bytes: the rotated raw data files in the order
// they were written, then the file being written. A position counts bytes from the stream's start,
// so it stays valid when the file is rotated; a rotated file of PBX_COM1.dat is named
// PBX_COM1.<the day it ended>.<its start in the stream>.dat.

// Where a port's raw data stands: the file being written, where it begins in the stream, and where
// the stream's complete lines end (after the last CR or LF).
struct TRawDataExtent
{
    QString Path;
    qint64 Base = 0;
    qint64 CompleteEnd = 0;
};

// One file of a stream.
struct TRawDataSegment
{
    QString Path;
    qint64 Start = 0;
    qint64 Size = 0;

    qint64 End() const { return Start + Size; }
};

// The name a file being written gets when it is rotated.
QString RotatedPath(const QString& path, const QDate& day, qint64 start);
// The rotated files of the file being written, by their start.
std::vector<TRawDataSegment> RotatedSegments(const QString& path);
// Where the file being written begins: where its last rotated file ended.
qint64 StreamBase(const QString& path);

// The stream of a port's raw data as its imports read it, up to the end of its complete lines.
class TRawDataStream
{
public:
    explicit TRawDataStream(TRawDataExtent extent) : m_extent(std::move(extent)) {}

    const TRawDataExtent& Extent() const { return m_extent; }
    qint64 End() const { return m_extent.CompleteEnd; }
    // Where the oldest byte still kept lies.
    qint64 Begin();
    // The bytes from `from` to `to`, one for each position: what is gone (before Begin(), a rotated
    // file deleted) reads as line ends. Throws std::runtime_error when a file cannot be read.
    QByteArray Read(qint64 from, qint64 to);
    // The file that holds the position, and the position in it.
    std::pair<QString, qint64> FileAt(qint64 position);

private:
    const std::vector<TRawDataSegment>& Segments();

    TRawDataExtent m_extent;
    std::vector<TRawDataSegment> m_segments;
    bool m_listed = false;
};

// One line of raw data: where it begins in the stream and its bytes without the line end, a view of
// the data it was split from, which its reader keeps while the line is used. A chunk of short lines
// then costs no allocation a line.
struct TRawDataLine
{
    qint64 Position = 0;
    QByteArrayView Bytes;
};

// The lines of raw data read from `position`, split as the readers split text: at CR, at LF, or at
// the pair CR LF; a line end at the very end opens no further line.
std::vector<TRawDataLine> SplitRawLines(QByteArrayView data, qint64 position);
bool IsRawLineEnd(char c);

} // namespace isservice
