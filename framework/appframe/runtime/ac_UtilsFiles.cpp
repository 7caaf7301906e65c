// File and folder routines of ac_Utils.
#include "ac_Exception.h"
#include "ac_Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <optional>

#include <sys/stat.h>

namespace {

// Declared ahead because ClearContent and RemoveEntry call each other to walk down the tree.
bool RemoveEntry(const QFileInfo& entry, bool removeFolders);

// The mode bits of a folder or file; none when it cannot be read.
std::optional<mode_t> ModeOf(const QString& path)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // The mask drops the file type and keeps the permissions with the set-id and sticky bits:
    // 040755 becomes 0755.
    return status.st_mode & 07777;
}

// Uses chmod because Qt's permission flags have no set-id or sticky bits, which a shared folder
// needs to keep.
bool SetMode(const QString& path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// Either bit is enough: 0775 and 02755 count as shared, 0755 does not.
bool SharedWithGroup(mode_t folderMode)
{
    return (folderMode & (S_IWGRP | S_ISGID)) != 0;
}

bool ClearContent(const QString& folder, bool removeFolders)
{
    QDir dir(folder);
    // A folder without write permission cannot lose its entries.
    QFile::setPermissions(folder,
                          QFile::permissions(folder) | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    bool result = true;
    // Hidden and System bring in dot files, broken links and special files; any of them left
    // behind would make a later rmdir fail.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // The call stands before "&& result", so one failure does not stop the remaining entries from
    // being removed.
    for (const QFileInfo& entry : entries)
        result = RemoveEntry(entry, removeFolders) && result;
    return result;
}

bool RemoveEntry(const QFileInfo& entry, bool removeFolders)
{
    // A link goes itself; what it points to stays.
    if (entry.isSymLink() || !entry.isDir())
        return QFile::remove(entry.absoluteFilePath());
    const bool cleared = ClearContent(entry.absoluteFilePath(), removeFolders);
    // With removeFolders false the subfolders are emptied but the folder tree stays.
    return removeFolders ? cleared && QDir().rmdir(entry.absoluteFilePath()) : cleared;
}

// Merges the source into the destination: entries of the same name are replaced and others there
// stay. A failed entry makes the result false, but copying goes on.
bool CopyContent(const QString& source, const QString& destination)
{
    if (!QDir().mkpath(destination))
        return false;
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    bool result = true;
    for (const QFileInfo& entry : entries) {
        const QString target = QDir(destination).filePath(entry.fileName());
        if (entry.isDir() && !entry.isSymLink()) {
            result = CopyContent(entry.absoluteFilePath(), target) && result;
            continue;
        }
        // QFile::copy refuses an existing target, so it is removed first. exists() follows links
        // and is false for a broken one, hence the second test.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
            QFile::remove(target);
        result = QFile::copy(entry.absoluteFilePath(), target) && result;
    }
    return result;
}

} // namespace

// True for folders that must not be emptied: an empty name, the root, the home folder and its
// parents. ClearDir and MoveFolderContent refuse these.
bool IsProtectedFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty())
        return true;
    const QFileInfo info(folder);
    // The canonical path sees through links, so a link to the home folder is caught too. It is
    // empty for a missing folder, which therefore gets a cleaned absolute path.
    const QString path = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    if (path.isEmpty() || path == QDir::rootPath())
        return true;
    const QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    // With home at /home/user, /home is protected and /home/user/docs is not. The added slash
    // keeps /home/us from matching.
    return home == path || home.startsWith(path + u'/');
}

