/*
 * Exercises TacResources against a test database: reading a domain as a list, reading single
 * nodes, finding, writing, deleting and refusing to work without a usable transaction. The fixture
 * rebuilds a small "modules" tree before each test, writing nodes through the class itself and
 * setting rights and an untyped node by plain SQL. Tests then read the tree back through the same
 * object and compare names, levels, types, rights and values. Messages meant for the user gather
 * in a shared recorder, so a test can also check how many a failed read produced.
 */
#include "CentreTestSupport.h"

#include "../db/DbSession.h"

#include "appframe/models/ac_Resources.h"

#include "fb/Error.h"

#include <gtest/gtest.h>

#include <cstdint>

using kis::Variant;
using kis::test::DbSession;

namespace {

const QByteArray Descriptor = R"(<module caption="Telefony" tableNamePrefix="TEL_"/>)";
constexpr qint64 TagRights = INT64_MIN + 7; // bit 63 and the three lowest bits
// Bits 32 and 0 are set, so rights cut to 32 bits would come back as 1 and the comparison would
// fail.
constexpr qint64 ClassRights = Q_INT64_C(0x100000001);

// The "modules" domain as an administrator writes it; rights are granted apart from the writer.
class TacResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            // The seeded modules of a new database stay out of the way.
            DbSession seeded(db, QStringLiteral("SYSDBA"), {});
            // Committed before the writes below; rows left here would add to the node counts the
            // tests expect, such as 6 with subnodes and 3 without.
            seeded.Execute(
                QStringLiteral("DELETE FROM SYS$RESOURCES WHERE NAME_KEY STARTING WITH 'MODULES'"));
            seeded.Commit();
        }
        resources.setObjectName(QStringLiteral("Resources"));
        resources.SetTransaction(&admin.transaction);
        // Names are written in mixed case on purpose: the tests look them up in other cases, and
        // ReadDomain gives them back in lower case.
        resources.Write(QStringLiteral("modules.Telefony"), QStringLiteral("Telefony"), std::nullopt,
                        ntModule);
        resources.Write(QStringLiteral("modules.Telefony.telefony"), {}, Descriptor, ntMenu);
        resources.Write(QStringLiteral("modules.Telefony.telefony.TTelGridHovory"), QStringLiteral("Hovory"),
                        QByteArray("<form/>"), ntClass);
        resources.Write(QStringLiteral("modules.Telefony.telefony.HOVORY"), {}, std::nullopt, ntSecurityTag);
        resources.Write(QStringLiteral("modules.vehiclelog"), {}, std::nullopt, ntModule);
        // Lies in another domain, so it must not turn up in a list read for "modules".
        resources.Write(QStringLiteral("reports.hovory"), {}, std::nullopt, ntClass);
        // A separate session changes rows written through the admin transaction, so those writes
        // must already be committed here. The key column holds the name in upper case, hence the
        // upper-case parameters.
        DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
        sysdba.Execute(QStringLiteral("UPDATE SYS$RESOURCES SET RIGHTS = :R WHERE NAME_KEY = :N"),
                       {{"R", static_cast<long long>(TagRights)}, {"N", "MODULES.TELEFONY.TELEFONY.HOVORY"}});
        sysdba.Execute(
            QStringLiteral("UPDATE SYS$RESOURCES SET RIGHTS = :R WHERE NAME_KEY = :N"),
            {{"R", static_cast<long long>(ClassRights)}, {"N", "MODULES.TELEFONY.TELEFONY.TTELGRIDHOVORY"}});
        // The class under test is bypassed to store a NULL type, which must be read as ntUnknown.
        sysdba.Execute(
            QStringLiteral("INSERT INTO SYS$RESOURCES (NAME, \"TYPE\") VALUES ('modules.untyped', NULL)"));
        sysdba.Commit();
    }

    // Declaration order matters: members are destroyed in reverse, so resources goes before the
    // connection whose transaction it was given, and the database goes last.
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    ShownErrors shown;
    TestConnection admin{db, QStringLiteral("SYSDBA")};
    TacResources resources;
};

