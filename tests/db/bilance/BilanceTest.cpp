/*
 * Checks the firm's balance, which gathers costs and revenues from work reports, vehicle trips,
 * vehicle expenses and machine entries. The fixture inserts source rows with known rates as the
 * administrator and notes beside each one the balance row it should turn into. The tests then read
 * the balance procedures as NOVAK and compare them with sums computed from those notes. A row is
 * followed from its source to the balance by the reference number the server returns on insert. A
 * source row added to the setup therefore has to be noted too, or the sums no longer agree.
 */
#include "AgendasSession.h"
#include "VprSession.h"

#include <QDate>
#include <QDateTime>

#include <map>
#include <set>
#include <tuple>

namespace kis::test {
namespace {

// One balance row as the test expects it from the source row it inserted.
struct Expected
{
    // 1 is a work report, 2 a trip, 3 a vehicle expense and 4 a machine entry.
    int agenda;
    // Null for work under a non-working flag, which belongs to no unit.
    Variant unit;
    Variant item;
    int type; // 0 cost, 1 revenue
    double amount;
    QDate day;
    // The number the server gave the source row; the balance and its detail procedures are asked
    // by it, not by the row's ID.
    int reference = 0;
};

// Holds the source rows and their expected balance rows for the tests. The workers, the units A
// and B, item A and the period come from the base fixture, so its setup has to run first.
class BilanceTest : public VprTest
{
protected:
    void SetUp() override
    {
        VprTest::SetUp();
        // Dates are counted from the current year, so the data keep their distance from today in
        // whatever year the tests run.
        year = QDate::currentDate().year();
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        sysdba.Execute("INSERT INTO VPR_SAZBY (ID_PRACOVNIKA, SAZBA_OD, SAZBA) VALUES (:W, :D, 200)",
                       {{"W", novak}, {"D", Day(-1, 1, 1)}});
        // The second rate replaces the first from 1 March, so the same worker's hours cost 200 in
        // February and 300 in March.
        sysdba.Execute("INSERT INTO VPR_SAZBY (ID_PRACOVNIKA, SAZBA_OD, SAZBA) VALUES (:W, :D, 300)",
                       {{"W", novak}, {"D", Day(0, 3, 1)}});
        sysdba.Execute("INSERT INTO VPR_SAZBY (ID_PRACOVNIKA, SAZBA_OD, SAZBA) VALUES (:W, :D, 150)",
                       {{"W", dvorak}, {"D", Day(-1, 1, 1)}});
        // 8 hours at the February rate of 200 make 1600; the next record, in March, is 4 hours at
        // 300 and makes 1200.
        Work(sysdba, novak, Day(0, 2, 10), 8, unitA, itemA, 1600);
        Work(sysdba, novak, Day(0, 3, 5), 4, unitA, Variant::Null(), 1200);
        // 2.5 hours at 150 make 375. The last record has neither unit nor item and still has to
        // appear in the balance, with 150.
        Work(sysdba, dvorak, Day(0, 3, 5), 2.5, unitB, Variant::Null(), 375);
        Work(sysdba, dvorak, Day(0, 4, 1), 1, Variant::Null(), Variant::Null(), 150);

        itemB =
            sysdba
                .Execute(
                    "INSERT INTO GLO_POLOZKY_UTVARU (ID_GLO_UTVARY, KOD, NAZEV) VALUES (:U, 'B1', 'Dílna') "
                    "RETURNING ID",
                    {{"U", unitB}})["ID"]
                .AsInt();
        vehicle = NextKey(sysdba, QStringLiteral("G_VVO_VOZIDLA"));
        CallNamed(sysdba, QStringLiteral("P_VVO_VOZIDLA_INSERT"),
                  {{"AID", vehicle},
                   {"ASPZ", "1M2 3456"},
                   {"ANAZEV", "Dodávka"},
                   {"AID_PHM", sysdba.Select("SELECT MIN(ID) AS ID FROM VVO_PHM").at(0)["ID"]},
                   {"AID_DRUHU_VOZIDLA", 1},
                   {"ADATUM_PORIZENI", Day(-1, 1, 1)},
                   {"ASTAV_TACH_PORIZENI", 100},
                   {"AABS", 0},
                   {"AEURO_2", 0},
                   {"AEURO_3", 0},
                   {"AEURO_4", 0},
                   {"AEURO_5", 0},
                   {"AKONTROLA_NAVAZNOSTI", 0},
                   {"AEVIDOVAT_CAS", 0}});
        const Variant calculation =
            sysdba.Select("SELECT MIN(ID) AS ID FROM VVO_TYPY_VYPOCTU_SAZBY").at(0)["ID"];
        // Like the workers' rates, the price of a kilometre changes on 1 March, from 10 to 12.
        for (const auto& [from, rate] : {std::pair{Day(-1, 1, 1), 10}, std::pair{Day(0, 3, 1), 12}})
            sysdba.Execute(
                "INSERT INTO VVO_SAZBY_VOZIDEL (ID_VOZIDLA, DATUM_OD, KILOMETROVA, ID_TYPU_VYPOCTU) "
                "VALUES (:V, :D, :K, :T)",
                {{"V", vehicle}, {"D", from}, {"K", rate}, {"T", calculation}});
        // The expense below names no unit of its own; it lands on unit B and item B through this
        // assignment of the vehicle.
        sysdba.Execute("INSERT INTO VVO_PRISLUSNOST_VOZIDEL (ID_VOZIDLA, ID_UTVARU, ID_POLOZKY_UTVARU, "
                       "PRISLUSNOST_OD) VALUES (:V, :U, :P, :D)",
                       {{"V", vehicle}, {"U", unitB}, {"P", itemB}, {"D", Day(-1, 1, 1)}});
        // 50 km in February at 10 make 500. The trip names unit A, which takes precedence over the
        // vehicle's assignment to unit B.
        trip = Trip(sysdba, Day(0, 2, 10), 100, 150, Variant::Null(), unitA, itemA, 500);
        // The amount entered with the trip wins over the rate: 20 km at 12 would make 240, but 999
        // is charged.
        Trip(sysdba, Day(0, 3, 5), 150, 170, 999, unitB, Variant::Null(), 999);
        // 30 km at the March rate of 12 make 360, charged to a unit without an item.
        Trip(sysdba, Day(0, 3, 6), 170, 200, Variant::Null(), unitA, Variant::Null(), 360);
        // 40 units at 35.5 make 1420, and the rounding of 0.25 is added to give 1420.25. The time
        // 14:30 matters: a range that ends on this day must still include the expense.
        const int expense =
            sysdba
                .Execute(
                    "INSERT INTO VVO_VYDAJE (ID_VOZIDLA, DATUM, POCET_JEDNOTEK, CENA_MJ, HALEROVE_VYROVNANI, "
                    "DPH, ID_AKTIVITY) VALUES (:V, :D, 40, 35.5, 0.25, 0, "
                    "(SELECT MIN(ID) FROM VVO_AKTIVITY_VOZIDEL)) RETURNING ID_REFERENCE",
                    {{"V", vehicle}, {"D", QDateTime(Day(0, 3, 5), QTime(14, 30))}})["ID_REFERENCE"]
                .AsInt();
        expected.push_back({3, unitB, itemB, 0, 1420.25, Day(0, 3, 5), expense});

        const int machine =
            sysdba.Execute("INSERT INTO VST_STROJE (KOD, NAZEV) VALUES ('BAG', 'Bagr') RETURNING ID")["ID"]
                .AsInt();
        sysdba.Execute("INSERT INTO VST_SAZBY (DATUM_OD, ID_STROJE, KILOMETROVA, ZA_PRACI, ZA_PROSTOJ) "
                       "VALUES (:D, :S, 25, 500, 300)",
                       {{"D", Day(-1, 1, 1)}, {"S", machine}});
        // Charged: the contract price 2 x 100, work 3 h x 500, 12 km x 25 and downtime 1.5 h x 300;
        // the uncharged quantities cost nothing.
        const Row entry = sysdba.Execute(
            "INSERT INTO VST_VYKAZ_STROJU (ID_STROJE, DATUM, SC_POCET, SC_JEDNOTKOVA_CENA, "
            "U_PRACE, U_VZDALENOST, U_PROSTOJ, N_PRACE, N_VZDALENOST, N_PROSTOJ, ID_UTVARU, "
            "ID_POLOZKY_UTVARU, ID_OBSLUHY) VALUES (:S, :D, 2, 100, 3, 12, 1.5, 4, 40, 2, :U, :P, :O) "
            "RETURNING ID, ID_REFERENCE",
            {{"S", machine}, {"D", Day(0, 3, 5)}, {"U", unitA}, {"P", itemA}, {"O", dvorak}});
        machineEntry = entry["ID"].AsInt();
        // 200 for the contract price, 1500 for work, 300 for distance and 450 for downtime add up
        // to 2450. It is a revenue, while the expense of the vehicle is a cost.
        expected.push_back({4, unitA, itemA, 1, 2450, Day(0, 3, 5), entry["ID_REFERENCE"].AsInt()});
        // The tests read in sessions of NOVAK, which see the source rows only once they are
        // committed.
        sysdba.Commit();
        // NOVAK reads the firm's balance as the administration lets a manager do.
        AllowAllWorkers(QStringLiteral("MODULES.BILANCE"));
    }

