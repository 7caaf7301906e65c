/*
 * Grants and denies rights bits through P_SYS$RIGHTS_SET and checks what a user ends up with on
 * two units and an item of the first. The fixture makes the records and keeps their references,
 * Set writes in the caller's session, and Rights reads in a new session of the user it asks about.
 * A test therefore has to commit after Set, or Rights would still see the old state.
 */
#include "GloSession.h"

using namespace kis;
using namespace kis::test;

namespace {

// Rights of many holders on many units and items in one call, as the rights frame of the units
// saves them.
class RightsSetTest : public GloTest
{
protected:
    void SetUp() override
    {
        GloTest::SetUp();
        GrantRoles(db, "KOLAR", {"USERS"});
        GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
        DbSession sysdba(db);
        for (const int unit : {1, 2})
            Call(sysdba, "P_GLO_UTVARY_I", UnitInputs(unit, QStringLiteral("U%1").arg(unit)));
        // The key is left null, so the item is found again by its unit below; that works while it
        // is the unit's only item.
        Call(sysdba, "P_GLO_POLOZKY_UTVARU_I", ItemInputs(Variant::Null(), 1, "P1", "Položka"));
        sysdba.Commit();
        unit1 = Reference(sysdba, "GLO_UTVARY", "ID = 1");
        unit2 = Reference(sysdba, "GLO_UTVARY", "ID = 2");
        item = Reference(sysdba, "GLO_POLOZKY_UTVARU", "ID_GLO_UTVARY = 1");
    }

    // Table and condition become statement text, so they must be literals of the tests. With no
    // matching row at(0) throws.
    static int Reference(DbSession& session, const QString& table, const QString& where)
    {
        return session.Select(QStringLiteral("SELECT ID_REFERENCE FROM %1 WHERE %2").arg(table, where))
            .at(0)
            .value("ID_REFERENCE")
            .AsInt();
    }

    // Leaves the commit to the caller. References 5 and 7 are joined to "(5,7)", while holders
    // must arrive as a finished list with its own brackets and quotes.
    static void Set(DbSession& session, const QString& holders, const QList<int>& references, qint64 allow,
                    qint64 deny, int inherit = 0, qint64 allowGray = 0, qint64 denyGray = 0)
    {
        QStringList ids;
        for (const int reference : references)
            ids << QString::number(reference);
        session.Execute("EXECUTE PROCEDURE P_SYS$RIGHTS_SET(:H, :R, :A, :AG, :D, :DG, :I)",
                        {{"H", holders},
                         {"R", QStringLiteral("(%1)").arg(ids.join(u','))},
                         {"A", allow},
                         {"AG", allowGray},
                         {"D", deny},
                         {"DG", denyGray},
                         {"I", inherit}});
    }

    // The connected user's rights on a record (its reference).
    static qint64 Rights(const TestDatabase& db, const QString& user, int reference)
    {
        DbSession session(db, user);
        return Call(session, "P_SYS$REFERENCES_USER_RIGHTS", {{"AID_REFERENCE", reference}})["RIGHTS"]
            .AsInt64();
    }

    // Values of ID_REFERENCE, not the unit IDs 1 and 2: the rights procedures take these.
    int unit1 = 0;
    int unit2 = 0;
    int item = 0;
};

} // namespace

TEST_F(RightsSetTest, MixedBitsKeepEachRecordsOwnValueAndTheOthersTakeTheNewOne)
{
    DbSession spravce(db, "SPRAVCE");
    Set(spravce, "('NOVAK')", {unit1}, 0b100001, 0);
    Set(spravce, "('NOVAK')", {unit2}, 0b000001, 0);
    spravce.Commit();
    // Bit 5 differs between the two units: sent as mixed it stays as each had it; bit 1 is new.
    Set(spravce, "('NOVAK', 'users')", {unit1, unit2}, 0b000011, 0b1000, 0, 0b100000);
    spravce.Commit();
    // Unit 1 keeps 0b100000 and takes 0b000011, giving 0b100011; unit 2 had bit 5 off and ends
    // with 0b000011. The denied bit 3 was not among the allowed ones, so it takes nothing away.
    EXPECT_EQ(Rights(db, "NOVAK", unit1), 0b100011);
    EXPECT_EQ(Rights(db, "NOVAK", unit2), 0b000011);
    // The group got its row by its role name; KOLAR holds the rights through it.
    EXPECT_EQ(Rights(db, "KOLAR", unit1), 0b000011);
    EXPECT_EQ(spravce
                  .Select("SELECT COUNT(*) AS N FROM P_SYS$REFERENCES_RIGHTS_R(:R) WHERE ROLE_NAME = 'USERS'",
                          {{"R", unit1}})
                  .at(0)
                  .value("N")
                  .AsInt(),
              1);
}

TEST_F(RightsSetTest, ADenyOnAnItemBeatsTheAllowItInheritsAndOthersKeepTheirs)
{
    DbSession spravce(db, "SPRAVCE");
    Set(spravce, "('USERS')", {unit1}, 0b11, 0);
    spravce.Commit();
    EXPECT_EQ(Rights(db, "NOVAK", item), 0b11) << "the item inherits from its unit";

    Set(spravce, "('NOVAK')", {item}, 0, 0b10);
    spravce.Commit();
    // The inherited 0b11 less the denied 0b10 leaves 0b01. The deny is Novák's and sits on the
    // item, so KOLAR's rights there and Novák's on the unit stay 0b11.
    EXPECT_EQ(Rights(db, "NOVAK", item), 0b01);
    EXPECT_EQ(Rights(db, "KOLAR", item), 0b11);
    EXPECT_EQ(Rights(db, "NOVAK", unit1), 0b11);

    // Inheriting again drops Novák's own grant on the item.
    Set(spravce, "('NOVAK')", {item}, 0, 0, 1);
    spravce.Commit();
    EXPECT_EQ(Rights(db, "NOVAK", item), 0b11);
}

TEST_F(RightsSetTest, OnlyAdministratorsSetRightsAndListsAreNeverStatementText)
{
    DbSession novak(db, "NOVAK");
    EXPECT_EQ(ErrorOf([&] { Set(novak, "('NOVAK')", {unit1}, -1, 0); }).ExceptionName(),
              "E_SYS$NOT_ADMINISTRATOR");
    DbSession spravce(db, "SPRAVCE");
    // Text after the closing bracket, a quote left open, and a name without quotes.
    for (const QString holders : {"('NOVAK'); DROP TABLE X", "('NOVAK", "(NOVAK)"})
        EXPECT_EQ(ErrorOf([&] { Set(spravce, holders, {unit1}, 1, 0); }).ExceptionName(),
                  "E_SYS$NAME_LIST_INVALID")
            << holders.toStdString();
    // A quote inside a name is doubled and comes back whole.
    Set(spravce, "('O''NEIL')", {unit1}, 1, 0);
    EXPECT_EQ(spravce.Select("SELECT USER_NAME FROM P_SYS$REFERENCES_RIGHTS_R(:R)", {{"R", unit1}})
                  .at(0)
                  .value("USER_NAME")
                  .AsString(),
              "O'NEIL");
}
