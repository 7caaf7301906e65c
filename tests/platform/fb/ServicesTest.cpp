/*
 * Exercises the server's service calls: backup and restore, shutdown and bringing back online, and
 * the information queries. Results are checked from outside the service, through ordinary
 * attachments to the same database files. Fill and Rows each open an attachment of their own that
 * ends with the call, so they hold no connection while a backup or restore runs. The shutdown and
 * information tests do the opposite and keep an attachment open on purpose, because its presence
 * is what they measure.
 */
#include "TestEnvironment.h"

#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Services.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kis::fb;

namespace {

// Creates T and commits it before preparing the insert, since the new table must be committed
// before DML can use it. CommitRetaining keeps the same transaction going for the rows; the last
// Commit makes them visible to other attachments, and so to the backup.
void Fill(const ConnectionParams& params)
{
    Attachment database;
    database.Attach(params);
    Transaction transaction(database);
    transaction.Start();
    database.ExecuteImmediate(transaction, QStringLiteral("CREATE TABLE T (ID INTEGER, NAME VARCHAR(20))"));
    transaction.CommitRetaining();
    Statement insert(database, transaction, QStringLiteral("INSERT INTO T VALUES (:ID, :NAME)"));
    for (int i = 0; i < 100; ++i) {
        insert.SetParam(QStringLiteral("ID"), i);
        insert.SetParam(QStringLiteral("NAME"), QStringLiteral("řádek %1").arg(i));
        insert.Execute();
    }
    transaction.Commit();
}

// Returns each row as one string such as "7|řádek 7". Ordering by ID makes the lists of two
// databases comparable with a plain ==.
QStringList Rows(const ConnectionParams& params)
{
    Attachment database;
    database.Attach(params);
    Transaction transaction(database);
    transaction.Start();
    Statement select(database, transaction, QStringLiteral("SELECT ID, NAME FROM T ORDER BY ID"));
    select.Execute();
    QStringList rows;
    while (select.Fetch())
        rows << select.Value(0).AsString() + u'|' + select.Value(1).AsString();
    return rows;
}

} // namespace

TEST(Services, BackupThenRestoreUnderANewNameGivesTheSameRows)
{
    kis::test::TestDatabase db;
    Fill(db.Params());
    const Services services({});
    const QString backup = QDir(db.Dir()).filePath(QStringLiteral("test.fbk"));
    QStringList lines;
    services.Backup(db.Path(), backup, [&](const QString& line) { lines << line; });
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_FALSE(lines.isEmpty());

    // Copies the connection settings and changes only the path, so both databases are read the
    // same way.
    ConnectionParams restored = db.Params();
    restored.Database = QDir(db.Dir()).filePath(QStringLiteral("restored.fdb"));
    services.Restore(backup, restored.Database, false);
    EXPECT_EQ(Rows(restored), Rows(db.Params()));
    // Two empty lists would also be equal, so the number of rows is checked as well.
    EXPECT_EQ(Rows(restored).size(), 100);

    // Create refuses an existing file; replace overwrites it.
    EXPECT_THROW(services.Restore(backup, restored.Database, false), Error);
    services.Restore(backup, restored.Database, true);
    EXPECT_EQ(Rows(restored).size(), 100);
}

TEST(Services, ShutdownWithAnAttachmentOpenAndBackOnline)
{
    kis::test::TestDatabase db;
    const Services services({});
    {
        Attachment other;
        other.Attach(db.Params());
        // With a timeout of 0 the polite method cannot succeed while `other` is attached, so it
        // throws. The forced one goes through in spite of that attachment, and then new ones are
        // refused.
        EXPECT_THROW(services.Shutdown(db.Path(), Services::ShutdownMethod::DenyAttachments, 0), Error);
        services.Shutdown(db.Path(), Services::ShutdownMethod::Forced, 0);
        Attachment late;
        EXPECT_THROW(late.Attach(db.Params()), Error);
    }
    // The shutdown state belongs to the database and outlasts the connections, so attaching works
    // again only after this call.
    services.BringOnline(db.Path());
    Attachment again;
    again.Attach(db.Params());
    EXPECT_TRUE(again.IsConnected());
    // The list includes the asking attachment itself, so it cannot be empty here.
    EXPECT_FALSE(again.AttachedUsers().isEmpty());
}

// What the engine tells of itself: its version, the databases it has open with their attachments,
// its root folder and its logins.
TEST(Services, TheEngineTellsItsVersionDatabasesAndLogins)
{
    kis::test::TestDatabase db;
    const Services services({});
    const ServerVersionInfo version = services.VersionInfo();
    EXPECT_TRUE(version.ServerVersion.contains(QLatin1String("Firebird")))
        << version.ServerVersion.toStdString();
    EXPECT_FALSE(version.Implementation.isEmpty());
    EXPECT_GT(version.ServiceVersion, 0);
    EXPECT_FALSE(services.BaseLocation().isEmpty());

    // Stays attached through the query below: the server lists a database only while it is open.
    Attachment open;
    open.Attach(db.Params());
    const ServerDatabaseInfo databases = services.DatabaseInfo();
    // A lower bound, as other connections may exist on the same server; the exact check is that
    // the count and the list agree.
    EXPECT_GE(databases.Attachments, 1);
    EXPECT_EQ(databases.DatabaseCount, databases.Databases.size());
    EXPECT_TRUE(databases.Databases.contains(db.Path())) << databases.Databases.join(u',').toStdString();
}