    // Day(-1, 1, 1) is 1 January of last year and Day(0, 3, 5) is 5 March of this one.
    QDate Day(int years, int month, int day) const { return QDate(year + years, month, day); }

    // Inserts a work record and notes its cost as a balance row. Hours are stored as a part of a
    // day, so 8 hours go in as 8 / 24. The cost is not sent to the server; it is what the server
    // has to work out from the rate.
    void Work(DbSession& s, int worker, QDate day, double hours, const Variant& unit, const Variant& item,
              double cost)
    {
        // A record of no unit is one of a non-working flag.
        const Row row = s.Execute(
            "INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, POCET_HODIN, ID_UTVARU, "
            "ID_POLOZKY_UTVARU, ID_MIMOPRAC_PRIZNAKU, ID_ZDROJE) VALUES (:W, :O, :D, :H, :U, :P, :F, 5) "
            "RETURNING ID_REFERENCE",
            {{"W", worker},
             {"O", period},
             {"D", day},
             {"H", hours / 24},
             {"U", unit},
             {"P", item},
             {"F", unit.IsNull() ? Variant(hourlyFlag) : Variant::Null()}});
        expected.push_back({1, unit, item, 0, cost, day, row["ID_REFERENCE"].AsInt()});
    }

    // Inserts a trip and notes it as a revenue. A null amount leaves the price to the kilometre
    // rate; charged is the result expected either way. Returns the trip's ID, which the list of
    // trips is asked by, while the reference goes to the notes.
    int Trip(DbSession& s, QDate day, int from, int to, const Variant& amount, const Variant& unit,
             const Variant& item, double charged)
    {
        const Row row = s.Execute("INSERT INTO VVO_CESTY (ID_VOZIDLA, ID_RIDICE, DATUM, POC_STAV_TACHOMETRU, "
                                  "KON_STAV_TACHOMETRU, CASTKA, "
                                  "ID_UTVARU, ID_POLOZKY_UTVARU) VALUES (:V, :R, :D, :F, :T, :C, :U, :P) "
                                  "RETURNING ID, ID_REFERENCE",
                                  {{"V", vehicle},
                                   {"R", novak},
                                   {"D", day},
                                   {"F", from},
                                   {"T", to},
                                   {"C", amount},
                                   {"U", unit},
                                   {"P", item}});
        expected.push_back({2, unit, item, 1, charged, day, row["ID_REFERENCE"].AsInt()});
        return row["ID"].AsInt();
    }

