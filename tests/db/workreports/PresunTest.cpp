// Transfers of timed activities into semi-finished records, and of those into work records: the
// modes of the move, the rounding and the minimum interval.
#include "VprSession.h"

namespace kis::test {
namespace {

// Runs the database's own procedures to check how NOVAK's timed activities turn into semi-finished
// records and those into work records. The fixture writes activities with closed slices as SYSDBA
// and commits them; a session of NOVAK then moves them and reads the outcome back through the
// reading procedures. Hours travel as fractions of a day, so the tests multiply by 1440 and round
// before they compare minutes. Rounding and selection happen in the database, and the tests trace
// the numbers. Whatever is too short, rounds to nothing or is still running has to stay where it
// was.
class PresunTest : public VprTest
{
protected:
    // A stopped activity of NOVAK's with closed slices of these lengths (minutes), one after another
    // from 08:00; its ID.
    int ActivityWithSlices(const QString& description, const std::vector<int>& minutes,
                           const Variant& unit = Variant::Null())
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        const int activity = NewActivity(sysdba, novak, QDate::currentDate(), description, unit);
        QTime start(8, 0);
        for (int length : minutes) {
            // CAS_DO is filled in, which makes the slice a closed one. The length is stored beside
            // the times as a fraction of a day, so 15 minutes are written as 15/1440.
            sysdba.Execute("INSERT INTO VPR_STOPKY_DETAIL (ID_VPR_STOPKY, CAS_OD, CAS_DO, POCET_HODIN) "
                           "VALUES (:A, :OD, :DO, :H)",
                           {{"A", activity},
                            {"OD", start},
                            {"DO", start.addSecs(length * 60)},
                            {"H", Hours(0, length)}});
            // Ten minutes of pause separate the slices: lengths 7 and 15 give 08:00-08:07 and
            // 08:17-08:32. A sum of the slices is 22 minutes, while the span from first start to
            // last end would be 32, so the two cannot be confused.
            start = start.addSecs(length * 60 + 600);
        }
        // The moving procedure runs in another session, which sees these rows only once they are
        // committed.
        sysdba.Commit();
        return activity;
    }

    // Moves the activities whose IDs stand in a bracketed, comma-separated text such as "(4,7)".
    // It commits by itself, so a caller can read the result straight away and must not count on
    // rolling the move back.
    void Move(DbSession& user, int mode, const QString& ids, int rounding, QTime minimum)
    {
        Call(user, "P_VPR_ROZPRAC_VYKAZ_EX_I",
             {{"APARAM", mode}, {"AIDCKA", ids}, {"APARAM_ROUND", rounding}, {"AMIN_TIME", minimum}});
        user.Commit();
    }

    std::vector<Row> SemiFinished(DbSession& session)
    {
        // With no record ID given, the procedure lists whatever NOVAK has waiting, including
        // leftovers of an earlier move in the same test.
        return Rows(session, "P_VPR_ROZPRAC_VYKAZ_R", {{"AID", Variant::Null()}, {"AID_PRACOVNIKA", novak}});
    }

