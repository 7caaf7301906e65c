#pragma once

#include "DatabaseTemplates.h"

#include "fb/DatabaseBuilder.h"
#include "kis/BuildInfo.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace kis::bench {

// A new database of the kind at the path, as a new installation makes it: a copy of the build's
// template for the archive's content, made once and shared with the tests.
inline kis::fb::ConnectionParams NewDatabase(const QString& path, kis::fb::DatabaseKind kind)
{
    const QString archive =
        QDir(QStringLiteral(KIS_PROGRAM_DIR)).filePath(QStringLiteral("UpdateScripts.zip"));
    const QString made =
        kis::test::DatabaseTemplate(QStringLiteral(KIS_DATABASE_TEMPLATE_DIR), archive, kind);
    if (!QFile::copy(made, path))
        qFatal("cannot copy %s to %s", qPrintable(made), qPrintable(path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    kis::fb::ConnectionParams params;
    params.Database = path;
    return params;
}

} // namespace kis::bench
