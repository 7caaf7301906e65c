/*
 * Sends values of many kinds through prepared statements into a real table and reads them back, to
 * check parameter binding, conversion, column data and error codes. A fixture creates the table T
 * anew for each test and keeps one attachment and one write transaction open. Tests insert through
 * a Statement and usually read back with SelectOne in the same transaction, so they see their own
 * rows without a commit. Schema changes go through Ddl, which does commit.
 */
#include "TestEnvironment.h"

#include "fb/Attachment.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::fb;

namespace {

// Member order matters: the transaction is built on the attachment, and the attachment uses the
// test database. Destruction runs the other way round, so the transaction goes first and the
// database last.
class StatementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        database.Attach(db.Params());
        transaction.Start();
        Ddl("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40), CODE CHAR(5), "
            "AMOUNT NUMERIC(18,4), PRICE NUMERIC(15,2), RATIO DOUBLE PRECISION, SMALL SMALLINT, "
            "DAY_DATE DATE, AT_TIME TIME, STAMP TIMESTAMP, FLAG BOOLEAN, NOTE BLOB SUB_TYPE TEXT, DATA BLOB "
            "SUB_TYPE BINARY)");
    }

    // Commits after the statement, because new tables and procedures must be committed before DML
    // can use them. Retaining keeps `transaction` active, so the test goes on without another
    // Start.
    void Ddl(const char* sql)
    {
        database.ExecuteImmediate(transaction, QString::fromUtf8(sql));
        transaction.CommitRetaining();
    }

    // The column text is pasted into the SQL, so it can be an expression as well as a name; the
    // OCTET_LENGTH check uses this. Only the ID is a real parameter.
    Variant SelectOne(const QString& column, int id = 1)
    {
        Statement select(database, transaction,
                         QStringLiteral("SELECT %1 FROM T WHERE ID = :ID").arg(column));
        select.SetParam(QStringLiteral("ID"), id);
        select.Execute();
        EXPECT_TRUE(select.Fetch());
        return select.Value(0);
    }

    test::TestDatabase db;
    Attachment database;
    Transaction transaction{database, {"write", "read_committed", "rec_version", "nowait"}};
};

} // namespace

TEST_F(StatementTest, CzechTextRoundTripsThroughAWin1250Database)
{
    const QString czech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");
    // One parameter fills both a VARCHAR and a text BLOB, so a single value has to be converted
    // for two column types. It is set below as "name" in lower case, which must match `:NAME`.
    Statement insert(database, transaction,
                     QStringLiteral("INSERT INTO T (ID, NAME, NOTE) VALUES (1, :NAME, :NAME)"));
    insert.SetParam(QStringLiteral("name"), czech);
    insert.Execute();
    EXPECT_EQ(insert.AffectedRows(), 1u);
    EXPECT_EQ(SelectOne(QStringLiteral("NAME")).AsString(), czech);
    EXPECT_EQ(SelectOne(QStringLiteral("NOTE")).AsString(), czech);
    // The text is stored in WIN1250: one byte a character.
    EXPECT_EQ(
        SelectOne(QStringLiteral("OCTET_LENGTH(CAST(NAME AS VARCHAR(40) CHARACTER SET WIN1250))")).AsInt64(),
        czech.size());
}

TEST_F(StatementTest, CharacterOutsideWin1250FailsClearly)
{
    Statement insert(database, transaction, QStringLiteral("INSERT INTO T (ID, NAME) VALUES (1, :NAME)"));
    insert.SetParam(QStringLiteral("NAME"), QStringLiteral("日本"));
    try {
        insert.Execute();
        FAIL() << "a Japanese text was stored in WIN1250";
    } catch (const Error& e) {
        // Both codes come in the same error, so HasCode has to look through all the codes it
        // carries, not just the first.
        EXPECT_TRUE(e.HasCode(gds::Arith));
        EXPECT_TRUE(e.HasCode(gds::TransliterationFailed));
        EXPECT_FALSE(e.Text().isEmpty());
    }
}

