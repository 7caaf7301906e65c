#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kis::fb {

class Attachment;

// What the engine tells of itself.
struct ServerVersionInfo
{
    QString ServerVersion;  // "LI-V3.0.11.33703 Firebird 3.0"
    QString Implementation; // the engine's platform
    int ServiceVersion = 0; // of the services interface
};

// The databases the engine has open and their attachments.
struct ServerDatabaseInfo
{
    int Attachments = 0;
    int DatabaseCount = 0;
    QStringList Databases; // in the order the engine reports them
};

// A connection to a database, as the engine's monitoring tables tell its system administrator.
struct ServerAttachment
{
    qint64 ID = 0;
    QString User;
    QDateTime Started;
    QString RemoteAddress; // empty for a connection of the server's own machine without a network
    QString RemoteProcess;
};

// A login of the engine's security database with the names kept beside it.
struct ServerUser
{
    QString UserName;
    QString FirstName;
    QString MiddleName;
    QString LastName;
    int UserID = 0;
    int GroupID = 0;
};

struct ServiceParams
{
    QString Server; // empty: the embedded engine of this process
    int Port = 0;
    QString User = QStringLiteral("SYSDBA");
    QString Password;
};

// The engine's services: backup, restore, shutdown, bringing online, what the engine tells of
// itself and its logins. Each call runs to its end
// and throws Error when the engine reports a failure.
class Services
{
public:
    using LineHandler = std::function<void(const QString&)>;

    enum class ShutdownMethod
    {
        Forced,          // attachments are cut off after the wait
        DenyAttachments, // fails when attachments remain after the wait
        DenyTransactions // fails when transactions remain after the wait
    };

    enum class ShutdownMode
    {
        Multi,  // the owner and the system administrator may still attach (maintenance)
        Single, // one attachment of the owner or the system administrator
        Full    // no attachments at all
    };

    explicit Services(ServiceParams params) : m_params(std::move(params)) {}

    // A handler, when given, receives the engine's verbose lines.
    void Backup(const QString& database, const QString& backupFile, const LineHandler& lines = {}) const;
    void Restore(const QString& backupFile, const QString& database, bool replace,
                 const LineHandler& lines = {}, int pageSize = 0) const;
    // Shuts the database down after at most `waitSeconds`.
    void Shutdown(const QString& database, ShutdownMethod method, int waitSeconds,
                  ShutdownMode mode = ShutdownMode::Full) const;
    void BringOnline(const QString& database) const;
    // The user names of the attachments to the database (one attachment of our own included).
    QStringList AttachedUsers(const QString& database) const;
    // The users' attachments to the database, the oldest first (the engine's own and the one that
    // asks left out).
    std::vector<ServerAttachment> Attachments(const QString& database) const;
    // Ends the attachment of that ID: the engine rolls its work back and lets go of its locks.
    // Returns once it is gone, or after `waitSeconds` when it is not (false then).
    bool EndAttachment(const QString& database, qint64 id, int waitSeconds = 10) const;

    ServerVersionInfo VersionInfo() const;
    ServerDatabaseInfo DatabaseInfo() const;
    // The engine's root folder.
    QString BaseLocation() const;
    // The logins of the engine's security database, as stored (upper case for unquoted names).
    QStringList Users() const;
    // The same logins with their names and IDs.
    std::vector<ServerUser> UserDetails() const;
    // Names and password travel as items of the request, never as statement text.
    void AddUser(const ServerUser& user, const QString& password) const;
    // An empty password keeps the stored one.
    void ModifyUser(const ServerUser& user, const QString& password) const;
    void DeleteUser(const QString& userName) const;

private:
    // A connection to the database under the services' account.
    void AttachTo(Attachment& attachment, const QString& database) const;

    ServiceParams m_params;
};

} // namespace kis::fb
