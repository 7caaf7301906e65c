/*
 * Runs the units model against a test database. A SYSDBA session writes units, items, groups and
 * grants, while the model reads them over NOVAK's connection and a probe records the messages it
 * sends. The fixture commits its rows before that connection opens, and Model() then hands each
 * test an activated model. Later writes by the other session reach the model as events, so tests
 * wait for the resulting state instead of checking at once. The last test needs no database and
 * covers the text form of a rights mask.
 */
#include "CentreTestSupport.h"
#include "OrgModelsSupport.h"

#include "appframe/db/ac_MemTable.h"
#include "appframe/models/ac_Units.h"
#include "appframe/runtime/ac_Utils.h"

#include <gtest/gtest.h>

#include <optional>

using kis::test::DbSession;
using kis::test::WaitFor;

namespace {

// A unit the user has no right to adds an empty string, because the model withholds its code;
// expected lists therefore hold "" in its place.
QStringList Codes(const std::vector<TacUnit*>& units)
{
    QStringList codes;
    for (const TacUnit* unit : units)
        codes << unit->Code;
    return codes;
}

// Units of a company database seen by the plain user NOVAK: "ABC" open to all with two items, one
// granted only to another user; the special "ZVLASTNI" for which NOVAK holds bit 0 but not bit 40;
// "TAJ", granted only to another user; "ZAV", closed. SYSDBA writes behind the model's back.
class TacUnitsTest : public ::testing::Test
{
protected:
    // Declared first, so it is constructed before the database, the sessions and the probe and
    // destroyed after them.
    UnpacedEvents unpaced;
    void SetUp() override
    {
        GrantTestUsers(db);
        abc = InsertUnit(other, QStringLiteral("ABC"));
        abcOpen = InsertUnitItem(other, abc, QStringLiteral("P1"));
        abcHidden = InsertUnitItem(other, abc, QStringLiteral("P2"));
        special = InsertUnit(other, QStringLiteral("ZVLASTNI"), true);
        secret = InsertUnit(other, QStringLiteral("TAJ"));
        closed = InsertUnit(other, QStringLiteral("ZAV"), false, 6);
        // -1 is the signed form of a mask with all 64 bits set. The grant names only JINY, and
        // that alone shuts NOVAK out: once something has a grant, it is no longer open to all.
        Grant(other, ReferenceOf(other, QStringLiteral("GLO_POLOZKY_UTVARU"), abcHidden),
              QStringLiteral("JINY"), -1);
        Grant(other, ReferenceOf(other, QStringLiteral("GLO_UTVARY"), special), QStringLiteral("NOVAK"), 1);
        Grant(other, ReferenceOf(other, QStringLiteral("GLO_UTVARY"), secret), QStringLiteral("JINY"), -1);
        const int group = other
                              .Execute(QStringLiteral("INSERT INTO GLO_SKUPINY_UTVARU (KOD, NAZEV) "
                                                      "VALUES ('S1', 'Výroba') RETURNING ID"))["ID"]
                              .AsInt();
        groupID = QString::number(group);
        // The memberships go in against the order of the unit IDs, so the group test can tell
        // sorting by ID from mere insertion order. The special unit is left out and serves as the
        // one without a group.
        for (int unit : {closed, secret, abc})
            other.Execute(
                QStringLiteral("INSERT INTO GLO_UTVARY_SKUPINY (ID_GLO_UTVARY, ID_GLO_SKUPINY_UTVARU) "
                               "VALUES (:U, :G)"),
                {{"U", unit}, {"G", group}});
        other.Commit();
        // The connection is optional so that it can be opened here, after the users have their
        // grants and the rows are committed, and not while the fixture is being constructed.
        user.emplace(db, QStringLiteral("NOVAK"));
    }

    // Registers the probe before activation, so the messages of the first load are recorded as
    // well. The model works on the fixture's transaction and probe without owning them; tests keep
    // it in a local variable, which is destroyed before they are.
    std::unique_ptr<TacUnits> Model()
    {
        auto model = std::make_unique<TacUnits>();
        model->SetTransaction(&user->transaction);
        model->RegisterForMessage(&probe);
        model->SetActive(true);
        EXPECT_TRUE(model->Active());
        return model;
    }

