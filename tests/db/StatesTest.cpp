/*
 * Checks the fixed catalogue of record states and the per-table options that say which of them a
 * table uses. SYSDBA replaces the options with two known rows and commits, an ordinary user reads
 * them through procedures, and a direct update is then tried first without and then with
 * administrator rights.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

TEST(StatesTest, CatalogueAndPerTableOptions)
{
    TestDatabase db(fb::DatabaseKind::Base);
    GrantRoles(db, "NOVAK", {"USERS"});
    GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
    {
        DbSession sysdba(db, "SYSDBA", {});
        // The test works on options of its own.
        sysdba.Execute("DELETE FROM SYS$STATES_OPTIONS");
        // The name is given in lower case and expected back as "VPR_VYKAZ", so storing or reading
        // it must turn it to upper case.
        sysdba.Execute(
            "INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME, SUP_REGISTERED, SUP_CLOSED, SUP_CONFIRMED, "
            "AUTO_FWD_TO_REGISTERED) VALUES ('vpr_vykaz', 1, 1, 1, 1)");
        // Only the name is given, leaving the flags to the table's own handling of omitted
        // columns.
        sysdba.Execute("INSERT INTO SYS$STATES_OPTIONS (TABLE_NAME) VALUES ('TEL_HOVORY')");
        sysdba.Commit();
    }

    DbSession novak(db, "NOVAK");
    QStringList states;
    for (const Row& row : novak.Select("SELECT ID, NAME FROM P_SYS$STATES_READ"))
        states << QStringLiteral("%1 %2").arg(row["ID"].AsInt()).arg(row["NAME"].AsString());
    EXPECT_EQ(states, QStringList({"0 Pořízeno", "1 Zařazeno", "2 Kontrolováno", "3 Aktivováno pro bilanci",
                                   "4 Aktivováno pro účetnictví", "5 Aktivováno", "6 Uzavřeno"}));

    const std::vector<Row> options = novak.Select("SELECT * FROM P_SYS$STATES_OPTIONS_READ");
    ASSERT_EQ(options.size(), 2u);
    // Inserted second but expected first, so the rows come ordered by table name.
    EXPECT_EQ(options[0]["TABLE_NAME"].AsString(), "TEL_HOVORY");
    const Row& vykaz = options[1];
    EXPECT_EQ(vykaz["TABLE_NAME"].AsString(), "VPR_VYKAZ");
    // The flags set in the insert above; the other nine in the loop must read as 0.
    const QStringList set = {"SUP_REGISTERED", "SUP_CLOSED", "SUP_CONFIRMED", "AUTO_FWD_TO_REGISTERED"};
    for (const char* flag :
         {"SUP_REGISTERED", "SUP_CONTROLLED", "SUP_ACT_BALANCE", "SUP_ACT_ACCOUNT", "SUP_ACTIVATED",
          "SUP_CLOSED", "AUTO_FWD_TO_REGISTERED", "AUTO_FWD_TO_CONTROLLED", "AUTO_FWD_TO_ACT_BALANCE",
          "AUTO_FWD_TO_ACT_ACCOUNT", "AUTO_FWD_TO_ACTIVATED", "AUTO_FWD_TO_CLOSED", "SUP_CONFIRMED"}) {
        // Checked apart from the number, so that an omitted flag has to arrive as a real 0 and not
        // as NULL.
        ASSERT_FALSE(vykaz[flag].IsEmptyOrNull()) << flag;
        EXPECT_EQ(vykaz[flag].AsInt(), set.contains(flag) ? 1 : 0) << flag;
    }
    EXPECT_FALSE(vykaz["ID_REFERENCE"].IsNull());

    // The administration's grid updates the options directly; only administrators get through.
    const QString update =
        "UPDATE SYS$STATES_OPTIONS SET AUTO_FWD_TO_CLOSED = 1 WHERE TABLE_NAME = 'VPR_VYKAZ'";
    EXPECT_EQ(ErrorOf([&] { novak.Execute(update); }).ExceptionName(), "E_SYS$NOT_ADMINISTRATOR");
    novak.Rollback();
    DbSession admin(db, "SPRAVCE");
    admin.Execute(update);
    admin.Commit();
    // The ordinary user's session sees the new flag only because the administrator has committed
    // it.
    EXPECT_EQ(
        novak
            .Select("SELECT AUTO_FWD_TO_CLOSED FROM P_SYS$STATES_OPTIONS_READ WHERE TABLE_NAME = 'VPR_VYKAZ'")
            .at(0)["AUTO_FWD_TO_CLOSED"]
            .AsInt(),
        1);
}
