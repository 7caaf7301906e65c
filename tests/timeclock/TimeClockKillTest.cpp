#include "TimeClockFixture.h"

#include "TestEnvironment.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

// The engines of this test and of the child it kills share a lock folder of their own: a process
// killed inside the engine may leave a shared mutex there locked, which must stop no other test.
const QTemporaryDir LockFolder;
const bool PrivateLockFolder = qputenv("KIS_TEST_FIREBIRD_LOCK", QFile::encodeName(LockFolder.path()));

using TimeClockKillTest = kis::test::TimeClockFixture;

// The time clock killed while an activity runs leaves it running with its last saved slice; the
// next start closes the slice up to the start's time and the activity runs on from there.
TEST_F(TimeClockKillTest, RunningSliceSurvivesAKill)
{
    const int porada = AddActivity(QStringLiteral("Porada"));
    const QString slice =
        QStringLiteral("SELECT %2 FROM VPR_STOPKY_DETAIL WHERE ID_VPR_STOPKY = %1").arg(porada);
    const kis::test::KilledChild child = kis::test::KillWhenStopped(QStringLiteral(KIS_TIMECLOCK_KILL_CHILD),
                                                                    {data.path(), kis::test::ProgramDir()});
    ASSERT_TRUE(child.Stopped) << child.Output.toStdString();
    ASSERT_EQ(RunningInDatabase(), QStringLiteral("Porada"));
    const QTime started = DemoValue(slice.arg(QStringLiteral("CAS_OD"))).AsTime();
    ASSERT_TRUE(started.isValid());

    // The restart an hour later (or at the day's last second).
    const QTime restart =
        started.secsTo(QTime(23, 59, 59)) > 3600 ? started.addSecs(3600) : QTime(23, 59, 59);
    TVprFrmStopky* window = StartClock(QDateTime(QDate::currentDate(), restart));
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    EXPECT_EQ(RunningInDatabase(), QStringLiteral("Porada"));
    // To the millisecond: in the day's last hour the restart's whole second cuts the slice short.
    const double expected = started.msecsTo(restart) / 86400000.0;
    EXPECT_NEAR(DemoValue(slice.arg(QStringLiteral("POCET_HODIN"))).AsDouble(), expected, 1e-6);
    EXPECT_EQ(DemoValue(slice.arg(QStringLiteral("CAS_DO"))).AsTime(), restart);
    ASSERT_TRUE(window->Running().IsRunning);
    EXPECT_NEAR(
        window->ElapsedOfRow(*window->qStopky(), RowOf(*window->qStopky(), QStringLiteral("Porada")), false),
        expected, 1e-6);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// The time clock program ended by SIGTERM or SIGINT (the session's end, a Ctrl+C) while an activity
// runs: it saves the open slice up to that moment and ends within seconds; the activity runs on.
TEST_F(TimeClockKillTest, ATerminationSignalSavesTheRunningSliceAndEndsTheProgram)
{
    const int porada = AddActivity(QStringLiteral("Porada"));
    const QString lastSlice =
        QStringLiteral("SELECT FIRST 1 %2 FROM VPR_STOPKY_DETAIL WHERE ID_VPR_STOPKY = %1 "
                       "ORDER BY ID DESC")
            .arg(porada);
    // The program finds the databases in the user's data folder, and stores its settings in his own.
    const QTemporaryDir home;
    const QDir homeDir(home.path());
    ASSERT_TRUE(homeDir.mkpath(QStringLiteral("data/Kestrovan")));
    ASSERT_TRUE(QFile::link(data.path(), homeDir.filePath(QStringLiteral("data/Kestrovan/KestrovanIS"))));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), homeDir.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), homeDir.filePath(QStringLiteral("config")));

    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        Execute(QStringLiteral("Demo.fdb"), QStringLiteral("UPDATE VPR_STOPKY SET STATUS = 0"));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(KIS_TIMECLOCK_SIGNAL_CHILD));
        QString output;
        const bool running = kis::test::WaitFor(
            [&] {
                output += QString::fromUtf8(program.readAllStandardOutput());
                return output.contains(QLatin1String("RUNNING")) || program.state() == QProcess::NotRunning;
            },
            30000);
        ASSERT_TRUE(running && program.state() == QProcess::Running)
            << output.toStdString() << program.readAllStandardError().toStdString();
        ASSERT_EQ(RunningInDatabase(), QStringLiteral("Porada"));
        ASSERT_TRUE(DemoValue(lastSlice.arg(QStringLiteral("CAS_DO"))).IsNull());

        ::kill(static_cast<pid_t>(program.processId()), signal);
        const bool ended = program.waitForFinished(10000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        EXPECT_TRUE(ended) << "the program still runs 10 s after the signal";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QTime started = DemoValue(lastSlice.arg(QStringLiteral("CAS_OD"))).AsTime();
        const kis::Variant saved = DemoValue(lastSlice.arg(QStringLiteral("CAS_DO")));
        ASSERT_FALSE(saved.IsNull()) << "the open slice was not saved";
        EXPECT_GE(saved.AsTime(), started);
        EXPECT_NEAR(DemoValue(lastSlice.arg(QStringLiteral("POCET_HODIN"))).AsDouble(),
                    started.msecsTo(saved.AsTime()) / 86400000.0, 1e-6);
        EXPECT_EQ(RunningInDatabase(), QStringLiteral("Porada"));
    }
}

} // namespace
