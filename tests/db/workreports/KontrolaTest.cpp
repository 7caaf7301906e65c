// The records of the work reports against the working time: the check of its overrun, the lists of
// all records, and the rules every record keeps.
#include "VprSession.h"

namespace kis::test {
namespace {

using KontrolaTest = VprTest;

TEST_F(KontrolaTest, TheCheckFollowsAPatternChangeWithinTheMonth)
{
    // Last year's June is over on whatever day the test runs.
    const int year = QDate::currentDate().year() - 1;
    QDate saturday(year, 6, 1);
    // Finds the first Saturday, which falls on the 1st to the 7th and so always under the first
    // pattern.
    while (saturday.dayOfWeek() != Qt::Saturday)
        saturday = saturday.addDays(1);
    {
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        const int eight = NewPattern(sysdba, "Osm hodin", 8);
        // Monday to Friday (2 to 6).
        for (int day = 2; day <= 6; ++day)
            sysdba.Execute(
                "INSERT INTO VPR_PRACOVNI_DOBA_DET (DEN_V_TYDNU, PRICHOD_OD, PRICHOD_DO, ODCHOD_OD, "
                "ODCHOD_DO, ID_VPR_PRACOVNI_DOBA) VALUES (:D, '07:00', '08:00', '15:00', '16:00', :P)",
                {{"D", day}, {"P", eight}});
        // This pattern gets no rows for single days, yet its six hours are expected on the 20th
        // and 21st, whichever weekdays they are.
        const int six = NewPattern(sysdba, "Šest hodin", 6);
        AssignPattern(sysdba, novak, eight, QDate(year, 1, 1));
        // The second pattern takes over on the 16th without the first being given an end.
        AssignPattern(sysdba, novak, six, QDate(year, 6, 16));
        NewRecord(sysdba, novak, saturday, Hours(2), unitA);
        NewRecord(sysdba, novak, QDate(year, 6, 10), Hours(7), unitA);
        NewRecord(sysdba, novak, QDate(year, 6, 20), Hours(7), unitA);
        NewRecord(sysdba, novak, QDate(year, 6, 21), Hours(5), unitA);
        // With the five hours above this makes seven on the 21st, over the six allowed. Neither
        // record is too long alone, so the check has to add up the day, non-working hours
        // included.
        NewRecord(sysdba, novak, QDate(year, 6, 21), Hours(2), Variant::Null(), hourlyFlag);
        // Six hours against six: reaching the limit is not an overrun, so this day must not be
        // listed.
        NewRecord(sysdba, novak, QDate(year, 6, 22), Hours(6), unitB);
        // A worker without a pattern is always shown.
        NewRecord(sysdba, dvorak, QDate(year, 6, 10), Hours(1), unitA);
        sysdba.Commit();
    }
    AllowAllWorkers();
    DbSession user(db, "NOVAK", "USERS");
    // Turns the result into pairs of day and allowed hours. A null working time becomes -1, which
    // keeps a worker without a pattern apart from a day whose pattern allows 0 hours.
    const auto check = [&](const Variant& worker) {
        std::vector<std::pair<QDate, double>> rows;
        for (const Row& row : user.Select("SELECT * FROM P_VPR_PRACOVNI_DOBA_KONTROLA(:P, NULL, NULL, :W) "
                                          "ORDER BY DATUM, ID_PRACOVNIKA",
                                          {{"P", period}, {"W", worker}}))
            rows.emplace_back(row["DATUM"].AsDate(),
                              row["PRACOVNI_DOBA"].IsNull() ? -1 : row["PRACOVNI_DOBA"].AsDouble());
        return rows;
    };
    // Seven hours are within eight until the 15th and over six from the 16th; two hours on a
    // Saturday the pattern leaves out are over its nothing; six on the 22nd are within.
    const std::vector<std::pair<QDate, double>> own{
        {saturday, 0}, {QDate(year, 6, 20), 6}, {QDate(year, 6, 21), 6}};
    EXPECT_EQ(check(-1), own) << "-1 is the user's own person";
    EXPECT_EQ(check(novak), own);
    auto all = check(Variant::Null());
    // The three days of NOVAK's and the one of the worker without a pattern.
    ASSERT_EQ(all.size(), 4u);
    // The Saturday is the 7th at the latest, so the 10th comes second by date. The -1 stands for
    // the null working time.
    EXPECT_EQ(all[1], std::make_pair(QDate(year, 6, 10), -1.0));
}

TEST_F(KontrolaTest, RecordsKeepTheirRules)
{
    // The test enters a record for a second worker as well, so the right is given before the
    // session opens.
    AllowAllWorkers();
    DbSession user(db, "NOVAK", "USERS");
    const QDate day = QDate::currentDate();
    // Only the inputs that the rules concern vary. The period is left null, and the read below
    // checks that the stored record has one all the same.
    const auto insert = [&](int worker, double hours, const Variant& unit, const Variant& flag) {
        const Variant null = Variant::Null();
        Call(user, "P_VPR_WORKREPORTS_I",
             {{"AID", NextId("G_VPR_WORKREPORTS")},
              {"AID_PRACOVNIKA", worker},
              {"AID_FIRMY", null},
              {"AID_OBDOBI", null},
              {"ADATUM", day},
              {"ACAS_OD", null},
              {"ACAS_DO", null},
              {"APOCET_HODIN", hours},
              {"AID_UTVARU", unit},
              {"AID_POLOZKY_UTVARU", null},
              {"AID_MIMOPRAC_PRIZNAKU", flag},
              {"APOPIS", "Práce"},
              {"AID_ZADAVATEL", null},
              {"AID_ZDROJE", 5},
              {"ASTAV_ZAZNAMU", 1},
              {"ASCHVALENO", 0},
              {"ADATUM_PORIZENO", null},
              {"ADATUM_ZARAZENO", null},
              {"ADATUM_KONTROLOVANO", null},
              {"ADATUM_AKTIVOVANO_B", null},
              {"ADATUM_UZAVRENO", null},
              {"ACHYBA", null},
              {"AID_VPR_VYKAZ_D_P", null},
              {"AID_VPR_VYKAZ_T_P", null},
              {"AID_VPR_VYKAZ_M_P", null},
              {"APORADI_ZAZNAMU", null}});
    };
    EXPECT_EQ(ErrorOf([&] { insert(novak, 0, unitA, Variant::Null()); }).ExceptionName(), "E_VPR_NONEWORK");
    // Each refused insert is rolled back before the next one, so that the two good records are
    // committed alone.
    user.Rollback();
    EXPECT_THROW(insert(novak, Hours(1), unitA, hourlyFlag), fb::Error) << "a unit or a flag, not both";
    user.Rollback();
    insert(novak, Hours(1), unitA, Variant::Null());
    insert(dvorak, Hours(2), unitB, Variant::Null());
    user.Commit();
    // This query and the one after the checks differ only in the fifth argument: null returns both
    // records, -1 just one.
    const auto records =
        user.Select("SELECT * FROM P_VPR_WORKREPORTS_R_EXT(NULL, -1, NULL, NULL, NULL, NULL)");
    ASSERT_EQ(records.size(), 2u);
    // Dvořák's record was entered second but comes first, since the day is the same and the name
    // decides. From here on records[0] is his and records[1] is NOVAK's own.
    EXPECT_EQ(records[0]["PLNE_JMENO_PRACOVNIKA"].AsString(), "Dvořák Jan")
        << "by day, then the worker's name";
    EXPECT_EQ(records[0]["ID_OBDOBI"].IsNull(), false);
    EXPECT_EQ(user.Select("SELECT * FROM P_VPR_WORKREPORTS_R_EXT(NULL, -1, NULL, NULL, -1, NULL)").size(),
              1u);

    // Without the right to work for others, another worker's record is out of reach.
    DenyAllWorkers();
    // A new session, opened after the right was withdrawn. The first one was opened while it still
    // held.
    DbSession restricted(db, "NOVAK", "USERS");
    EXPECT_EQ(ErrorOf([&] {
                  Call(restricted, "P_VPR_WORKREPORTS_D", {{"AID", records[0]["ID"]}});
              }).ExceptionName(),
              "E_SYS$NO_RIGHT");
    restricted.Rollback();
    // A state change of another worker's record, which gives him no right, is refused; of his own it
    // is made.
    const auto changeState = [&](const Row& record) {
        // Takes the record's ID_REFERENCE, not its ID, as a list in brackets. A refusal comes back
        // as a row with REC_UPDATED 0 and a reason, so there is no exception to catch here, unlike
        // with the delete above.
        return restricted
            .Select("SELECT REC_UPDATED, EXCEPTION_NAME FROM P_SYS$STATES_UPDATE_RECORDS(2, :R, NULL, NULL)",
                    {{"R", QStringLiteral("(%1)").arg(record["ID_REFERENCE"].AsInt())}})
            .at(0);
    };
    const Row refused = changeState(records[0]);
    EXPECT_EQ(refused["REC_UPDATED"].AsInt(), 0);
    EXPECT_EQ(refused["EXCEPTION_NAME"].AsString(), "NO_PERMISSION");
    EXPECT_EQ(changeState(records[1])["REC_UPDATED"].AsInt(), 1);
    restricted.Commit();
    // The user's own record can still be deleted after its state has changed and without the right
    // to work for others.
    Call(restricted, "P_VPR_WORKREPORTS_D", {{"AID", records[1]["ID"]}});
    restricted.Commit();
}

} // namespace
} // namespace kis::test
