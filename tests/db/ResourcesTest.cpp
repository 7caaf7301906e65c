/*
 * Exercises the stored procedures that read, write and delete the dotted-name tree in
 * SYS$RESOURCES. For each test the fixture empties the table as SYSDBA, builds six nodes through
 * the write procedure as an administrator and sets one node's rights directly, so the expected
 * lists and counts are exact. Reads come back as rows that are flattened to text, which lets one
 * comparison cover order, level, type and name. Work passes between sessions only through commits,
 * because uncommitted changes are invisible to other connections.
 */
#include "DbSession.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace kis;
using namespace kis::test;

namespace {

// The numbers go to the write procedure as they are and are compared with the TYPE column, so they
// must match the values kept in the database.
enum NodeType
{
    ntModule = 1,
    ntClass = 3,
    ntMenu = 4,
    ntSecurityTag = 9
};

class ResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantRoles(db, "NOVAK", {"USERS"});
        GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
        {
            // The test works on a tree of its own.
            DbSession sysdba(db, "SYSDBA", {});
            sysdba.Execute("DELETE FROM SYS$RESOURCES");
            // Without this commit the administrator's session would still find the old rows while
            // it writes the new ones.
            sysdba.Commit();
        }
        DbSession admin(db, "SPRAVCE");
        Write(admin, "modules.telefony", ntModule, {});
        Write(admin, "modules.telefony.telefony", ntMenu, R"(<module caption="Telefony"/>)");
        // This node is written before HOVORY, yet the test expects HOVORY first, so a read that
        // merely returned insertion order would fail.
        Write(admin, "modules.telefony.telefony.TTelGridHovory", ntClass, "<form/>");
        Write(admin, "modules.telefony.telefony.HOVORY", ntSecurityTag, {});
        Write(admin, "modules.vehiclelog", ntModule, {});
        // Lies outside the "modules" domain: a domain read that let it through would show an extra
        // row.
        Write(admin, "reports.hovory", ntClass, {});
        admin.Commit();
        // Rights are granted by the administration's rights tools, not by the writer.
        DbSession sysdba(db, "SYSDBA", {});
        // The value is -9223372036854775801, which fits neither 32 bits nor a double exactly, so
        // any narrowing on the way in or out shows up when the test compares it.
        sysdba.Execute("UPDATE SYS$RESOURCES SET RIGHTS = :R WHERE NAME = 'modules.telefony.telefony.HOVORY'",
                       {{"R", static_cast<long long>(INT64_MIN + 7)}});
        sysdba.Commit();
    }

    // Leaves the commit to the caller. The description is the last part of the name, so
    // "modules.telefony.telefony" gets "telefony". A value passed as {} is a null QByteArray and
    // is stored as SQL NULL, not as an empty blob.
    static void Write(DbSession& session, const QString& name, int type, const QByteArray& value)
    {
        session.Execute("EXECUTE PROCEDURE P_SYS$RESOURCES_WRITE(:NAME, :TYPE, :DESCRIPTION, :VALUE)",
                        {{"NAME", name},
                         {"TYPE", type},
                         {"DESCRIPTION", name.section('.', -1)},
                         {"VALUE", value.isNull() ? Variant::Null() : Variant(value)}});
    }

    // Reads the "modules" domain with values included. As the tests use it, a depth of 1 yields
    // levels 0 and 1, while 0 sets no limit; a NULL name or type means no filter.
    std::vector<Row> ReadDomain(DbSession& session, const Variant& subnodes, const Variant& depth,
                                const Variant& findName = Variant::Null(),
                                const Variant& findType = Variant::Null())
    {
        return session.Select(
            "SELECT * FROM P_SYS$RESOURCES_READ_DOMAIN(:DOMAIN, :VALUES, :SUBNODES, :DEPTH, "
            ":FIND_NAME, :FIND_TYPE, :ADMIN)",
            {{"DOMAIN", "modules"},
             {"VALUES", 1},
             {"SUBNODES", subnodes},
             {"DEPTH", depth},
             {"FIND_NAME", findName},
             {"FIND_TYPE", findType},
             {"ADMIN", 0}});
    }

    // The name is filled in last, so a percent sign in it could not be mistaken for one of the
    // placeholders.
    static QStringList Outline(const std::vector<Row>& rows)
    {
        QStringList outline;
        for (const Row& row : rows)
            outline << QStringLiteral("%1 %2 %3")
                           .arg(row["LEVEL"].AsInt())
                           .arg(row["TYPE"].AsInt())
                           .arg(row["NAME"].AsString());
        return outline;
    }

    TestDatabase db{fb::DatabaseKind::Base};
};

} // namespace

