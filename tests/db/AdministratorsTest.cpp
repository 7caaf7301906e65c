/*
 * Checks, for two kinds of database, that a stored procedure lets administrators through and
 * refuses other names with a named exception. One test body runs once for each set of object
 * names: the fixture makes a database of that kind and grants the roles, then a NOVAK session
 * calls the procedure with various users. The same body compares the list of roles, and a separate
 * test reads the roles of single users through PUSER_ROLES.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace kis;
using namespace kis::test;

namespace {

// The names of the objects differ between the two databases while the behaviour expected of them
// is the same, so only the names are parameters.
struct AdminObjects
{
    fb::DatabaseKind Kind;
    const char* TestProcedure;
    const char* Refusal;
    const char* RolesProcedure;
};

// GoogleTest finds this overload through the type's namespace and prints a case as its procedure
// name instead of the raw bytes of the struct.
void PrintTo(const AdminObjects& objects, std::ostream* out)
{
    *out << objects.TestProcedure;
}

class AdministratorsTest : public ::testing::TestWithParam<AdminObjects>
{
protected:
    void SetUp() override
    {
        GrantRoles(db, "NOVAK", {"USERS"});
        GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
    }

    // A procedure name cannot be a bound parameter, so arg() puts it into the text; the user name
    // is bound and its quotes never become SQL.
    void Test(DbSession& session, const QString& user)
    {
        session.Execute(QStringLiteral("EXECUTE PROCEDURE %1(:USER_NAME)").arg(GetParam().TestProcedure),
                        {{"USER_NAME", user}});
    }

    TestDatabase db{GetParam().Kind};
};

} // namespace

TEST_P(AdministratorsTest, OnlyAdministratorsPassAndNamesTravelAsParameters)
{
    DbSession novak(db, "NOVAK");
    // The role was granted to SPRAVCE, so the lower-case name passes only if case is ignored.
    // Passing means that nothing is thrown: an fb::Error would end the test.
    Test(novak, "spravce");
    Test(novak, "SYSDBA");
    for (const QString user : {"NOVAK", "x'); DROP TABLE X; --", "O'Neil"}) {
        const fb::Error refused = ErrorOf([&] { Test(novak, user); });
        EXPECT_EQ(refused.ExceptionName(), GetParam().Refusal) << user.toStdString();
        EXPECT_TRUE(refused.Text().contains(user)) << refused.Text().toStdString();
    }

    // The engine's own roles are not listed.
    QStringList roles;
    // The statement has no ORDER BY, so the comparison also fixes the order in which the procedure
    // gives the roles.
    for (const Row& row :
         novak.Select(QStringLiteral("SELECT ROLE_NAME FROM %1").arg(GetParam().RolesProcedure)))
        roles << row["ROLE_NAME"].AsString();
    EXPECT_EQ(roles, QStringList({"ADMINISTRATORS", "USERS"}));
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, AdministratorsTest,
                         ::testing::Values(AdminObjects{fb::DatabaseKind::Settings, "P_TEST_ADMINISTRATOR",
                                                        "E_NOT_ADMINISTRATOR", "P_ROLES_READ"},
                                           AdminObjects{fb::DatabaseKind::Base, "P_SYS$TEST_ADMINISTRATOR",
                                                        "E_SYS$NOT_ADMINISTRATOR", "P_SYS$ROLES_READ"}));

TEST(UserRolesTest, ListsTheRolesOfAUserAndAllRolesOfSysdba)
{
    TestDatabase db(fb::DatabaseKind::Settings);
    GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
    GrantRoles(db, "NOVAK", {"USERS"});
    DbSession novak(db, "NOVAK");
    const auto roles = [&](const QString& user) {
        QStringList names;
        for (const Row& row : novak.Select(QStringLiteral("SELECT ROLE_NAME FROM PUSER_ROLES(:USER_NAME) "
                                                          "ORDER BY ROLE_NAME"),
                                           {{"USER_NAME", user}}))
            names << row["ROLE_NAME"].AsString();
        return names;
    };
    EXPECT_EQ(roles("novak"), QStringList({"USERS"}));
    EXPECT_EQ(roles("SPRAVCE"), QStringList({"ADMINISTRATORS", "USERS"}));
    // This test grants SYSDBA neither role, yet both are expected; a name without grants gives an
    // empty list, not an error.
    EXPECT_EQ(roles("SYSDBA"), QStringList({"ADMINISTRATORS", "USERS"}));
    EXPECT_TRUE(roles("NIKDO").isEmpty());
}
