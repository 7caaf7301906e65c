/*
 * Makes the folder for the engine's lock files if it is absent, then checks it and returns the
 * first obstacle found, or an empty string. The folder is opened once and its owner, mode and
 * entries are read through that descriptor, so these checks concern one and the same folder even
 * if its name is changed meanwhile. The helpers choose the mode of a new folder, test group
 * membership and look for links. The order matters: the mode is set before it is read, and the
 * entries are searched last, when access by others has been settled.
 */
#include "LockFolder.h"

#include "core/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kis::fb {

namespace {

QString SystemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The effective group is compared first, since the list from getgroups need not contain it.
bool InOwnGroups(gid_t group)
{
    if (group == ::getegid())
        return true;
    // With a size of 0 getgroups only returns the number of groups; the second call fills the
    // vector.
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return false;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    // A failed call gives -1, which std::max turns into an empty range, so the answer is then
    // false.
    const int filled = ::getgroups(count, groups.data());
    return std::find(groups.begin(), groups.begin() + std::max(filled, 0), group) != groups.end();
}

// The first symbolic link in the folder, empty when there is none.
QString FirstSymbolicLink(int folder)
{
    // closedir also closes the descriptor that the stream was made from, so it gets a duplicate
    // and the caller's stays open.
    const int listed = ::dup(folder);
    if (listed < 0)
        return {};
    const std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(listed), &::closedir);
    // fdopendir takes the descriptor over only when it succeeds; after a failure it must be closed
    // here.
    if (!entries) {
        ::close(listed);
        return {};
    }
    while (const dirent* entry = ::readdir(entries.get())) {
        struct stat info = {};
        // Without AT_SYMLINK_NOFOLLOW the link's target would be described and S_ISLNK would not
        // hold.
        if (::fstatat(folder, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
            return QFile::decodeName(entry->d_name);
    }
    return {};
}

// A parent with set-group-ID gives mode 2770, so that files made in the folder inherit its group;
// otherwise the mode is 0700.
mode_t NewFolderMode(const QString& parent)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(parent).constData(), &info) == 0 && (info.st_mode & S_ISGID))
        return S_ISGID | S_IRWXU | S_IRWXG;
    return S_IRWXU;
}

} // namespace

QString PrepareLockFolder(const QString& path)
{
    const QString shown = QDir::toNativeSeparators(path);
    const QByteArray name = QFile::encodeName(path);
    const QString parent = QFileInfo(path).absolutePath();
    // A data folder made here is its user's alone, as the program makes it.
    if (!QFileInfo::exists(parent) && QDir().mkpath(QFileInfo(parent).absolutePath()))
        ::mkdir(QFile::encodeName(parent).constData(), S_IRWXU);
    const mode_t mode = NewFolderMode(parent);
    const bool created = ::mkdir(name.constData(), mode) == 0;
    // EEXIST is no failure: the folder was there before, or another process has just made it, and
    // it goes through the same checks.
    if (!created && errno != EEXIST)
        return QStringLiteral("Složku zámků databází %1 nelze vytvořit (%2).").arg(shown, SystemError(errno));

    // Reads errno at the time of the call, so it must be called before anything else can change
    // errno.
    const auto unopened = [&shown] {
        return QStringLiteral("Složku zámků databází %1 nelze otevřít (%2).").arg(shown, SystemError(errno));
    };
    const FileDescriptor folder(::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.Get() < 0) {
        // Depending on the system, a link in the last part of the path gives either of these two
        // codes; a plain file gives ENOTDIR.
        if (errno == ELOOP || errno == ENOTDIR)
            return QStringLiteral("Složka zámků databází %1 není složka, ale odkaz nebo soubor.").arg(shown);
        return unopened();
    }
    // The user's umask would take the group's write permission away.
    if (created)
        ::fchmod(folder.Get(), mode);
    struct stat info = {};
    if (::fstat(folder.Get(), &info) != 0)
        return unopened();

    // Another user's folder is accepted when its group is one of the process's groups.
    const bool own = info.st_uid == ::geteuid();
    if (!own && !InOwnGroups(info.st_gid))
        return QStringLiteral(
                   "Složka zámků databází %1 patří jinému uživateli i skupině, do které nepatříte.")
            .arg(shown);
    // Others lose reading and searching as well as writing: 0777 becomes 0770.
    if (info.st_mode & S_IWOTH) {
        // Anybody could plant links there; only the owner can take that back.
        if (!own || ::fchmod(folder.Get(), info.st_mode & ~static_cast<mode_t>(S_IRWXO)) != 0)
            return QStringLiteral("Do složky zámků databází %1 smí zapisovat každý uživatel.").arg(shown);
    }
    // AT_EACCESS asks for the effective user, as the owner test above does. Making a file needs
    // both writing and searching.
    if (::faccessat(AT_FDCWD, name.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("Do složky zámků databází %1 nelze zapisovat.").arg(shown);
    if (const QString link = FirstSymbolicLink(folder.Get()); !link.isEmpty())
        return QStringLiteral("Ve složce zámků databází %1 je symbolický odkaz \"%2\"; odstraňte ho.")
            .arg(shown, link);
    return {};
}

} // namespace kis::fb
