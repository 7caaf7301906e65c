/*
 * Checks the database procedures for organisational units: their states and dates, heads and
 * responsible persons, groups, id lists, access rights and settings. The fixture's helpers write
 * through the stored procedures, and the tests read the result back through others, so the stored
 * data is the only link between the two. A write has to be committed before a different session
 * can be expected to see it, which is why commits stand between writes by one user and reads by
 * another. Rights and settings are changed in separate SYSDBA sessions, while the behaviour under
 * test is observed as NOVAK.
 */
#include "GloSession.h"

#include <QMap>

#include <cstdint>
#include <optional>

using namespace kis;
using namespace kis::test;

namespace {

// Helpers shared by the unit tests. Apart from GrantEverywhere they work in the session they are
// given and leave the commit to the caller, so a test can put several writes into one transaction.
class UnitsTest : public GloTest
{
protected:
    // Draws the key first and returns it, because the tests need the ID for later updates,
    // memberships and deletes. The unit starts in state 0.
    int NewUnit(DbSession& session, const QString& code, int special = 0)
    {
        const int id = NextKey(session, "G_GLO_UTVARY");
        WriteUnit(session, "P_GLO_UTVARY_I", id, code, 0, special);
        return id;
    }

    // Insert and update take the same inputs, so one helper serves both, and the procedure name
    // decides which is done. An update that leaves out the last argument sends 0 for special, so a
    // special unit has to pass it again.
    void WriteUnit(DbSession& session, const char* procedure, int id, const QString& code, int state,
                   int special = 0)
    {
        Call(session, procedure, UnitInputs(id, code, state, special));
    }

    // The name is derived from the code: G2 is called "Skupina G2", the text the membership check
    // compares with later.
    int NewGroup(DbSession& session, const QString& code)
    {
        const int id = NextKey(session, "G_GLO_SKUPINY_UTVARU");
        Call(session, "P_GLO_SKUPINY_UTVARU_I", {{"AID", id}, {"AKOD", code}, {"ANAZEV", "Skupina " + code}});
        return id;
    }

    // Lists the codes of the units that pass the group filter. As the tests below show, param 0
    // lists them all, 1 those in the groups given, and 3 those together with the units that are in
    // no group. The groups come as a text list of IDs, which may be empty.
    QStringList UnitCodes(DbSession& session, const Variant& groups, int param)
    {
        QStringList codes;
        for (const Row& row : Rows(session, "P_GLO_UTVARY_EX_R_2",
                                   {{"AID", Variant::Null()},
                                    {"AID_TYPU_UTVARU", Variant::Null()},
                                    {"AID_GLO_SKUPINY_UTVARU", groups},
                                    {"APARAM", param},
                                    {"ASTAV_ZAZNAMU", Variant::Null()}}))
            codes << row["KOD"].AsString();
        // Sorted here, so the comparisons don't depend on the order in which the procedure returns
        // its rows, and don't test that order either.
        codes.sort();
        return codes;
    }

    // Grants the role USERS exactly these rights on every unit (as the rights administration does).
    void GrantEverywhere(std::int64_t rights)
    {
        // Opens its own session and commits it, so only sessions that read afterwards can be
        // expected to work with the new rights.
        DbSession sysdba(db, "SYSDBA", {});
        // Clearing the table first makes each call replace the earlier rights. Without it a second
        // call would add its rows beside those of the first.
        sysdba.Execute("DELETE FROM SYS$REFERENCES_RIGHTS");
        // One row is made for each unit present at this moment, so the units have to be created
        // and committed before the call. The cast matters because std::int64_t and qint64 may be
        // distinct types of equal width, such as long and long long.
        sysdba.Execute("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, ROLE_NAME, ALLOW_RIGHTS) "
                       "SELECT ID_REFERENCE, 'USERS', :RIGHTS FROM GLO_UTVARY",
                       {{"RIGHTS", static_cast<qint64>(rights)}});
        sysdba.Commit();
    }
};

} // namespace

