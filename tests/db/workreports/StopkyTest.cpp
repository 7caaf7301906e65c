// Timed activities in the database: the rule of one running activity per worker whichever client
// starts it, the life of an activity from start to stop, the carry-over past midnight and the
// favourites of the day.
#include "VprSession.h"

#include <future>

namespace kis::test {
namespace {

// Plays the client's calls on timed activities and checks the state the database is left in.
// Starting takes two calls in one transaction, first the status and then an open slice, and the
// procedures have to refuse a second running activity even when two sessions try together.
// Stopping goes the other way: the slice is closed with its hours, then the status is cleared.
// Running() reads in a session of its own, so a test commits before it counts. Further tests cover
// days left unclosed, favourites and the right to other workers' activities.
class StopkyTest : public VprTest
{
protected:
    // The starting operation as a client runs it in its transaction: the status, then the slice.
    static void Start(DbSession& session, int activity, QTime at)
    {
        // A refused start raises no error here, so the second call is made regardless. The slice
        // procedure must then insert nothing for an activity that is not running, which the tests
        // check separately.
        Call(session, "P_VPR_STOPKY_UPDATE_STATUS", {{"AID", activity}, {"ASTATUS", 1}});
        // An empty CAS_DO marks the slice as open, and its hours stay empty until the client saves
        // an end.
        Call(session, "P_VPR_STOPKY_DETAIL_I",
             {{"AID", Variant::Null()},
              {"AID_VPR_STOPKY", activity},
              {"ACAS_OD", at},
              {"ACAS_DO", Variant::Null()},
              {"APOCET_HODIN", Variant::Null()}});
    }

    // The worker's running activities, counted by the administrator in a transaction of his own
    // (users read the activities only through the procedures).
    int Running(int worker)
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        return sysdba
            .Select("SELECT COUNT(*) AS N FROM VPR_STOPKY WHERE ID_PRACOVNIKA = :W AND STATUS = 1",
                    {{"W", worker}})
            .at(0)["N"]
            .AsInt();
    }

    Row Activity(DbSession& session, int id)
    {
        // The query is tied to NOVAK. If no row comes back, at(0) throws and the test fails there
        // instead of reading an empty row.
        return Rows(session, "P_VPR_STOPKY_R",
                    {{"AID", id}, {"ADATUM_CINNOSTI", Variant::Null()}, {"AID_PRACOVNIKA", novak}})
            .at(0);
    }
};

TEST_F(StopkyTest, TwoClientsStartingAtOnceLeaveOneRunning)
{
    int first = 0;
    int second = 0;
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        first = NewActivity(sysdba, novak, QDate::currentDate(), "Montáž");
        second = NewActivity(sysdba, novak, QDate::currentDate(), "Oprava");
        sysdba.Commit();
    }
    // Both clients find nothing running and start; the one that waits on the other's start finds
    // it committed and starts nothing.
    const QStringList waiting{"write", "read_committed", "rec_version", "wait"};
    DbSession window(db, "NOVAK", "USERS", waiting);
    DbSession clock(db, "NOVAK", "USERS", waiting);
    // Both sessions ask before either starts, which recreates the race: the client's own check
    // says that nothing runs, so only the database can stop the second start.
    EXPECT_TRUE(
        Call(window, "P_VPR_STOPKY_BEZICI_CINNOST", {{"AID_PRACOVNIKA", novak}})["ID_CINNOSTI"].IsNull());
    EXPECT_TRUE(
        Call(clock, "P_VPR_STOPKY_BEZICI_CINNOST", {{"AID_PRACOVNIKA", novak}})["ID_CINNOSTI"].IsNull());
    // This start is made on the main thread and left uncommitted before the other begins, so it is
    // settled which of the two wins.
    Start(window, first, QTime(8, 0));
    // The second start may block until the first commits, so it needs a thread of its own; on this
    // one the commit below would never be reached. A deferred launch would not do, as it would run
    // only at get(), after the commit.
    auto later = std::async(std::launch::async, [&] {
        Start(clock, second, QTime(8, 0, 1));
        clock.Commit();
    });
    window.Commit();
    // Waits for the second client's commit before anything is checked, and rethrows here an
    // exception raised in its thread.
    later.get();

