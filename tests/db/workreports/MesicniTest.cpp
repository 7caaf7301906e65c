// The monthly form in the database: its cells become the form's work records and are read back
// from them, on the work page and on the non-working page.
#include "VprSession.h"

namespace kis::test {
namespace {

// Builds the wide parameter rows of the monthly form and reads them back as maps from day to
// hours, so that the tests can name just the days they use.
class MesicniTest : public VprTest
{
protected:
    // A monthly form of NOVAK's over the days given; its ID.
    int NewForm(DbSession& user, QDate from, QDate to)
    {
        // The form is committed at once, so the SYSDBA sessions of the tests below can attach
        // records to it or change it.
        const int id = NextId(QStringLiteral("G_VPR_VYKAZ_M_P"));
        Call(user, "P_VPR_VYKAZ_M_P_I", FormInputs(id, from, to));
        user.Commit();
        return id;
    }

    // The same inputs serve the insert and the update of a form. The worker is always NOVAK, so a
    // form of another worker has to be changed afterwards.
    Params FormInputs(int id, QDate from, QDate to)
    {
        const Variant null = Variant::Null();
        return {{"AID", id},
                {"AID_OBDOBI", period},
                {"AID_KNIHY", null},
                {"ADATUM", from},
                {"ADATUM_OD", from},
                {"ADATUM_DO", to},
                {"ACISLO_DOKLADU", null},
                {"ACISLO_DOKLADU_UZIVATEL", 7},
                {"APOZNAMKA", null},
                {"ASTAV_ZAZNAMU", 0},
                {"ASCHVALENO", 0},
                {"ADATUM_PORIZENO", null},
                {"ADATUM_ZARAZENO", null},
                {"ADATUM_UZAVRENO", null},
                {"ACHYBA", null},
                {"AID_PRACOVNIKA", novak},
                {"AID_FIRMY", null}};
    }

    // The 39 items of a work row: the unit and item, those as read, and the day cells (day: hours).
    Params WorkRow(int form, const Variant& unit, const Variant& item, const Variant& oldUnit,
                   const Variant& oldItem, const std::map<int, double>& cells)
    {
        // The old unit and item tell which stored row is being replaced; a new row has null in
        // both. These eight entries and the 31 cells make the 39 items.
        Params row{{"AID_VYKAZU", form},
                   {"AID_PRACOVNIKA", novak},
                   {"AID_FIRMY", Variant::Null()},
                   {"AID_UTVARU", unit},
                   {"AID_POLOZKY_UTVARU", item},
                   {"AOLD_ID_UTVARU", oldUnit},
                   {"AOLD_ID_POLOZKY_UTVARU", oldItem},
                   {"AID_ZDROJE", 5}};
        AddCells(row, cells);
        return row;
    }

    static void AddCells(Params& row, const std::map<int, double>& cells)
    {
        // All 31 cells are always sent, with null for a day the map doesn't have, whatever the
        // length of the month. For an existing row a null means that the day is emptied, so
        // leaving a day out of the map deletes its hours.
        for (int day = 1; day <= 31; ++day) {
            const auto cell = cells.find(day);
            // The day is padded to two digits: 3 gives AD03.
            row.emplace_back(QStringLiteral("AD%1").arg(day, 2, 10, QLatin1Char('0')),
                             cell == cells.end() ? Variant::Null() : Variant(cell->second));
        }
    }

    // The cells of a row read back: day to hours, empty cells left out.
    static std::map<int, double> Cells(const Row& row)
    {
        // The reverse of AddCells. Only null counts as empty, so a cell holding 0 would be kept in
        // the map.
        std::map<int, double> cells;
        for (int day = 1; day <= 31; ++day) {
            const Variant value = row.value(QStringLiteral("D%1").arg(day, 2, 10, QLatin1Char('0')));
            if (!value.IsNull())
                cells[day] = value.AsDouble();
        }
        return cells;
    }

    std::vector<Row> Records(DbSession& session, int form)
    {
        // Returns the form's work and non-working records together, so its counts cover both
        // pages.
        return session.Select("SELECT * FROM P_VPR_WORKREPORTS_DET_R(:F, 'MP')", {{"F", form}});
    }