TEST_F(UnitsTest, UnitsWithTheirStatesHeadsAndResponsiblePersons)
{
    // Novák manages the units: he closes and approves them.
    AllowOnModule(db, QStringLiteral("globalni"), QStringLiteral("NOVAK"), ClosingBit | ApprovingBit);
    // The session is opened after the rights are granted, so they are in place when it connects.
    DbSession novak(db, "NOVAK");
    const int unit = NewUnit(novak, "VYR");
    novak.Commit();
    // Reads the unit afresh on each call, whatever its state. A unit that is not found makes at(0)
    // throw, which fails the test.
    const auto read = [&] {
        return Rows(novak, "P_GLO_UTVARY_R", {{"AID", unit}, {"ASTAV_ZAZNAMU", Variant::Null()}}).at(0);
    };
    // A new unit has its time of entry but none of the later times. This row is kept to show below
    // that the entry time never moves.
    const Row inserted = read();
    EXPECT_EQ(inserted["NAZEV"].AsString(), "Útvar VYR");
    EXPECT_EQ(inserted["TYP_NAKLADU"].AsString(), "Režijní náklady");
    EXPECT_EQ(inserted["TYP_UTVARU"].AsString(), "Útvar");
    EXPECT_FALSE(inserted["DATUM_PORIZENO"].IsNull());
    EXPECT_TRUE(inserted["DATUM_ZARAZENO"].IsNull());

    // The state keeps the times it reached states 1, 2 and 6; going back clears the later ones.
    WriteUnit(novak, "P_GLO_UTVARY_U", unit, "VYR", 6);
    novak.Commit();
    Row closed = read();
    // The unit went from state 0 to 6 in one write, yet the times of states 1 and 2, which it
    // passed over, are filled too.
    EXPECT_FALSE(closed["DATUM_ZARAZENO"].IsNull());
    EXPECT_FALSE(closed["DATUM_KONTROLOVANO"].IsNull());
    EXPECT_FALSE(closed["DATUM_UZAVRENO"].IsNull());
    EXPECT_EQ(closed["DATUM_PORIZENO"], inserted["DATUM_PORIZENO"]);
    WriteUnit(novak, "P_GLO_UTVARY_U", unit, "VYR", 1);
    novak.Commit();
    const Row registered = read();
    // Back in state 1 the unit keeps the time it first reached that state; it isn't stamped anew.
    // Only the times of the states above 1 are cleared.
    EXPECT_EQ(registered["DATUM_ZARAZENO"], closed["DATUM_ZARAZENO"]);
    EXPECT_TRUE(registered["DATUM_KONTROLOVANO"].IsNull());
    EXPECT_TRUE(registered["DATUM_UZAVRENO"].IsNull());
    // The state filter is a mask of state bits.
    EXPECT_EQ(Rows(novak, "P_GLO_UTVARY_R", {{"AID", Variant::Null()}, {"ASTAV_ZAZNAMU", 2}}).size(), 1u);
    // State n has the bit 1 << n. The unit is in state 1, so mask 2 finds it, while 1 + 4 asks for
    // states 0 and 2 and finds nothing.
    EXPECT_TRUE(Rows(novak, "P_GLO_UTVARY_R", {{"AID", Variant::Null()}, {"ASTAV_ZAZNAMU", 1 + 4}}).empty());

    // The title is looked up by its text because its ID comes from the register. It lets the
    // checks below tell names with a title from names without one.
    const int ing = IdOf(novak, "GLO_TITULY", "TITUL", "Ing.");
    const int boss = NewPerson(novak, "Šéf", "Karel", {{"TITUL_PRED", ing}});
    const int former = NewPerson(novak, "Bývalý");
    const int helper = NewPerson(novak, "Pomocník");
    // Taken once, so that all the appointments are dated from the same day.
    const QDate today = QDate::currentDate();
    // Heads and responsible persons take the same inputs, so the procedure name picks the
    // register. The ID is left null and read back later where it is needed.
    const auto appoint = [&](const char* procedure, int person, const QDate& from, const Variant& to) {
        Call(novak, procedure,
             {{"AID", Variant::Null()},
              {"AID_GLO_UTVARY", unit},
              {"AID_GLO_OSOBY", person},
              {"ADATUM_OD", from},
              {"ADATUM_DO", to}});
    };
    // The former head ends yesterday and the new one starts today, so the two periods touch
    // without overlapping and exactly one head is current.
    appoint("P_GLO_VEDOUCI_UTVARU_I", former, today.addYears(-2), today.addDays(-1));
    appoint("P_GLO_VEDOUCI_UTVARU_I", boss, today, Variant::Null());
    appoint("P_GLO_ODPOVEDNE_OSOBY_UTVARU_I", helper, today.addYears(-1), Variant::Null());
    appoint("P_GLO_ODPOVEDNE_OSOBY_UTVARU_I", boss, today.addYears(-1), Variant::Null());
    novak.Commit();

    // The list is asked for all units and narrowed from outside by ID. Empty group text with param
    // 0 means no filter by group.
    const Row listed =
        novak
            .Select("SELECT * FROM P_GLO_UTVARY_EX_R_2(NULL, NULL, '', 0, NULL) WHERE ID = :U", {{"U", unit}})
            .at(0);
    EXPECT_EQ(listed["ID_VEDOUCI_UTVARU"].AsInt(), boss);
    // The list shows the head with the title before the name, whereas PLNE_JMENO below is the same
    // person without it.
    EXPECT_EQ(listed["VEDOUCI_UTVARU"].AsString(), "Ing. Šéf Karel");
    EXPECT_EQ(listed["ODPOVEDNE_OSOBY"].AsString(), "Pomocník, Ing. Šéf Karel");

    // The detail lists past heads too, so there are two rows: index 0 is the former head and index
    // 1 the current one, as the name check below confirms.
    const std::vector<Row> heads = Rows(novak, "P_GLO_VEDOUCI_UTVARU_DET_R", {{"AID", unit}});
    ASSERT_EQ(heads.size(), 2u);
    const Row head = Rows(novak, "P_GLO_VEDOUCI_UTVARU_R_EXT", {{"AID", heads[1]["ID"]}}).at(0);
    EXPECT_EQ(head["UTV_KOD_NAZEV"].AsString(), "VYR - Útvar VYR");
    EXPECT_EQ(head["PLNE_JMENO"].AsString(), "Šéf Karel");
    Call(novak, "P_GLO_VEDOUCI_UTVARU_U",
         {{"AID", heads[1]["ID"]},
          {"AID_GLO_UTVARY", unit},
          {"AID_GLO_OSOBY", helper},
          {"ADATUM_OD", today},
          {"ADATUM_DO", Variant::Null()}});
    // With the current head changed to the helper and the former one deleted, a single row is
    // left, and it must name the helper.
    Call(novak, "P_GLO_VEDOUCI_UTVARU_D", {{"AID", heads[0]["ID"]}});
    const std::vector<Row> responsible = Rows(novak, "P_GLO_ODPOVEDNE_OSOBY_DET_R", {{"AID", unit}});
    ASSERT_EQ(responsible.size(), 2u);
    EXPECT_EQ(Rows(novak, "P_GLO_ODPOVEDNE_OSOBY_UTV_R_EXT", {{"AID", responsible[0]["ID"]}})
                  .at(0)["UTV_KOD"]
                  .AsString(),
              "VYR");
    // One of the two responsible persons stays. Deleting the unit below therefore has a head and a
    // responsible person to take with it.
    Call(novak, "P_GLO_ODPOVEDNE_OSOBY_UTVARU_D", {{"AID", responsible[0]["ID"]}});
    novak.Commit();
    EXPECT_EQ(Rows(novak, "P_GLO_VEDOUCI_UTVARU_DET_R", {{"AID", unit}}).at(0)["ID_GLO_OSOBY"].AsInt(),
              helper);

    // The unit's details go with it.
    Call(novak, "P_GLO_UTVARY_D", {{"AID", unit}});
    novak.Commit();
    EXPECT_TRUE(Rows(novak, "P_GLO_ODPOVEDNE_OSOBY_DET_R", {{"AID", unit}}).empty());
    EXPECT_TRUE(Rows(novak, "P_GLO_VEDOUCI_UTVARU_DET_R", {{"AID", unit}}).empty());
}

