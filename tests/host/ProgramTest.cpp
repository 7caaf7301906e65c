// The built program itself, started as a process.
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/syscall.h>

namespace {

bool EngineLoaded(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libEngine12");
}

bool HoldsFileIn(qint64 pid, const QString& folder)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System))
        if (QFile::symLinkTarget(descriptors.filePath(fd)).startsWith(folder))
            return true;
    return false;
}

// The main thread sleeps in an event loop (a window waits for the user).
bool WaitsForEvents(qint64 pid)
{
    QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
    if (!call.open(QIODevice::ReadOnly))
        return false;
    const long number = call.readAll().split(' ').value(0).toLong();
#ifdef SYS_poll
    if (number == SYS_poll)
        return true;
#endif
    return number == SYS_ppoll;
}

// Starts the program on a new data folder, waits until it has made its databases with the
// embedded engine (which then catches SIGTERM and SIGINT for itself) and waits at the login,
// sends the signal and expects the program to end by itself, its single-instance lock given up.
void ExpectCleanEndOn(int signal)
{
    QTemporaryDir home;
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString data = home.filePath(QStringLiteral("data/Kestrovan/KestrovanIS"));
    const QString lock = QDir(runtime).filePath(QStringLiteral("KestrovanIS.lock"));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KIS_PROGRAM_FILE), {});
    ASSERT_TRUE(program.waitForStarted());
    const qint64 pid = program.processId();

    ASSERT_TRUE(kis::test::WaitFor(
        [&] {
            return QFileInfo::exists(lock) &&
                   QFileInfo::exists(QDir(data).filePath(QStringLiteral("Settings.fdb"))) &&
                   EngineLoaded(pid) && !HoldsFileIn(pid, data) && WaitsForEvents(pid);
        },
        180000))
        << program.readAllStandardError().toStdString();

    ASSERT_EQ(::kill(static_cast<pid_t>(pid), signal), 0);
    ASSERT_TRUE(program.waitForFinished(10000)) << "still running after the signal";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(QFileInfo::exists(lock));
}

} // namespace

TEST(Program, EndsCleanlyOnSigterm)
{
    ExpectCleanEndOn(SIGTERM);
}

TEST(Program, EndsCleanlyOnSigint)
{
    ExpectCleanEndOn(SIGINT);
}
