#include "ProgramFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "core/RelativePath.h"
#include "core/UpdateNames.h"

#include <QSet>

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
    // Relative to an absolute root: a relative folder ("./rel") would come back as part of each name.
    const QDir root(QFileInfo(folder).absoluteFilePath());
    QStringList files;
    // Without QDir::Hidden neither files nor folders beginning with "." are listed or entered.
    QDirIterator it(root.path(), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        if (!IsLeftOut(relative))
            files << relative;
    }
    std::sort(files.begin(), files.end());
    return files;
}

QString RefusedNames(const QStringList& names, const QString& programFolder)
{
    QSet<QString> published;
    for (const QString& name : names) {
        const std::optional<QString> normal = kis::NormalRelativePath(name);
        // Hidden names in the program folder are the updater's.
        if (!normal || normal->startsWith(u'.') || normal->contains(QLatin1String("/.")))
            return QStringLiteral("Soubor \"%1\" nepatří do složky programu.").arg(name);
        if (published.contains(*normal))
            return QStringLiteral("Soubor \"%1\" je mezi zveřejněnými soubory dvakrát.").arg(*normal);
        published.insert(*normal);
    }
    const QDir program(programFolder);
    const QString updateFolder = QString::fromLatin1(kis::update::UpdateFolderName);
    for (const QString& name : published) {
        QStringList folders;
        for (qsizetype slash = name.indexOf(u'/'); slash >= 0; slash = name.indexOf(u'/', slash + 1))
            folders << name.left(slash);
        const QFileInfo inProgram(program.filePath(name));
        // The updater "update" lies beside the folder "Update": only the folder's own name clashes.
        if (name == updateFolder || name.compare(QLatin1String("LogBackups"), Qt::CaseInsensitive) == 0 ||
            (inProgram.isDir() && !inProgram.isSymLink()))
            return QStringLiteral("Soubor \"%1\" má jméno složky programu.").arg(name);
        for (const QString& folder : folders)
            if (published.contains(folder))
                return QStringLiteral("Soubor \"%1\" má jméno složky souboru \"%2\".").arg(folder, name);
    }
    return {};
}