QString NormalDir(const QString& folder)
{
    // An empty name stays empty; a slash added to it would turn it into the root.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

QString RemoveBackSlash(const QString& folder)
{
    // The size test keeps a lone "/" whole, as chopping it would leave an empty name.
    if (folder.size() < 2 || !folder.endsWith(u'/'))
        return folder;
    return folder.chopped(1);
}

QString GetTempDir()
{
    return NormalDir(QDir::tempPath());
}

// Creates an empty file and returns its name; the caller has to delete it. The extension may come
// with or without its dot.
QString GetTempFile(const QString& extension)
{
    QString suffix = extension;
    if (!suffix.isEmpty() && !suffix.startsWith(u'.'))
        suffix.prepend(u'.');
    // QTemporaryFile creates the file exclusively, so no other process can take the name.
    QTemporaryFile file(GetTempDir() + QStringLiteral("~XXXXXX") + suffix);
    // Without this the file would be deleted as soon as the local object goes out of scope.
    file.setAutoRemove(false);
    if (!file.open())
        throw EacException(QStringLiteral("Nepodařilo se vytvořit dočasný soubor ve složce \"%1\": %2")
                               .arg(QDir::tempPath(), file.errorString()));
    return file.fileName();
}

qint64 FileSizeByName(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EacException(
            QStringLiteral("Soubor \"%1\" nelze otevřít: %2").arg(fileName, file.errorString()));
    return file.size();
}

bool CanWriteToFile(const QString& fileName)
{
    // Opening for writing would create a missing file, so its existence is checked first.
    if (!QFileInfo::exists(fileName))
        return false;
    QFile file(fileName);
    // Append keeps the content; WriteOnly alone would truncate the file being tested.
    return file.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool MakePrivateFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (!QFileInfo(folder).isDir()) {
        const QFileInfo info(folder);
        if (!QDir().mkpath(info.absolutePath()))
            return false;
        // The mode is given at creation, so the folder is not open to others even briefly. Parents
        // made by mkpath above get the default mode.
        return QDir().mkdir(info.absoluteFilePath(),
                            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const std::optional<mode_t> mode = ModeOf(folder);
    if (!mode)
        return false;
    // The owner gains full access and others lose theirs; the group keeps its bits only in a
    // shared folder. So 0755 becomes 0700 and 02775 becomes 02770.
    const mode_t wanted = (*mode | S_IRWXU) & ~(SharedWithGroup(*mode) ? S_IRWXO : (S_IRWXG | S_IRWXO));
    // An already fitting mode needs no chmod, which would fail on a folder owned by another user.
    return wanted == *mode || SetMode(folder, wanted);
}

bool RestrictFileAccess(const QString& file)
{
    const std::optional<mode_t> folder = ModeOf(QFileInfo(file).absolutePath());
    // The containing folder decides: 0660 when it is shared with the group, otherwise 0600, also
    // when its mode cannot be read.
    const mode_t wanted = S_IRUSR | S_IWUSR | (folder && SharedWithGroup(*folder) ? S_IRGRP | S_IWGRP : 0);
    return ModeOf(file) == wanted || SetMode(file, wanted);
}

// Only the last part of the mask is a pattern, and folders are not matched. The result is false
// when nothing matched; the first failure stops the run, with earlier files already gone.
bool DeleteFiles(const QString& fileMask)
{
    const QFileInfo mask(fileMask);
    if (mask.fileName().isEmpty())
        return false;
    const QFileInfoList files =
        mask.dir().entryInfoList({mask.fileName()}, QDir::Files | QDir::System, QDir::Name);
    bool any = false;
    for (const QFileInfo& file : files) {
        if (file.fileName().startsWith(u'.'))
            continue;
        any = true;
        if (!QFile::remove(file.absoluteFilePath()))
            return false;
    }
    return any;
}

bool DeleteFilesEx(const QStringList& fileMasks)
{
    // A mask without a match counts as a failure, so the masks after it are not tried.
    for (const QString& mask : fileMasks) {
        if (!DeleteFiles(mask))
            return false;
    }
    return true;
}

bool ClearDir(const QString& folder, bool removeFolder)
{
    if (IsProtectedFolder(folder))
        return false;
    const QFileInfo info(folder);
    if (!info.isDir())
        return false;
    // A link is resolved to the real folder, since rmdir below does not work on a link.
    const QString path = info.canonicalFilePath();
    const bool cleared = ClearContent(path, removeFolder);
    if (!removeFolder || !cleared)
        return cleared;
    return QDir().rmdir(path);
}

bool DeleteToRecycleBin(const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return false;
    return DeleteFileToRecykleBin(fileName);
}

bool DeleteFileToRecykleBin(const QString& fileName)
{
    return QFile::moveToTrash(fileName);
}

// Copies the content into the destination, which is created when missing; the source keeps its
// entries.
bool MoveFolderContent(const QString& source, const QString& destination)
{
    if (IsProtectedFolder(source) || IsProtectedFolder(destination))
        return false;
    const QFileInfo from(source);
    if (!from.isDir())
        return false;
    const QString to = QFileInfo(destination).absoluteFilePath();
    // Copying a folder into itself would never end.
    const QString fromPath = from.canonicalFilePath();
    if (to == fromPath || to.startsWith(fromPath + u'/'))
        return false;
    return CopyContent(fromPath, to);
}

// Returns 0 for success and 1 for failure.
int RenameDir(const QString& oldName, const QString& newName)
{
    if (oldName.isEmpty() || newName.isEmpty())
        return 1;
    return QDir().rename(oldName, newName) ? 0 : 1;
}