    DbSession check(db);
    EXPECT_EQ(Running(novak), 1);
    EXPECT_EQ(Activity(check, first)["STATUS"].AsInt(), 1);
    EXPECT_EQ(Activity(check, second)["STATUS"].AsInt(), 0);
    EXPECT_TRUE(
        Rows(check, "P_VPR_STOPKY_DETAIL_R", {{"AID", Variant::Null()}, {"AID_VPR_STOPKY", second}}).empty())
        << "the refused start opened no slice";

    // Clients that do not wait: the second start is refused at once and starts nothing.
    DbSession stop(db, "NOVAK", "USERS");
    // The first activity has to be stopped and committed, or both starts of the second round would
    // be refused because of it.
    Call(stop, "P_VPR_STOPKY_UPDATE_STATUS", {{"AID", first}, {"ASTATUS", 0}});
    stop.Commit();
    DbSession one(db, "NOVAK", "USERS");
    DbSession two(db, "NOVAK", "USERS");
    const int third = NewActivity(two, novak, QDate::currentDate(), "Úklid");
    two.Commit();
    // The first session keeps its start uncommitted while the second tries. The refused one also
    // commits first, so the outcome cannot rest on the winner's commit having been seen.
    Start(one, second, QTime(9, 0));
    Start(two, third, QTime(9, 0));
    two.Commit();
    one.Commit();
    EXPECT_EQ(Running(novak), 1);
    EXPECT_EQ(Activity(check, second)["STATUS"].AsInt(), 1);
    EXPECT_EQ(Activity(check, third)["STATUS"].AsInt(), 0);
}

TEST_F(StopkyTest, StartStopAndSaveKeepTheSlicesWhole)
{
    DbSession user(db, "NOVAK", "USERS");
    const int a = NewActivity(user, novak, QDate::currentDate(), "Montáž");
    const int b = NewActivity(user, novak, QDate::currentDate(), "Oprava");
    user.Commit();
    Start(user, a, QTime(8, 0));
    user.Commit();
    // Starting B while A runs starts nothing.
    Start(user, b, QTime(9, 0));
    user.Commit();
    EXPECT_EQ(Activity(user, b)["STATUS"].AsInt(), 0);

    // The client saves A's open slice and stops it, then starts B.
    const Row running = Call(user, "P_VPR_STOPKY_BEZICI_CINNOST", {{"AID_PRACOVNIKA", novak}});
    // The slice is found through the running activity, so the steps below make sense only if that
    // is A.
    ASSERT_EQ(running["ID_CINNOSTI"].AsInt(), a);
    const Row slice =
        Call(user, "P_VPR_STOPKY_AND_DETAIL_READ", {{"AID_STOPKY_DETAIL", running["ID_DETAILU_CINNOSTI"]}});
    EXPECT_EQ(slice["CAS_OD"].AsTime(), QTime(8, 0));
    Call(user, "P_VPR_STOPKY_DETAIL_U",
         {{"AID", slice["ID_STOPKY_DETAIL"]},
          {"AID_VPR_STOPKY", a},
          {"ACAS_OD", QTime(8, 0)},
          {"ACAS_DO", QTime(9, 30)},
          {"APOCET_HODIN", Hours(1, 30)}});
    // The order matters: as long as A has status 1, starting B does nothing, as shown above.
    // Stopping A and starting B share a transaction, so other sessions never see a moment with
    // neither running.
    Call(user, "P_VPR_STOPKY_UPDATE_STATUS", {{"AID", a}, {"ASTATUS", 0}});
    Start(user, b, QTime(9, 30));
    user.Commit();

    const Row stopped = Activity(user, a);
    EXPECT_EQ(stopped["STATUS"].AsInt(), 0);
    // The activity's hours come from its saved slice: 08:00 to 09:30 is 1.5 / 24 = 0.0625 of a
    // day.
    EXPECT_NEAR(stopped["POCET_HODIN"].AsDouble(), Hours(1, 30), 1e-9);
    const Row started = Activity(user, b);
    EXPECT_EQ(started["STATUS"].AsInt(), 1);
    // This column is read as a number and not as a time: 09:30 is 9.5 / 24, about 0.3958.
    EXPECT_NEAR(started["CAS_OD_POSLEDNIHO"].AsDouble(), DayFraction(QTime(9, 30)), 1e-9);
    const auto slices =
        Rows(user, "P_VPR_STOPKY_DETAIL_R", {{"AID", Variant::Null()}, {"AID_VPR_STOPKY", b}});
    // One slice and not two: the refused start at 09:00 must have left none behind.
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0]["STATUS"].AsInt(), 1) << "the open slice of the running activity";

    // Neither the running activity nor its open slice can be deleted.
    Call(user, "P_VPR_STOPKY_D", {{"AID", b}});
    Call(user, "P_VPR_STOPKY_DETAIL_D", {{"AID", slices[0]["ID"]}});
    user.Commit();
    // The deletions are passed over without an error, so only reading the slice back shows that
    // they had no effect.
    EXPECT_EQ(Rows(user, "P_VPR_STOPKY_DETAIL_R", {{"AID", Variant::Null()}, {"AID_VPR_STOPKY", b}}).size(),
              1u);
    Call(user, "P_VPR_STOPKY_D", {{"AID", a}});
    user.Commit();
    // A is stopped and can be deleted. The one activity left is B, which shows that its own
    // deletion above did nothing.
    EXPECT_EQ(user.Select("SELECT COUNT(*) AS N FROM P_VPR_STOPKY_R(NULL, NULL, :W)", {{"W", novak}})
                  .at(0)["N"]
                  .AsInt(),
              1);
}

