// Database accounts of ac_Utils.
#include "ac_Logger.h"
#include "ac_Utils.h"

namespace {

// Passed as a callback to the password lookup; without a default logger the message is dropped.
void LogRefusedFile(const QString& fileName)
{
    if (TacLogger* logger = DefaultLogger()) {
        TacLoggerGroupScope group(TacLoggerGroup::Framework);
        logger->Writeln(QStringLiteral("Soubor s heslem správce \"%1\" není přístupný jen jeho vlastníkovi, "
                                       "nepoužívám ho.")
                            .arg(fileName),
                        lfTimeStamp);
    }
}

} // namespace

QString SystemPassword()
{
    return kis::fb::SystemPassword(LogRefusedFile);
}

bool IsSystemUser(const QString& userName)
{
    // Both sides are upper-cased, so the case of the given or the configured name does not matter.
    const QString name = userName.toUpper();
    return name == QStringLiteral("SYSDBA") || name == SystemAdmin().toUpper();
}

bool CheckUserName(const QString& text)
{
    return !text.contains(u'?') && !text.contains(u'-') && !text.contains(u' ');
}

// Passwords share the user name rule, so a change to CheckUserName also changes which passwords
// are accepted.
bool CheckPassword(const QString& text)
{
    return CheckUserName(text);
}
