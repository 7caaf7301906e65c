#include "BoundedFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kis {

QString SizeText(qint64 bytes)
{
    if (bytes < KiB)
        return QStringLiteral("%1 bajtů").arg(bytes);
    // In tenths rounded up, so that a file just over a bound never reads as within it.
    const qint64 unit = bytes < MiB ? KiB : MiB;
    const qint64 tenths = (bytes * 10 + unit - 1) / unit;
    const QString number = tenths % 10 == 0 ? QString::number(tenths / 10)
                                            : QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
    return number + (unit == KiB ? QStringLiteral(" kB") : QStringLiteral(" MB"));
}

QString TooLargeFileText(qint64 size, qint64 limit)
{
    return QStringLiteral("Soubor má %1, může mít nejvýše %2.").arg(SizeText(size), SizeText(limit));
}

std::optional<QByteArray> ReadFileWithin(const QString& path, qint64 limit, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Soubor nelze přečíst: %1").arg(file.errorString());
        return std::nullopt;
    }
    if (file.size() > limit) {
        error = TooLargeFileText(file.size(), limit);
        return std::nullopt;
    }
    // A file that grows while it is read, or a device that tells no size, is read in pieces up to
    // one byte past the bound, so that no more is ever held.
    QByteArray bytes;
    bytes.reserve(std::min(file.size(), limit) + 1);
    char piece[64 * KiB];
    while (bytes.size() <= limit) {
        const qint64 read = file.read(piece, std::min<qint64>(sizeof piece, limit + 1 - bytes.size()));
        if (read <= 0)
            break;
        bytes.append(piece, read);
    }
    if (bytes.size() > limit) {
        error = TooLargeFileText(std::max(file.size(), qint64(bytes.size())), limit);
        return std::nullopt;
    }
    if (file.error() != QFileDevice::NoError) {
        error = QStringLiteral("Soubor nelze přečíst: %1").arg(file.errorString());
        return std::nullopt;
    }
    return bytes;
}

std::optional<QString> FileOverBound(const QString& path, qint64 limit)
{
    const QFileInfo info(path);
    if (!info.exists() || info.size() <= limit)
        return std::nullopt;
    return TooLargeFileText(info.size(), limit);
}

} // namespace kis