    // The order of these members matters: both connections are built on db, so it must be
    // constructed before them and outlive them.
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    ShownErrors shown;
    DbSession other{db, QStringLiteral("SYSDBA"), {}};
    std::optional<TestConnection> user;
    TUnitsProbe probe;
    int abc = 0, abcOpen = 0, abcHidden = 0, special = 0, secret = 0, closed = 0;
    QString groupID;
};

TEST_F(TacUnitsTest, ActivationLoadsUnitsItemsAndGroupsWithTheUsersRights)
{
    auto model = Model();
    // The switches read first (new units allowed) already reload through the settings.
    ASSERT_EQ(probe.calls.size(), 2);
    // What one load changed comes as a single message with the flags joined, hence the comparison
    // with their union.
    EXPECT_EQ(probe.calls.last(), TChangeProc(cpUnits) | cpUnitItems | cpUnitsGroups);
    EXPECT_EQ(probe.senders.last(), model.get());
    // Loading must not leave a transaction open on the user's connection.
    EXPECT_FALSE(user->transaction.InTransaction());

    // All four units count here, even TAJ. With rights only ABC and ZAV remain: TAJ has the mask 0
    // and ZVLASTNI lacks bit 40.
    ASSERT_EQ(model->GetUnitsCount(), 4) << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(model->GetUnitsCountRights(), 2);
    EXPECT_EQ(model->GetUnitsSpecialCount(), 1);
    EXPECT_EQ(model->GetUnitsSpecialCountRights(), 0);

    // A unit without grants is open to all; NOVAK's grant of bit 0 does not open a special unit.
    const TacUnit* open = model->GetUnitByID(abc);
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->Rights, ~quint64(0));
    EXPECT_EQ(open->Name, QStringLiteral("Útvar ABC"));
    EXPECT_EQ(open->Units(), model.get());
    EXPECT_EQ(model->GetUnitByID(special)->Rights, quint64(1));
    EXPECT_EQ(model->GetUnitByIDRights(special), nullptr);
    // The index is a position in the full list; the rights check turns the unit found there into
    // null.
    EXPECT_EQ(model->GetUnitRights(model->GetIndexOfByID(special)), nullptr);
    EXPECT_EQ(model->GetUnitByID(secret)->Rights, quint64(0));
    EXPECT_FALSE(model->GetUnitExistsByIDRights(secret));
    EXPECT_TRUE(model->GetUnitExistsByID(secret));
    // Four units have the indexes 0 to 3, so 4 is the first one outside. A bad index throws,
    // whereas a code that is not found gives null.
    EXPECT_THROW(model->GetUnit(4), std::out_of_range);

    // Items: the one granted to another user only is hidden; an item inherits its unit's rights.
    EXPECT_EQ(open->GetUnitItemsCount(), 2);
    EXPECT_EQ(open->GetUnitItemsCountRights(), 1);
    EXPECT_EQ(open->GetUnitItemByIDRights(abcHidden), nullptr);
    ASSERT_NE(open->GetUnitItemByCodeRights(QStringLiteral("p1")), nullptr);
    EXPECT_EQ(open->GetUnitItemByCodeRights(QStringLiteral("p1"))->ID, abcOpen);
    EXPECT_EQ(open->GetUnitItemByID(abcOpen)->Unit(), open);

