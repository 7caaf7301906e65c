#include "ProgramFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace {

bool IsLeftOut(const QString& relative)
{
    for (const char* folder : {"Update/", "firebird/lock/", "LogBackups/"})
        if (relative.startsWith(QLatin1String(folder), Qt::CaseInsensitive))
            return true;
    const QString name = QFileInfo(relative).fileName();
    for (const char* local : {"KestrovanIS.log", "KestrovanIS.ini"})
        if (name.compare(QLatin1String(local), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QStringList PublishedFiles(const QString& folder)
{
    const QDir root(folder);
    QStringList files;
    // Without QDir::Hidden neither files nor folders beginning with "." are listed or entered.
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        if (!IsLeftOut(relative))
            files << relative;
    }
    std::sort(files.begin(), files.end());
    return files;
}
