/*
 * Runs a private Firebird server as a child process for tests. The constructor fills a temporary
 * root folder, lets isql create the security database in it, then starts the server on a free port
 * and counts it as up only once SYSDBA can log in. That order matters, since each step reads files
 * the one before has written. Users, statements and the start-up probe all go through Params,
 * which supplies the made-up SYSDBA password. A shared instance is created on demand and stopped
 * by a GoogleTest environment registered at the end.
 */
#include "FirebirdServer.h"

#include "TestEnvironment.h"

#include "fb/Error.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>

#include <stdexcept>

namespace kis::test {

namespace {

const QString ServerProgram = QStringLiteral("/usr/sbin/firebird");
const QString IsqlProgram = QStringLiteral("/usr/bin/isql-fb");

// Empty until the first Shared() call and again after StopShared(); a later Shared() would then
// start a new server with another folder, port and password.
std::unique_ptr<FirebirdServer> g_shared;

[[noreturn]] void Fail(const QString& text)
{
    throw std::runtime_error(text.toStdString());
}

// Draws 20 characters from the system's random generator. The alphabet has letters and digits
// only, without l, I, O, 0 and 1.
QString MadeUpPassword()
{
    static const QString letters =
        QStringLiteral("abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789");
    QString password;
    for (int i = 0; i < 20; ++i)
        password += letters.at(QRandomGenerator::system()->bounded(letters.size()));
    return password;
}

// Doubles each quote inside the text before wrapping it, so O'Brien becomes 'O''Brien' and stays
// one SQL string.
QString SqlLiteral(const QString& text)
{
    return u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Listening on port 0 makes the system pick an unused port. The probe closes on return, which
// releases the number for the server, but for any other process too.
int FreePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        Fail(QStringLiteral("no free port on 127.0.0.1: ") + probe.errorString());
    return probe.serverPort();
}

// Truncating matters for firebird.conf, which is written once for isql and again for each attempt
// to start the server.
void WriteFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        Fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

// Engine and tools take their root, lock folder and messages from here, never from an inherited
// setting that would lead them to the system's server.
QProcessEnvironment FirebirdEnvironment(const QString& root)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // keys() returns a list of its own, so removing entries inside the loop does not disturb the
    // iteration.
    for (const QString& name : environment.keys())
        if (name.startsWith(QLatin1String("FIREBIRD")) || name.startsWith(QLatin1String("ISC_")))
            environment.remove(name);
    environment.insert(QStringLiteral("FIREBIRD"), root);
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), QDir(root).filePath(QStringLiteral("lock")));
    const QString messages = QStringLiteral(KIS_FIREBIRD_SYSTEM_DIR);
    if (QFileInfo::exists(QDir(messages).filePath(QStringLiteral("firebird.msg"))))
        environment.insert(QStringLiteral("FIREBIRD_MSG"), messages);
    return environment;
}

// The server dies with the test process, whatever ends it.
void FollowParent()
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

} // namespace

FirebirdServer::FirebirdServer() : m_adminPassword(MadeUpPassword())
{
    for (const QString& program : {ServerProgram, IsqlProgram})
        if (!QFileInfo(program).isExecutable())
            Fail(
                QStringLiteral("%1 is missing: install the packages firebird3.0-server and firebird3.0-utils")
                    .arg(program));
    if (!m_root.isValid())
        Fail(QStringLiteral("cannot create a temporary folder"));
    PrepareRoot();
    CreateSecurityDatabase();
    // Another process may take the port between the probe and the server's start.
    for (int attempt = 0; attempt < 5; ++attempt)
        if (StartOn(FreePort()))
            return;
    Fail(QStringLiteral("the Firebird server did not start"));
}

// Stopping here, in the body, ends the server before the members are destroyed and m_root deletes
// the folder the server works in.
FirebirdServer::~FirebirdServer()
{
    Stop();
}

FirebirdServer& FirebirdServer::Shared()
{
    if (!g_shared)
        g_shared = std::make_unique<FirebirdServer>();
    return *g_shared;
}

void FirebirdServer::StopShared()
{
    g_shared.reset();
}