    // The minutes of the semi-finished records, rounded to whole minutes.
    std::vector<int> Minutes(DbSession& session)
    {
        std::vector<int> minutes;
        for (const Row& row : SemiFinished(session))
            minutes.push_back(qRound(row["POCET_HODIN"].AsDouble() * 1440));
        return minutes;
    }
};

// One move and its outcome. An empty Expected means that no record comes into being and that the
// activity must still be offered afterwards.
struct MoveCase
{
    const char* What;
    int Mode;     // 1 summarised, 2 in detail
    int Rounding; // the mode of the settings + 1
    QTime Minimum;
    std::vector<int> Slices;   // minutes
    std::vector<int> Expected; // minutes of the semi-finished records
};

TEST_F(PresunTest, ActivitiesBecomeSemiFinishedRoundedAndWithoutTheShortOnes)
{
    // The total is divided by the step, rounded and multiplied back: 22 minutes are 4.4 steps of
    // five, hence 20, and 1.47 quarter hours, hence 15. A tie goes to the even count, so 45
    // minutes are 1.5 half hours, become 2 and give 60. 29 minutes are 0.48 of an hour, become 0
    // and leave no record.
    const MoveCase cases[] = {
        {"to minutes", 1, 1, QTime(0, 5), {7, 15}, {22}},
        {"to five minutes, half to even", 1, 2, QTime(0, 5), {7, 15}, {20}},
        {"to quarter hours", 1, 4, QTime(0, 5), {7, 15}, {15}},
        {"a tie of half hours to the even step", 1, 5, QTime(0, 0), {45}, {60}},
        {"to hours, 29 minutes go down", 1, 6, QTime(0, 0), {29}, {}},
        {"shorter than the minimum", 1, 2, QTime(0, 30), {7, 15}, {}},
        {"a slice each, the short one left out", 2, 2, QTime(0, 5), {3, 22}, {20}},
        {"no minimum", 2, 1, QTime(0, 0), {3, 22}, {3, 22}},
    };
    DbSession user(db, "NOVAK", "USERS");
    for (const MoveCase& test : cases) {
        SCOPED_TRACE(test.What);
        // The case's name doubles as the description, so the check of POPIS below proves that the
        // record came from this very activity.
        const int activity = ActivityWithSlices(QString::fromUtf8(test.What), test.Slices, unitA);
        Move(user, test.Mode, QStringLiteral("(%1)").arg(activity), test.Rounding, test.Minimum);
        EXPECT_EQ(Minutes(user), test.Expected);
        for (const Row& row : SemiFinished(user)) {
            EXPECT_EQ(row["ID_UTVARU"].AsInt(), unitA);
            EXPECT_EQ(row["POPIS"].AsString(), QString::fromUtf8(test.What));
        }
        // A moved activity is no more offered; one left behind stays.
        const bool moved = !test.Expected.empty();
        // The count is narrowed to this activity's ID because activities that earlier cases left
        // behind are still in the worker's list.
        EXPECT_EQ(user.Select("SELECT COUNT(*) AS N FROM P_VPR_STOPKY_R(NULL, NULL, :W) WHERE ID = :A",
                              {{"W", novak}, {"A", activity}})
                      .at(0)["N"]
                      .AsInt(),
                  moved ? 0 : 1);
        // Minutes() reads the worker's whole list, so records kept from this case would spoil the
        // next one. The loop walks over rows already fetched, which lets it delete the records as
        // it goes.
        for (const Row& row : SemiFinished(user))
            Call(user, "P_VPR_ROZPRAC_VYKAZ_D", {{"AID", row["ID"]}});
        user.Commit();
    }
}

// Minutes between a record's times (the day's end 23:59:59.9999 counts as midnight); -1 without them.
int MinutesOfTimes(const Row& row)
{
    if (row["CAS_OD"].IsNull() || row["CAS_DO"].IsNull())
        return -1;
    // The difference of two fractions of a day is scaled to minutes: 10:00 to 11:15 is 0.05208,
    // times 1440 gives 75. Rounding takes away the floating-point remainder.
    return qRound((DayFraction(row["CAS_DO"].AsTime()) - DayFraction(row["CAS_OD"].AsTime())) * 1440);
}

// Slices moved one by one and rounded keep their start and end where the rounded hours say, in the
// semi-finished records and again in the work records rounded once more; a slice that its rounding
// would carry past midnight keeps no times.
TEST_F(PresunTest, MovedSlicesKeepTimesThatAgreeWithTheirRoundedHours)
{
    // The slices are written here and not by ActivityWithSlices because their exact times matter.
    // The lambda is called at once, so the SYSDBA session is closed before NOVAK's opens.
    const int activity = [this] {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        const int id = NewActivity(sysdba, novak, QDate::currentDate(), QStringLiteral("Montáž"), unitA);
        const struct
        {
            // QTime cannot hold 24:00, so the last slice ends at 23:59:59.999, the latest time it
            // can express.
            QTime from, to;
        } slices[] = {{QTime(10, 0), QTime(11, 22)},
                      {QTime(12, 0), QTime(12, 3)},
                      {QTime(13, 0), QTime(13, 7)},
                      {QTime(23, 40), QTime(23, 59, 59, 999)}};
        for (const auto& slice : slices)
            sysdba.Execute("INSERT INTO VPR_STOPKY_DETAIL (ID_VPR_STOPKY, CAS_OD, CAS_DO, POCET_HODIN) "
                           "VALUES (:A, :OD, :DO, :H)",
                           {{"A", id},
                            {"OD", slice.from},
                            {"DO", slice.to},
                            {"H", DayFraction(slice.to) - DayFraction(slice.from)}});
        sysdba.Commit();
        return id;
    }();
    DbSession user(db, "NOVAK", "USERS");
    // Quarter hours, at least five minutes: 82 minutes become 75, 3 stay behind, 7 become 0 and
    // stay too, 20 before midnight become 15.
    Move(user, 2, QStringLiteral("(%1)").arg(activity), 4, QTime(0, 5));
    const auto semiFinished = SemiFinished(user);
    // In steps of fifteen, 82 minutes are 5.47 and become 5, 20 are 1.33 and become 1, and 7 are
    // 0.47 and become 0. The index checks below would read past the end without both records,
    // hence the assertion.
    ASSERT_EQ(semiFinished.size(), 2u);
    EXPECT_EQ(semiFinished[0]["CAS_OD"].AsTime(), QTime(10, 0));
    // The start stays and the end follows the rounded length: 10:00 plus 75 minutes is 11:15, not
    // the recorded 11:22.
    EXPECT_EQ(semiFinished[0]["CAS_DO"].AsTime(), QTime(11, 15));
    EXPECT_EQ(semiFinished[1]["CAS_OD"].AsTime(), QTime(23, 40));
    EXPECT_EQ(semiFinished[1]["CAS_DO"].AsTime(), QTime(23, 55));
    QStringList ids;
    for (const Row& row : semiFinished) {
        EXPECT_EQ(MinutesOfTimes(row), qRound(row["POCET_HODIN"].AsDouble() * 1440));
        ids << QString::number(row["ID"].AsInt());
    }

    // Into work records rounded to hours: 75 minutes become 60, 15 become 0 and stay behind; a
    // semi-finished record of 23:30-23:55 edited by hand to 40 minutes would pass midnight.
    const int late = NextId(QStringLiteral("G_VPR_ROZPRAC_VYKAZ"));
    // The hours deliberately disagree with the times, 40 minutes against the 25 between 23:30 and
    // 23:55. Rounded to a whole hour from 23:30, the end would fall at 00:30 of the next day.
    Call(user, "P_VPR_ROZPRAC_VYKAZ_I",
         {{"AID", late},
          {"AID_PRACOVNIKA", novak},
          {"ADATUM_CINNOSTI", QDate::currentDate()},
          {"ACAS_OD", QTime(23, 30)},
          {"ACAS_DO", QTime(23, 55)},
          {"APOCET_HODIN", Hours(0, 40)},
          {"AID_UTVARU", unitA},
          {"AID_POLOZKY_UTVARU", Variant::Null()},
          {"AID_MIMOPRAC_PRIZNAKU", Variant::Null()},
          {"APOPIS", "Pozdě"}});
    ids << QString::number(late);
    user.Commit();
    Call(user, "P_VPR_ROZPRAC_VYKAZ_2_VP",
         {{"AID_FIRMY", Variant::Null()}, {"AIDCKA", u'(' + ids.join(u',') + u')'}, {"APARAM_ROUND", 6}});
    user.Commit();
    // Sorting by description fixes the positions used below: "Montáž" comes before "Pozdě".
    const auto records =
        user.Select("SELECT * FROM P_VPR_WORKREPORTS_R_EXT(NULL, NULL, NULL, NULL, :W, NULL) ORDER BY POPIS",
                    {{"W", novak}});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["POPIS"].AsString(), QStringLiteral("Montáž"));
    EXPECT_EQ(records[0]["CAS_OD"].AsTime(), QTime(10, 0));
    EXPECT_EQ(records[0]["CAS_DO"].AsTime(), QTime(11, 0));
    EXPECT_EQ(MinutesOfTimes(records[0]), 60);
    EXPECT_EQ(records[1]["POPIS"].AsString(), QStringLiteral("Pozdě"));
    // The hour itself is kept although the times are dropped, so no worked time is lost with them.
    EXPECT_EQ(qRound(records[1]["POCET_HODIN"].AsDouble() * 1440), 60);
    EXPECT_TRUE(records[1]["CAS_OD"].IsNull());
    EXPECT_TRUE(records[1]["CAS_DO"].IsNull());
}

