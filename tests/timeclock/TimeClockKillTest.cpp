#include "TimeClockFixture.h"

#include "TestEnvironment.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"

#include <QFile>

#include <gtest/gtest.h>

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
    const double expected = started.secsTo(restart) / 86400.0;
    EXPECT_NEAR(DemoValue(slice.arg(QStringLiteral("POCET_HODIN"))).AsDouble(), expected, 1e-6);
    EXPECT_EQ(DemoValue(slice.arg(QStringLiteral("CAS_DO"))).AsTime(), restart);
    ASSERT_TRUE(window->Running().IsRunning);
    EXPECT_NEAR(
        window->ElapsedOfRow(*window->qStopky(), RowOf(*window->qStopky(), QStringLiteral("Porada")), false),
        expected, 1e-6);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

} // namespace
