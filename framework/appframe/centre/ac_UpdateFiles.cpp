/*
 * Decides which names of the published list may be written below the program folder, and looks
 * after the update folder and its record of a failed copy. CheckedProgramFiles takes each row
 * through normalising, the local-only filter, the duplicate and size tests and a look at the disk,
 * then compares the accepted names with one another. It reports faults as exceptions, while the
 * folder functions answer with plain results. Nothing is remembered between calls.
 */
#include "ac_UpdateFiles.h"

#include "appframe/runtime/ac_Exception.h"

#include "core/RelativePath.h"
#include "core/UpdateNames.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// What stands at the path without following a link at its end.
enum class Found
{
    Nothing,
    Folder,
    Other
};

Found WhatIsAt(const QString& path)
{
    const QFileInfo info(path);
    // Asked first because exists() and isDir() follow links: a link to a folder would pass as a
    // folder, and a broken link as nothing at all.
    if (info.isSymLink())
        return Found::Other;
    if (!info.exists())
        return Found::Nothing;
    return info.isDir() ? Found::Folder : Found::Other;
}

// The folders a name lies in, from the outermost: "a/b/c.so" gives "a", "a/b".
QStringList FoldersOf(const QString& name)
{
    QStringList folders;
    // For "a/b/c.so" the slashes at 1 and 3 give "a" and "a/b"; a name without a slash gives an
    // empty list.
    for (qsizetype slash = name.indexOf(u'/'); slash >= 0; slash = name.indexOf(u'/', slash + 1))
        folders << name.left(slash);
    return folders;
}

// The updater makes missing folders and renames the new file over the old one: neither works where a
// folder stands in the file's place or something else than a folder in one of its folders' place.
void CheckPlaceInProgramFolder(const TacProgramFile& file, const QString& programFolder)
{
    const QDir root(programFolder);
    const QString updateFolder = QString::fromLatin1(kis::update::UpdateFolderName);
    // The slash in the prefix keeps the test to the folder itself: a name that merely begins with
    // the same letters passes.
    if (file.Name == updateFolder || file.Name.startsWith(updateFolder + u'/') ||
        WhatIsAt(root.filePath(file.Name)) == Found::Folder)
        throw EacException(QStringLiteral("Soubor \"%1\" má jméno složky programu.").arg(file.Listed));
    // A folder that does not exist yet passes, since the updater makes it. A link counts as
    // something else even when it leads to a folder.
    for (const QString& folder : FoldersOf(file.Name))
        if (WhatIsAt(root.filePath(folder)) == Found::Other)
            throw EacException(QStringLiteral("Soubor \"%1\" nelze zapsat: \"%2\" ve složce programu není "
                                              "složka.")
                                   .arg(file.Listed, folder));
}

} // namespace

QString NormalProgramFileName(const QString& fileName)
{
    const std::optional<QString> name = kis::NormalRelativePath(fileName);
    if (!name)
        return {};
    // Each part is tested, not just the first: "lib/.x/a.so" is refused because of ".x".
    for (const QString& part : name->split(u'/'))
        if (part.startsWith(u'.'))
            return {};
    return *name;
}

bool IsLocalOnlyFile(const QString& name)
{
    // The log and settings names match in any subfolder, since only the last part is compared; the
    // backups match only directly in the top folder of that name.
    const QFileInfo info(name);
    for (const char* local : {"KestrovanIS.log", "KestrovanIS.Ini"})
        if (info.fileName().compare(QLatin1String(local), Qt::CaseInsensitive) == 0)
            return true;
    return info.path().compare(QLatin1String("LogBackups"), Qt::CaseInsensitive) == 0;
}

std::vector<TacProgramFile> CheckedProgramFiles(const std::vector<TacProgramFile>& listed,
                                                const QString& programFolder, qint64 maxSize)
{
    std::vector<TacProgramFile> files;
    // The key is the normal name, so "lib\a.so" and "lib/./a.so" meet as one file, and the value
    // lets the message quote the earlier spelling.
    QHash<QString, QString> spellings; // one spelling -> as listed
    for (const TacProgramFile& row : listed) {
        TacProgramFile file = row;
        file.Name = NormalProgramFileName(row.Listed);
        if (file.Name.isEmpty())
            throw EacException(QStringLiteral("Soubor \"%1\" nepatří do složky programu.").arg(row.Listed));
        // Skipped before the remaining tests, so a repeated or oversized local-only row does not
        // stop the update.
        if (IsLocalOnlyFile(file.Name))
            continue;
        if (const auto earlier = spellings.constFind(file.Name); earlier != spellings.cend())
            throw EacException(
                QStringLiteral("Soubor \"%1\" je v seznamu programových souborů dvakrát (\"%2\" "
                               "a \"%3\").")
                    .arg(file.Name, *earlier, row.Listed));
        // An unknown size (-1) passes here; Fetch then applies the limit while streaming. The size
        // in the message is rounded up, so one byte over 10 MB reads as 11 against 10 and not as
        // 10 against 10.
        if (maxSize >= 0 && file.Size > maxSize)
            throw EacException(
                QStringLiteral("Soubor \"%1\" má %2 MB, víc než povolených %3 MB (systémové nastavení "
                               "AppCentre.MaxProgramFileMB).")
                    .arg(file.Listed)
                    .arg((file.Size + MiB - 1) / MiB)
                    .arg(maxSize / MiB));
        CheckPlaceInProgramFolder(file, programFolder);
        spellings.insert(file.Name, row.Listed);
        files.push_back(std::move(file));
    }
    // A second pass is needed because "lib" may be listed before or after "lib/a.so", and the look
    // at the disk cannot see a clash between two new files.
    for (const TacProgramFile& file : files)
        for (const QString& folder : FoldersOf(file.Name))
            if (spellings.contains(folder))
                throw EacException(QStringLiteral("Soubor \"%1\" má jméno složky souboru \"%2\".")
                                       .arg(spellings.value(folder), file.Listed));
    return files;
}

bool ClearUpdateFolder(const QString& folder)
{
    // QDir::System also lists entries such as broken links, which would otherwise stay behind. A
    // folder that does not exist gives no entries and counts as emptied.
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // A link to a folder is removed as a link; going through it would delete the files it
        // leads to.
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? QDir(entry.absoluteFilePath()).removeRecursively()
                                 : QFile::remove(entry.absoluteFilePath());
        if (!removed)
            return false;
    }
    return true;
}

bool IsRunnableContent(const QByteArray& head)
{
    // The literal is split because "E" is a hexadecimal digit and would be read as part of the \x
    // escape.
    return head.startsWith("\x7f"
                           "ELF") ||
           head.startsWith("#!");
}

QStringList FailedCopy(const QString& updateFolder)
{
    QFile file(QDir(updateFolder).filePath(QLatin1String(kis::update::FailedCopyName)));
    // A missing record and an unreadable one both count as no failed copy.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    lines.sort();
    return lines;
}

void ForgetFailedCopy(const QString& updateFolder)
{
    QFile::remove(QDir(updateFolder).filePath(QLatin1String(kis::update::FailedCopyName)));
}
