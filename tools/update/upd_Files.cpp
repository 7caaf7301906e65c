#include "upd_Files.h"

#include "core/FileDescriptor.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

// The relative paths of the plain files below the update folder, sorted, links left alone, the
// record of a failed copy left out.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    const QDir root(folder);
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    // No links are listed, and linked folders are not entered.
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        if (relative != QLatin1String(kis::update::FailedCopyName))
            files << relative;
    }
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

// One file of a copy: written beside its target ("staged"), then renamed over it while the old
// one is kept under a second name ("backup").
struct CopiedFile
{
    QString Relative;
    bool Existed = false; // the target was there before the copy
};

QString TargetOf(const QString& programFolder, const CopiedFile& file)
{
    return QDir(programFolder).filePath(file.Relative);
}

QString StagedOf(const QString& programFolder, const CopiedFile& file)
{
    return BesideName(TargetOf(programFolder, file), ".update-new");
}

QString BackupOf(const QString& programFolder, const CopiedFile& file)
{
    return BesideName(TargetOf(programFolder, file), ".update-old");
}

// How far a copy went: staging (targets untouched), committing (every new file whole beside its
// target), rolling back (a failure: the old files go back).
enum class CopyState
{
    Staging,
    Committing,
    RollingBack
};

constexpr const char* StateNames[] = {"staging", "committing", "rolling-back"};

using StepHook = std::function<void()>;

bool WriteJournal(const QString& programFolder, CopyState state, const std::vector<CopiedFile>& files,
                  const StepHook& step)
{
    step();
    QByteArray text = QByteArray(StateNames[static_cast<int>(state)]) + '\n';
    for (const CopiedFile& file : files)
        text += (file.Existed ? "1 " : "0 ") + file.Relative.toUtf8() + '\n';
    QSaveFile journal(CopyJournalPath(programFolder));
    return journal.open(QIODevice::WriteOnly) && journal.write(text) == text.size() && journal.commit();
}

bool ReadJournal(const QString& programFolder, CopyState& state, std::vector<CopiedFile>& files)
{
    QFile journal(CopyJournalPath(programFolder));
    if (!journal.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = journal.readAll().split('\n');
    const auto named = std::find(std::begin(StateNames), std::end(StateNames), lines.value(0));
    if (named == std::end(StateNames))
        return false;
    state = static_cast<CopyState>(named - std::begin(StateNames));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.size() < 3 || line[1] != ' ')
            continue;
        const QString relative = QString::fromUtf8(line.mid(2));
        // Written by this program, but a journal naming a path outside the folder is not obeyed.
        if (relative.startsWith(u'/') || relative.split(u'/').contains(QStringLiteral("..")))
            return false;
        files.push_back({relative, line[0] == '1'});
    }
    return true;
}

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A second name for the old file keeps it whole while the new one is renamed over it.
bool KeepAside(const QString& target, const QString& backup)
{
    if (::link(QFile::encodeName(target).constData(), QFile::encodeName(backup).constData()) == 0)
        return true;
    const QFileInfo info(target);
    return info.isFile() && CopyContent(target, backup, info.permissions());
}

// Puts one staged file in place of its target, the old one kept aside first.
bool ReplaceTarget(const QString& programFolder, const CopiedFile& file)
{
    const QString target = TargetOf(programFolder, file);
    const QString backup = BackupOf(programFolder, file);
    if (Exists(target) && !Exists(backup) && !KeepAside(target, backup))
        return false;
    return Rename(StagedOf(programFolder, file), target);
}

// Brings every file of the journal to the state's end: the new files in place (committing) or the
// old ones (staging, rolling back), and nothing left beside them. A commit that cannot be finished
// is rolled back.
bool WorkOffJournal(
    const QString& programFolder, CopyState state, const std::vector<CopiedFile>& files,
    const StepHook& step = [] {})
{
    if (state == CopyState::Committing) {
        for (const CopiedFile& file : files) {
            step();
            if (Exists(StagedOf(programFolder, file)) && !ReplaceTarget(programFolder, file)) {
                if (!WriteJournal(programFolder, CopyState::RollingBack, files, step))
                    return false;
                state = CopyState::RollingBack;
                break;
            }
        }
    }
    bool whole = true;
    for (const CopiedFile& file : files) {
        step();
        const QString target = TargetOf(programFolder, file);
        const QString staged = StagedOf(programFolder, file);
        const QString backup = BackupOf(programFolder, file);
        if (state == CopyState::RollingBack) {
            // A file that had no target before is new exactly when its staged copy has gone.
            if (file.Existed && Exists(backup) && !Rename(backup, target))
                whole = false;
            else if (!file.Existed && !Exists(staged) && Exists(target) && !QFile::remove(target))
                whole = false;
        }
        if (Exists(staged))
            QFile::remove(staged);
        // A backup that could not be put back is the only copy of the old file.
        if (Exists(backup) && state != CopyState::RollingBack)
            QFile::remove(backup);
        if (Exists(staged) || (Exists(backup) && state != CopyState::RollingBack))
            whole = false;
    }
    step();
    return whole && QFile::remove(CopyJournalPath(programFolder));
}

