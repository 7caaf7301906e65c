#include "TestEnvironment.h"

#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/StoppableCall.h"
#include "fb/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::fb;

namespace {

// Runs for hours on any database.
const QString Endless =
    QStringLiteral("SELECT COUNT(*) FROM RDB$FIELDS A CROSS JOIN RDB$FIELDS B CROSS JOIN RDB$FIELDS C");

class StoppableCallTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database.Attach(db.Params());
        transaction.Start();
    }

    void TearDown() override { SetWaitNoticeMaker({}); }

    // Runs the endless statement as the user waits for it, each of its notices doing `onNotice`
    // with the call's stop from the event loop: the call ends cancelled within seconds, and the
    // engine runs the statement no longer.
    void ExpectStoppedSoon(std::function<void(const std::function<void()>& stop)> onNotice)
    {
        SetWaitNoticeMaker([this, onNotice](std::function<void()> stop) {
            ++notices;
            QTimer::singleShot(100, qApp, [onNotice, stop] { onNotice(stop); });
            return std::make_unique<WaitNotice>();
        });
        QElapsedTimer elapsed;
        elapsed.start();
        Statement statement(database, transaction, Endless);
        try {
            RunStoppable(database, [&] {
                statement.Execute();
                statement.Fetch();
            });
            ADD_FAILURE() << "the statement ended";
        } catch (const Error& error) {
            EXPECT_TRUE(error.IsCancelled()) << error.what();
        }
        EXPECT_LT(elapsed.elapsed(), 5000);
        EXPECT_EQ(notices, 1);
        EXPECT_EQ(RunningStatements(QStringLiteral("CROSS JOIN RDB$FIELDS")), 0);
    }

    // Statements of the database that run now (seen from another connection) with the text.
    int RunningStatements(const QString& text) const
    {
        Attachment monitor;
        monitor.Attach(db.Params());
        Transaction read(monitor, {"read", "concurrency"});
        read.Start();
        Statement count(monitor, read,
                        QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS "
                                       "WHERE MON$STATE <> 0 AND MON$SQL_TEXT CONTAINING :T"));
        count.SetParam(QStringLiteral("T"), text);
        count.Execute();
        return count.Fetch() ? count.Value(0).AsInt() : -1;
    }

    // The connection answers again: what a stop left behind stops no later statement.
    void ExpectTheConnectionAnswers()
    {
        for (int i = 0; i < 2; ++i) {
            Statement one(database, transaction, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
            RunStoppable(database, [&] {
                one.Execute();
                ASSERT_TRUE(one.Fetch());
            });
            EXPECT_EQ(one.Value(0).AsInt(), 1);
        }
    }

    test::TestDatabase db;
    Attachment database;
    Transaction transaction{database, {"read", "read_committed", "rec_version", "nowait"}};
    int notices = 0;
};

} // namespace

// A query that runs long gets its notice; the program's events run meanwhile (the stop comes from a
// timer), and the stop cancels the statement in the engine at once. The connection goes on, and a
// query that ends at once is only waited for.
TEST_F(StoppableCallTest, ALongQueryIsNoticedAndItsStopCancelsTheStatement)
{
    ExpectStoppedSoon([](const std::function<void()>& stop) { stop(); });
    ExpectTheConnectionAnswers();
    EXPECT_EQ(notices, 1);
}

// The application told to end (SIGTERM ends its event loops) stops the query it waits for.
TEST_F(StoppableCallTest, TheApplicationToldToEndStopsTheQueryItWaitsFor)
{
    ExpectStoppedSoon([](const std::function<void()>&) { QCoreApplication::exit(0); });
}
