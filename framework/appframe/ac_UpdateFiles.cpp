/*
 * Checks listed names, compares digests and writes files for the program update. The functions
 * share no state: a caller gets a path from ProgramFileTarget, can test the file there with
 * FileHasDigest and can pass the same path to WriteWholeFile. ClearUpdateFolder works apart from
 * them, on a whole folder.
 */
#include "ac_UpdateFiles.h"

#include "ac_md5.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A new program file may be run when it is a program or a script.
QFileDevice::Permissions PermissionsFor(const QByteArray& content)
{
    QFileDevice::Permissions permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    // The literal is split because in one piece the E would be read as a further hex digit of the
    // escape.
    if (content.startsWith("\x7f"
                           "ELF") ||
        content.startsWith("#!"))
        permissions |= QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return permissions;
}

} // namespace

QString ProgramFileTarget(const QString& folder, const QString& fileName)
{
    QString name = fileName.trimmed();
    name.replace(u'\\', u'/');
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u':') || name.contains(u'\0'))
        return {};
    for (const QString& part : name.split(u'/'))
        if (part == QLatin1String(".."))
            return {};
    const QString root = QDir::cleanPath(folder);
    const QString target = QDir::cleanPath(root + u'/' + name);
    // The slash after the root also refuses a sibling, such as /a/app2 beside /a/app, and the name
    // ".", which normalises to the folder itself.
    if (!target.startsWith(root + u'/') || target.size() <= root.size() + 1)
        return {};
    return target;
}

bool IsLocalOnlyFile(const QString& fileName)
{
    QString name = fileName;
    name.replace(u'\\', u'/');
    const QFileInfo info(name);
    for (const char* local : {"KestrovanIS.log", "KestrovanIS.Ini"})
        if (info.fileName().compare(QLatin1String(local), Qt::CaseInsensitive) == 0)
            return true;
    // With the backslash already turned, LogBackups\a.log has the path LogBackups.
    return info.path().compare(QLatin1String("LogBackups"), Qt::CaseInsensitive) == 0;
}

bool FileHasDigest(const QString& path, const QString& digest)
{
    const QFileInfo info(path);
    return info.isFile() && MD5Print(MD5File(path)).compare(digest.trimmed(), Qt::CaseInsensitive) == 0;
}

QString WriteWholeFile(const QString& path, const QByteArray& content)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("Složku %1 nelze vytvořit.")
            .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    QSaveFile file(path);
    // Permissions are set before the commit, so a program appears under its final name already
    // executable.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.setPermissions(PermissionsFor(content)) || !file.commit())
        return file.errorString();
    return {};
}

bool ClearUpdateFolder(const QString& folder)
{
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // isDir follows links, so a link to a folder is removed as a link and the folder it points
        // to keeps its files.
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? QDir(entry.absoluteFilePath()).removeRecursively()
                                 : QFile::remove(entry.absoluteFilePath());
        if (!removed)
            return false;
    }
    return true;
}
