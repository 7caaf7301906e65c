/*
 * Checks that events posted and committed on one connection reach EventListener objects on
 * another, with the right counts. Post raises an event through a second attachment, and one test
 * has isql do it from another process; the signals are summed per name in Received or in local
 * lambdas. The tests create the listener, connect to its signals, pause so that the registration
 * settles, and only then post. A pause is a WaitFor whose condition never holds; a delivery is
 * awaited by a condition on the counts.
 */
#include "FirebirdServer.h"
#include "TestEnvironment.h"

#include "fb/Attachment.h"
#include "fb/Events.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kis::fb;

namespace {

// The engine delivers an event only when the posting transaction commits, so the commit is what
// sends it. The name is pasted between quotes without escaping and must not contain an apostrophe.
void Post(Attachment& database, const QString& event)
{
    Transaction transaction(database);
    transaction.Start();
    Statement post(database, transaction,
                   QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT '%1'; END").arg(event),
                   Statement::Parameters::Positional);
    post.Execute();
    transaction.Commit();
}

struct Received
{
    QMap<QString, int> counts;
    void Connect(EventListener& listener)
    {
        // Counts are added, not stored: two postings give 2 whether they come as one delivery of 2
        // or two of 1. The lambda holds a pointer to this object, which must therefore stay in
        // place while the listener can still emit.
        QObject::connect(&listener, &EventListener::EventReceived,
                         [this](const QString& name, int count) { counts[name] += count; });
    }
};

} // namespace

TEST(Events, CommittedEventReachesAnotherAttachment)
{
    kis::test::TestDatabase db;
    Attachment listening;
    Attachment posting;
    listening.Attach(db.Params());
    posting.Attach(db.Params());
    EventListener listener(listening, {QStringLiteral("GLO_FIRMY_I"), QStringLiteral("GLO_FIRMY_U")});
    Received received;
    received.Connect(listener);
    // The registration's own call must not count as an event.
    kis::test::WaitFor([] { return false; }, 300);
    EXPECT_TRUE(received.counts.isEmpty());

    Post(posting, QStringLiteral("GLO_FIRMY_I"));
    ASSERT_TRUE(
        kis::test::WaitFor([&] { return received.counts.value(QStringLiteral("GLO_FIRMY_I")) == 1; }));
    // Queued again after the delivery: a second event arrives too.
    Post(posting, QStringLiteral("GLO_FIRMY_I"));
    Post(posting, QStringLiteral("GLO_FIRMY_U"));
    // Waits for the totals, because the two postings may arrive in one delivery or in several.
    ASSERT_TRUE(kis::test::WaitFor([&] {
        return received.counts.value(QStringLiteral("GLO_FIRMY_I")) == 2 &&
               received.counts.value(QStringLiteral("GLO_FIRMY_U")) == 1;
    }));

    // An event posted in a transaction that is rolled back never arrives.
    {
        Transaction transaction(posting);
        transaction.Start();
        Statement(posting, transaction,
                  QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'GLO_FIRMY_U'; END"),
                  Statement::Parameters::Positional)
            .Execute();
        transaction.Rollback();
    }
    // Absence can only be shown by waiting: the pause gives a wrong delivery time to arrive, and
    // the count must still be 1 from the earlier commit.
    kis::test::WaitFor([] { return false; }, 300);
    EXPECT_EQ(received.counts.value(QStringLiteral("GLO_FIRMY_U")), 1);

    listener.Cancel();
    // This is the third commit of the event, but the count has to stay at the 2 reached before
    // Cancel.
    Post(posting, QStringLiteral("GLO_FIRMY_I"));
    kis::test::WaitFor([] { return false; }, 300);
    EXPECT_EQ(received.counts.value(QStringLiteral("GLO_FIRMY_I")), 2);
}

TEST(Events, EventFromASecondProcessArrives)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    ASSERT_FALSE(isql.isEmpty()) << "isql-fb is missing: install the package firebird3.0-utils";
    kis::test::TestDatabase db;
    Attachment listening;
    listening.Attach(db.Params());
    EventListener listener(listening, {QStringLiteral("TEL_HOVORY_I")});
    Received received;
    received.Connect(listener);
    kis::test::WaitFor([] { return false; }, 200);

    QProcess process;
    process.start(isql, {QStringLiteral("-q"), QStringLiteral("-u"), QStringLiteral("SYSDBA"), db.Path()});
    ASSERT_TRUE(process.waitForStarted());
    // SET TERM makes ^ the terminator, so that the semicolon inside the block does not end the
    // statement early. The event goes out with the COMMIT.
    process.write("SET TERM ^ ;\nEXECUTE BLOCK AS BEGIN POST_EVENT 'TEL_HOVORY_I'; END^\nSET TERM ; "
                  "^\nCOMMIT;\nQUIT;\n");
    // Ends isql's input, so that it cannot sit waiting for more.
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_TRUE(
        kis::test::WaitFor([&] { return received.counts.value(QStringLiteral("TEL_HOVORY_I")) == 1; }));
}