TEST_F(PresunTest, MergedActivitiesBecomeOneRecordOfTheLongestsUnit)
{
    // The shorter activity is created first and listed first, so unit A in the result can come
    // from the length alone and not from the order.
    const int shortOne = ActivityWithSlices("Porada", {10}, unitB);
    const int longOne = ActivityWithSlices("Montáž", {25}, unitA);
    DbSession user(db, "NOVAK", "USERS");
    Move(user, 3, QStringLiteral("(%1,%2)").arg(shortOne).arg(longOne), 2, QTime(0, 5));
    const auto rows = SemiFinished(user);
    ASSERT_EQ(rows.size(), 1u);
    // The slices of both activities add up, 10 + 25 = 35, which is already a multiple of five and
    // passes the rounding unchanged.
    EXPECT_EQ(qRound(rows[0]["POCET_HODIN"].AsDouble() * 1440), 35);
    EXPECT_EQ(rows[0]["ID_UTVARU"].AsInt(), unitA);
    EXPECT_EQ(rows[0]["POPIS"].AsString(), "Porada, Montáž");
    // Both sources must leave the list of activities, not just the one that gave its unit.
    EXPECT_EQ(user.Select("SELECT COUNT(*) AS N FROM P_VPR_STOPKY_R(NULL, NULL, :W)", {{"W", novak}})
                  .at(0)["N"]
                  .AsInt(),
              0);
}

