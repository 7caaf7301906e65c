/*
 * Reads, changes and deletes the grants on a reference through TacReferenceRights and compares the
 * result with the rows in SYS$REFERENCES_RIGHTS. SetUp writes the unit, the inheriting item and
 * their grants in a SYSDBA session; Model then connects as the chosen user and returns an
 * activated model, and Stored reads the table back through the SYSDBA session. The model uses the
 * connection held by the fixture, so each test keeps it in a local variable that is gone before
 * the fixture is.
 */
#include "CentreTestSupport.h"
#include "OrgModelsSupport.h"

#include "appframe/models/ac_ReferenceRights.h"
#include "appframe/runtime/ac_Utils.h"

#include <gtest/gtest.h>

#include <optional>

using kis::test::DbSession;

namespace {

// A unit with one item. On the unit NOVAK holds allow 4 and the role USERS allow 1 deny 2; on the
// item, which inherits, NOVAK holds allow 8 of his own. SPRAVCE edits the grants through the model.
class TacReferenceRightsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantTestUsers(db);
        const int unit = InsertUnit(other, QStringLiteral("ABC"));
        const int item = InsertUnitItem(other, unit, QStringLiteral("P1"));
        unitReference = ReferenceOf(other, QStringLiteral("GLO_UTVARY"), unit);
        itemReference = ReferenceOf(other, QStringLiteral("GLO_POLOZKY_UTVARU"), item);
        Grant(other, unitReference, QStringLiteral("NOVAK"), 4);
        Grant(other, unitReference, QStringLiteral("USERS"), 1, 2, true);
        Grant(other, itemReference, QStringLiteral("NOVAK"), 8);
        // The item takes its unit's grants besides its own.
        other.Execute(
            QStringLiteral("INSERT INTO SYS$REFERENCES_INHERIT (ID_REFERENCE, INHERIT) VALUES (:R, 1)"),
            {{"R", itemReference}});
        // The model reads over a connection of its own and would not see these rows before the
        // commit.
        other.Commit();
    }

    std::unique_ptr<TacReferenceRights> Model(const QString& user, int reference)
    {
        // Emplacing destroys the previous connection, so a model from an earlier call must be gone
        // before this is called again.
        connection.emplace(db, user);
        auto model = std::make_unique<TacReferenceRights>();
        model->Transaction()->SetDefaultDatabase(&connection->database);
        // With read_committed a Refresh sees what others have committed since; with nowait a lock
        // conflict fails at once instead of blocking the test.
        model->Transaction()->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
        model->SetIDReference(reference);
        model->SetActive(true);
        return model;
    }

    // The masks of the grants on the reference as the database keeps them, by holder.
    QStringList Stored(int reference)
    {
        // One text per grant, such as "NOVAK 8 0": holder, allow mask, deny mask, sorted by
        // holder. The masks are read as signed 64-bit numbers, so a mask with bit 63 set comes out
        // negative.
        QStringList rows;
        for (const auto& row :
             other.Select(QStringLiteral("SELECT COALESCE(USER_NAME, ROLE_NAME) AS H, "
                                         "ALLOW_RIGHTS, DENY_RIGHTS FROM SYS$REFERENCES_RIGHTS "
                                         "WHERE ID_REFERENCE = :R ORDER BY 1"),
                          {{"R", reference}}))
            rows << QStringLiteral("%1 %2 %3")
                        .arg(row.value("H").AsString().trimmed())
                        .arg(row.value("ALLOW_RIGHTS").AsInt64())
                        .arg(row.value("DENY_RIGHTS").AsInt64());
        // Ends the transaction, so that the next call reads in a new one and sees what the model
        // has written in between.
        other.Commit();
        return rows;
    }

    // Declared first and so destroyed last: the session and the connection below are closed before
    // the database goes.
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    ShownErrors shown;
    DbSession other{db, QStringLiteral("SYSDBA"), {}};
    std::optional<TestConnection> connection;
    int unitReference = 0, itemReference = 0;
};