TEST(Events, MoreNamesThanOneRequestCarries)
{
    kis::test::TestDatabase db;
    Attachment listening;
    Attachment posting;
    listening.Attach(db.Params());
    posting.Attach(db.Params());
    QStringList names;
    // The client library's isc_event_block takes at most 15 names. With 20, EVENT_3 and EVENT_18
    // lie on either side of that limit, so a listener that registered only the first 15 would miss
    // the second.
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("EVENT_%1").arg(i);
    EventListener listener(listening, names);
    Received received;
    received.Connect(listener);
    kis::test::WaitFor([] { return false; }, 200);
    Post(posting, QStringLiteral("EVENT_3"));
    Post(posting, QStringLiteral("EVENT_18"));
    EXPECT_TRUE(kis::test::WaitFor([&] {
        return received.counts.value(QStringLiteral("EVENT_3")) == 1 &&
               received.counts.value(QStringLiteral("EVENT_18")) == 1;
    }));
}

// Paced, a stream of events is reported once at once and once when the while has passed, with
// every posting counted, however many deliveries the engine makes. Paced as a whole, a stream of
// several events is so too: the second report carries each of them once.
TEST(Events, APacedListenerReportsAStreamOnceAtOnceAndOnceAtTheEnd)
{
    struct Case
    {
        EventListener::Pacing pacing;
        QStringList names;
    };
    for (const Case& c : {Case{EventListener::Pacing::EachEvent, {QStringLiteral("GLO_OBCE")}},
                          Case{EventListener::Pacing::AllEvents,
                               {QStringLiteral("GLO_UTVARY_I"), QStringLiteral("GLO_UTVARY_U"),
                                QStringLiteral("GLO_POLOZKY_UTVARU_U")}}}) {
        SCOPED_TRACE(c.names.join(u',').toStdString());
        kis::test::TestDatabase db;
        Attachment listening;
        Attachment posting;
        listening.Attach(db.Params());
        posting.Attach(db.Params());
        EventListener listener(listening, c.names);
        // The interval has to outlast the whole run of 40 postings; a stream running beyond it
        // would bring further reports.
        listener.SetMinimalInterval(2000, c.pacing);
        int posted = 0;
        QList<QStringList> reports;
        QObject::connect(&listener, &EventListener::EventReceived,
                         [&](const QString&, int count) { posted += count; });
        QObject::connect(&listener, &EventListener::EventsReceived,
                         [&](const QStringList& names) { reports << names; });
        kis::test::WaitFor([] { return false; }, 300);
        for (int i = 0; i < 40; ++i) {
            // Goes round the names: with three, the first is posted 14 times and the others 13
            // times each.
            Post(posting, c.names[i % c.names.size()]);
            // Lets deliveries be handled while the stream is still running, instead of all
            // together after it.
            QCoreApplication::processEvents();
        }
        // Reaches 40 only if the postings held back between the reports are added to a later
        // count.
        ASSERT_TRUE(kis::test::WaitFor([&] { return posted == 40; }, 10000)) << posted;
        ASSERT_EQ(reports.size(), 2);
        // The order of names in a report does not matter, so both lists are sorted. Comparing
        // whole lists also catches a name that is missing or listed twice.
        QStringList last = reports[1];
        last.sort();
        QStringList all = c.names;
        all.sort();
        EXPECT_EQ(last, all);
    }
}

// Two listeners of one attachment to a server, as two models of the program listen on its company
// database: each keeps hearing after the other has been told, however the deliveries interleave.
TEST(Events, TwoListenersOfOneServerAttachmentKeepHearing)
{
    kis::test::FirebirdServer& server = kis::test::FirebirdServer::Shared();
    server.AddDatabase(DatabaseKind::Base, QStringLiteral("Events"));
    Attachment listening;
    Attachment posting;
    listening.Attach(server.Params(QStringLiteral("Events")));
    posting.Attach(server.Params(QStringLiteral("Events")));
    EventListener first(listening, {QStringLiteral("SYS$BOOKS_I")});
    // Same attachment and same event name on purpose, so that the two registrations could disturb
    // each other.
    EventListener second(listening, {QStringLiteral("SYS$BOOKS_I")});
    Received heardFirst;
    Received heardSecond;
    heardFirst.Connect(first);
    heardSecond.Connect(second);
    kis::test::WaitFor([] { return false; }, 300);
    // Each round waits for both listeners before the next posting, so a listener that stops after
    // its first delivery shows up in round 2. The comparison is exact: a delivery counted twice
    // fails as well.
    for (int posted = 1; posted <= 3; ++posted) {
        Post(posting, QStringLiteral("SYS$BOOKS_I"));
        EXPECT_TRUE(kis::test::WaitFor([&] {
            return heardFirst.counts.value(QStringLiteral("SYS$BOOKS_I")) == posted &&
                   heardSecond.counts.value(QStringLiteral("SYS$BOOKS_I")) == posted;
        })) << "post "
            << posted << ": " << heardFirst.counts.value(QStringLiteral("SYS$BOOKS_I")) << " and "
            << heardSecond.counts.value(QStringLiteral("SYS$BOOKS_I"));
    }
}
