/*
 * Checks how transaction options become a parameter block, that transactions with typical option
 * sets start and commit, and that a lock conflict is recognised. The first test needs no database
 * and looks straight into the bytes. The other two create their table in a transaction that is
 * committed and gone before the tested ones start, because those must find it already there.
 */
#include "TestEnvironment.h"

#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <gtest/gtest.h>

using namespace kis::fb;

namespace {

constexpr unsigned char TpbRead = 8;
constexpr unsigned char TpbWrite = 9;

// The search starts at the second byte because the first is the block's version, not an option. It
// compares bytes without parsing them, so it would also match the length or value of an option
// with an argument; use it for plain options only. The block must not be empty.
bool Contains(const std::vector<unsigned char>& tpb, unsigned char tag)
{
    return std::find(tpb.begin() + 1, tpb.end(), tag) != tpb.end();
}

} // namespace

TEST(Transaction, ReadTogetherWithWriteMeansWrite)
{
    const auto tpb =
        Transaction::BuildParameterBlock({"read", "write", "nowait", "read_committed", "rec_version"});
    EXPECT_TRUE(Contains(tpb, TpbWrite));
    EXPECT_FALSE(Contains(tpb, TpbRead));
    // The name with its "isc_tpb_" prefix is accepted like the short one.
    EXPECT_TRUE(Contains(Transaction::BuildParameterBlock({"isc_tpb_read"}), TpbRead));
    // An unknown option or a timeout that is no number is refused, so a misspelt setting cannot
    // pass unnoticed.
    EXPECT_THROW(Transaction::BuildParameterBlock({"read_uncommitted"}), Error);
    EXPECT_THROW(Transaction::BuildParameterBlock({"lock_timeout=x"}), Error);
}

TEST(Transaction, RunsWithTheSystemsDefaultParametersAndReservations)
{
    kis::test::TestDatabase db;
    Attachment a;
    a.Attach(db.Params());
    {
        Transaction ddl(a);
        ddl.Start();
        a.ExecuteImmediate(ddl, QStringLiteral("CREATE TABLE T (ID INTEGER)"));
        ddl.Commit();
    }
    // The last set reserves T for writing when the transaction starts, so the table has to exist
    // and be committed by then.
    for (const QStringList& params : {QStringList{"read", "write", "nowait", "read_committed", "rec_version"},
                                      QStringList{"write", "concurrency", "lock_timeout=3"},
                                      QStringList{"write", "consistency", "lock_write=T", "protected"}}) {
        Transaction t(a, params);
        t.Start();
        Statement insert(a, t, QStringLiteral("INSERT INTO T (ID) VALUES (1)"));
        insert.Execute();
        // Retaining commits the row but leaves the transaction active; only the plain Commit ends
        // it.
        t.CommitRetaining();
        EXPECT_TRUE(t.IsActive());
        t.Commit();
        EXPECT_FALSE(t.IsActive());
    }
}

TEST(Transaction, LockConflictBetweenTwoNoWaitTransactionsIsRecognised)
{
    kis::test::TestDatabase db;
    Attachment first;
    Attachment second;
    first.Attach(db.Params());
    second.Attach(db.Params());
    {
        Transaction setup(first);
        setup.Start();
        first.ExecuteImmediate(setup,
                               QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A INTEGER)"));
        setup.Commit();
        // The same object can be started again after Commit. The row goes in by a second
        // transaction, as the table had to be committed first.
        setup.Start();
        first.ExecuteImmediate(setup, QStringLiteral("INSERT INTO T VALUES (1, 0)"));
        setup.Commit();
    }
    // "nowait" is essential: both connections run in this one thread, so a waiting t2 would block
    // forever on t1, which could never get to its commit.
    const QStringList params{"write", "nowait", "read_committed", "rec_version"};
    Transaction t1(first, params);
    Transaction t2(second, params);
    t1.Start();
    t2.Start();
    Statement update1(first, t1, QStringLiteral("UPDATE T SET A = 1 WHERE ID = :ID"));
    update1.SetParam(QStringLiteral("ID"), 1);
    // t1 now holds the row with its change uncommitted, which makes the next update of it a
    // conflict.
    update1.Execute();
    Statement update2(second, t2, QStringLiteral("UPDATE T SET A = 2 WHERE ID = :ID"));
    update2.SetParam(QStringLiteral("ID"), 1);
    try {
        update2.Execute();
        FAIL() << "the second update went through";
    } catch (const Error& e) {
        EXPECT_TRUE(e.IsLockConflict()) << e.Text().toStdString();
        // Firebird reports an update conflict under the SQL code of a deadlock, -913.
        EXPECT_EQ(e.SqlCode(), -913);
    }
}