TEST_F(ResourcesTest, ModulesDomainIsReadInTreeOrderWithLevelsTypesAndRights)
{
    DbSession novak(db, "NOVAK");
    const std::vector<Row> rows = ReadDomain(novak, 1, 4);
    // Levels count from the domain's top nodes, so "modules.telefony" is at 0. The row indexes
    // used below follow this order: 1 is the menu, 2 the security tag, 3 the class.
    EXPECT_EQ(Outline(rows),
              QStringList({"0 1 modules.telefony", "1 4 modules.telefony.telefony",
                           "2 9 modules.telefony.telefony.HOVORY",
                           "2 3 modules.telefony.telefony.TTelGridHovory", "0 1 modules.vehiclelog"}));
    EXPECT_EQ(rows[1]["VALUE"].AsBytes(), QByteArray(R"(<module caption="Telefony"/>)"));
    EXPECT_TRUE(rows[0]["VALUE"].IsNull());
    EXPECT_EQ(rows[2]["RIGHTS"].AsInt64(), INT64_MIN + 7);
    EXPECT_EQ(rows[3]["RIGHTS"].AsInt64(), 0);
    EXPECT_FALSE(rows[3]["ID_REFERENCE"].IsNull());
    EXPECT_NE(rows[3]["ID_REFERENCE"], rows[2]["ID_REFERENCE"]);

    // Without subnodes only the domain's top nodes; a depth limit stops the descent.
    EXPECT_EQ(Outline(ReadDomain(novak, 0, 4)),
              QStringList({"0 1 modules.telefony", "0 1 modules.vehiclelog"}));
    // Levels 0 and 1 leave the two modules and the menu; the two nodes at level 2 are cut off.
    EXPECT_EQ(Outline(ReadDomain(novak, 1, 1)).size(), 3);
    // A search by the node's own name and type, with its subnodes.
    EXPECT_EQ(Outline(ReadDomain(novak, 1, 0, "TELEFONY", ntMenu)),
              QStringList({"1 4 modules.telefony.telefony", "2 9 modules.telefony.telefony.HOVORY",
                           "2 3 modules.telefony.telefony.TTelGridHovory"}));
    // A search without a match gives no rows, whereas reading a single missing node raises an
    // exception.
    EXPECT_TRUE(ReadDomain(novak, 1, 0, "nic").empty());
}

TEST_F(ResourcesTest, SingleNodesAreReadRewrittenAndDeletedWithTheirSubnodes)
{
    DbSession admin(db, "SPRAVCE");
    const QString read = "SELECT * FROM P_SYS$RESOURCES_READ(:NAME, 1, 0)";
    const Row menu = admin.Select(read, {{"NAME", "MODULES.TELEFONY.TELEFONY"}}).at(0);
    EXPECT_EQ(menu["TYPE"].AsInt(), ntMenu);
    EXPECT_EQ(menu["DESCRIPTION"].AsString(), "telefony");

    // The value's hash follows the value; the rights stay.
    Write(admin, "Modules.Telefony.Telefony", ntMenu, R"(<module caption="Telefonie"/>)");
    const Row changed = admin.Select(read, {{"NAME", "modules.telefony.telefony"}}).at(0);
    EXPECT_NE(changed["HASH"], menu["HASH"]);
    // An unchanged identity shows that the differently spelled name updated the existing row
    // instead of adding a new one.
    EXPECT_EQ(changed["ID_REFERENCE"], menu["ID_REFERENCE"]);

    EXPECT_EQ(ErrorOf([&] {
                  admin.Select(read, {{"NAME", "modules.nic"}});
              }).ExceptionName(),
              "E_SYS$RESOURCE_NOT_FOUND");

    // Takes four of the six nodes: the module, its menu and the menu's two children.
    admin.Execute("EXECUTE PROCEDURE P_SYS$RESOURCES_DELETE(:NAME)", {{"NAME", "modules.TELEFONY"}});
    admin.Commit();
    EXPECT_EQ(Outline(ReadDomain(admin, 1, 0)), QStringList({"0 1 modules.vehiclelog"}));
    // Their reference identities went with them.
    DbSession sysdba(db, "SYSDBA", {});
    // The two left belong to "modules.vehiclelog" and "reports.hovory". The count sees the
    // deletion because the administrator committed first.
    EXPECT_EQ(sysdba.Select("SELECT COUNT(*) AS N FROM SYS$REFERENCES WHERE TABLE_NAME = 'SYS$RESOURCES'")
                  .at(0)["N"]
                  .AsInt(),
              2);

    DbSession novak(db, "NOVAK");
    EXPECT_EQ(ErrorOf([&] { Write(novak, "modules.cizi", ntModule, {}); }).ExceptionName(),
              "E_SYS$NOT_ADMINISTRATOR");
    EXPECT_EQ(ErrorOf([&] {
                  novak.Execute("EXECUTE PROCEDURE P_SYS$RESOURCES_DELETE(:NAME)",
                                {{"NAME", "modules.vehiclelog"}});
              }).ExceptionName(),
              "E_SYS$NOT_ADMINISTRATOR");
}
