#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

// Procedures only triggers call.
const QStringList kInternal = {"P_SYS$REFERENCES_INSERT", "P_SYS$REFERENCES_UPDATE",
                               "P_SYS$REFERENCES_DELETE"};

QStringList ProceduresNotExecutableByUsers(fb::DatabaseKind kind)
{
    TestDatabase db(kind);
    DbSession sysdba(db, "SYSDBA", {});
    QStringList missing;
    for (const Row& row : sysdba.Select(
             "SELECT TRIM(P.RDB$PROCEDURE_NAME) AS NAME FROM RDB$PROCEDURES P "
             "WHERE COALESCE(P.RDB$SYSTEM_FLAG, 0) = 0 AND P.RDB$PACKAGE_NAME IS NULL AND NOT EXISTS ("
             "SELECT 1 FROM RDB$USER_PRIVILEGES G WHERE G.RDB$RELATION_NAME = P.RDB$PROCEDURE_NAME "
             "AND G.RDB$PRIVILEGE = 'X' AND G.RDB$USER = 'USERS' AND G.RDB$USER_TYPE = 13) ORDER BY 1")) {
        const QString name = row["NAME"].AsString();
        if (!kInternal.contains(name))
            missing << name;
    }
    return missing;
}

} // namespace

TEST(GrantsTest, EveryProcedureOfTheProgramIsExecutableByUsers)
{
    EXPECT_EQ(ProceduresNotExecutableByUsers(fb::DatabaseKind::Settings), QStringList());
    EXPECT_EQ(ProceduresNotExecutableByUsers(fb::DatabaseKind::Base), QStringList());
}

TEST(GrantsTest, UsersReadTheTablesTheProgramReadsDirectly)
{
    TestDatabase db(fb::DatabaseKind::Base);
    GrantRoles(db, "NOVAK", {"USERS"});
    DbSession novak(db, "NOVAK");
    EXPECT_TRUE(novak.Select("SELECT * FROM SYS$CACHE").empty());
    EXPECT_TRUE(novak.Select("SELECT * FROM SYS$STATES_OPTIONS").empty());
    // Everything else only through the procedures.
    EXPECT_TRUE(ErrorOf([&] { novak.Select("SELECT * FROM SYS$SETTINGS"); }).HasCode(fb::gds::NoPermission));
}
