#include "tel_u_textfile.h"

#include "tel_u_errors.h"

#include "core/Cp1250.h"

#include <QFile>
#include <QStringDecoder>

namespace telefony {

QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return kis::FromCp1250(bytes);
}

QString ReadTextFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ETelReaderError(QStringLiteral("Soubor „%1“ nelze číst: %2").arg(fileName, file.errorString()));
    return DecodeText(file.readAll());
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
