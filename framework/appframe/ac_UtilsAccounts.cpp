// Database accounts of ac_Utils.
#include "ac_Logger.h"
#include "ac_Utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <unistd.h>

namespace {

void LogRefusedFile(const QString& fileName)
{
    // Without a default logger the refusal leaves no trace.
    if (TacLogger* logger = DefaultLogger()) {
        TacLoggerGroupScope group(TacLoggerGroup::Framework);
        logger->Writeln(QStringLiteral("Soubor s heslem správce \"%1\" není přístupný jen jeho vlastníkovi, "
                                       "nepoužívám ho.")
                            .arg(fileName),
                        lfTimeStamp);
    }
}

} // namespace

bool IsOwnerOnlyFile(const QFileInfo& file)
{
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The owner must be the effective user, under whose rights the file is opened. One group or
    // other bit is enough to refuse: mode 0600 passes, 0640 does not.
    return file.ownerId() == ::geteuid() && !(file.permissions() & others);
}

QString SystemAdmin()
{
    return QStringLiteral("SYSDBA");
}

QString SystemPasswordFileName()
{
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QStringLiteral("Kestrovan");
    // The settings object only tells where Qt keeps the user's native settings; the password file
    // lies in that same folder.
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organization,
                             QStringLiteral("KestrovanIS"));
    return QFileInfo(settings.fileName()).absoluteDir().filePath(QStringLiteral("SystemPassword"));
}

QString SystemPassword()
{
    // A variable that is set but empty counts as unset, and the file is looked at next.
    const QString fromEnvironment = qEnvironmentVariable(SystemPasswordVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QFileInfo info(SystemPasswordFileName());
    if (info.isFile()) {
        QFile file(info.absoluteFilePath());
        if (!IsOwnerOnlyFile(info))
            LogRefusedFile(info.absoluteFilePath());
        else if (file.open(QIODevice::ReadOnly)) {
            // Only the first line counts, without the line end and the spaces around it, so a
            // password cannot begin or end with a space.
            const QString password = QString::fromUtf8(file.readLine()).trimmed();
            if (!password.isEmpty())
                return password;
        }
    }
    return QString::fromLatin1(DefaultSystemPassword);
}

bool IsSystemUser(const QString& userName)
{
    const QString name = userName.toUpper();
    // Both sides are in upper case, so sysdba matches too.
    return name == QStringLiteral("SYSDBA") || name == SystemAdmin().toUpper();
}

bool CheckUserName(const QString& text)
{
    // An empty text passes; the caller must refuse it where a name is required.
    return !text.contains(u'?') && !text.contains(u'-') && !text.contains(u' ');
}

bool CheckPassword(const QString& text)
{
    // Passwords follow the rule for user names, so a change there changes both.
    return CheckUserName(text);
}
