#include "RejectedLines.h"

#include "RawDataFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>

namespace isservice {

namespace {

// How far back a record is looked for: the records of the runs an import may repeat.
constexpr qint64 RecentRecords = qint64(256) << 10;

bool HasRecord(QFile& file, const QByteArray& key)
{
    const qint64 size = file.size();
    if (size == 0 || !file.seek(std::max<qint64>(0, size - RecentRecords)))
        return false;
    return file.read(RecentRecords).contains(key);
}

} // namespace

QString RejectedLinesPath(const QString& rawPath)
{
    const QFileInfo raw(rawPath);
    return raw.dir().filePath(raw.completeBaseName() + QStringLiteral(".rejected.txt"));
}

void SetLineAside(const QString& rawPath, const QString& key, const QString& where, const QString& reason,
                  const QByteArray& line)
{
    QFile file(RejectedLinesPath(rawPath));
    // The calls set aside are read as narrowly as the raw data they come from.
    if (!file.open(QIODevice::ReadWrite, RawDataPermissions))
        throw std::runtime_error(QStringLiteral("Soubor %1 nelze zapsat: %2")
                                     .arg(file.fileName(), file.errorString())
                                     .toStdString());
    const QByteArray keyText = QStringLiteral("; %1;").arg(key).toUtf8();
    if (HasRecord(file, keyText))
        return;
    QByteArray record = "# " + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + keyText + ' ' +
                        where.toUtf8() + "; " + reason.simplified().toUtf8() + '\n' + line + '\n';
    if (!file.seek(file.size()) || file.write(record) != record.size() || !file.flush())
        throw std::runtime_error(QStringLiteral("Soubor %1 nelze zapsat: %2")
                                     .arg(file.fileName(), file.errorString())
                                     .toStdString());
}

} // namespace isservice