TEST_F(TacReferenceRightsTest, ActivationReadsOwnAndInheritedGrantsAndTheNamesOfTheBits)
{
    auto model = Model(QStringLiteral("SPRAVCE"), itemReference);
    ASSERT_TRUE(model->Active());
    ASSERT_EQ(model->Users().GetCount(), 1);
    const TacReferenceRightsItem* novak = model->GetUserRights(QStringLiteral("NOVAK"));
    ASSERT_NE(novak, nullptr);
    EXPECT_EQ(novak->ObjectType(), otUser);
    EXPECT_EQ(novak->AllowMask(), quint64(8));
    EXPECT_EQ(novak->InheritedAllowMask(), quint64(4));
    // Own and inherited masks are joined bit by bit: 8 | 4 = 12.
    EXPECT_EQ(novak->EffectiveAllowMask(), quint64(12));
    // Bit 2 is the value 4, which comes from the unit alone, so it is inherited but not NOVAK's
    // own.
    EXPECT_TRUE(novak->GetInheritedAllow(2));
    EXPECT_FALSE(novak->GetAllow(2));
    // Holder names are matched with regard to case.
    EXPECT_EQ(model->GetUserRights(QStringLiteral("novak")), nullptr);

    // The role holds nothing on the item itself: it comes with what it inherits only.
    const TacReferenceRightsItem* users = model->GetRoleRights(QStringLiteral("USERS"));
    ASSERT_NE(users, nullptr);
    EXPECT_EQ(users->ID(), acEmptyID);
    EXPECT_EQ(users->ObjectType(), otRole);
    EXPECT_EQ(users->AllowMask(), quint64(0));
    // The unit gives the role allow 1, which is bit 0, and deny 2, which is bit 1.
    EXPECT_TRUE(users->GetInheritedAllow(0));
    EXPECT_TRUE(users->GetInheritedDeny(1));

    const TacReferenceRightsSet& names = model->RightsSet();
    EXPECT_TRUE(names.Active());
    // One place for each bit of a 64-bit mask, 0 to 63. A bit without a name gives null, as 5
    // does, and so does an index past the end, as 64 does.
    EXPECT_EQ(names.GetCount(), 64);
    ASSERT_NE(names.GetItems(40), nullptr);
    EXPECT_EQ(names.GetItems(40)->BitIndex, 40);
    EXPECT_EQ(names.Name(1), QStringLiteral("Změna"));
    EXPECT_EQ(names.GetItems(5), nullptr);
    EXPECT_EQ(names.GetItems(64), nullptr);
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();

    // A new reference drops everything; the empty one is never read.
    model->SetIDReference(acEmptyID);
    EXPECT_FALSE(model->Active());
    EXPECT_EQ(model->Users().GetCount(), 0);
    EXPECT_EQ(model->RightsSet().GetItems(40), nullptr);
    model->SetActive(true);
    EXPECT_FALSE(model->Active());
}

TEST_F(TacReferenceRightsTest, UpdateWritesOnlyTheOwnMasksAndBit63RoundTrips)
{
    auto model = Model(QStringLiteral("SPRAVCE"), itemReference);
    TacReferenceRightsItem* users = model->GetRoleRights(QStringLiteral("USERS"));
    ASSERT_NE(users, nullptr);
    // The role inherits allow 1 and deny 2; granting allow 4 keeps the inherited masks out of the grant.
    ASSERT_TRUE(users->Update(4, 0));
    EXPECT_EQ(users->AllowMask(), quint64(4));
    // The new own 4 joined with the inherited 1 gives 5, while AllowMask stays at 4.
    EXPECT_EQ(users->EffectiveAllowMask(), quint64(5));
    EXPECT_EQ(Stored(itemReference), (QStringList{"NOVAK 8 0", "USERS 4 0"}));

    TacReferenceRightsItem* novak = model->GetUserRights(QStringLiteral("NOVAK"));
    // Bit 63 is the sign bit of the stored number: with bit 0 it makes -9223372036854775808 + 1 =
    // -9223372036854775807. Bit 62 alone is 4611686018427387904.
    ASSERT_TRUE(novak->Update(Shl64(63) | 1, Shl64(62)));
    EXPECT_EQ(Stored(itemReference),
              (QStringList{"NOVAK -9223372036854775807 4611686018427387904", "USERS 4 0"}));
    model->Refresh();
    novak = model->GetUserRights(QStringLiteral("NOVAK"));
    ASSERT_NE(novak, nullptr);
    EXPECT_EQ(novak->AllowMask(), Shl64(63) | 1);
    EXPECT_TRUE(novak->GetAllow(63));
    EXPECT_FALSE(novak->GetAllow(62));
    EXPECT_TRUE(novak->GetDeny(62));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();

    // Deleting the role's own grant leaves it inheriting again.
    model->Refresh();
    const int id = model->GetRoleRights(QStringLiteral("USERS"))->ID();
    // The empty ID belongs to items that only inherit; there is no stored grant behind it to
    // delete.
    EXPECT_FALSE(model->Roles().Delete(acEmptyID));
    ASSERT_TRUE(model->Roles().Delete(id));
    EXPECT_EQ(model->Roles().GetCount(), 0);
    EXPECT_EQ(Stored(itemReference), QStringList{"NOVAK -9223372036854775807 4611686018427387904"});
}

TEST_F(TacReferenceRightsTest, OnlyAnAdministratorChangesGrants)
{
    auto model = Model(QStringLiteral("NOVAK"), unitReference);
    ASSERT_TRUE(model->Active());
    TacReferenceRightsItem* novak = model->GetUserRights(QStringLiteral("NOVAK"));
    ASSERT_NE(novak, nullptr);
    // As a mask -1 would set all 64 bits. The refusal has to leave the item in memory at 4 as well
    // as the stored row.
    EXPECT_FALSE(novak->Update(-1, 0));
    EXPECT_EQ(novak->AllowMask(), quint64(4));
    EXPECT_FALSE(model->Users().Delete(novak->ID()));
    EXPECT_EQ(model->Users().GetCount(), 1);
    // One message for the refused update and one for the refused delete.
    EXPECT_EQ(shown.texts.size(), 2);
    EXPECT_EQ(Stored(unitReference), (QStringList{"NOVAK 4 0", "USERS 1 2"}));
    EXPECT_FALSE(connection->transaction.InTransaction());
}

} // namespace
