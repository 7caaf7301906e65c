#pragma once

#include "fb/Attachment.h"
#include "fb/UpdateArchive.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace kis::test {

// A Firebird server of its own for tests where logins, passwords and role memberships matter: the
// system's /usr/sbin/firebird started as a child process on a free port of 127.0.0.1, with a root
// folder of its own (configuration, security database, lock folder); the package's own service is
// neither used nor touched. Only SYSDBA exists at first, with a password made up for this server.
// A database name without a path is a file of the server's data folder; "Settings" is the settings
// database there, as the program names it.
class FirebirdServer
{
public:
    // Throws std::runtime_error (naming the package that is missing) when the server cannot start.
    FirebirdServer();
    // Stops the server.
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // The one server of this test process, started on first use and stopped when the tests have run
    // (or with the process: the server does not outlive it).
    static FirebirdServer& Shared();
    // Stops the shared server if it runs.
    static void StopShared();

    QString Host() const { return QStringLiteral("127.0.0.1"); }
    int Port() const { return m_port; }
    QString DataDir() const;
    QString AdminPassword() const { return m_adminPassword; }
    // "127.0.0.1/<port>:<name>"
    QString ConnectionString(const QString& name) const;
    // A login on a database of the server; SYSDBA without a password given logs in with its own.
    fb::ConnectionParams Params(const QString& name, const QString& user = QStringLiteral("SYSDBA"),
                                const QString& password = {}, const QString& role = {}) const;

    // A login of the server.
    void CreateUser(const QString& user, const QString& password);
    // Runs statements on a database of the server as SYSDBA, each committed.
    void Execute(const QString& database, const QStringList& statements);
    // A database as the program creates it (every version folder of the build's UpdateScripts.zip),
    // owned by SYSDBA: a copy of the test template of that kind put into the server's data folder;
    // "Settings" becomes the file the server's alias names.
    void AddDatabase(fb::DatabaseKind kind, const QString& name);

private:
    void PrepareRoot();
    void CreateSecurityDatabase();
    // False when the server did not come up on the port (taken meanwhile by another process).
    bool StartOn(int port);
    void Stop();

    QTemporaryDir m_root;
    QString m_adminPassword;
    int m_port = 0;
    std::unique_ptr<QProcess> m_process;
};

} // namespace kis::test
