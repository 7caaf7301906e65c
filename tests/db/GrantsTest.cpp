#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

// Procedures only triggers call.
const QStringList kInternal = {"P_SYS$REFERENCES_INSERT", "P_SYS$REFERENCES_UPDATE",
                               "P_SYS$REFERENCES_DELETE", "P_ADM_OSOBY_TEST_USER"};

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
    EXPECT_FALSE(novak.Select("SELECT * FROM SYS$CACHE").empty());
    EXPECT_FALSE(novak.Select("SELECT * FROM SYS$STATES_OPTIONS").empty());
    // Everything else only through the procedures.
    EXPECT_TRUE(ErrorOf([&] { novak.Select("SELECT * FROM SYS$SETTINGS"); }).HasCode(fb::gds::NoPermission));
}

// Firebird checks the rights of procedures and triggers themselves; a missing grant shows only when
// the routine runs. Every object a routine uses (a trigger's own table aside) must be granted to it.
TEST(GrantsTest, EveryRoutineHoldsRightsOnTheObjectsItUses)
{
    for (const fb::DatabaseKind kind : {fb::DatabaseKind::Settings, fb::DatabaseKind::Base}) {
        TestDatabase db(kind);
        DbSession sysdba(db, "SYSDBA", {});
        QStringList missing;
        for (const Row& row : sysdba.Select(
                 "SELECT DISTINCT TRIM(D.RDB$DEPENDENT_NAME) || ' -> ' || TRIM(D.RDB$DEPENDED_ON_NAME) AS "
                 "USE "
                 "FROM RDB$DEPENDENCIES D "
                 "LEFT JOIN RDB$TRIGGERS T ON D.RDB$DEPENDENT_TYPE = 2 AND T.RDB$TRIGGER_NAME = "
                 "D.RDB$DEPENDENT_NAME "
                 "WHERE D.RDB$DEPENDENT_TYPE IN (2, 5) AND D.RDB$DEPENDED_ON_TYPE IN (0, 1, 5, 7, 14) "
                 "AND D.RDB$DEPENDED_ON_NAME NOT STARTING WITH 'RDB$' "
                 "AND D.RDB$DEPENDED_ON_NAME NOT STARTING WITH 'MON$' "
                 "AND COALESCE(T.RDB$SYSTEM_FLAG, 0) = 0 "
                 "AND T.RDB$RELATION_NAME IS DISTINCT FROM D.RDB$DEPENDED_ON_NAME "
                 "AND D.RDB$DEPENDENT_NAME <> D.RDB$DEPENDED_ON_NAME "
                 "AND NOT EXISTS (SELECT 1 FROM RDB$USER_PRIVILEGES P "
                 "WHERE P.RDB$USER = D.RDB$DEPENDENT_NAME AND P.RDB$RELATION_NAME = D.RDB$DEPENDED_ON_NAME) "
                 "ORDER BY 1"))
            missing << row["USE"].AsString();
        EXPECT_EQ(missing, QStringList());
    }
}