// The copy of the update folder as one piece of work: staged, then committed or rolled back, each
// step written to the journal before it is taken.
class UpdateCopy
{
public:
    UpdateCopy(const QString& updateFolder, const QString& programFolder,
               const std::function<void(int)>& onStep, QString* failure)
        : m_updateFolder(updateFolder), m_programFolder(programFolder), m_failure(failure),
          m_step([this, onStep] {
              if (onStep)
                  onStep(m_steps);
              ++m_steps;
          })
    {}
    ~UpdateCopy()
    {
        if (!m_finished)
            RollBack();
    }
    UpdateCopy(const UpdateCopy&) = delete;
    UpdateCopy& operator=(const UpdateCopy&) = delete;

    bool Begin(const QStringList& relatives)
    {
        for (const QString& relative : relatives)
            m_files.push_back({relative, Exists(QDir(m_programFolder).filePath(relative))});
        m_journaled = WriteJournal(m_programFolder, CopyState::Staging, m_files, m_step);
        return m_journaled || Fail(CopyJournalPath(m_programFolder), "záznam kopírování nelze zapsat");
    }

    // Writes the new file beside its target, making the target's missing folders.
    bool Stage(const CopiedFile& file)
    {
        if (!MakeFolders(QFileInfo(file.Relative).path()))
            return Fail(file.Relative, "složku nelze vytvořit");
        const QString source = QDir(m_updateFolder).filePath(file.Relative);
        const QString staged = StagedOf(m_programFolder, file);
        const QFileInfo target(TargetOf(m_programFolder, file));
        // Program files keep the permissions they have; new ones take those of their copy.
        const QFileDevice::Permissions permissions =
            target.isFile() ? target.permissions() : QFileInfo(source).permissions();
        m_step();
        QFile::remove(staged);
        QFile::remove(BackupOf(m_programFolder, file));
        if (!CopyContent(source, staged, permissions))
            return Fail(file.Relative, "soubor nelze zapsat");
        return true;
    }

    bool StageAll()
    {
        for (const CopiedFile& file : m_files)
            if (!Stage(file))
                return false;
        return true;
    }

    // Puts the staged files in place of their targets, keeping the replaced ones aside.
    bool Commit()
    {
        if (!WriteJournal(m_programFolder, CopyState::Committing, m_files, m_step))
            return Fail(CopyJournalPath(m_programFolder), "záznam kopírování nelze zapsat");
        for (const CopiedFile& file : m_files) {
            m_step();
            if (!ReplaceTarget(m_programFolder, file))
                return Fail(TargetOf(m_programFolder, file), "soubor nelze nahradit");
        }
        m_finished = true;
        WorkOffJournal(m_programFolder, CopyState::Committing, m_files, m_step);
        return true;
    }

private:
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
        const QString text =
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(name), QString::fromUtf8(reason));
        qWarning("%s", qPrintable(text));
        if (m_failure)
            *m_failure = text;
        return false;
    }

    void RollBack()
    {
        if (!m_journaled)
            return;
        if (WriteJournal(m_programFolder, CopyState::RollingBack, m_files, m_step))
            WorkOffJournal(m_programFolder, CopyState::RollingBack, m_files, m_step);
        for (auto folder = m_createdFolders.crbegin(); folder != m_createdFolders.crend(); ++folder)
            QDir().rmdir(*folder);
    }

    QString m_updateFolder;
    QString m_programFolder;
    QString* m_failure;
    std::vector<CopiedFile> m_files;
    QStringList m_createdFolders;
    int m_steps = 0;
    StepHook m_step;
    bool m_journaled = false;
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

QString CopyJournalPath(const QString& programFolder)
{
    return QDir(programFolder).filePath(QLatin1String(kis::update::CopyJournalName));
}

bool CopyUpdateFiles(const QString& updateFolder, const QString& programFolder,
                     const std::function<void(int step)>& onStep, QString* failure)
{
    if (!RecoverUpdateCopy(programFolder, failure))
        return false;
    UpdateCopy copy(updateFolder, programFolder, onStep, failure);
    return copy.Begin(FilesBelow(updateFolder)) && copy.StageAll() && copy.Commit();
}

bool RecoverUpdateCopy(const QString& programFolder, QString* failure)
{
    const QString journal = CopyJournalPath(programFolder);
    if (!QFileInfo::exists(journal))
        return true;
    const auto fail = [&](const char* reason) {
        const QString text =
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(journal), QString::fromUtf8(reason));
        qWarning("%s", qPrintable(text));
        if (failure)
            *failure = text;
        return false;
    };
    CopyState state = CopyState::Staging;
    std::vector<CopiedFile> files;
    if (!ReadJournal(programFolder, state, files))
        return fail("záznam kopírování nelze přečíst");
    if (!WorkOffJournal(programFolder, state, files))
        return fail("kopírování podle záznamu nelze dokončit ani vrátit");
    return true;
}

bool WriteFailedCopy(const QString& updateFolder)
{
    QByteArray text;
    for (const QString& relative : FilesBelow(updateFolder)) {
        QFile file(QDir(updateFolder).filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QCryptographicHash md5(QCryptographicHash::Md5);
        if (!md5.addData(&file))
            return false;
        text += md5.result().toHex() + ' ' + relative.toUtf8() + '\n';
    }
    QSaveFile record(QDir(updateFolder).filePath(QLatin1String(kis::update::FailedCopyName)));
    return record.open(QIODevice::WriteOnly) && record.write(text) == text.size() && record.commit();
}

void DeleteFolderFiles(const QString& folder)
{
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (!QFile::remove(entry.absoluteFilePath()))
            return;
}