TEST_F(TacResourcesTest, ModulesDomainWithLevelsTypesRightsAndValues)
{
    resources.SetReadSubnodes(true);
    resources.SetFindDepth(4);
    resources.SetReadValues(true);
    const std::unique_ptr<TacResourceList> list = resources.ReadDomain(QStringLiteral("modules"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->DomainName(), QStringLiteral("modules"));

    struct Expected
    {
        const char* name;
        int level;
        TacNodeType type;
        qint64 rights;
    };
    // Order is by name, not by writing: HOVORY was written after TTelGridHovory but comes before
    // it. Level counts the steps below the domain's top nodes, so modules.telefony is 0 and
    // modules.telefony.telefony.hovory is 2.
    const Expected expected[] = {
        {"modules.telefony", 0, ntModule, 0},
        {"modules.telefony.telefony", 1, ntMenu, 0},
        {"modules.telefony.telefony.hovory", 2, ntSecurityTag, TagRights},
        {"modules.telefony.telefony.ttelgridhovory", 2, ntClass, ClassRights},
        {"modules.untyped", 0, ntUnknown, 0},
        {"modules.vehiclelog", 0, ntModule, 0},
    };
    // Must be fatal, since the loop runs to the list's count and would index past the expected
    // array if the list were longer.
    ASSERT_EQ(list->Count(), static_cast<int>(std::size(expected)));
    for (int i = 0; i < list->Count(); ++i) {
        const TacResource& node = list->Resources(i);
        EXPECT_EQ(node.Name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(node.Level, expected[i].level) << expected[i].name;
        EXPECT_EQ(node.NodeType, expected[i].type) << expected[i].name;
        EXPECT_EQ(list->Rights(i), expected[i].rights) << expected[i].name;
    }
    EXPECT_EQ(list->Resources(0).Description, QStringLiteral("Telefony"));
    EXPECT_NE(list->Resources(3).IDReference, 0);

    EXPECT_EQ(list->IndexOf(QStringLiteral("MODULES.Telefony.TELEFONY")), 1);
    EXPECT_EQ(list->Values(QStringLiteral("modules.telefony.telefony")),
              std::optional<QByteArray>(Descriptor));
    // A node stored without a value gives an empty optional, while a name that is not in the list
    // throws; callers can tell the two apart.
    EXPECT_FALSE(list->Values(QStringLiteral("modules.telefony")).has_value());
    EXPECT_THROW(list->Values(QStringLiteral("modules.globalni")), EResourcesError);
    // Valid indexes are 0 to 5, so 6 is the first one past the end.
    EXPECT_THROW(list->Resources(6), std::out_of_range);

    // Without subnodes only the domain's top nodes come, without values when they are not asked for.
    resources.SetReadSubnodes(false);
    resources.SetReadValues(false);
    const std::unique_ptr<TacResourceList> top = resources.ReadDomain(QStringLiteral("MODULES"));
    ASSERT_NE(top, nullptr);
    // The three left are telefony, untyped and vehiclelog, the nodes at level 0.
    EXPECT_EQ(top->Count(), 3);
    EXPECT_EQ(top->IndexOf(QStringLiteral("modules.telefony.telefony")), -1);

    // An unknown domain gives an empty list, not a null pointer, and shows no message.
    const std::unique_ptr<TacResourceList> empty = resources.ReadDomain(QStringLiteral("nothing"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Count(), 0);
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacResourcesTest, SingleNodesAndTheirRights)
{
    EXPECT_EQ(resources.Read(QStringLiteral("MODULES.TELEFONY.TELEFONY")),
              std::optional<QByteArray>(Descriptor));

    resources.SetReadValues(false);
    // Starts at a value the call should not leave behind, which proves that rights are filled in
    // even when values are not read.
    qint64 rights = -1;
    EXPECT_FALSE(resources.Read(QStringLiteral("modules.telefony.telefony.hovory"), rights).has_value());
    EXPECT_EQ(rights, TagRights);

    const std::unique_ptr<TacResource> node =
        resources.ReadResource(QStringLiteral("modules.Telefony.telefony.TTelGridHovory"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->Name, QStringLiteral("modules.telefony.telefony.ttelgridhovory"));
    EXPECT_EQ(node->NodeType, ntClass);
    // This class was written with a value, but reading values was switched off above, so the node
    // comes without it.
    EXPECT_FALSE(node->Value().has_value());

    // The procedure refuses a name it does not know: one message, no node.
    EXPECT_EQ(resources.ReadResource(QStringLiteral("modules.nic")), nullptr);
    // Set again because a failed read must reset the caller's variable to 0, not leave it as it
    // was.
    rights = -1;
    EXPECT_FALSE(resources.Read(QStringLiteral("modules.nic"), rights).has_value());
    EXPECT_EQ(rights, 0);
    // One message from ReadResource and one from Read. The check is fatal because the next one
    // indexes the first text.
    ASSERT_EQ(shown.texts.size(), 2);
    EXPECT_TRUE(shown.texts[0].startsWith(
        QStringLiteral("Objekt \"modules.nic\" nebyl nalezen, nebo na něj nemáte právo!\n")))
        << shown.texts[0].toStdString();
    // Neither the successful nor the refused reads may leave a transaction open.
    EXPECT_FALSE(admin.transaction.InTransaction());
}

TEST_F(TacResourcesTest, FindWriteAndDelete)
{
    // The search name is lower case and still matches; unlike ReadDomain, Find returns the name as
    // it was written. The type narrows the result, so the same name sought as ntMenu finds
    // nothing.
    const std::unique_ptr<TacResourceList> found =
        resources.Find(QStringLiteral("modules"), QStringLiteral("ttelgridhovory"), ntClass);
    ASSERT_EQ(found->Count(), 1);
    EXPECT_EQ(found->Names(0), QStringLiteral("modules.Telefony.telefony.TTelGridHovory"));
    EXPECT_EQ(resources.Find(QStringLiteral("modules"), QStringLiteral("ttelgridhovory"), ntMenu)->Count(),
              0);

    // A value written again replaces the old one; a node without a value stores none.
    resources.Write(QStringLiteral("modules.Telefony.telefony"), {}, std::nullopt, ntMenu);
    EXPECT_FALSE(resources.Read(QStringLiteral("modules.telefony.telefony")).has_value());

    resources.Delete(QStringLiteral("modules.telefony"));
    // Subnodes are switched on so that children surviving the delete would be counted. Deleting
    // telefony takes its three descendants along: 6 - 4 = 2, untyped and vehiclelog.
    resources.SetReadSubnodes(true);
    const std::unique_ptr<TacResourceList> left = resources.ReadDomain(QStringLiteral("modules"));
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->Count(), 2);

    // Writing is the administrators' right; the refusal reaches the caller.
    kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
    TestConnection user(db, QStringLiteral("NOVAK"));
    TacResources reader;
    reader.SetTransaction(&user.transaction);
    EXPECT_THROW(reader.Write(QStringLiteral("modules.x"), {}, std::nullopt, ntModule), kis::fb::Error);
    // The refused write must not leave its transaction open; the read that follows uses the same
    // one and still finds two nodes, so modules.x was not stored.
    EXPECT_FALSE(user.transaction.InTransaction());
    EXPECT_EQ(reader.ReadDomain(QStringLiteral("modules"))->Count(), 2);
}

TEST_F(TacResourcesTest, TransactionMustBeConnected)
{
    TacResources reader;
    // No transaction has been set on this object yet, so the read itself must throw.
    EXPECT_THROW(reader.ReadDomain(QStringLiteral("modules")), EResourcesError);
    try {
        reader.SetTransaction(nullptr);
        // Reached only when the setter returns without throwing, which would otherwise pass
        // unnoticed.
        ADD_FAILURE();
    } catch (const EResourcesError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Transaction is not assigned!"));
    }
    // The transaction object still exists after this, but its database is closed; the setter must
    // refuse it at once, before any read is tried.
    admin.database.Close();
    try {
        reader.SetTransaction(&admin.transaction);
        ADD_FAILURE();
    } catch (const EResourcesError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Database not assigned!"));
    }
}

} // namespace
