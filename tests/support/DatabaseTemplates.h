#pragma once

#include "fb/Attachment.h"
#include "fb/DatabaseBuilder.h"
#include "fb/UpdateArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QString>

#include <stdexcept>

namespace kis::test {

// A database of the kind as the archive's scripts make it, built once per archive content into the
// folder and kept there for every later test and benchmark run (a process that finds another one
// building it waits); its path.
inline QString DatabaseTemplate(const QString& folder, const QString& archivePath, fb::DatabaseKind kind)
{
    QFile archive(archivePath);
    if (!archive.open(QIODevice::ReadOnly))
        throw std::runtime_error("UpdateScripts.zip is missing: build the project first");
    const QByteArray digest =
        QCryptographicHash::hash(archive.readAll(), QCryptographicHash::Md5).toHex().left(12);
    QDir().mkpath(folder);
    const QString name =
        (kind == fb::DatabaseKind::Settings ? QStringLiteral("settings-") : QStringLiteral("base-")) +
        QString::fromLatin1(digest) + QStringLiteral(".fdb");
    const QString path = QDir(folder).filePath(name);
    if (QFile::exists(path))
        return path;

    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw std::runtime_error("cannot lock the database template");
    if (QFile::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    const fb::UpdateArchive updateArchive(archivePath);
    fb::ConnectionParams params;
    params.Database = building;
    fb::DatabaseBuilder(updateArchive, kind).Create(params);
    if (!QFile::rename(building, path))
        throw std::runtime_error("cannot store the database template");
    return path;
}

} // namespace kis::test