TEST_F(StopkyTest, AnActivityRunningPastMidnightSplitsAtTheDaysEnd)
{
    const QDate today = QDate::currentDate();
    int activity = 0;
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        // Starting two days back gives three days to deal with: one to close, one to fill whole
        // and today to open.
        activity = NewActivity(sysdba, novak, today.addDays(-2), "Noční služba", unitA);
        sysdba.Execute("UPDATE VPR_STOPKY SET STATUS = 1 WHERE ID = :ID", {{"ID", activity}});
        // Saved for the last time at 23:00 two days ago.
        sysdba.Execute("INSERT INTO VPR_STOPKY_DETAIL (ID_VPR_STOPKY, CAS_OD, CAS_DO, POCET_HODIN) "
                       "VALUES (:A, '22:00', '23:00', :H)",
                       {{"A", activity}, {"H", Hours(1)}});
        sysdba.Commit();
    }
    DbSession user(db, "NOVAK", "USERS");
    // Returns the IDs of the activity and the slice that now run today; the checks below follow
    // both.
    const Row carried = Call(user, "P_VPR_STOPKY_SYNCHRONIZE_ACT", {{"AID_PRACOVNIKA", novak}});
    user.Commit();
    // Called again on the same day it gives the same slice.
    const Row again = Call(user, "P_VPR_STOPKY_SYNCHRONIZE_ACT", {{"AID_PRACOVNIKA", novak}});
    user.Commit();
    EXPECT_EQ(again["ID_DETAILU_CINNOSTI"].AsInt(), carried["ID_DETAILU_CINNOSTI"].AsInt());
    EXPECT_EQ(again["ID_CINNOSTI"].AsInt(), carried["ID_CINNOSTI"].AsInt());

    const Row first = Activity(user, activity);
    EXPECT_EQ(first["STATUS"].AsInt(), 0);
    // The slice saved until 23:00 is stretched to midnight, so one hour becomes two, 2 / 24 of a
    // day.
    EXPECT_NEAR(first["POCET_HODIN"].AsDouble(), Hours(2), 1e-9) << "22:00 to the day's end";

    const auto days =
        Rows(user, "P_VPR_STOPKY_R",
             {{"AID", Variant::Null()}, {"ADATUM_CINNOSTI", Variant::Null()}, {"AID_PRACOVNIKA", novak}});
    // Exactly three rows also prove that the repeated call added no further day.
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[1]["DATUM_CINNOSTI"].AsDate(), today.addDays(-1));
    EXPECT_NEAR(days[1]["POCET_HODIN"].AsDouble(), 1.0, 1e-9) << "the whole day between";
    EXPECT_EQ(days[1]["STATUS"].AsInt(), 0);
    EXPECT_EQ(days[2]["DATUM_CINNOSTI"].AsDate(), today);
    EXPECT_EQ(days[2]["STATUS"].AsInt(), 1);
    // The unit must be carried over to the new day's activity, or the time after midnight would
    // lose its assignment.
    EXPECT_EQ(days[2]["ID_UTVARU"].AsInt(), unitA);
    EXPECT_EQ(days[2]["ID"].AsInt(), carried["ID_CINNOSTI"].AsInt());
    const Row slice =
        Call(user, "P_VPR_STOPKY_AND_DETAIL_READ", {{"AID_STOPKY_DETAIL", carried["ID_DETAILU_CINNOSTI"]}});
    EXPECT_EQ(slice["CAS_OD"].AsTime(), QTime(0, 0));
    // The new slice starts at midnight and stays open, so the time since then still counts once
    // the client saves an end.
    EXPECT_TRUE(slice["CAS_DO"].IsNull());
    EXPECT_EQ(Running(novak), 1);
}

