/*
 * Runs whole SQL scripts through ScriptRunner against a fresh test database and reads the result
 * back with separate queries. The cases cover statement splitting and transactions, error
 * reporting by line, and blob values taken from a side file. Each test attaches first, hands that
 * attachment to the runner, and afterwards checks through Query, which starts its own transaction
 * on the same attachment. Firebird has no dirty reads, so these checks see only what the script's
 * run has committed.
 */
#include "TestEnvironment.h"

#include "fb/Attachment.h"
#include "fb/ScriptRunner.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace kis::fb;

namespace {

// Gives the first column of the first row, or a default Variant when the query returns no row. The
// transaction is never committed here, so use it for reading only.
kis::Variant Query(Attachment& database, const QString& sql)
{
    Transaction transaction(database);
    transaction.Start();
    Statement select(database, transaction, sql);
    select.Execute();
    return select.Fetch() ? select.Value(0) : kis::Variant();
}

} // namespace

TEST(ScriptRunner, RunsAProcedureScriptWithSetTerm)
{
    // Declared before the attachment so that it is destroyed after it: locals go in reverse order.
    kis::test::TestDatabase db;
    Attachment database;
    database.Attach(db.Params());
    ScriptRunner runner(database);
    QStringList seen;
    runner.OnStatement = [&](const ScriptStatement& s) { seen << s.Text; };
    // The procedure body holds semicolons both as code and inside a string literal, so it reaches
    // the engine whole only if SET TERM is followed. Its `:I` must also arrive untouched, not
    // taken for a parameter of the script.
    runner.Run(
        QStringLiteral("SET SQL DIALECT 3;\nSET NAMES UTF8;\n"
                       "CREATE TABLE T (ID INTEGER, NAME VARCHAR(20));\n"
                       "SET TERM ^ ;\n"
                       "CREATE PROCEDURE P_FILL (N INTEGER) AS\n"
                       "DECLARE I INTEGER = 0;\n"
                       "BEGIN\n"
                       "  WHILE (I < N) DO BEGIN INSERT INTO T VALUES (:I, 'řádek; ' || :I); I = I + 1; END\n"
                       "END^\n"
                       "SET TERM ; ^\n"
                       "EXECUTE PROCEDURE P_FILL(5);\n"
                       "COMMIT WORK;\n"
                       "INSERT INTO T VALUES (99, 'odvoláno');\n"
                       "ROLLBACK;\n"));
    // The loop inserts I = 0 to 4, five rows. Row 99 came after COMMIT WORK and went with the
    // ROLLBACK; a count of 6 would mean it had been kept.
    EXPECT_EQ(Query(database, QStringLiteral("SELECT COUNT(*) FROM T")).AsInt64(), 5);
    EXPECT_EQ(Query(database, QStringLiteral("SELECT NAME FROM T WHERE ID = 4")).AsString(),
              QStringLiteral("řádek; 4"));
    EXPECT_TRUE(seen.contains(QStringLiteral("COMMIT WORK")));
}

TEST(ScriptRunner, NamesTheLineOfAFailingStatementAndKeepsWhatWasCommitted)
{
    kis::test::TestDatabase db;
    Attachment database;
    database.Attach(db.Params());
    ScriptRunner runner(database);
    try {
        // No COMMIT follows CREATE TABLE, yet the next line inserts into T. Firebird lets DML use
        // a new table only once its creation is committed, so the test relies on the runner doing
        // that.
        runner.Run(QStringLiteral("CREATE TABLE T (ID INTEGER);\n"
                                  "INSERT INTO T VALUES (1);\n"
                                  "COMMIT;\n"
                                  "INSERT INTO T VALUES (2);\n"
                                  "/* a comment\n   over two lines */\n"
                                  "INSERT INTO NO_SUCH_TABLE\n  VALUES (3);\n"
                                  "INSERT INTO T VALUES (4);\n"));
        FAIL() << "the script did not fail";
    } catch (const ScriptError& e) {
        EXPECT_EQ(e.Line(), 7);
        EXPECT_TRUE(e.Statement().Text.startsWith(QStringLiteral("INSERT INTO NO_SUCH_TABLE")));
        EXPECT_TRUE(e.Cause().HasCode(gds::TableUnknown));
        EXPECT_TRUE(e.Text().contains(QStringLiteral("7")));
    }
    // Committed before the failure: kept; after the last commit: rolled back.
    EXPECT_EQ(Query(database, QStringLiteral("SELECT LIST(ID) FROM T")).AsString(), QStringLiteral("1"));
}

TEST(ScriptRunner, LoadsBlobValuesFromTheBlobFile)
{
    kis::test::TestDatabase db;
    QFile blobs(QDir(db.Dir()).filePath(QStringLiteral("BaseData.blo")));
    ASSERT_TRUE(blobs.open(QIODevice::WriteOnly));
    // Three filler bytes, then 13 characters of which six take two bytes in UTF-8: 19 bytes of
    // text, 22 in the file.
    blobs.write("xxxŽluťoučký kůň");
    blobs.close();
    Attachment database;
    database.Attach(db.Params());
    ScriptRunner runner(database);
    // SET BLOBFILE names the file without a folder, so the runner needs the folder before it runs
    // the script.
    runner.SetWorkDir(db.Dir());
    // A reference is offset_length in hex: 00000003_00000013 means 19 bytes from offset 3, just
    // the text after the filler. The second row has the same form inside quotes and must stay an
    // ordinary string.
    runner.Run(QStringLiteral("SET BLOBFILE 'BaseData.blo';\n"
                              "CREATE TABLE T (ID INTEGER, CONTENT BLOB SUB_TYPE TEXT);\n"
                              "INSERT INTO T VALUES (1, :h00000003_00000013);\n"
                              "INSERT INTO T VALUES (2, ':h00000000_00000001');\n"));
    EXPECT_EQ(Query(database, QStringLiteral("SELECT CONTENT FROM T WHERE ID = 1")).AsString(),
              QStringLiteral("Žluťoučký kůň"));
    EXPECT_EQ(Query(database, QStringLiteral("SELECT CONTENT FROM T WHERE ID = 2")).AsString(),
              QStringLiteral(":h00000000_00000001"));
    // 0xFF asks for 255 bytes from offset 0, more than the 22 the file has.
    EXPECT_THROW(runner.Run(QStringLiteral("INSERT INTO T VALUES (3, :h00000000_000000FF);")), Error);
}
