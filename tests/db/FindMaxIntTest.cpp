/*
 * Exercises the stored procedure that finds the greatest integer in a column named by its caller:
 * the results for valid names, the refusal of names that lead to no integer column of a permitted
 * table, and the caller's rights on the table. The fixture builds a small table as SYSDBA and
 * grants it to a role, and the tests then call the procedure as an ordinary member of that role.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

class FindMaxIntTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantRoles(db, "NOVAK", {"USERS"});
        DbSession sysdba(db, "SYSDBA", {});
        sysdba.Execute("CREATE TABLE TST_FIRMY (ID INTEGER NOT NULL, CISLO_FIRMY INTEGER, NAZEV VARCHAR(25), "
                       "\"Číslo\" BIGINT)");
        // Firebird accepts inserts into a new table only after the CREATE TABLE is committed.
        sysdba.Commit();
        sysdba.Execute("GRANT SELECT ON TST_FIRMY TO ROLE USERS");
        // 5000000000 is past the 32-bit limit of 2147483647, and the NULL in the next row must not
        // disturb the maximum.
        sysdba.Execute("INSERT INTO TST_FIRMY VALUES (1, 17, 'A', 5000000000)");
        sysdba.Execute("INSERT INTO TST_FIRMY VALUES (2, 41, 'B', NULL)");
        sysdba.Commit();
    }

    Variant FindMax(DbSession& session, const QString& column, const QString& table)
    {
        return session.Execute("EXECUTE PROCEDURE P_SYS$FIND_MAX_INT_VALUE(:ACOLUMN, :ATABLENAME)",
                               {{"ACOLUMN", column}, {"ATABLENAME", table}})["INTVALUE"];
    }

    TestDatabase db{fb::DatabaseKind::Base};
};

} // namespace

TEST_F(FindMaxIntTest, GreatestValueOfACatalogueColumn)
{
    DbSession novak(db, "NOVAK");
    EXPECT_EQ(FindMax(novak, "CISLO_FIRMY", "TST_FIRMY").AsInt(), 41);
    EXPECT_EQ(FindMax(novak, "cislo_firmy", "tst_firmy").AsInt(), 41);
    // This name exists only in mixed case, so a lookup that simply upper-cased its input would
    // miss the column.
    EXPECT_EQ(FindMax(novak, "Číslo", "TST_FIRMY").AsInt64(), 5000000000LL);
    // Also read as a selectable procedure; an empty table gives 0.
    EXPECT_EQ(novak.Select("SELECT INTVALUE FROM P_SYS$FIND_MAX_INT_VALUE('ID', 'GLO_OBCE')")
                  .at(0)["INTVALUE"]
                  .AsInt(),
              0);
}

TEST_F(FindMaxIntTest, RefusesWhatTheCatalogueDoesNotHold)
{
    DbSession novak(db, "NOVAK");
    // Besides unknown names, the cases hold a text column, SQL smuggled in through either
    // argument, and a system table; all must end in the same exception.
    for (const auto& [column, table] : std::vector<std::pair<QString, QString>>{
             {"NEEXISTUJE", "TST_FIRMY"},
             {"CISLO_FIRMY", "GLO_NIC"},
             {"NAZEV", "TST_FIRMY"},
             {"CISLO_FIRMY) FROM TST_FIRMY --", "TST_FIRMY"},
             {"CISLO_FIRMY", "TST_FIRMY\" WHERE 1=0 UNION SELECT MAX(ID) FROM \"TST_FIRMY"},
             {"RDB$RELATION_ID", "RDB$DATABASE"}}) {
        const fb::Error refused = ErrorOf([&] { FindMax(novak, column, table); });
        EXPECT_EQ(refused.ExceptionName(), "E_SYS$UNKNOWN_COLUMN")
            << column.toStdString() << " " << table.toStdString();
        novak.Rollback();
    }
    // The statement runs with the caller's rights.
    DbSession sysdba(db, "SYSDBA", {});
    sysdba.Execute("REVOKE SELECT ON TST_FIRMY FROM ROLE USERS");
    sysdba.Commit();
    DbSession later(db, "NOVAK");
    EXPECT_TRUE(ErrorOf([&] { FindMax(later, "CISLO_FIRMY", "TST_FIRMY"); }).HasCode(fb::gds::NoPermission));
}
