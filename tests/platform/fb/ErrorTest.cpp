/*
 * Provokes real engine failures and checks what the caught Error says about them: exceptions
 * raised by procedures, a select from an unknown table, and attaches to a path with no file or
 * with a file of junk. The first two tests work on a TestDatabase of their own inside a started
 * transaction; the last needs only a temporary folder. Each provoking call is followed by a
 * failure line, so a call that unexpectedly succeeds cannot pass unnoticed.
 */
#include "TestEnvironment.h"

#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kis::fb;

TEST(Error, UserExceptionNumberAndNameComeFromTheStatusVector)
{
    kis::test::TestDatabase db;
    Attachment database;
    database.Attach(db.Params());
    Transaction transaction(database);
    transaction.Start();
    for (const char* ddl :
         {"CREATE EXCEPTION E_FIRST 'první'", "CREATE EXCEPTION E_SECOND 'Chyba 7 na řádku 12'",
          "CREATE EXCEPTION E_THIRD 'Položka @1 z 5'",
          "CREATE PROCEDURE P_FAIL AS BEGIN EXCEPTION E_SECOND 'Položka 3 z 5 (kód 99)'; END",
          "CREATE PROCEDURE P_FAIL_USING AS BEGIN EXCEPTION E_THIRD USING ('33'); END"}) {
        database.ExecuteImmediate(transaction, QString::fromUtf8(ddl));
        // Committed one by one, so that the procedures are compiled against exceptions that
        // already exist. The restart leaves a transaction open for the statements below.
        transaction.Commit();
        transaction.Start();
    }
    // The engine assigns the number, so it is read back from the system table instead of being
    // written into the test.
    Statement number(
        database, transaction,
        QStringLiteral(
            "SELECT RDB$EXCEPTION_NUMBER FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'E_SECOND'"));
    number.Execute();
    ASSERT_TRUE(number.Fetch());
    const int expected = number.Value(0).AsInt();
    number.Close();

    Statement call(database, transaction, QStringLiteral("EXECUTE PROCEDURE P_FAIL"));
    try {
        call.Execute();
        FAIL() << "the exception was not raised";
    } catch (const Error& e) {
        ASSERT_TRUE(e.ExceptionNumber().has_value());
        EXPECT_EQ(*e.ExceptionNumber(), expected);
        EXPECT_EQ(e.ExceptionName(), QStringLiteral("E_SECOND"));
        // The text given at the raise replaces the default one, and its digits (3, 5, 99) must not
        // be mistaken for the exception number.
        EXPECT_EQ(e.ExceptionMessage(), QStringLiteral("Položka 3 z 5 (kód 99)"));
        EXPECT_TRUE(e.HasCode(gds::Except));
        EXPECT_EQ(e.SqlCode(), -836);
        EXPECT_FALSE(e.IsLockConflict());
    }
    // An exception with parameters carries its message already filled in.
    Statement withParameters(database, transaction, QStringLiteral("EXECUTE PROCEDURE P_FAIL_USING"));
    try {
        withParameters.Execute();
        FAIL() << "the exception was not raised";
    } catch (const Error& e) {
        EXPECT_EQ(e.ExceptionName(), QStringLiteral("E_THIRD"));
        // E_THIRD was created right after E_SECOND, hence the next number.
        EXPECT_EQ(e.ExceptionNumber(), expected + 1);
        EXPECT_EQ(e.ExceptionMessage(), QStringLiteral("Položka 33 z 5"));
    }
}

TEST(Error, EngineErrorsCarryCodesSqlCodeAndArguments)
{
    kis::test::TestDatabase db;
    Attachment database;
    database.Attach(db.Params());
    Transaction transaction(database);
    transaction.Start();
    try {
        // Execute is not called: constructing the statement must already raise the error.
        Statement(database, transaction, QStringLiteral("SELECT X FROM NO_SUCH_TABLE"));
        FAIL() << "an unknown table was accepted";
    } catch (const Error& e) {
        EXPECT_TRUE(e.HasCode(gds::TableUnknown));
        EXPECT_EQ(e.SqlCode(), -204);
        EXPECT_EQ(e.SqlState(), QStringLiteral("42S02"));
        EXPECT_TRUE(e.Arguments().contains(QStringLiteral("NO_SUCH_TABLE")));
        EXPECT_FALSE(e.ExceptionNumber().has_value());
    }
}

// Only a name that names no file is a missing database; a file that is no database is not.
TEST(Error, AMissingDatabaseIsToldFromOtherFailuresToOpen)
{
    const QTemporaryDir folder;
    QFile notADatabase(folder.filePath(QStringLiteral("text.fdb")));
    ASSERT_TRUE(notADatabase.open(QIODevice::WriteOnly));
    // The file exists and is not empty, but its content is no database header.
    notADatabase.write(QByteArray(8192, 'x'));
    notADatabase.close();
    for (const auto& [name, missing] :
         {std::pair{QStringLiteral("none.fdb"), true}, std::pair{QStringLiteral("text.fdb"), false}}) {
        ConnectionParams params;
        params.Database = folder.filePath(name);
        try {
            Attachment().Attach(params);
            ADD_FAILURE() << name.toStdString() << " opened";
        } catch (const Error& e) {
            EXPECT_EQ(e.IsMissingDatabase(), missing) << e.Text().toStdString();
        }
    }
}
