// The built program itself, started as a process.
#include "ProgramEnvironment.h"
#include "TestEnvironment.h"

#include "appframe/runtime/ac_FileVersion.h"
#include "kis/BuildInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/syscall.h>

using kis::test::FirstStartEnvironment;

namespace {

bool EngineLoaded(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libEngine12");
}

// A database file of the data folder is open (the engine's own files in its lock folder do not count).
bool HoldsDatabaseIn(qint64 pid, const QString& folder)
{
    const QDir descriptors(QStringLiteral("/proc/%1/fd").arg(pid));
    const QString locks = QDir(folder).filePath(QStringLiteral("firebird-lock/"));
    for (const QString& fd : descriptors.entryList(QDir::Files | QDir::System)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(fd));
        if (target.startsWith(folder) && !target.startsWith(locks))
            return true;
    }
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
    const QString data = home.filePath(QStringLiteral("data/Kestrovan/KestrovanIS"));
    const QString lock = QDir(runtime).filePath(QStringLiteral("KestrovanIS.lock"));

    QProcess program;
    program.setProcessEnvironment(FirstStartEnvironment(home));
    program.start(QStringLiteral(KIS_PROGRAM_FILE), {});
    ASSERT_TRUE(program.waitForStarted());
    const qint64 pid = program.processId();

    ASSERT_TRUE(kis::test::WaitFor(
        [&] {
            return QFileInfo::exists(lock) &&
                   QFileInfo::exists(QDir(data).filePath(QStringLiteral("Settings.fdb"))) &&
                   EngineLoaded(pid) && !HoldsDatabaseIn(pid, data) && WaitsForEvents(pid);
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

// A user's first start: the program makes the demo databases, logs in, and its main menu opens the
// module windows; each shows its rows, pictured beside the main window.
TEST(Program, OpensModuleWindowsFromTheMainMenuOnFreshDemoDatabases)
{
    QTemporaryDir home;
    QTemporaryDir pictures;
    QProcessEnvironment environment = FirstStartEnvironment(home);
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(KIS_PROGRAM_DRIVER));
    environment.insert(QStringLiteral("KIS_DRIVER_OUT"), pictures.path());
    const QStringList windows{QStringLiteral("TGloGridKraje"),      QStringLiteral("TVvoGridKnihyJizd"),
                              QStringLiteral("TVstGridMachinelog"), QStringLiteral("TObvGridObjednavky"),
                              QStringLiteral("TPujGridPujcovny"),   QStringLiteral("TBilGridBilance")};
    environment.insert(QStringLiteral("KIS_DRIVER_OPEN"), windows.join(u','));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(KIS_PROGRAM_FILE), {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(program.waitForFinished(240000)) << "the program did not end";
    QFile unexpected(QDir(pictures.path()).filePath(QStringLiteral("unexpected.txt")));
    EXPECT_FALSE(unexpected.exists())
        << (unexpected.open(QIODevice::ReadOnly) ? unexpected.readAll().toStdString() : std::string());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    const QString artifacts = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    QStringList shots{QStringLiteral("main-window")};
    for (const QString& window : windows)
        shots << window;
    for (const QString& shot : shots) {
        const QString file = QDir(pictures.path()).filePath(QStringLiteral("kestrovan-%1.png").arg(shot));
        EXPECT_FALSE(QImage(file).isNull()) << shot.toStdString();
        const QString kept = QDir(artifacts).filePath(QStringLiteral("program-%1.png").arg(shot));
        QFile::remove(kept);
        QFile::copy(file, kept);
    }
    QFile caption(QDir(pictures.path()).filePath(QStringLiteral("TGloGridKraje.caption")));
    ASSERT_TRUE(caption.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(caption.readAll()).trimmed(), QStringLiteral("Kraje"));
}

TEST(Program, EndsCleanlyOnSigterm)
{
    ExpectCleanEndOn(SIGTERM);
}

TEST(Program, EndsCleanlyOnSigint)
{
    ExpectCleanEndOn(SIGINT);
}

// The desktop program and the time clock name their version with its build number in their problem
// reports: both program files carry it.
TEST(Program, ItsFilesCarryTheVersionWithTheBuildNumber)
{
    for (const QString& file :
         {QStringLiteral(KIS_PROGRAM_FILE),
          QFileInfo(QStringLiteral(KIS_PROGRAM_FILE)).dir().filePath(QStringLiteral("TimeClock"))}) {
        bool read = false;
        EXPECT_EQ(GetFileVersionWithBuildNumber(file, &read), QStringLiteral(KIS_VERSION ".0"))
            << file.toStdString();
        EXPECT_TRUE(read);
    }
}
