#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace telefony {

// The text of a statement or PBX output: UTF-16 when a byte-order mark or the pattern of its NULs
// shows it; UTF-8 when the whole file is valid UTF-8 (with or without a byte-order mark); else
// each line that is valid UTF-8 as such and the others as code page 1250, the encoding of files
// written on Czech Windows.
QString DecodeText(const QByteArray& bytes);

// The largest statement or PBX output a text reader takes: the text is held whole while it is read.
constexpr qint64 MaxTextFileBytes = qint64(64) << 20;

// The text of a file; throws ETelReaderError when it cannot be read or is larger than
// MaxTextFileBytes (refused unread).
QString ReadTextFile(const QString& fileName);

// The lines of a text, split at a carriage return, a line feed or the pair CR LF; a break at the
// end adds no empty line. The views point into `text`.
std::vector<QStringView> SplitLines(QStringView text);

// The lines of a file as texts of their own.
QStringList ReadTextFileLines(const QString& fileName);

} // namespace telefony
