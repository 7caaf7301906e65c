#include "NamedLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kis::lock {

namespace {

QString RuntimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

// The holder keeps a flock on its open lock file for as long as it lives; the kernel drops it
// when the process ends, however it ends.
bool FileLockedByAnotherProcess(const QString& fileName)
{
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool locked = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::flock(fd, LOCK_UN);
    else
        locked = errno == EWOULDBLOCK;
    ::close(fd);
    return locked;
}

} // namespace

QString NamedLockFileName(const QString& name)
{
    QString fileName = name;
    fileName.replace(u'/', u'_');
    return QDir(RuntimeFolder()).filePath(fileName + QStringLiteral(".lock"));
}

std::unique_ptr<QLockFile> AcquireNamedLock(const QString& name)
{
    auto lock = std::make_unique<QLockFile>(NamedLockFileName(name));
    // Only a dead holder makes a lock stale, never its age.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

bool IsNamedLockHeld(const QString& name)
{
    const QString fileName = NamedLockFileName(name);
    QLockFile lock(fileName);
    qint64 pid = 0;
    QString hostName;
    QString appName;
    if (!lock.getLockInfo(&pid, &hostName, &appName))
        return false;
    // Our own lock: opening and closing the file here would drop this process's fcntl lock.
    if (pid == QCoreApplication::applicationPid() && hostName == QSysInfo::machineHostName())
        return true;
    return FileLockedByAnotherProcess(fileName);
}

} // namespace kis::lock