TEST_F(UnitsTest, UnitsListFilteredByGroupsAndTheGroupAssignment)
{
    DbSession novak(db, "NOVAK");
    const int a = NewUnit(novak, "A");
    const int b = NewUnit(novak, "B");
    const int c = NewUnit(novak, "C");
    const int g1 = NewGroup(novak, "G1");
    const int g2 = NewGroup(novak, "G2");
    // The starting memberships are A in G1, B in both groups and C in none; the expected lists
    // below follow from these.
    const auto member = [&](int unit, int group) {
        Call(novak, "P_GLO_UTVARY_SKUPINY_I",
             {{"AID", Variant::Null()}, {"AID_GLO_UTVARY", unit}, {"AID_GLO_SKUPINY_UTVARU", group}});
    };
    member(a, g1);
    member(b, g1);
    member(b, g2);
    novak.Commit();
    const QString only1 = QStringLiteral("(%1)").arg(g1);
    // The spaces inside the brackets are part of the test: the filter has to read this list like
    // the compact one.
    const QString only2 = QStringLiteral("( %1 )").arg(g2);

    EXPECT_EQ(UnitCodes(novak, "", 0), QStringList({"A", "B", "C"}));
    EXPECT_EQ(UnitCodes(novak, only1, 1), QStringList({"A", "B"}));
    // Param 3 with G2 gives B, a member of G2, and C, which has no group. A is left out because
    // its only group is G1.
    EXPECT_EQ(UnitCodes(novak, only2, 3), QStringList({"B", "C"}));
    EXPECT_EQ(UnitCodes(novak, "", 1), QStringList());
    // With no group named, param 1 has nothing to match, while param 3 still finds the unit
    // without a group.
    EXPECT_EQ(UnitCodes(novak, "", 3), QStringList({"C"}));

    // The dialog shows each group ticked (1), not (0) or for some of the units (2).
    const auto states = [&](const QString& units) {
        // The rows aren't sorted here, so the checks also expect the procedure to return G1 before
        // G2.
        QStringList result;
        for (const Row& row : Rows(novak, "P_GLO_SKUPINY_UTVARU_EX_R", {{"AID_GLO_UTVARY", units}}))
            result << row["KOD"].AsString() + "=" + row["CHECK_BOX"].AsString();
        return result;
    };
    const QString ab = QStringLiteral("(%1,%2)").arg(a).arg(b);
    // Both A and B are in G1, which gives 1. Only B is in G2, which gives 2.
    EXPECT_EQ(states(ab), QStringList({"G1=1", "G2=2"}));
    EXPECT_EQ(states(QStringLiteral("(%1)").arg(c)), QStringList({"G1=0", "G2=0"}));

    // The second %2 repeats C in the list, so an ID given twice must be accepted. B is already in
    // G2, and adding A and C puts all three units there.
    Call(novak, "P_GLO_UTVARY_SKUPINY_EX_I",
         {{"AID_GLO_UTVARY", QStringLiteral("(%1, %2, %2)").arg(a).arg(c)}, {"AID_GLO_SKUPINY_UTVARU", g2}});
    // A and B were the only members of G1, so it has none after this, and the states below turn to
    // G1=0 and G2=1.
    Call(novak, "P_GLO_UTVARY_SKUPINY_EX_D", {{"AID_GLO_UTVARY", ab}, {"AID_GLO_SKUPINY_UTVARU", g1}});
    novak.Commit();
    EXPECT_EQ(states(QStringLiteral("(%1,%2,%3)").arg(a).arg(b).arg(c)), QStringList({"G1=0", "G2=1"}));
    QStringList memberships;
    for (const Row& row :
         novak.Select("SELECT * FROM P_GLO_UTVARY_SKUPINY_R(NULL) WHERE ID_GLO_UTVARY = :U", {{"U", a}}))
        memberships << row["KOD_SKUPINY"].AsString() + " " + row["NAZEV_SKUPINY"].AsString();
    EXPECT_EQ(memberships, QStringList({"G2 Skupina G2"}));

    // Deleting a group ends its memberships.
    Call(novak, "P_GLO_SKUPINY_UTVARU_D", {{"AID", g2}});
    novak.Commit();
    // The whole register is read, not just G2. It must be empty because G1 had already lost its
    // members.
    EXPECT_TRUE(Rows(novak, "P_GLO_UTVARY_SKUPINY_R", {{"AID", Variant::Null()}}).empty());
}