TEST_F(StatementTest, RepeatedNamedParameterTakesOneValue)
{
    // The casts give the engine a type for each placeholder, which it could not work out from a
    // sum of two bare ones. `:A` and `:a` are the same parameter, listed once in the first
    // spelling, so setting 21 once gives 42. The quoted ':A' stays text.
    Statement select(
        database, transaction,
        QStringLiteral("SELECT CAST(:A AS INTEGER) + CAST(:a AS INTEGER), ':A' FROM RDB$DATABASE -- :B"));
    EXPECT_EQ(select.ParamNames(), QStringList{QStringLiteral("A")});
    select.SetParam(QStringLiteral("A"), 21);
    select.Execute();
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.Value(0).AsInt64(), 42);
    EXPECT_EQ(select.Value(1).AsString(), QStringLiteral(":A"));
    EXPECT_FALSE(select.Fetch());
    // `:B` stands only in the comment, so the statement has no such parameter and setting it is an
    // error.
    EXPECT_THROW(select.SetParam(QStringLiteral("B"), 1), Error);
}

TEST_F(StatementTest, NullAndBlobParameters)
{
    // 204800 bytes is more than one blob segment can hold (65535), so the value has to be written
    // and read in several pieces.
    QByteArray binary(200 * 1024, '\0');
    // Since 7 is odd, 256 steps run through all byte values before the pattern repeats: 0, 7, 14
    // and so on, with 259 wrapping to 3. Zero bytes are among them, so code that stopped at a
    // terminator would be noticed.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<char>(i * 7);
    Statement insert(
        database, transaction,
        QStringLiteral(
            "INSERT INTO T (ID, NAME, AMOUNT, NOTE, DATA) VALUES (:ID, :NAME, :AMOUNT, :NOTE, :DATA)"));
    insert.SetParam(QStringLiteral("ID"), 1);
    insert.SetParam(QStringLiteral("NAME"), Variant::Null());
    insert.SetParam(QStringLiteral("AMOUNT"), Variant()); // never assigned: stored as null
    insert.SetParam(QStringLiteral("NOTE"), Variant::Null());
    insert.SetParam(QStringLiteral("DATA"), binary);
    insert.Execute();
    // The same statement runs again with the null and the filled blob swapped. A null flag or blob
    // left over from the first row would show in the second.
    insert.SetParam(QStringLiteral("ID"), 2);
    insert.SetParam(QStringLiteral("NAME"), QStringLiteral("druhý"));
    // Even at one byte a character, 70000 is above the segment limit, so text blobs are tested in
    // pieces too.
    insert.SetParam(QStringLiteral("NOTE"), QString(70000, u'ř'));
    insert.SetParam(QStringLiteral("DATA"), Variant::Null());
    insert.Execute();

    EXPECT_TRUE(SelectOne(QStringLiteral("NAME")).IsNull());
    EXPECT_TRUE(SelectOne(QStringLiteral("AMOUNT")).IsNull());
    EXPECT_TRUE(SelectOne(QStringLiteral("NOTE")).IsNull());
    EXPECT_EQ(SelectOne(QStringLiteral("DATA")).AsBytes(), binary);
    EXPECT_EQ(SelectOne(QStringLiteral("NAME"), 2).AsString(), QStringLiteral("druhý"));
    EXPECT_EQ(SelectOne(QStringLiteral("NOTE"), 2).AsString(), QString(70000, u'ř'));
    EXPECT_TRUE(SelectOne(QStringLiteral("DATA"), 2).IsNull());
}