    const int year = QDate::currentDate().year();
};

TEST_F(MesicniTest, CellsBecomeRecordsAndRecordsCells)
{
    DbSession user(db, "NOVAK", "USERS");
    const int form = NewForm(user, QDate(year, 4, 1), QDate(year, 4, 30));
    const Variant null = Variant::Null();
    // The 31st is filled although the form is for April. The cell is dropped without an error,
    // whereas a real day outside the form's range is refused, as the next test shows.
    Call(user, "P_VPR_WORKREPORTS_DET_M_I",
         WorkRow(form, unitA, itemA, null, null, {{1, 8}, {2, 7.5}, {30, 4}, {31, 5}}));
    user.Commit();

    auto rows = Rows(user, "P_VPR_WORKREPORTS_DET_M_R", {{"AID", form}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ID_UTVARU"].AsInt(), unitA);
    // A row read back carries its unit both as the current and as the old one, so it can be
    // changed and posted with the old one still naming the stored row.
    EXPECT_EQ(rows[0]["OLD_ID_UTVARU"].AsInt(), unitA);
    EXPECT_EQ(rows[0]["ID_POLOZKY_UTVARU"].AsInt(), itemA);
    EXPECT_EQ(Cells(rows[0]), (std::map<int, double>{{1, 8}, {2, 7.5}, {30, 4}})) << "April has no 31st";
    auto records = Records(user, form);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0]["DATUM"].AsDate(), QDate(year, 4, 1));
    // Hours are stored as a fraction of a day, 8 / 24 = 0.333..., which has no exact binary form;
    // hence the tolerance.
    EXPECT_NEAR(records[0]["POCET_HODIN"].AsDouble(), 8 / 24.0, 1e-12);
    EXPECT_EQ(records[0]["ID_VPR_VYKAZ_M_P"].AsInt(), form);
    EXPECT_EQ(records[0]["ID_PRACOVNIKA"].AsInt(), novak);
    EXPECT_EQ(records[0]["ID_ZDROJE"].AsInt(), 5);

    // The row moves to another unit; an emptied cell takes its record away, a changed one changes it.
    Call(user, "P_VPR_WORKREPORTS_DET_M_I", WorkRow(form, unitB, null, unitA, itemA, {{1, 6}, {30, 4}}));
    user.Commit();
    // Day 2 was missing from the posted cells, so its 7.5 hours are gone, day 1 went from 8 to 6
    // and day 30 stayed at 4. That leaves two of the three records.
    rows = Rows(user, "P_VPR_WORKREPORTS_DET_M_R", {{"AID", form}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ID_UTVARU"].AsInt(), unitB);
    EXPECT_TRUE(rows[0]["ID_POLOZKY_UTVARU"].IsNull());
    EXPECT_EQ(Cells(rows[0]), (std::map<int, double>{{1, 6}, {30, 4}}));
    records = Records(user, form);
    ASSERT_EQ(records.size(), 2u);
    // Asks whether the form has a row for this unit without an item. After the move it has one for
    // the new unit and none for the old.
    EXPECT_EQ(user.Select("SELECT IS_EXISTS FROM P_VPR_WORKREPORTS_DET_M_KONTROL(:U, NULL, :F)",
                          {{"U", unitB}, {"F", form}})
                  .at(0)["IS_EXISTS"]
                  .AsInt(),
              1);
    EXPECT_EQ(user.Select("SELECT IS_EXISTS FROM P_VPR_WORKREPORTS_DET_M_KONTROL(:U, NULL, :F)",
                          {{"U", unitA}, {"F", form}})
                  .at(0)["IS_EXISTS"]
                  .AsInt(),
              0);

    // The non-working page lists every flag; its cells are records of the flag.
    Params flags{{"AID_VYKAZU", form},
                 {"AID_PRACOVNIKA", novak},
                 {"AID_FIRMY", null},
                 {"AID_MIMOPRAC_PRIZNAKU", dailyFlag},
                 {"AID_ZDROJE", 5}};
    // The flags page has no unit or item, but its day cells are built in the same way.
    AddCells(flags, {{6, 8}, {7, 8}});
    Call(user, "P_VPR_WORKREPORTS_DET_M_MP_I", flags);
    user.Commit();
    const auto flagRows = Rows(user, "P_VPR_WORKREPORTS_DET_M_MP_R", {{"AID", form}});
    // Two rows come back though just one flag was posted: the other flag is listed with no cells
    // filled.
    ASSERT_EQ(flagRows.size(), 2u);
    EXPECT_EQ(flagRows[0]["POPIS_MP"].AsString(), "Dovolená");
    EXPECT_EQ(flagRows[0]["TYP_MP"].AsInt(), 1);
    EXPECT_EQ(Cells(flagRows[0]), (std::map<int, double>{{6, 8}, {7, 8}}));
    EXPECT_TRUE(Cells(flagRows[1]).empty());
    EXPECT_EQ(Rows(user, "P_VPR_WORKREPORTS_DET_M_R", {{"AID", form}}).size(), 1u)
        << "flags stay off the work page";
    // Two work records and two of the flag.
    EXPECT_EQ(Records(user, form).size(), 4u);

    // Deleting the work row leaves the flags.
    Call(user, "P_VPR_WORKREPORTS_DET_M_D",
         {{"AID_VYKAZU", form}, {"AID_UTVARU", unitB}, {"AID_POLOZKY_UTVARU", null}});
    user.Commit();
    // The work page is empty, and of the four records the two of the flag remain.
    EXPECT_TRUE(Rows(user, "P_VPR_WORKREPORTS_DET_M_R", {{"AID", form}}).empty());
    EXPECT_EQ(Records(user, form).size(), 2u);
}

TEST_F(MesicniTest, CellsOutsideTheFormsDaysAreRefused)
{
    DbSession user(db, "NOVAK", "USERS");
    // A form of a period that begins on the 15th.
    const int form = NewForm(user, QDate(year, 3, 15), QDate(year, 3, 31));
    const Variant null = Variant::Null();
    // The 14th is one day before the form begins. The valid cell of the 15th doesn't save the
    // call: the row is refused as a whole.
    EXPECT_EQ(ErrorOf([&] {
                  Call(user, "P_VPR_WORKREPORTS_DET_M_I",
                       WorkRow(form, unitA, null, null, null, {{14, 3}, {15, 3}}));
              }).ExceptionName(),
              "E_VPR_MIMO_ROZSAH");
    user.Rollback();
    // Posted without the 14th the row is accepted, and the first day of the range counts as
    // inside. Its record is what keeps the form from moving to April below.
    Call(user, "P_VPR_WORKREPORTS_DET_M_I", WorkRow(form, unitA, null, null, null, {{15, 3}}));
    user.Commit();
    // The form cannot move to a month that would leave its records outside.
    EXPECT_EQ(ErrorOf([&] {
                  Call(user, "P_VPR_VYKAZ_M_P_U", FormInputs(form, QDate(year, 4, 1), QDate(year, 4, 30)));
              }).ExceptionName(),
              "E_VPR_MESIC_ZAZNAMY");
    user.Rollback();
}

// A day of two timed records (entered in the work-record editor) shows as their sum; posting the row
// with that sum, as the form posts a row after a change of another day, leaves them as they were,
// also when the row moves to another unit. A change of the day itself makes it one record of the
// typed hours without times.
TEST_F(MesicniTest, DayOfSeveralTimedRecordsChangesOnlyWhenItsCellDoes)
{
    DbSession user(db, "NOVAK", "USERS");
    const int form = NewForm(user, QDate(year, 4, 1), QDate(year, 4, 30));
    const Variant null = Variant::Null();
    {
        // The records are inserted directly because the form's cells carry hours only and can't
        // give a start and an end. The block closes this session before the next one of the same
        // name is opened.
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        for (const auto& [from, to] :
             {std::pair{QTime(8, 0), QTime(15, 20)}, std::pair{QTime(16, 0), QTime(17, 0)}})
            sysdba.Execute(
                "INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, CAS_OD, CAS_DO, POCET_HODIN, "
                "ID_UTVARU, ID_ZDROJE, ID_VPR_VYKAZ_M_P) VALUES (:W, :P, :D, :OD, :DO, :H, :U, 5, :M)",
                {{"W", novak},
                 {"P", period},
                 {"D", QDate(year, 4, 3)},
                 {"OD", from},
                 {"DO", to},
                 {"H", DayFraction(to) - DayFraction(from)},
                 {"U", unitA},
                 {"M", form}});
        sysdba.Commit();
    }
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    // The commit ends the session's previous transaction, so the select runs in a new one and sees
    // what the user has committed since. Ordering by start time puts the morning record at index
    // 0.
    const auto dayThree = [&] {
        sysdba.Commit();
        return sysdba.Select(
            "SELECT CAS_OD, CAS_DO, POCET_HODIN FROM VPR_WORKREPORTS WHERE ID_VPR_VYKAZ_M_P = :F "
            "AND DATUM = :D ORDER BY CAS_OD",
            {{"F", form}, {"D", QDate(year, 4, 3)}});
    };
    auto rows = Rows(user, "P_VPR_WORKREPORTS_DET_M_R", {{"AID", form}});
    ASSERT_EQ(rows.size(), 1u);
    // 8:00 to 15:20 is 7 h 20 min, and with the hour from 16:00 the day has 8 h 20 min, or 8.333
    // hours, shown as 8.33.
    EXPECT_EQ(Cells(rows[0]), (std::map<int, double>{{3, 8.33}}));

    // The cell sends back the rounded 8.33, which is 499.8 minutes against the 500 stored. The day
    // must still count as unchanged, so the comparison has to allow for the rounding; otherwise
    // both records would be replaced by one.
    Call(user, "P_VPR_WORKREPORTS_DET_M_I", WorkRow(form, unitA, null, unitA, null, {{3, 8.33}, {6, 4}}));
    user.Commit();
    auto records = dayThree();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["CAS_OD"].AsTime(), QTime(8, 0));
    EXPECT_EQ(records[0]["CAS_DO"].AsTime(), QTime(15, 20));
    // Compared in whole minutes, 7 * 60 + 20 = 440, because a fraction of a day isn't exact.
    EXPECT_EQ(qRound(records[0]["POCET_HODIN"].AsDouble() * 1440), 440);
    EXPECT_EQ(records[1]["CAS_OD"].AsTime(), QTime(16, 0));
    EXPECT_EQ(qRound(records[1]["POCET_HODIN"].AsDouble() * 1440), 60);

    // The unit changes but the cells don't, so the records must move with their times kept.
    Call(user, "P_VPR_WORKREPORTS_DET_M_I", WorkRow(form, unitB, null, unitA, null, {{3, 8.33}, {6, 4}}));
    user.Commit();
    sysdba.Commit();
    // Counts only records that still have a start time. A day rewritten as one record without
    // times would give 0, not 2.
    EXPECT_EQ(
        sysdba
            .Select("SELECT COUNT(*) AS N FROM VPR_WORKREPORTS WHERE ID_VPR_VYKAZ_M_P = :F AND DATUM = :D "
                    "AND ID_UTVARU = :U AND CAS_OD IS NOT NULL",
                    {{"F", form}, {"D", QDate(year, 4, 3)}, {"U", unitB}})
            .at(0)["N"]
            .AsInt(),
        2)
        << "the day's records follow the row to its new unit";

    // 7.5 differs from the 8.33 shown, so this is a real change: the two records become one of 7.5
    // * 60 = 450 minutes, with no start or end.
    Call(user, "P_VPR_WORKREPORTS_DET_M_I", WorkRow(form, unitB, null, unitB, null, {{3, 7.5}, {6, 4}}));
    user.Commit();
    records = dayThree();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0]["CAS_OD"].IsNull());
    EXPECT_TRUE(records[0]["CAS_DO"].IsNull());
    EXPECT_EQ(qRound(records[0]["POCET_HODIN"].AsDouble() * 1440), 450);
}

TEST_F(MesicniTest, AnotherWorkersFormNeedsTheRightToWorkForOthers)
{
    int form = 0;
    {
        DbSession user(db, "NOVAK", "USERS");
        form = NewForm(user, QDate(year, 5, 1), QDate(year, 5, 31));
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        // FormInputs always names NOVAK, so the form is created as his and then handed to the
        // other worker directly in the table. That needs the commit made in NewForm.
        sysdba.Execute("UPDATE VPR_VYKAZ_M_P SET ID_PRACOVNIKA = :W WHERE ID = :F",
                       {{"W", dvorak}, {"F", form}});
        sysdba.Commit();
    }
    DenyAllWorkers();
    // Opened after the right was withdrawn, so the session works without it.
    DbSession user(db, "NOVAK", "USERS");
    const Variant null = Variant::Null();
    // The row itself still names NOVAK as the worker. The refusal therefore has to come from the
    // worker of the stored form and not from the input.
    EXPECT_EQ(ErrorOf([&] {
                  Call(user, "P_VPR_WORKREPORTS_DET_M_I", WorkRow(form, unitA, null, null, null, {{2, 3}}));
              }).ExceptionName(),
              "E_SYS$NO_RIGHT");
    user.Rollback();
    // Deleting the form is bound by the same right as writing its cells.
    EXPECT_EQ(ErrorOf([&] {
                  Call(user, "P_VPR_VYKAZ_M_P_D", {{"AID", form}});
              }).ExceptionName(),
              "E_SYS$NO_RIGHT");
}

} // namespace
} // namespace kis::test