    // Codes: ASCII letters without regard to case, others exactly. A hidden unit comes without its
    // code, name and description: the user learns only that a unit he has no right to exists.
    EXPECT_TRUE(model->GetUnitByID(secret)->Code.isEmpty());
    EXPECT_TRUE(model->GetUnitByID(secret)->Name.isEmpty());
    struct Case
    {
        QString code;
        int found;
    };
    // Here -1 stands for a null result. "abc " fails because the trailing blank is not trimmed,
    // and "taj" because the hidden unit has no code to compare with.
    for (const Case& c : {Case{"abc", abc}, Case{"AbC", abc}, Case{"abc ", -1}, Case{"taj", -1}}) {
        const TacUnit* unit = model->GetUnitByCode(c.code);
        EXPECT_EQ(unit ? unit->ID : -1, c.found) << c.code.toStdString();
    }
    EXPECT_EQ(model->GetUnitByCodeRights(QStringLiteral("taj")), nullptr);
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

TEST_F(TacUnitsTest, CodesWithDiacriticsMatchOnlyExactlyAndAHiddenUnitsCodeIsUnknown)
{
    const int upper = InsertUnit(other, QStringLiteral("Č1"));
    // Two units of one code: the first is hidden, so only the second one answers to the code.
    const int twinHidden = InsertUnit(other, QStringLiteral("DVA"));
    const int twin = InsertUnit(other, QStringLiteral("dva"));
    Grant(other, ReferenceOf(other, QStringLiteral("GLO_UTVARY"), twinHidden), QStringLiteral("JINY"), -1);
    other.Commit();
    auto model = Model();
    EXPECT_EQ(model->GetUnitByCode(QStringLiteral("č1")), nullptr);
    EXPECT_EQ(model->GetUnitByCode(QStringLiteral("Č1"))->ID, upper);
    // ASCII case is ignored, so "DVA" reaches the unit stored as "dva". The twin with exactly this
    // spelling has lost its code and cannot get in the way.
    EXPECT_EQ(model->GetUnitByCode(QStringLiteral("DVA"))->ID, twin);
    EXPECT_EQ(model->GetUnitByCodeRights(QStringLiteral("dva"))->ID, twin);
    EXPECT_TRUE(model->GetUnitExistsByID(twinHidden));
    EXPECT_FALSE(model->GetUnitExistsByIDRights(twinHidden));
}

TEST_F(TacUnitsTest, GroupLookupsKeepTableOrderTheCloseStateAndTheRights)
{
    auto model = Model();
    // The list starts with a unit in it, so the empty result shows that the call replaces the
    // content and does not append.
    std::vector<TacUnit*> units{model->GetUnitByID(special)};
    model->GetUnitsInGroups({}, units, ucsAll);
    EXPECT_TRUE(units.empty());
    // The group table is ordered by unit ID.
    model->GetUnitsInGroups({groupID}, units, ucsAll);
    EXPECT_EQ(Codes(units), (QStringList{"ABC", "", "ZAV"}));
    // The unknown group 999 adds nothing and spoils nothing. TAJ stays as an empty code, since
    // this lookup checks the closed state but no rights.
    model->GetUnitsInGroups({QStringLiteral("999"), groupID}, units, ucsNotClosed);
    EXPECT_EQ(Codes(units), (QStringList{"ABC", ""}));
    model->GetUnitsInGroups({groupID}, units, ucsClosed);
    EXPECT_EQ(Codes(units), QStringList{"ZAV"});
    // TAJ drops out with its mask of 0, while ZAV stays: a closed unit is still one the user has
    // rights to.
    model->GetUnitsInGroupsRights({groupID}, units, ucsAll);
    EXPECT_EQ(Codes(units), (QStringList{"ABC", "ZAV"}));

    QStringList groups{QStringLiteral("old")};
    model->GetUnitByID(abc)->GetGroupsID(groups);
    EXPECT_EQ(groups, QStringList{groupID});
    model->GetUnitByID(special)->GetGroupsID(groups);
    EXPECT_TRUE(groups.isEmpty());
}

TEST_F(TacUnitsTest, ChangesOfAnotherClientArriveThroughEvents)
{
    auto model = Model();
    // Forgets the messages of the activation, so that those found below come from events.
    probe.calls.clear();

    const int added = InsertUnit(other, QStringLiteral("NOVY"));
    const int item = InsertUnitItem(other, added, QStringLiteral("N1"));
    other.Commit();
    // Waits for the unit and its item together, as they may arrive in separate events. For the
    // same reason the check below accepts cpUnits alone or joined with cpUnitItems.
    ASSERT_TRUE(WaitFor([&] {
        const TacUnit* unit = model->GetUnitByID(added);
        return unit && unit->GetUnitItemExistsByID(item);
    }));
    EXPECT_TRUE(probe.calls.contains(TChangeProc(cpUnits)) ||
                probe.calls.contains(TChangeProc(cpUnits) | cpUnitItems));

    // A grant that takes the unit away from NOVAK changes its rights on the next unit event.
    Grant(other, ReferenceOf(other, QStringLiteral("GLO_UTVARY"), added), QStringLiteral("JINY"), -1);
    // This update is what raises the unit event. The new name must not reach NOVAK, because the
    // unit is hidden by then.
    other.Execute(QStringLiteral("UPDATE GLO_UTVARY SET NAZEV = 'Přejmenovaný' WHERE ID = :I"),
                  {{"I", added}});
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return !model->GetUnitExistsByIDRights(added); }));
    EXPECT_TRUE(model->GetUnitByID(added)->Name.isEmpty());

    // Deleting a unit removes it with its items.
    other.Execute(QStringLiteral("DELETE FROM GLO_UTVARY WHERE ID = :I"), {{"I", abc}});
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return !model->GetUnitExistsByID(abc); }));
    // Four units, one added and one deleted make 4 again; the added one counts although NOVAK has
    // lost his right to it.
    EXPECT_EQ(model->GetUnitsCount(), 4);

    // A new membership reloads the group table.
    probe.calls.clear();
    other.Execute(QStringLiteral("INSERT INTO GLO_UTVARY_SKUPINY (ID_GLO_UTVARY, ID_GLO_SKUPINY_UTVARU) "
                                 "VALUES (:U, :G)"),
                  {{"U", added}, {"G", groupID.toInt()}});
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return probe.calls.contains(TChangeProc(cpUnitsGroups)); }));
    QStringList groups;
    // The unit is hidden by now, yet its groups can still be read: GetGroupsID does not depend on
    // the rights.
    model->GetUnitByID(added)->GetGroupsID(groups);
    EXPECT_EQ(groups, QStringList{groupID});
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

