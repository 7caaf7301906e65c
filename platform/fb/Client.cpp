/*
 * Sets the process's Firebird environment variables once, then fetches the client library's
 * interfaces once, in that order. Provider and Util go through Master, so whichever is called
 * first triggers both steps. A problem with the lock folder does not stop the preparation; its
 * text is kept and RequireEmbeddedEngine turns it into an exception.
 */
#include "Client.h"

#include "Error.h"
#include "LockFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <firebird/Interface.h>

#include <mutex>

namespace kis::fb {

namespace {

std::once_flag g_environmentOnce;
std::once_flag g_clientOnce;
Firebird::IMaster* g_master = nullptr;
Firebird::IProvider* g_provider = nullptr;
Firebird::IUtil* g_util = nullptr;
QString g_lockProblem; // written once, before the first attachment

QString ExecutableDir()
{
    // On Linux this link names the running binary, so the result does not depend on the working
    // directory.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

void SetEnvironment(const QString& programDir, const QString& dataFolder)
{
    // A root already in the environment wins; the program's own folder is used only if it holds a
    // firebird.conf, otherwise FIREBIRD stays as it was.
    if (qEnvironmentVariableIsEmpty("FIREBIRD")) {
        const QString root = QDir(programDir).filePath(QStringLiteral("firebird"));
        if (QFileInfo::exists(QDir(root).filePath(QStringLiteral("firebird.conf"))))
            qputenv("FIREBIRD", QFile::encodeName(root));
    }
    // An inherited FIREBIRD_LOCK does not count: the folder belongs to the data folder. Only tests
    // that kill engines on purpose take a folder of their own, so that no other test meets what the
    // killed engine left behind.
    const QString testLockDir = qEnvironmentVariable("KIS_TEST_FIREBIRD_LOCK");
    const QString lockDir = testLockDir.isEmpty() ? Client::LockDir(dataFolder) : testLockDir;
    g_lockProblem = PrepareLockFolder(lockDir);
    // On a lock problem the variable is removed, because an inherited value would otherwise remain
    // and name a folder other than the required one.
    if (g_lockProblem.isEmpty())
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockDir));
    else
        qunsetenv("FIREBIRD_LOCK");
}

} // namespace

void Client::PrepareEnvironment(const QString& programDir, const QString& dataFolder)
{
    std::call_once(g_environmentOnce, [&] { SetEnvironment(programDir, dataFolder); });
}

QString Client::DefaultDataFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Kestrovan/KestrovanIS"));
}

QString Client::LockDir(const QString& dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("firebird-lock"));
}

void Client::RequireEmbeddedEngine()
{
    // Must come first: g_lockProblem is empty until the preparation has run, which would read as
    // no problem.
    Master();
    if (!g_lockProblem.isEmpty())
        throw Error(QStringLiteral("Databázi nelze otevřít: ") + g_lockProblem);
}

Firebird::IMaster* Client::Master()
{
    // PrepareEnvironment has a once flag of its own, so calling it in here cannot wait on the flag
    // being held. If the program prepared the environment earlier, its data folder stays in force.
    std::call_once(g_clientOnce, [] {
        PrepareEnvironment(ExecutableDir());
        g_master = Firebird::fb_get_master_interface();
        g_provider = g_master->getDispatcher();
        g_util = g_master->getUtilInterface();
    });
    return g_master;
}

Firebird::IProvider* Client::Provider()
{
    Master();
    return g_provider;
}

Firebird::IUtil* Client::Util()
{
    Master();
    return g_util;
}

} // namespace kis::fb
