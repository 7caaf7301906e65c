// The work an ordinary user (role USERS) does through the procedures that check him: record states
// and confirmation with the state's right, new keys through the procedure that gives them, book
// numbers for his records.
#include "GloSession.h"

#include <QDate>

using namespace kis;
using namespace kis::test;

namespace {

constexpr qint64 ControlledBit = qint64(1) << 12; // moves records to state 2
constexpr qint64 ConfirmBit = qint64(1) << 17;

class OrdinaryUserWorkTest : public GloTest
{
protected:
    void SetUp() override
    {
        GloTest::SetUp();
        GrantRoles(db, "SVOBODA", {"USERS"});
        DbSession sysdba(db, "SYSDBA", {});
        unit = NextKey(sysdba, "G_GLO_UTVARY");
        Call(sysdba, "P_GLO_UTVARY_I", UnitInputs(unit, "VYR"));
        // The administration lets the units use confirmation.
        sysdba.Execute("UPDATE SYS$STATES_OPTIONS SET SUP_CONFIRMED = 1 WHERE TABLE_NAME = 'GLO_UTVARY'");
        sysdba.Commit();
        reference = sysdba.Select("SELECT ID_REFERENCE FROM GLO_UTVARY WHERE ID = :U", {{"U", unit}})
                        .at(0)["ID_REFERENCE"];
    }

    // A grant of the units register's tag to a user, as the rights administration stores it.
    void GrantUnitsTag(const QString& user, qint64 allow)
    {
        DbSession sysdba(db, "SYSDBA", {});
        sysdba.Execute(
            "INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) SELECT ID_REFERENCE, "
            ":U, :A FROM SYS$RESOURCES WHERE NAME_KEY = 'MODULES.GLOBALNI.GLOBALNI.UTVARY'",
            {{"U", user}, {"A", allow}});
        sysdba.Commit();
    }

    // Moves the unit to a state as the state-change wizard does; the exception name of a refusal.
    QString MoveTo(DbSession& session, int state)
    {
        const Row row = session
                            .Select("SELECT * FROM P_SYS$STATES_UPDATE_RECORDS(:S, :L, NULL, NULL)",
                                    {{"S", state}, {"L", QStringLiteral("(%1)").arg(reference.AsInt())}})
                            .at(0);
        session.Commit();
        return row["REC_UPDATED"].AsInt() == 1 ? QStringLiteral("done") : row["EXCEPTION_NAME"].AsString();
    }

    int State(DbSession& session)
    {
        return session.Select("SELECT STAV_ZAZNAMU FROM P_GLO_UTVARY_R(:U, NULL)", {{"U", unit}})
            .at(0)["STAV_ZAZNAMU"]
            .AsInt();
    }

    int unit = 0;
    Variant reference;
};

} // namespace

// Users hold no right to change the state columns themselves: the procedures change them with their
// own rights once the user's right for the state allows it.
TEST_F(OrdinaryUserWorkTest, StatesAndConfirmationChangeWithTheStatesRight)
{
    // Novák manages the units; approving is no ordinary user's right from the start.
    AllowOnModule(db, QStringLiteral("globalni"), QStringLiteral("NOVAK"), ApprovingBit);
    DbSession novak(db, "NOVAK");
    EXPECT_EQ(MoveTo(novak, 2), "done");
    EXPECT_EQ(State(novak), 2);
    Call(novak, "P_SYS$STATES_SET_CONFIRMED", {{"T", "GLO_UTVARY"}, {"I", unit}, {"S", 1}});
    novak.Commit();
    EXPECT_EQ(novak.Select("SELECT SCHVALENO FROM P_GLO_UTVARY_R(:U, NULL)", {{"U", unit}})
                  .at(0)["SCHVALENO"]
                  .AsInt(),
              1);
    EXPECT_EQ(ErrorOf([&] {
                  novak.Execute("UPDATE GLO_UTVARY SET STAV_ZAZNAMU = 0 WHERE ID = :U", {{"U", unit}});
              }).HasCode(fb::gds::NoPermission),
              true);
    novak.Rollback();

    // Svoboda holds every right of the units but moving to state 2 and confirming.
    GrantUnitsTag("SVOBODA", ~(ControlledBit | ConfirmBit));
    GrantUnitsTag("NOVAK", -1);
    DbSession svoboda(db, "SVOBODA");
    EXPECT_EQ(MoveTo(svoboda, 1), "done");
    EXPECT_EQ(MoveTo(svoboda, 2), "NO_PERMISSION");
    EXPECT_EQ(State(svoboda), 1);
    EXPECT_EQ(ErrorOf([&] {
                  Call(svoboda, "P_SYS$STATES_SET_CONFIRMED", {{"T", "GLO_UTVARY"}, {"I", unit}, {"S", 0}});
              }).ExceptionName(),
              "E_SYS$NO_RIGHT");
    svoboda.Rollback();
    // Back to state 0 takes the write right, which he holds.
    EXPECT_EQ(MoveTo(svoboda, 0), "done");
    EXPECT_EQ(MoveTo(novak, 2), "done");
}

// New keys come one at a time from the generators the registers serve, never from another.
TEST_F(OrdinaryUserWorkTest, EditorsTakeNewKeysOneAtATime)
{
    DbSession novak(db, "NOVAK");
    const int first = NextKey(novak, "G_GLO_FIRMY");
    EXPECT_EQ(NextKey(novak, "g_glo_firmy"), first + 1);
    EXPECT_EQ(ErrorOf([&] { NextKey(novak, "G_SYS$REFERENCES"); }).ExceptionName(),
              "E_SYS$GENERATOR_UNKNOWN");
    novak.Rollback();
    EXPECT_EQ(ErrorOf([&] { NextKey(novak, "G_NENI"); }).ExceptionName(), "E_SYS$GENERATOR_UNKNOWN");
}
