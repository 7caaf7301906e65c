#include "upd_Files.h"

#include "core/FileDescriptor.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool IsLeftOut(const QString& fileName)
{
    for (const char* name : {UpdaterFileName, ".GUID", "KestrovanIS.ini"})
        if (fileName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void CollectInto(const QString& folder, QStringList& files)
{
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& entry : entries)
        if (!IsLeftOut(entry.fileName()))
            files << entry.absoluteFilePath();
    // Hidden folders are those whose names begin with a dot.
    for (const QFileInfo& sub :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        CollectInto(sub.absoluteFilePath(), files);
}

int OpenForTest(const QByteArray& name)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    // Without the right to write, the locks can still be asked about; a running program gives
    // ETXTBSY and stays busy.
    if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
        return ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    return fd;
}

// The relative paths of the plain files below a folder, sorted, links left alone.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    // No links are listed, and linked folders are not entered.
    while (it.hasNext())
        files << root.relativeFilePath(it.next());
    std::sort(files.begin(), files.end());
    return files;
}

bool Rename(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Writes a whole copy of a file, on disk before the call returns.
bool CopyContent(const QString& source, const QString& target, QFileDevice::Permissions permissions)
{
    QFile from(source);
    QFile to(target);
    if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = from.read(buffer, sizeof buffer);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (to.write(buffer, read) != read)
            return false;
    }
    return to.flush() && ::fsync(to.handle()) == 0 && to.setPermissions(permissions);
}

QString BesideName(const QString& target, const char* suffix)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1String(suffix);
}

// The copy of the update folder as one piece of work: staged, then committed or rolled back.
class UpdateCopy
{
public:
    UpdateCopy(const QString& updateFolder, const QString& programFolder)
        : m_updateFolder(updateFolder), m_programFolder(programFolder)
    {}
    ~UpdateCopy()
    {
        if (!m_finished)
            RollBack();
    }
    UpdateCopy(const UpdateCopy&) = delete;
    UpdateCopy& operator=(const UpdateCopy&) = delete;

    // Writes the new file beside its target, making the target's missing folders.
    bool Stage(const QString& relative)
    {
        if (!MakeFolders(QFileInfo(relative).path()))
            return Fail(relative, "složku nelze vytvořit");
        File file;
        file.Source = QDir(m_updateFolder).filePath(relative);
        file.Target = QDir(m_programFolder).filePath(relative);
        file.Staged = BesideName(file.Target, ".update-new");
        file.Backup = BesideName(file.Target, ".update-old");
        const QFileInfo target(file.Target);
        // Program files keep the permissions they have; new ones take those of their copy.
        const QFileDevice::Permissions permissions =
            target.isFile() ? target.permissions() : QFileInfo(file.Source).permissions();
        QFile::remove(file.Staged);
        m_files.push_back(file);
        if (!CopyContent(file.Source, file.Staged, permissions))
            return Fail(relative, "soubor nelze zapsat");
        return true;
    }

    // Puts the staged files in place of their targets, keeping the replaced ones aside.
    bool Commit()
    {
        for (File& file : m_files) {
            const QFileInfo target(file.Target);
            if (target.exists() || target.isSymLink()) {
                QFile::remove(file.Backup);
                if (!KeepAside(file))
                    return Fail(file.Target, "původní soubor nelze odložit");
                file.HasBackup = true;
            }
            if (!Rename(file.Staged, file.Target))
                return Fail(file.Target, "soubor nelze nahradit");
            file.Committed = true;
        }
        for (const File& file : m_files)
            if (file.HasBackup)
                QFile::remove(file.Backup);
        m_finished = true;
        return true;
    }

private:
    struct File
    {
        QString Source;
        QString Target;
        QString Staged;
        QString Backup;
        bool HasBackup = false;
        bool Committed = false;
    };

    static bool KeepAside(const File& file)
    {
        // A second name for the old file keeps it whole while the new one is renamed over it.
        if (::link(QFile::encodeName(file.Target).constData(), QFile::encodeName(file.Backup).constData()) ==
            0)
            return true;
        const QFileInfo target(file.Target);
        return target.isFile() && CopyContent(file.Target, file.Backup, target.permissions());
    }

    bool MakeFolders(const QString& relativeFolder)
    {
        if (relativeFolder == QLatin1String("."))
            return true;
        QString path = m_programFolder;
        for (const QString& part : relativeFolder.split(u'/', Qt::SkipEmptyParts)) {
            path = QDir(path).filePath(part);
            const QFileInfo info(path);
            if (info.isDir() && !info.isSymLink())
                continue;
            if (info.exists() || info.isSymLink() || !QDir().mkdir(path))
                return false;
            m_createdFolders << path;
        }
        return true;
    }

    bool Fail(const QString& name, const char* reason)
    {
        qWarning("%s: %s", qPrintable(QDir::toNativeSeparators(name)), reason);
        return false;
    }

    void RollBack()
    {
        for (auto file = m_files.rbegin(); file != m_files.rend(); ++file) {
            if (file->Committed) {
                if (file->HasBackup)
                    Rename(file->Backup, file->Target);
                else
                    QFile::remove(file->Target);
            } else {
                // The target is as it was: what lies beside it is ours.
                QFile::remove(file->Staged);
                QFile::remove(file->Backup);
            }
        }
        for (auto folder = m_createdFolders.crbegin(); folder != m_createdFolders.crend(); ++folder)
            QDir().rmdir(*folder);
    }

    QString m_updateFolder;
    QString m_programFolder;
    std::vector<File> m_files;
    QStringList m_createdFolders;
    bool m_finished = false;
};

} // namespace

QStringList CollectFiles(const QString& folder)
{
    QStringList files;
    CollectInto(folder, files);
    return files;
}

bool IsFileFree(const QString& fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    const kis::FileDescriptor file(OpenForTest(name));
    if (file.Get() < 0)
        return errno == ENOENT;
    if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    ::flock(file.Get(), LOCK_UN);
    struct flock range = {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    if (::fcntl(file.Get(), F_OFD_GETLK, &range) != 0)
        return false;
    return range.l_type == F_UNLCK;
}

bool CopyUpdateFiles(const QString& updateFolder, const QString& programFolder)
{
    UpdateCopy copy(updateFolder, programFolder);
    for (const QString& relative : FilesBelow(updateFolder))
        if (!copy.Stage(relative))
            return false;
    return copy.Commit();
}

void DeleteFolderFiles(const QString& folder)
{
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!QFile::remove(entry.absoluteFilePath()))
            return;
}