QString FirebirdServer::DataDir() const
{
    return m_root.filePath(QStringLiteral("data"));
}

QString FirebirdServer::ConnectionString(const QString& name) const
{
    return fb::Attachment::ConnectionString(Host(), m_port, name);
}

fb::ConnectionParams FirebirdServer::Params(const QString& name, const QString& user, const QString& password,
                                            const QString& role) const
{
    fb::ConnectionParams params;
    params.Database = ConnectionString(name);
    params.User = user;
    // SYSDBA in any letter case, such as "sysdba", gets the made-up password when none is given.
    // For other users an empty password is passed on as it is.
    params.Password = password.isEmpty() && user.compare(QLatin1String("SYSDBA"), Qt::CaseInsensitive) == 0
                          ? m_adminPassword
                          : password;
    params.Role = role;
    return params;
}

void FirebirdServer::CreateUser(const QString& user, const QString& password)
{
    // The user name goes into the statement unquoted, so only a letter followed by letters, digits
    // or underscores is accepted. The password may hold anything, since SqlLiteral quotes it.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
    if (!plain.match(user).hasMatch())
        Fail(QStringLiteral("not a plain user name: ") + user);
    // "security.db" is the alias that PrepareRoot writes into databases.conf, so the user lands in
    // this server's own security database.
    Execute(QStringLiteral("security.db"),
            {QStringLiteral("CREATE USER %1 PASSWORD %2").arg(user, SqlLiteral(password))});
}

void FirebirdServer::Execute(const QString& database, const QStringList& statements)
{
    fb::Attachment attachment;
    attachment.Attach(Params(database));
    // With a transaction for each statement, a later one can use what an earlier one created. If
    // one throws, those before it stay committed.
    for (const QString& sql : statements) {
        fb::Transaction transaction(attachment);
        transaction.Start();
        attachment.ExecuteImmediate(transaction, sql);
        transaction.Commit();
    }
}

void FirebirdServer::AddDatabase(fb::DatabaseKind kind, const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_.]*$"));
    if (!plain.match(name).hasMatch())
        Fail(QStringLiteral("not a plain database name: ") + name);
    // "Settings" must become Settings.fdb, the file its alias points to. Other names are used
    // unchanged, so "base.fdb" stays "base.fdb".
    const QString file =
        QDir(DataDir()).filePath(name == QLatin1String("Settings") ? QStringLiteral("Settings.fdb") : name);
    // QFile::copy does not overwrite, so adding the same name twice to one server throws.
    if (!QFile::copy(TestDatabase::Template(kind), file))
        Fail(QStringLiteral("cannot copy the database template to ") + file);
    // The copy takes over the template's permissions; this makes it writable for its owner
    // whatever those were.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void FirebirdServer::PrepareRoot()
{
    const QDir root(m_root.path());
    for (const char* folder : {"lock", "data", "tmp", "intl"})
        if (!root.mkpath(QLatin1String(folder)))
            Fail(QStringLiteral("cannot create %1 in %2").arg(QLatin1String(folder), root.path()));
    // The engine loads the character sets only from under its root, and only from a real file.
    const QDir intl(QDir(ProgramDir()).filePath(QStringLiteral("firebird/intl")));
    for (const QString& file : intl.entryList(QDir::Files))
        if (!QFile::copy(intl.filePath(file), root.filePath(QStringLiteral("intl/") + file)))
            Fail(QStringLiteral("cannot copy %1").arg(intl.filePath(file)));
    // The Settings alias may be written before its file exists; AddDatabase puts the file there
    // later.
    WriteFile(root.filePath(QStringLiteral("databases.conf")),
              QStringLiteral("security.db = %1\nSettings = %2\n")
                  .arg(root.filePath(QStringLiteral("security3.fdb")),
                       root.filePath(QStringLiteral("data/Settings.fdb"))));
}