TEST_F(UnitsTest, SelectionsAreReadAsListsOfIntegers)
{
    DbSession novak(db, "NOVAK");
    const int a = NewUnit(novak, "A");
    const int b = NewUnit(novak, "B");
    novak.Commit();
    // An empty text and a missing one mean different things in Names: "" is a valid selection
    // without units, nullopt a selection that must be refused.
    struct Case
    {
        QString List;
        std::optional<QString> Names; // none: refused
    };
    // The first case gives B before A, with spaces and a tab, yet the names come back as A, B: the
    // order of the list doesn't carry over. Brackets are optional, and an empty list is no error.
    // A list with any other text in it is refused whole, even when it starts with a valid ID.
    for (const Case& c :
         std::vector<Case>{{QStringLiteral(" ( %1 ,\t%2 ) ").arg(b).arg(a), "Útvar A, Útvar B"},
                           {QStringLiteral("%1").arg(b), "Útvar B"},
                           {"", ""},
                           {"()", ""},
                           {QStringLiteral("(%1,x)").arg(a), std::nullopt},
                           {QStringLiteral("(%1) OR 1=1").arg(a), std::nullopt}}) {
        if (c.Names) {
            EXPECT_EQ(Call(novak, "P_GLO_REP_UTV_SEZNAM_NAZVU_UTV", {{"AID_UTVARU", c.List}})["SEZNAM_UTVARU"]
                          .AsString(),
                      *c.Names)
                << c.List.toStdString();
        } else {
            EXPECT_EQ(ErrorOf([&] {
                          Call(novak, "P_GLO_REP_UTV_SEZNAM_NAZVU_UTV", {{"AID_UTVARU", c.List}});
                      }).ExceptionName(),
                      "E_SYS$ID_LIST_INVALID")
                << c.List.toStdString();
            // The second procedure gets the same text, so both must refuse it with the same
            // exception.
            EXPECT_EQ(ErrorOf([&] {
                          Rows(novak, "P_GLO_SKUPINY_UTVARU_EX_R", {{"AID_GLO_UTVARY", c.List}});
                      }).ExceptionName(),
                      "E_SYS$ID_LIST_INVALID")
                << c.List.toStdString();
            // Ends the transaction in which the calls failed before the next case uses the
            // session.
            novak.Rollback();
        }
    }
}