TEST_F(StopkyTest, FavouritesOfEveryDayComeOnceADay)
{
    DbSession user(db, "NOVAK", "USERS");
    // NOVAK saves a favourite that names DVORAK, to show below that it still serves NOVAK. The
    // second one has AKAZDY_DEN 0 and must not turn into an activity by itself.
    Call(user, "P_VPR_STOPKY_OBLIBENE_I",
         {{"AID", Variant::Null()},
          {"AID_PRACOVNIKA", dvorak},
          {"AID_UTVARU", unitB},
          {"AID_POLOZKY_UTVARU", Variant::Null()},
          {"APOPIS", "Porada"},
          {"AKAZDY_DEN", 1}});
    Call(user, "P_VPR_STOPKY_OBLIBENE_I",
         {{"AID", Variant::Null()},
          {"AID_PRACOVNIKA", novak},
          {"AID_UTVARU", Variant::Null()},
          {"AID_POLOZKY_UTVARU", Variant::Null()},
          {"APOPIS", "Jen občas"},
          {"AKAZDY_DEN", 0}});
    user.Commit();
    const auto favourites =
        Rows(user, "P_VPR_STOPKY_OBLIBENE_R",
             {{"AID", Variant::Null()}, {"AID_PRACOVNIKA", novak}, {"AKAZDY_DEN", Variant::Null()}});
    ASSERT_EQ(favourites.size(), 2u) << "a favourite is the user's own whatever worker it names";

    // Three calls stand for a client that asks repeatedly during the day; the later two must find
    // the activity already there.
    for (int call = 0; call < 3; ++call)
        Call(user, "P_VPR_STOPKY_INS_Z_OBLIBENYCH", {{"AID_PRACOVNIKA", novak}});
    user.Commit();
    const auto today = Rows(
        user, "P_VPR_STOPKY_R",
        {{"AID", Variant::Null()}, {"ADATUM_CINNOSTI", QDate::currentDate()}, {"AID_PRACOVNIKA", novak}});
    // The single row rules out two mistakes at once: a copy per call, and an activity made from
    // the occasional favourite.
    ASSERT_EQ(today.size(), 1u);
    EXPECT_EQ(today[0]["POPIS"].AsString(), "Porada");
    EXPECT_EQ(today[0]["ID_UTVARU"].AsInt(), unitB);
}

TEST_F(StopkyTest, AnotherWorkersActivitiesNeedTheRightToWorkForOthers)
{
    int theirs = 0;
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        theirs = NewActivity(sysdba, dvorak, QDate::currentDate(), "Cizí činnost");
        sysdba.Commit();
    }
    DenyAllWorkers();
    DbSession user(db, "NOVAK", "USERS");
    // The rule is checked on the starting path and on deletion, and the exception's name is
    // compared so that an unrelated failure does not pass for a refusal.
    EXPECT_EQ(ErrorOf([&] { Start(user, theirs, QTime(7, 0)); }).ExceptionName(), "E_SYS$NO_RIGHT");
    user.Rollback();
    EXPECT_EQ(ErrorOf([&] {
                  Call(user, "P_VPR_STOPKY_D", {{"AID", theirs}});
              }).ExceptionName(),
              "E_SYS$NO_RIGHT");
    // Ends the transaction in which the call failed, so the start below begins in a new one.
    user.Rollback();
    // His own still start.
    const int own = NewActivity(user, novak, QDate::currentDate(), "Vlastní");
    Start(user, own, QTime(7, 0));
    user.Commit();
    // The restriction touches other workers' activities alone: with it in force, NOVAK's own
    // activity is running.
    EXPECT_EQ(Running(novak), 1);
}

} // namespace
} // namespace kis::test