TEST_F(StatementTest, ValuesKeepTheirTypesAndPrecision)
{
    // Eighteen digits are more than a double can hold exactly, so a detour through floating point
    // would change the last ones and fail the comparison.
    const Currency amount = Currency::FromRaw(123456789012345678); // 12 345 678 901 234.5678
    const QDateTime stamp(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    Statement insert(
        database, transaction,
        QStringLiteral(
            "INSERT INTO T (ID, CODE, AMOUNT, PRICE, RATIO, SMALL, DAY_DATE, AT_TIME, STAMP, FLAG) "
            "VALUES (1, :CODE, :AMOUNT, :PRICE, :RATIO, :SMALL, :DAY_DATE, :AT_TIME, :STAMP, :FLAG)"));
    insert.SetParam(QStringLiteral("CODE"), QStringLiteral("ŽÁ"));
    insert.SetParam(QStringLiteral("AMOUNT"), amount);
    // Given as text for a NUMERIC(15,2) column and read back as Currency. Currency counts in
    // ten-thousandths, so 19.99 becomes raw 199900.
    insert.SetParam(QStringLiteral("PRICE"), QStringLiteral("19.99"));
    insert.SetParam(QStringLiteral("RATIO"), 0.1);
    // A bool goes into a SMALLINT and must come back as the number 1. FLAG does the reverse: the
    // number 1 goes into a BOOLEAN and comes back as true. The column decides the type read, not
    // the value that was bound.
    insert.SetParam(QStringLiteral("SMALL"), true);
    insert.SetParam(QStringLiteral("DAY_DATE"), QDate(1899, 12, 30));
    insert.SetParam(QStringLiteral("AT_TIME"), QTime(7, 8, 9));
    insert.SetParam(QStringLiteral("STAMP"), stamp);
    insert.SetParam(QStringLiteral("FLAG"), 1);
    insert.Execute();

    Statement select(
        database, transaction,
        QStringLiteral("SELECT CODE, AMOUNT, PRICE, RATIO, SMALL, DAY_DATE, AT_TIME, STAMP, FLAG FROM T"));
    select.Execute();
    ASSERT_TRUE(select.Fetch());
    EXPECT_EQ(select.Value(QStringLiteral("CODE")), Variant(QStringLiteral("ŽÁ   "))); // CHAR keeps its width
    EXPECT_EQ(select.Value(QStringLiteral("AMOUNT")), Variant(amount));
    EXPECT_EQ(select.Value(QStringLiteral("PRICE")), Variant(Currency::FromRaw(199900)));
    EXPECT_EQ(select.Value(QStringLiteral("RATIO")), Variant(0.1));
    EXPECT_EQ(select.Value(QStringLiteral("SMALL")), Variant(1));
    EXPECT_EQ(select.Value(QStringLiteral("DAY_DATE")), Variant(QDate(1899, 12, 30)));
    EXPECT_EQ(select.Value(QStringLiteral("AT_TIME")), Variant(QTime(7, 8, 9)));
    EXPECT_EQ(select.Value(QStringLiteral("STAMP")), Variant(stamp));
    EXPECT_EQ(select.Value(QStringLiteral("FLAG")), Variant(true));
    const ColumnInfo& amountColumn = select.Column(1);
    // NUMERIC(18,4) is stored as a 64-bit integer with a decimal scale: -4 means the integer is
    // divided by 10000.
    EXPECT_EQ(amountColumn.SqlType, sqltype::Int64);
    EXPECT_EQ(amountColumn.Scale, -4);
    EXPECT_EQ(amountColumn.Relation, QStringLiteral("T"));
}

TEST_F(StatementTest, ProcedureOutputIsReadAfterExecute)
{
    // Ddl commits, so the procedure can be called right after.
    Ddl("CREATE PROCEDURE P_ADD (A INTEGER, B INTEGER) RETURNS (C INTEGER, TXT VARCHAR(10)) AS "
        "BEGIN C = A + B; TXT = 'součet'; END");
    Statement call(database, transaction, QStringLiteral("EXECUTE PROCEDURE P_ADD(:A, :B)"));
    EXPECT_EQ(call.Type(), StatementType::ExecProcedure);
    call.SetParam(QStringLiteral("A"), 2);
    call.SetParam(QStringLiteral("B"), 40);
    call.Execute();
    // No Fetch comes before this: EXECUTE PROCEDURE returns its single output row with Execute
    // itself.
    EXPECT_EQ(call.Value(QStringLiteral("C")).AsInt64(), 42);
    EXPECT_EQ(call.Value(QStringLiteral("TXT")).AsString(), QStringLiteral("součet"));
}

TEST_F(StatementTest, LongerTextsThanBeforeRebindCorrectly)
{
    Statement insert(database, transaction, QStringLiteral("INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)"));
    // The lengths go 1, 40, 1, so the bound buffer has to grow and then must not pass on the tail
    // of the longer text. Forty é fill the column exactly, as its size counts characters, not
    // bytes. The loops use only the first three; the fourth, 41 long, is for the failure at the
    // end.
    const QStringList names{QStringLiteral("a"), QString(40, u'é'), QStringLiteral("b"), QString(41, u'x')};
    for (int i = 0; i < 3; ++i) {
        insert.SetParam(QStringLiteral("ID"), i + 1);
        insert.SetParam(QStringLiteral("NAME"), names[i]);
        insert.Execute();
    }
    // Read back only after all three inserts, so a row changed by a later binding would be found
    // too.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(SelectOne(QStringLiteral("NAME"), i + 1).AsString(), names[i]);
    insert.SetParam(QStringLiteral("ID"), 4);
    insert.SetParam(QStringLiteral("NAME"), names[3]);
    try {
        insert.Execute();
        FAIL() << "41 characters fitted into VARCHAR(40)";
    } catch (const Error& e) {
        EXPECT_TRUE(e.HasCode(gds::StringTruncation)) << e.Text().toStdString();
    }
}