TEST_F(UnitsTest, TheUnitsModelReadsRightsAsSignedDecimalText)
{
    // Each read opens a new session, so it starts after the last commit of GrantEverywhere. The
    // texts are keyed by the unit's code, and a unit whose code is withheld lands under the empty
    // key.
    const auto rights = [&] {
        DbSession novak(db, "NOVAK");
        QMap<QString, QString> texts;
        for (const Row& row : Rows(novak, "P_GLO_UTVARY_UNITS_R"))
            texts[row["KOD"].AsString()] = row["RIGHTS"].AsString();
        return texts;
    };
    const auto listed = [&] {
        DbSession novak(db, "NOVAK");
        return UnitCodes(novak, "", 0);
    };
    // Special units are off by default, as the settings test below reads, so they are switched on
    // before one is made.
    AllowSpecialUnits(db);
    {
        DbSession novak(db, "NOVAK");
        NewUnit(novak, "P");
        NewUnit(novak, "S", 1);
        novak.Commit();
    }
    // A unit nobody holds grants on is open to every user, bit 63 included.
    QMap<QString, QString> texts = rights();
    // As a signed number, -1 has all 64 bits set, so full rights read as this text.
    EXPECT_EQ(texts["P"], "-1");
    EXPECT_EQ(texts["S"], "-1");
    EXPECT_EQ(listed(), QStringList({"P", "S"}));

    // Bits 63 and 0 without bit 40: both units are read with their mask, the special one without its
    // code, name and description, and it is not shown in the list.
    GrantEverywhere(INT64_MIN + 1);
    texts = rights();
    // The lowest value, -9223372036854775808, is bit 63 alone, and adding 1 sets bit 0. The next
    // check proves the text converts back without loss.
    EXPECT_EQ(texts["P"], "-9223372036854775807");
    EXPECT_EQ(texts["P"].toLongLong(), INT64_MIN + 1);
    // The special unit is the only one without a code here, so the empty key can only be its row.
    EXPECT_EQ(texts[""], "-9223372036854775807");
    EXPECT_FALSE(texts.contains("S"));
    EXPECT_EQ(listed(), QStringList({"P"}));
    {
        DbSession novak(db, "NOVAK");
        EXPECT_EQ(Rows(novak, "P_GLO_REP_UTV_SEZNAM_UTV_PROSTY").size(), 1u);
    }
    // Without bit 0 nothing is shown.
    GrantEverywhere(2);
    // The value 2 is bit 1 alone. It replaces the earlier mask, so bit 0 is gone for both units.
    EXPECT_EQ(listed(), QStringList());
}

