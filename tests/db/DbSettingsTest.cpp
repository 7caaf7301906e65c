/*
 * Tests the procedures that store named settings in the base database. The first test writes,
 * reads, lists and deletes settings under names in varying case, on a table it has emptied itself.
 * The second shows that a user without the role ADMINISTRATORS is refused both writing and
 * deleting but can still read.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

TEST(DbSettingsTest, SettingsAreFoundWithoutRegardToCase)
{
    TestDatabase db(fb::DatabaseKind::Base);
    // The settings are the administration's.
    GrantRoles(db, "NOVAK", {"USERS", "ADMINISTRATORS"});
    {
        // The test works on settings of its own.
        DbSession sysdba(db, "SYSDBA", {});
        // The listing below expects exactly two settings, so those the new database already holds
        // have to go first.
        sysdba.Execute("DELETE FROM SYS$SETTINGS");
        sysdba.Commit();
    }
    DbSession novak(db, "NOVAK");
    const auto write = [&](const QString& name, const Variant& value) {
        novak.Execute("EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE(:NAME, :VALUE, :BLOBVALUE)",
                      {{"NAME", name}, {"VALUE", value}, {"BLOBVALUE", Variant::Null()}});
    };
    // A setting that does not exist gives a NULL value, not an error, so a missing one can be read
    // like any other.
    const auto read = [&](const QString& name) {
        return novak.Execute("EXECUTE PROCEDURE P_SYS$SETTINGS_READ(:NAME)", {{"NAME", name}})["VALUE"];
    };

    // The administration stores the key in capitals; the centre asks in the module list's case.
    write("MODULES.TELEFONY.UTVARY", 1);
    // The name is bound as a parameter, so its apostrophe needs no doubling.
    write("MODULES.O'NEIL.UTVARY", "0");
    novak.Commit();
    EXPECT_EQ(read("MODULES.telefony.UTVARY").AsString(), "1");
    EXPECT_EQ(read("modules.o'neil.utvary").AsString(), "0");
    EXPECT_TRUE(read("MODULES.vehiclelog.UTVARY").IsNull());

    // Writing in another case replaces the one setting.
    write("Modules.Telefony.Utvary", "2");
    const std::vector<Row> all =
        novak.Select(R"(SELECT "NAME", "VALUE" FROM P_SYS$SETTINGS_READ_DOMAIN(''))");
    // Three writes leave two settings, as the third replaced the first; its spelling and its value
    // are the ones kept.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["NAME"].AsString(), "Modules.Telefony.Utvary");
    EXPECT_EQ(all[0]["VALUE"].AsString(), "2");

    const std::vector<Row> modules = novak.Select(R"(SELECT "NAME" FROM P_SYS$SETTINGS_READ_DOMAIN(:DOMAIN))",
                                                  {{"DOMAIN", "modules.telefony"}});
    ASSERT_EQ(modules.size(), 1u);
    // Asked for a domain, the procedure returns names without that prefix:
    // "Modules.Telefony.Utvary" read under "modules.telefony" gives "Utvary". The empty domain
    // above gives full names.
    EXPECT_EQ(modules[0]["NAME"].AsString(), "Utvary");

    novak.Execute("EXECUTE PROCEDURE P_SYS$SETTINGS_DEL(:NAME)", {{"NAME", "modules.telefony.utvary"}});
    // The deletion is not committed, but this read runs in the same transaction and sees it.
    EXPECT_TRUE(read("MODULES.TELEFONY.UTVARY").IsNull());
}

TEST(DbSettingsTest, OnlyAdministratorsChangeTheSettings)
{
    TestDatabase db(fb::DatabaseKind::Base);
    GrantRoles(db, "SVOBODA", {"USERS"});
    DbSession svoboda(db, "SVOBODA");
    // Both ways of changing a setting are tried, and the statement text is printed to tell which
    // one failed.
    for (const auto& [statement, params] : std::vector<std::pair<QString, Params>>{
             {"EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE(:NAME, :VALUE, :BLOBVALUE)",
              {{"NAME", "UNITS.GLO_UTVARY.ALLOW_NEW"}, {"VALUE", "0"}, {"BLOBVALUE", Variant::Null()}}},
             {"EXECUTE PROCEDURE P_SYS$SETTINGS_DEL(:NAME)", {{"NAME", "MODULES.GLOBALNI.UTVARY"}}}}) {
        EXPECT_EQ(ErrorOf([&] { svoboda.Execute(statement, params); }).ExceptionName(),
                  "E_SYS$NOT_ADMINISTRATOR")
            << statement.toStdString();
        // Each refusal ends its transaction, so the next statement starts in a new one.
        svoboda.Rollback();
    }
    // Reading stays open to every user.
    EXPECT_EQ(svoboda
                  .Execute("EXECUTE PROCEDURE P_SYS$SETTINGS_READ(:NAME)",
                           {{"NAME", "MODULES.GLOBALNI.UTVARY"}})["VALUE"]
                  .AsString(),
              "2");
}