    int year = 0;
    int vehicle = 0;
    int trip = 0;
    int machineEntry = 0;
    int itemB = 0;
    // In order of insertion: the work records at 0 to 3, the trips at 4 to 6, then the expense and
    // the machine entry. One test picks the first trip by its index 4, so new rows belong after
    // these.
    std::vector<Expected> expected;
};

using GroupKey = std::tuple<int, int, int>; // agenda, unit (0 none), type
using Sums = std::map<GroupKey, std::pair<double, int>>;

// A null unit becomes 0, so that rows without a unit form a group of their own.
GroupKey KeyOf(int agenda, const Variant& unit, int type)
{
    return {agenda, unit.IsNull() ? 0 : unit.AsInt(), type};
}

TEST_F(BilanceTest, SumsPerAgendaUnitAndTypeMatchTheSourceRows)
{
    Sums wanted;
    for (const Expected& row : expected) {
        // A group met for the first time starts at zero. Agenda 1 in unit A, for instance, ends at
        // 1600 + 1200 = 2800 in 2 rows.
        auto& [sum, count] = wanted[KeyOf(row.agenda, row.unit, row.type)];
        sum += row.amount;
        ++count;
    }
    DbSession novakSession(db, QStringLiteral("NOVAK"));
    Sums got;
    // Null for both days leaves the period open, so every source row is expected back.
    for (const Row& row : novakSession.Select("SELECT * FROM P_BIL_BILANCE_READ(NULL, NULL)")) {
        auto& [sum, count] = got[KeyOf(row["ID_AGENDY"].AsInt(), row["ID_UTVARU"], row["TYP"].AsInt())];
        sum += row["CELKOVA_CASTKA"].AsDouble();
        ++count;
        EXPECT_EQ(row["ID_REFERENCE_PRIM"].AsInt(), row["ID_REFERENCE"].AsInt());
        EXPECT_EQ(row["STRANA"].AsInt(), 0);
    }
    // Looking up a key in got below would create a missing group with zeros, so an extra or
    // lacking group has to be caught here.
    ASSERT_EQ(got.size(), wanted.size());
    for (const auto& [key, value] : wanted) {
        SCOPED_TRACE(::testing::Message() << "agenda " << std::get<0>(key) << " unit " << std::get<1>(key));
        EXPECT_NEAR(got[key].first, value.first, 0.005);
        EXPECT_EQ(got[key].second, value.second);
    }
}

TEST_F(BilanceTest, DaysBoundTheRowsOfEveryAgenda)
{
    DbSession novakSession(db, QStringLiteral("NOVAK"));
    struct Case
    {
        QDate from, to;
    };
    // The single day 5 March holds five rows and the whole of March six, with the trip of 6 March.
    // The last range holds none: it starts a day after the rows of 10 February and ends a day
    // before those of 5 March, so a bound off by one day would show.
    for (const Case& c : {Case{Day(0, 3, 5), Day(0, 3, 5)}, Case{Day(0, 3, 1), Day(0, 3, 31)},
                          Case{Day(0, 2, 11), Day(0, 3, 4)}}) {
        // A multiset keeps repeated references, so a row returned twice fails the comparison.
        std::multiset<int> want;
        for (const Expected& row : expected)
            if (row.day >= c.from && row.day <= c.to)
                want.insert(row.reference);
        std::multiset<int> got;
        for (const Row& row : novakSession.Select("SELECT ID_REFERENCE FROM P_BIL_BILANCE_READ(:OD, :DO)",
                                                  {{"OD", c.from}, {"DO", c.to}}))
            got.insert(row["ID_REFERENCE"].AsInt());
        EXPECT_EQ(got, want) << c.from.toString(Qt::ISODate).toStdString();
    }
}

// For each noted row with a unit, adds up the notes of the same unit over all agendas, and within
// them those of the same item. Unit A has 5 rows with a cost of 2800 and a revenue of 3310, a
// balance of 510; item A has 3 of them, with 1600 and 2950.
TEST_F(BilanceTest, InformationSumsTheRowsOfTheSameUnitAndItem)
{
    DbSession novakSession(db, QStringLiteral("NOVAK"));
    for (const Expected& asked : expected) {
        if (asked.unit.IsNull())
            continue;
        double unitCost = 0, unitRevenue = 0, itemCost = 0, itemRevenue = 0;
        int unitCount = 0, itemCount = 0;
        for (const Expected& row : expected) {
            if (row.unit.IsNull() || row.unit.AsInt() != asked.unit.AsInt())
                continue;
            ++unitCount;
            (row.type == 0 ? unitCost : unitRevenue) += row.amount;
            // Two missing items count as the same item. Comparing the nulls first keeps AsInt from
            // being called on a null.
            if (row.item.IsNull() == asked.item.IsNull() &&
                (row.item.IsNull() || row.item.AsInt() == asked.item.AsInt())) {
                ++itemCount;
                (row.type == 0 ? itemCost : itemRevenue) += row.amount;
            }
        }
        const std::vector<Row> facts = novakSession.Select(
            "SELECT * FROM P_BIL_BILANCE_INFORMATIONS_READ(:R)", {{"R", asked.reference}});
        ASSERT_EQ(facts.size(), 1u);
        const Row& f = facts[0];
        SCOPED_TRACE(::testing::Message() << "reference " << asked.reference);
        EXPECT_EQ(f["KOD_UTVARU"].AsString(), asked.unit.AsInt() == unitA ? "A" : "B");
        EXPECT_EQ(f["PRIMARY_RECORD_COUNT"].AsInt(), 1);
        EXPECT_EQ(f["U_BILANCED_RECORD_COUNT"].AsInt(), unitCount);
        EXPECT_NEAR(f["U_NAKLAD"].AsDouble(), unitCost, 0.005);
        EXPECT_NEAR(f["U_VYNOS"].AsDouble(), unitRevenue, 0.005);
        EXPECT_NEAR(f["U_BILANCE"].AsDouble(), unitRevenue - unitCost, 0.005);
        EXPECT_EQ(f["UP_BILANCED_RECORD_COUNT"].AsInt(), itemCount);
        EXPECT_NEAR(f["UP_NAKLAD"].AsDouble(), itemCost, 0.005);
        EXPECT_NEAR(f["UP_VYNOS"].AsDouble(), itemRevenue, 0.005);
    }
    // A reference that belongs to no balance row has no facts.
    EXPECT_TRUE(novakSession.Select("SELECT * FROM P_BIL_BILANCE_INFORMATIONS_READ(-5)").empty());
}

TEST_F(BilanceTest, AgendaBalanceListsAndEditorsShowTheRecordsBehindARow)
{
    DbSession novakSession(db, QStringLiteral("NOVAK"));
    const std::vector<Row> tripRows =
        novakSession.Select("SELECT * FROM P_VVO_BILANCE_READ(:A, NULL)", {{"A", trip}});
    ASSERT_EQ(tripRows.size(), 1u);
    EXPECT_NEAR(tripRows[0]["CASTKA"].AsDouble(), 500, 0.005);
    // The quantity of a trip is its distance, 150 - 100 = 50.
    EXPECT_EQ(tripRows[0]["POCET_MJ"].AsInt(), 50);
    // Without an ID the list gives all three trips of the setup.
    EXPECT_EQ(novakSession.Select("SELECT * FROM P_VVO_BILANCE_READ(NULL, NULL)").size(), 3u);
    const std::vector<Row> machineRows =
        novakSession.Select("SELECT * FROM P_VST_BILANCE_READ(:A, NULL)", {{"A", machineEntry}});
    ASSERT_EQ(machineRows.size(), 1u);
    EXPECT_NEAR(machineRows[0]["CASTKA"].AsDouble(), 2450, 0.005);

    const Expected& tripRow = expected.at(4);
    // Guards the index: if the order of the setup changes and another agenda stands here, the test
    // stops with a clear reason.
    ASSERT_EQ(tripRow.agenda, 2);
    const std::vector<Row> editors =
        novakSession.Select("SELECT * FROM P_BIL_EDIT_FORMS_READ(:R)", {{"R", tripRow.reference}});
    ASSERT_EQ(editors.size(), 1u);
    // The row names the editor to open and the record to open in it: the trip's own ID, not the
    // reference it was asked by.
    EXPECT_EQ(editors[0]["A_FORM_CLASS_NAME"].AsString(), "TVvoEditJizdy");
    EXPECT_EQ(editors[0]["AID"].AsInt(), trip);
    EXPECT_TRUE(novakSession.Select("SELECT * FROM P_BIL_EDIT_FORMS_READ(-5)").empty());

    std::vector<std::pair<int, QString>> agendas;
    for (const Row& row : novakSession.Select("SELECT * FROM P_BIL_AGENDY_READ"))
        agendas.emplace_back(row["ID"].AsInt(), row["NAZEV"].AsString());
    EXPECT_EQ(agendas.size(), 4u);
    const std::vector<Row> options = novakSession.Select("SELECT * FROM P_BIL_OPTIONS_READ");
    ASSERT_EQ(options.size(), 4u);
    // Only the start of the text is compared, so further columns may change without touching this
    // test.
    EXPECT_TRUE(options[0]["COLUMN_OPTIONS"].AsString().startsWith("DATUM=Datum,85,"));
}

} // namespace
} // namespace kis::test