TEST_F(UnitsTest, SwitchesOfTheUnitRegisters)
{
    DbSession novak(db, "NOVAK");
    const Row general = Rows(novak, "P_SYS$UNITS_SETTINGS_R").at(0);
    EXPECT_EQ(general["ALLOW_SPECIAL"].AsInt(), 0);
    EXPECT_EQ(general["ALLOW_UNIT_TYPES"].AsInt(), 0);
    EXPECT_EQ(general["ALLOW_TYPES_OF_PROCESSING"].AsInt(), 0);
    // Joins the two switches into one text, special first and new second, so "0 1" means that
    // special records are off and new ones allowed.
    const auto table = [&](const QString& name) {
        const Row row = Rows(novak, "P_GLO_UTVARY_POLOZKY_SPEC_R_R", {{"TABLE_NAME", name}}).at(0);
        return QStringLiteral("%1 %2").arg(row["ALLOW_SPECIAL"].AsInt()).arg(row["ALLOW_NEW"].AsInt());
    };
    EXPECT_EQ(table("GLO_UTVARY"), "0 1");
    DbSession sysdba(db, "SYSDBA", {});
    // One setting name is written in small letters and the next in capitals, and the table is then
    // asked for in small letters: case must not matter in any of them.
    Call(sysdba, "P_SYS$SETTINGS_WRITE",
         {{"ANAME", "units.glo_polozky_utvaru.allow_special"},
          {"AVALUE", "1"},
          {"ABLOBVALUE", Variant::Null()}});
    Call(sysdba, "P_SYS$SETTINGS_WRITE",
         {{"ANAME", "UNITS.GLO_POLOZKY_UTVARU.ALLOW_NEW"}, {"AVALUE", "0"}, {"ABLOBVALUE", Variant::Null()}});
    sysdba.Commit();
    // NOVAK's session was open before the change and must still see it once SYSDBA has committed.
    EXPECT_EQ(table("glo_polozky_utvaru"), "1 0");
    // The table is one of the catalogue's.
    EXPECT_EQ(ErrorOf([&] { table("GLO_NIC'"); }).ExceptionName(), "E_GLO_NEZNAMA_TABULKA");
    EXPECT_EQ(Rows(novak, "P_GLO_TYPY_NAKLADU_R", {{"AID", 2}}).at(0)["POPIS"].AsString(), "Režijní náklady");
    EXPECT_EQ(Rows(novak, "P_GLO_TYPY_UTVARU_R", {{"AID", Variant::Null()}}).size(), 1u);
}
