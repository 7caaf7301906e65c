#include "DbSession.h"

#include <QtEndian>

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

QByteArray SelectionArray(const QList<qint32>& ids)
{
    QByteArray bytes(ids.size() * 4, '\0');
    for (int i = 0; i < ids.size(); ++i)
        qToLittleEndian(ids[i], bytes.data() + i * 4);
    return bytes;
}

const QString kStore = QStringLiteral("SELECT ID_SELECTION FROM P_SYS$SELECTIONS_I(:ASELECTION_ARRAY)");
const QString kRead =
    QStringLiteral("SELECT ID_RECORD FROM SYS$SELECTIONS WHERE ID_SELECTION = :ID ORDER BY 1");

QList<int> Records(DbSession& session, const Variant& selection)
{
    QList<int> ids;
    for (const Row& row : session.Select(kRead, {{"ID", selection}}))
        ids << row["ID_RECORD"].AsInt();
    return ids;
}

} // namespace

TEST(SelectionsTest, IdsAreStoredForTheStoringConnectionOnly)
{
    TestDatabase db(fb::DatabaseKind::Base);
    DbSession owner(db, "SYSDBA", {});
    const Variant selection =
        owner.Select(kStore, {{"ASELECTION_ARRAY", SelectionArray({3, 70000, -1, 3, 2147483647})}})
            .at(0)["ID_SELECTION"];
    const Variant empty = owner.Select(kStore, {{"ASELECTION_ARRAY", QByteArray()}}).at(0)["ID_SELECTION"];
    EXPECT_NE(selection, empty);
    owner.Commit();

    // The rows outlive the commit (list windows read them again later); a repeated ID is kept once.
    EXPECT_EQ(Records(owner, selection), QList<int>({-1, 3, 70000, 2147483647}));
    EXPECT_TRUE(Records(owner, empty).isEmpty());
    DbSession other(db, "SYSDBA", {});
    EXPECT_TRUE(Records(other, selection).isEmpty());
}

TEST(SelectionsTest, UsersStoreSelectionsAndBrokenArraysAreRefused)
{
    TestDatabase db(fb::DatabaseKind::Base);
    GrantRoles(db, "NOVAK", {"USERS"});
    DbSession novak(db, "NOVAK");
    EXPECT_FALSE(
        novak.Select(kStore, {{"ASELECTION_ARRAY", SelectionArray({1, 2})}}).at(0)["ID_SELECTION"].IsNull());
    EXPECT_EQ(ErrorOf([&] {
                  novak.Select(kStore, {{"ASELECTION_ARRAY", QByteArray("\x01\x02\x03", 3)}});
              }).ExceptionName(),
              "E_SYS$SELECTION_INVALID");
}

// Each connection numbers its own selections: one user's loop of selections takes no number of
// another connection, and a connection past the greatest number starts at 1 again without mixing
// an old selection into the new one.
TEST(SelectionsTest, EachConnectionNumbersItsOwnSelectionsAndNeverRunsOut)
{
    TestDatabase db(fb::DatabaseKind::Base);
    GrantRoles(db, "NOVAK", {"USERS"});
    GrantRoles(db, "SVOBODA", {"USERS"});
    {
        // The test looks into each connection's rows itself (the program reads them through the
        // lists' procedures).
        DbSession sysdba(db, "SYSDBA", {});
        sysdba.Execute(QStringLiteral("GRANT SELECT ON SYS$SELECTIONS TO ROLE USERS"));
        sysdba.Commit();
    }
    DbSession novak(db, "NOVAK");
    const auto store = [](DbSession& session, const QList<qint32>& ids) {
        return session.Select(kStore, {{"ASELECTION_ARRAY", SelectionArray(ids)}})
            .at(0)["ID_SELECTION"]
            .AsInt();
    };
    for (int i = 1; i <= 300; ++i)
        ASSERT_EQ(store(novak, {i}), i);
    novak.Commit();
    DbSession svoboda(db, "SVOBODA");
    EXPECT_EQ(store(svoboda, {7}), 1);
    EXPECT_EQ(Records(svoboda, 1), QList<int>({7}));
    EXPECT_EQ(Records(novak, 1), QList<int>({1}));

    // The connection's count at the greatest integer, as a loop of years would leave it.
    novak.Select(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'SYS$SELECTION', 2147483646) "
                                "FROM RDB$DATABASE"));
    EXPECT_EQ(store(novak, {5}), 2147483647);
    EXPECT_EQ(store(novak, {8, 9}), 1);
    EXPECT_EQ(Records(novak, 1), QList<int>({8, 9}));
    EXPECT_EQ(Records(novak, 2147483647), QList<int>({5}));
}