void FirebirdServer::CreateSecurityDatabase()
{
    // The configuration the tool reads must already name this security database, or the user would
    // be created in the system's.
    WriteFile(
        m_root.filePath(QStringLiteral("firebird.conf")),
        QStringLiteral("SecurityDatabase = %1\n").arg(m_root.filePath(QStringLiteral("security3.fdb"))));
    QProcess isql;
    isql.setProcessEnvironment(FirebirdEnvironment(m_root.path()));
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // With -bail isql ends at the first failing statement, which lets the exit code checked below
    // report it.
    isql.start(IsqlProgram, {QStringLiteral("-quiet"), QStringLiteral("-bail")});
    // The path names no host, so isql opens the file through the engine directly and needs no
    // running server. SYSDBA is created with the Srp plugin because the server's configuration
    // accepts only Srp logins.
    isql.write(
        QStringLiteral("CREATE DATABASE %1 USER 'SYSDBA';\n"
                       "CREATE USER SYSDBA PASSWORD %2 USING PLUGIN Srp;\n"
                       "COMMIT;\nQUIT;\n")
            .arg(SqlLiteral(m_root.filePath(QStringLiteral("security3.fdb"))), SqlLiteral(m_adminPassword))
            .toUtf8());
    // Closing the input gives isql an end of file once the script has been written.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        Fail(QStringLiteral("cannot create the security database: ") + QString::fromUtf8(isql.readAll()));
}

bool FirebirdServer::StartOn(int port)
{
    m_port = port;
    // Replaces the short configuration isql used. The security database path must stay the same,
    // or the SYSDBA created there would be unknown to the server.
    WriteFile(m_root.filePath(QStringLiteral("firebird.conf")),
              QStringLiteral("ServerMode = Super\n"
                             "RemoteServicePort = %1\n"
                             "RemoteBindAddress = 127.0.0.1\n"
                             "SecurityDatabase = %2\n"
                             "AuthServer = Srp\n"
                             "UserManager = Srp\n"
                             "DatabaseAccess = Restrict %3\n"
                             "TempDirectories = %4\n")
                  .arg(QString::number(port), m_root.filePath(QStringLiteral("security3.fdb")), DataDir(),
                       m_root.filePath(QStringLiteral("tmp"))));
    m_process = std::make_unique<QProcess>();
    m_process->setProcessEnvironment(FirebirdEnvironment(m_root.path()));
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    // The modifier runs in the child before the server program replaces it, and the death signal
    // set there stays in force afterwards.
    m_process->setChildProcessModifier(FollowParent);
    m_process->start(ServerProgram, {});
    if (!m_process->waitForStarted(30000))
        Fail(QStringLiteral("cannot start %1: %2").arg(ServerProgram, m_process->errorString()));
    // Up when SYSDBA gets in with this server's password; another server on the port refuses it.
    bool up = false;
    // Set only when something answered and rejected the login. Other errors, such as a connection
    // refused while the server is still starting, leave both flags false and the polling goes on.
    bool refused = false;
    WaitFor(
        [&] {
            // A server that has already exited will not come up, so waiting ends at once with up
            // still false.
            if (m_process->state() != QProcess::Running)
                return true;
            try {
                fb::Attachment probe;
                probe.Attach(Params(QStringLiteral("security.db")));
                up = true;
            } catch (const fb::Error& error) {
                refused = error.HasCode(fb::gds::LoginFailed);
            }
            return up || refused;
        },
        60000);
    if (up)
        return true;
    // Reached after an exit, a refused login or the 60-second limit. The process is cleared away
    // so that the constructor can try another port.
    Stop();
    return false;
}

// Asks the server to end, and kills it if it is still running after five seconds. Without a
// process it does nothing, so calling it again is harmless.
void FirebirdServer::Stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(5000)) {
            m_process->kill();
            m_process->waitForFinished(5000);
        }
    }
    m_process.reset();
}

// Stops the shared server once every test of the executable has run, while the application object
// still lives.
class SharedServerEnvironment : public ::testing::Environment
{
public:
    void TearDown() override { FirebirdServer::StopShared(); }
};

// Initialising this variable registers the environment before main runs the tests. GoogleTest
// takes ownership of the object, so nothing here deletes it.
[[maybe_unused]] const ::testing::Environment* const g_sharedServerEnvironment =
    ::testing::AddGlobalTestEnvironment(new SharedServerEnvironment);

} // namespace kis::test