TEST_F(PresunTest, RunningActivitiesStay)
{
    const int activity = ActivityWithSlices("Běží", {30});
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        // The status is set directly while the only slice stays closed. Its 30 minutes exceed the
        // minimum of five, so nothing but the status can hold the activity back.
        sysdba.Execute("UPDATE VPR_STOPKY SET STATUS = 1 WHERE ID = :A", {{"A", activity}});
        sysdba.Commit();
    }
    DbSession user(db, "NOVAK", "USERS");
    Move(user, 1, QStringLiteral("(%1)").arg(activity), 1, QTime(0, 5));
    EXPECT_TRUE(SemiFinished(user).empty());
}

TEST_F(PresunTest, SemiFinishedRecordsBecomeWorkRecords)
{
    const int firm = [this] {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        const int id = NewFirm(sysdba, "Odběratel", -1);
        sysdba.Commit();
        return id;
    }();
    DbSession user(db, "NOVAK", "USERS");
    const QDate day = QDate::currentDate();
    // Adds a record that carries either unit A or a non-working flag, never both, and returns its
    // ID for the list below.
    const auto add = [&](QTime from, QTime to, const Variant& flag) {
        const int id = NextId(QStringLiteral("G_VPR_ROZPRAC_VYKAZ"));
        Call(user, "P_VPR_ROZPRAC_VYKAZ_I",
             {{"AID", id},
              {"AID_PRACOVNIKA", novak},
              {"ADATUM_CINNOSTI", day},
              {"ACAS_OD", from},
              {"ACAS_DO", to},
              {"APOCET_HODIN", DayFraction(to) - DayFraction(from)},
              {"AID_UTVARU", flag.IsNull() ? Variant(unitA) : Variant::Null()},
              {"AID_POLOZKY_UTVARU", Variant::Null()},
              {"AID_MIMOPRAC_PRIZNAKU", flag},
              {"APOPIS", "Práce"}});
        return id;
    };
    const int work = add(QTime(8, 0), QTime(8, 22), Variant::Null());
    const int doctor = add(QTime(10, 0), QTime(11, 3), hourlyFlag);
    const int tiny = add(QTime(12, 0), QTime(12, 2), Variant::Null());
    user.Commit();

    // In steps of five, 22 minutes are 4.4 and become 20, 63 are 12.6 and become 65, and 2 are 0.4
    // and become 0. The firm is given once for the whole call.
    Call(user, "P_VPR_ROZPRAC_VYKAZ_2_VP",
         {{"AID_FIRMY", firm},
          {"AIDCKA", QStringLiteral("(%1,%2,%3)").arg(work).arg(doctor).arg(tiny)},
          {"APARAM_ROUND", 2}});
    user.Commit();

    const auto records = user.Select(
        "SELECT * FROM P_VPR_WORKREPORTS_R_EXT(NULL, NULL, NULL, NULL, :W, NULL)", {{"W", novak}});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(qRound(records[0]["POCET_HODIN"].AsDouble() * 1440), 20);
    EXPECT_EQ(records[0]["ID_UTVARU"].AsInt(), unitA);
    EXPECT_EQ(records[0]["ID_FIRMY"].AsInt(), firm);
    EXPECT_EQ(records[0]["ID_ZDROJE"].AsInt(), 1);
    EXPECT_EQ(records[0]["STAV_ZAZNAMU"].AsInt(), 1);
    EXPECT_EQ(records[0]["CAS_OD"].AsTime(), QTime(8, 0));
    EXPECT_EQ(qRound(records[1]["POCET_HODIN"].AsDouble() * 1440), 65);
    EXPECT_EQ(records[1]["ID_MIMOPRAC_PRIZNAKU"].AsInt(), hourlyFlag);
    // Rounded to nothing, the two minutes stay to be dealt with.
    const auto left =
        Rows(user, "P_VPR_ROZPRAC_VYKAZ_R", {{"AID", Variant::Null()}, {"AID_PRACOVNIKA", novak}});
    // The two records that were turned into work records must be gone from here, otherwise a
    // second call could turn them over again.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["ID"].AsInt(), tiny);
}

} // namespace
} // namespace kis::test
