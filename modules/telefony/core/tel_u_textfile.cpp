#include "tel_u_textfile.h"

#include "tel_u_errors.h"

#include "core/BoundedFile.h"
#include "core/Cp1250.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace telefony {

namespace {

// UTF-16 by its byte-order mark, or else by its NULs: in UTF-16 text most characters are Latin
// and leave one byte of each pair NUL, always the same one; text in CP1250 or UTF-8 has no NULs.
std::optional<QStringConverter::Encoding> Utf16Encoding(QByteArrayView bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 64 * 1024) / 2;
    qsizetype evenNuls = 0;
    qsizetype oddNuls = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenNuls += bytes[2 * i] == '\0' ? 1 : 0;
        oddNuls += bytes[2 * i + 1] == '\0' ? 1 : 0;
    }
    if (oddNuls * 4 >= pairs && evenNuls * 8 <= oddNuls && oddNuls > 0)
        return QStringConverter::Utf16LE;
    if (evenNuls * 4 >= pairs && oddNuls * 8 <= evenNuls && evenNuls > 0)
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// A file that is not UTF-8 as a whole is decoded line by line: a line that is valid UTF-8 was
// written so, the others are CP1250. One CP1250 line must not garble the UTF-8 ones.
QString DecodeLineByLine(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        end = end < 0 ? bytes.size() : end + 1;
        const QByteArrayView line = bytes.sliced(start, end - start);
        text += line.isValidUtf8() ? QString::fromUtf8(line) : kis::FromCp1250(line);
        start = end;
    }
    return text;
}

} // namespace

QString DecodeText(const QByteArray& bytes)
{
    if (const auto utf16 = Utf16Encoding(bytes)) {
        QStringDecoder decoder(*utf16); // drops the byte-order mark
        return decoder(bytes);
    }
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    if (view.isValidUtf8())
        return QString::fromUtf8(view);
    return DecodeLineByLine(view);
}

QString ReadTextFile(const QString& fileName)
{
    QString error;
    const std::optional<QByteArray> bytes = kis::ReadFileWithin(fileName, MaxTextFileBytes, error);
    if (!bytes)
        throw ETelReaderError(error);
    return DecodeText(*bytes);
}

std::vector<QStringView> SplitLines(QStringView text)
{
    std::vector<QStringView> lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines.push_back(text.sliced(start, i - start));
        i += (c == u'\r' && i + 1 < size && text[i + 1] == u'\n') ? 2 : 1;
        start = i;
    }
    if (start < size)
        lines.push_back(text.sliced(start));
    return lines;
}

QStringList ReadTextFileLines(const QString& fileName)
{
    const QString text = ReadTextFile(fileName);
    QStringList lines;
    for (const QStringView line : SplitLines(text))
        lines.append(line.toString());
    return lines;
}

} // namespace telefony
