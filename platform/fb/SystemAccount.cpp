/*
 * Finds the administrator account and password that services and scripts connect with. The
 * password is looked up in a fixed order: the environment variable, then a file beside the user's
 * settings, then the built-in default. A file open to other users is reported through the callback
 * and passed over, and the lookup goes on to the default.
 */
#include "SystemAccount.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <unistd.h>

namespace kis::fb {

QString SystemAdmin()
{
    return QStringLiteral("SYSDBA");
}

QString SystemPasswordFileName()
{
    QString organization = QCoreApplication::organizationName();
    // QSettings builds its path from the organization name, so an empty one needs a substitute.
    if (organization.isEmpty())
        organization = QStringLiteral("Kestrovan");
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organization,
                             QStringLiteral("KestrovanIS"));
    // The settings object serves only to locate the directory; the password file lies next to the
    // settings file.
    return QFileInfo(settings.fileName()).absoluteDir().filePath(QStringLiteral("SystemPassword"));
}

bool IsOwnerOnlyFile(const QFileInfo& file)
{
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
    // Mode 0600 leaves no bit of the mask set and passes; 0640 leaves ReadGroup and fails.
    return file.ownerId() == ::geteuid() && !(file.permissions() & others);
}

std::optional<QString>
ConfiguredSystemPassword(const std::function<void(const QString& fileName)>& refusedFile)
{
    const QString fromEnvironment = qEnvironmentVariable(SystemPasswordVariable);
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QFileInfo info(SystemPasswordFileName());
    if (info.isFile()) {
        QFile file(info.absoluteFilePath());
        if (!IsOwnerOnlyFile(info)) {
            if (refusedFile)
                refusedFile(info.absoluteFilePath());
        } else if (file.open(QIODevice::ReadOnly)) {
            // Only the first line counts, and trimming drops its newline along with any outer
            // spaces.
            const QString password = QString::fromUtf8(file.readLine()).trimmed();
            if (!password.isEmpty())
                return password;
        }
    }
    return std::nullopt;
}

QString SystemPassword(const std::function<void(const QString& fileName)>& refusedFile)
{
    return ConfiguredSystemPassword(refusedFile).value_or(QString::fromLatin1(DefaultSystemPassword));
}

} // namespace kis::fb
