#include "Client.h"

#include <QDir>
#include <QFileInfo>

#include <firebird/Interface.h>

#include <mutex>

#include <sys/stat.h>

namespace kis::fb {

namespace {

std::once_flag g_environmentOnce;
std::once_flag g_clientOnce;
Firebird::IMaster* g_master = nullptr;
Firebird::IProvider* g_provider = nullptr;
Firebird::IUtil* g_util = nullptr;

QString ExecutableDir()
{
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

void SetEnvironment(const QString& programDir)
{
    if (qEnvironmentVariableIsEmpty("FIREBIRD")) {
        const QString root = QDir(programDir).filePath(QStringLiteral("firebird"));
        if (QFileInfo::exists(QDir(root).filePath(QStringLiteral("firebird.conf"))))
            qputenv("FIREBIRD", QFile::encodeName(root));
    }
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK")) {
        const QString lockDir = Client::DefaultLockDir();
        if (QDir().mkpath(lockDir))
            ::chmod(QFile::encodeName(lockDir).constData(), 01777); // shared like /tmp
        qputenv("FIREBIRD_LOCK", QFile::encodeName(lockDir));
    }
}

} // namespace

void Client::PrepareEnvironment(const QString& programDir)
{
    std::call_once(g_environmentOnce, [&] { SetEnvironment(programDir); });
}

QString Client::DefaultLockDir()
{
    // One folder for the whole machine: two processes that opened one file with different lock
    // folders would not see each other's locks.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kestrovan-firebird"));
}

Firebird::IMaster* Client::Master()
{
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