TEST_F(TacUnitsTest, ASwitchOfTheRegistersReloadsAndTellsTheListeners)
{
    auto model = Model();
    EXPECT_FALSE(model->Settings()->AllowSpecial());
    EXPECT_TRUE(model->Settings()->UnitsAllowNew());
    EXPECT_GT(model->Settings()->CostTypes()->StoredRecordCount(), 0);
    probe.calls.clear();
    other.Execute(QStringLiteral("EXECUTE PROCEDURE P_SYS$SETTINGS_WRITE('UNITS.ALLOW_SPECIAL', '1', NULL)"));
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return model->Settings()->AllowSpecial(); }));
    // The setting may already read true before the listeners are told, so the message is awaited
    // separately.
    ASSERT_TRUE(WaitFor([&] { return !probe.calls.isEmpty(); }));
    EXPECT_TRUE(probe.calls.last().testFlag(cpUnitsGroups));
}

TEST_F(TacUnitsTest, Bit63OfTheRightsSurvivesTheDatabase)
{
    // Bit 40 is what NOVAK lacked for the special unit, so the lookup with rights now finds it.
    // Bit 63 makes the value negative once cast to qint64; the cast keeps the bits, and loading
    // must bring back the same mask.
    const quint64 mask = Shl64(63) | Shl64(40) | 1;
    other.Execute(
        QStringLiteral("UPDATE SYS$REFERENCES_RIGHTS SET ALLOW_RIGHTS = :A WHERE USER_NAME = 'NOVAK'"),
        {{"A", static_cast<qint64>(mask)}});
    other.Commit();
    auto model = Model();
    const TacUnit* unit = model->GetUnitByIDRights(special);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->Rights, mask);
    EXPECT_TRUE(GetBit64(unit->Rights, 63));
}

TEST(RightsMaskText, ReadsUnsignedAndSignedDecimalsAndWritesTheSignedOne)
{
    struct Case
    {
        QString text;
        std::optional<quint64> mask;
    };
    // Both spellings of bit 63 are read: 9223372036854775808 is 2^63 unsigned, and its negative is
    // the same bits signed. 18446744073709551616 is 2^64, one more than 64 bits hold, so it gives
    // no mask. Blanks around the number are ignored, but a plus sign is refused.
    for (const Case& c :
         {Case{"0", 0}, Case{"-1", ~quint64(0)}, Case{" 5 ", 5}, Case{"9223372036854775808", Shl64(63)},
          Case{"-9223372036854775808", Shl64(63)}, Case{"18446744073709551616", std::nullopt},
          Case{"abc", std::nullopt}, Case{"", std::nullopt}, Case{"+1", std::nullopt}})
        EXPECT_EQ(RightsMaskFromText(c.text), c.mask) << c.text.toStdString();
    EXPECT_EQ(RightsMaskToText(Shl64(63)), QStringLiteral("-9223372036854775808"));
    // The mask 2^63 + 6 is written as -9223372036854775802 and must read back unchanged.
    EXPECT_EQ(RightsMaskFromText(RightsMaskToText(Shl64(63) | 6)), Shl64(63) | 6);
}

} // namespace
