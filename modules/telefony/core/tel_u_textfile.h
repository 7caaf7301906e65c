#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace telefony {

// The text of a statement or PBX output: UTF-8 when the bytes are valid UTF-8 (with or without a
// byte-order mark), else code page 1250, the encoding of files written on Czech Windows.
QString DecodeText(const QByteArray& bytes);

// The text of a file; throws ETelReaderError when it cannot be read.
QString ReadTextFile(const QString& fileName);

// The lines of a text, split at a carriage return, a line feed or the pair CR LF; a break at the
// end adds no empty line. The views point into `text`.
std::vector<QStringView> SplitLines(QStringView text);

// The lines of a file as texts of their own.
QStringList ReadTextFileLines(const QString& fileName);

} // namespace telefony
