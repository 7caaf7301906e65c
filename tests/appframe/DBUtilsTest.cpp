/*
 * Raises real errors in a Firebird test database and compares the translated Czech text with the
 * expected one, then checks the other database helpers: event names, IN conditions, the
 * transaction and connection checks, the greatest value, stored selections, backup, restore and
 * shutdown. The fixture builds a small schema whose constraints each provoke one kind of error,
 * and a centre that supplies the message texts. Translate runs a statement on an attachment of its
 * own and passes the exception to the translator. Helpers that report to the user write into the
 * list shown, which the tests read afterwards.
 */
#include "DBTestFixture.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/models/ac_Messages.h"

#include "fb/Error.h"
#include "fb/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fb = kis::fb;

namespace {

// Only FK_DETAIL_MASTER and UQ_CODES_CODE have a text under constrains. FK_OTHER and UQ_CODES_NAME
// from the schema are left out on purpose of the cases below, which need constraints that fall
// back to a table description or to the bare table name.
const char* const Messages = R"(<?xml version="1.0" encoding="UTF-8"?>
<messages>
  <errors>
    <record_is_modified>Záznam právě upravuje jiný uživatel.</record_is_modified>
    <database_object_not_found>Databázový objekt "%1" neexistuje.</database_object_not_found>
    <field_value_is_empty>Pole "%1" musí být vyplněno!</field_value_is_empty>
    <value_too_long>Zadaný text je pro pole příliš dlouhý!</value_too_long>
    <check_constraint>Hodnoty záznamu nesplňují podmínku "%1"!</check_constraint>
  </errors>
  <constrains>
    <FK_DETAIL_MASTER>Položky dokladu</FK_DETAIL_MASTER>
    <UQ_CODES_CODE>Kód</UQ_CODES_CODE>
  </constrains>
</messages>)";

// The translated text of the error a statement raises.
class DBUtilsTest : public DBTestFixture
{
protected:
    // The centre with its messages and the error display come first, then the schema, the rows and
    // last the hand-over of the database. The display appends to shown, so a test sees both what
    // was reported and how often.
    void SetUp() override
    {
        DBTestFixture::SetUp();
        centre = std::make_unique<TacAppCentre>();
        centre->Messages().LoadFromData(Messages);
        SetErrorDisplay([this](const QString& text) { shown << text; });
        // MASTER has to exist before the two tables that refer to it, and E_LIMIT before the
        // procedure that raises it. The constraints are named because the translated texts are
        // looked up by, or quote, those names.
        for (const char* ddl :
             {"CREATE TABLE MASTER (ID INTEGER NOT NULL PRIMARY KEY)",
              "CREATE TABLE DETAIL (ID INTEGER NOT NULL PRIMARY KEY, ID_MASTER INTEGER, "
              "CONSTRAINT FK_DETAIL_MASTER FOREIGN KEY (ID_MASTER) REFERENCES MASTER (ID))",
              "CREATE TABLE OTHER_DETAIL (ID INTEGER NOT NULL PRIMARY KEY, ID_MASTER INTEGER, "
              "CONSTRAINT FK_OTHER FOREIGN KEY (ID_MASTER) REFERENCES MASTER (ID))",
              "CREATE TABLE CODES (ID INTEGER NOT NULL PRIMARY KEY, CODE VARCHAR(10), NAME VARCHAR(10), "
              "CONSTRAINT UQ_CODES_CODE UNIQUE (CODE), CONSTRAINT UQ_CODES_NAME UNIQUE (NAME))",
              "CREATE TABLE AMOUNTS (ID INTEGER, AMOUNT INTEGER, CONSTRAINT CH_AMOUNTS_POSITIVE CHECK "
              "(AMOUNT > 0))",
              "CREATE EXCEPTION E_LIMIT 'Limit 500 překročen o 20 kusů'",
              "CREATE PROCEDURE P_CODES_I (AID INTEGER, ANAME VARCHAR(10)) AS BEGIN "
              "INSERT INTO CODES (ID, NAME) VALUES (:AID, :ANAME); END",
              "CREATE PROCEDURE P_LIMIT AS BEGIN EXCEPTION E_LIMIT; END"})
            Execute(QString::fromUtf8(ddl));
        // The master row goes in before its details, or their foreign keys would refuse them. The
        // details then block the deletion of master 1 in the first translation case.
        Execute(QStringLiteral("INSERT INTO MASTER VALUES (1)"));
        Execute(QStringLiteral("INSERT INTO DETAIL VALUES (1, 1)"));
        Execute(QStringLiteral("INSERT INTO OTHER_DETAIL VALUES (1, 1)"));
        Execute(QStringLiteral("INSERT INTO CODES VALUES (1, 'A', 'a')"));
        // Only CODES gets a description. A unique key without a text of its own is therefore
        // reported as "Číselník kódů", while OTHER_DETAIL, which has no description, appears under
        // its table name.
        Execute(QStringLiteral("INSERT INTO SYS$TABLES_DESCRIPTIONS VALUES ('CODES', 'Číselník kódů')"));
        // The unique_ptr makes the centre the owner of the fixture's database. Clearing the Qt
        // parent right after leaves it as the single owner, since a parent deletes its children
        // too.
        centre->SetBaseDatabase(std::unique_ptr<TacDatabase>(database));
        database->setParent(nullptr);
    }

    // The display callback captures this fixture, so it is removed before the fixture goes. The
    // centre, which now owns the database, is released before the base class cleans up.
    void TearDown() override
    {
        SetErrorDisplay({});
        centre.reset();
        DBTestFixture::TearDown();
    }

    // Runs the statement in its own transaction and translates what it raises.
    std::optional<QString> Translate(const QString& sql, const QString& user = QStringLiteral("SYSDBA"))
    {
        // A separate attachment lets the statement run under another user name and keeps its
        // failure away from the fixture's own transaction.
        fb::Attachment attachment;
        fb::ConnectionParams params = db.Params(user);
        attachment.Attach(params);
        // With nowait a locked row raises an error at once. A waiting transaction would hang the
        // lock conflict test, because the holder of the lock runs on this same thread.
        fb::Transaction t(attachment, {"write", "nowait", "read_committed", "rec_version"});
        t.Start();
        try {
            // Preparing and executing both happen inside the try, so a syntax error or an unknown
            // table is caught just like a broken constraint.
            fb::Statement(attachment, t, sql).Execute();
        } catch (const std::exception& error) {
            return TranslateDatabaseError(error, QStringLiteral("Nelze uložit."));
        }
        // An empty result is also the correct answer for an error that has no translation. The
        // recorded failure tells a statement that raised nothing apart from that case.
        ADD_FAILURE() << "no error from " << sql.toStdString();
        return std::nullopt;
    }

    std::unique_ptr<TacAppCentre> centre;
    // Texts handed to the error display, in the order they were reported.
    QStringList shown;
};

} // namespace

TEST_F(DBUtilsTest, TranslatesEngineErrorsByTheirCodes)
{
    // Two carriage returns leave an empty line between the caller's sentence and the cause.
    const QString blank = QStringLiteral("\r\r");
    struct Case
    {
        QString sql;
        std::optional<QString> expected;
    };
    // The row (1, 'A', 'a') from SetUp provokes both unique errors: a second 'A' breaks
    // UQ_CODES_CODE, and the procedure's 'a' breaks UQ_CODES_NAME. 'ABCDEFGHIJKL' has 12
    // characters for a VARCHAR(10), and -5 fails AMOUNT > 0. The user exception is expected
    // without the leading "Nelze uložit.", as its message stands alone.
    const Case cases[] = {
        // Foreign key: the constraint's own text, else the table's description, else the table.
        {"DELETE FROM MASTER WHERE ID = 1",
         QStringLiteral("Nelze uložit.") + blank +
             QStringLiteral("Záznam je využíván v tabulce \"Položky dokladu\"!")},
        {"INSERT INTO OTHER_DETAIL VALUES (2, 99)",
         QStringLiteral("Nelze uložit.") + blank +
             QStringLiteral("Záznam je využíván v tabulce \"OTHER_DETAIL\"!")},
        // Unique key: with a constraint text, and from a procedure with the table's description.
        {"INSERT INTO CODES (ID, CODE) VALUES (2, 'A')",
         QStringLiteral("Nelze uložit.") + blank + QStringLiteral("Hodnota pole Kód musí být jedinečná!")},
        {"EXECUTE PROCEDURE P_CODES_I(3, 'a')",
         QStringLiteral("Nelze uložit.") + blank +
             QStringLiteral("Hodnota pole v tabulce \"Číselník kódů\" musí být jedinečná!")},
        // A user exception shows its own message, whatever numbers it contains.
        {"EXECUTE PROCEDURE P_LIMIT", QStringLiteral("Limit 500 překročen o 20 kusů")},
        {"SELECT * FROM NO_SUCH_TABLE",
         QStringLiteral("Nelze uložit.") + blank +
             QStringLiteral("Databázový objekt \"NO_SUCH_TABLE\" neexistuje.")},
        // A missing value, a text too long and a broken check, in Czech with what they name.
        {"INSERT INTO CODES (ID, CODE) VALUES (NULL, 'B')",
         QStringLiteral("Nelze uložit.") + blank + QStringLiteral("Pole \"ID\" musí být vyplněno!")},
        {"INSERT INTO CODES (ID, CODE) VALUES (7, 'ABCDEFGHIJKL')",
         QStringLiteral("Nelze uložit.") + blank + QStringLiteral("Zadaný text je pro pole příliš dlouhý!")},
        {"INSERT INTO AMOUNTS VALUES (1, -5)",
         QStringLiteral("Nelze uložit.") + blank +
             QStringLiteral("Hodnoty záznamu nesplňují podmínku \"CH_AMOUNTS_POSITIVE\"!")},
        // A syntax error is not translated: the caller shows the whole error.
        {"SELEC * FROM MASTER", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Translate(c.sql), c.expected) << c.sql.toStdString();
}

// NOBODY has been granted nothing on CODES, so even a plain select fails. The lock conflict needs
// two transactions that want the same row at the same time.
TEST_F(DBUtilsTest, TranslatesMissingPermissionAndLockConflict)
{
    EXPECT_EQ(
        Translate(QStringLiteral("SELECT * FROM CODES"), QStringLiteral("NOBODY")),
        QStringLiteral("Nelze uložit.\r\rPřihlášený uživatel nemá právo k databázovému objektu \"CODES\"!"));

    // The holder changes row 1 and stays uncommitted, so the update made by Translate meets a
    // locked row. The expected text has one carriage return here, not the two that the constraint
    // errors use.
    fb::Attachment other;
    other.Attach(db.Params());
    fb::Transaction holder(other, {"write", "nowait", "read_committed", "rec_version"});
    holder.Start();
    fb::Statement(other, holder, QStringLiteral("UPDATE CODES SET NAME = 'b' WHERE ID = 1")).Execute();
    EXPECT_EQ(Translate(QStringLiteral("UPDATE CODES SET NAME = 'c' WHERE ID = 1")),
              QStringLiteral("Nelze uložit.\rZáznam právě upravuje jiný uživatel."));

    // HandleDatabaseError shows the text it knows and leaves the rest to the caller.
    EXPECT_TRUE(HandleDatabaseError(fb::Error(fb::Error(QStringLiteral("x"))), QStringLiteral("a")) == false);
    try {
        fb::Statement(other, holder, QStringLiteral("EXECUTE PROCEDURE P_LIMIT")).Execute();
    } catch (const std::exception& error) {
        // The exception's own message is shown in place of "Chyba". As shown then holds exactly
        // one text, the unknown error handled just before was not displayed.
        EXPECT_TRUE(HandleDatabaseError(error, QStringLiteral("Chyba")));
        EXPECT_EQ(shown, QStringList{QStringLiteral("Limit 500 překročen o 20 kusů")});
    }
}

// A last part of _I, _U or _D gives the event type and is cut off, and the rest is upper-cased:
// "glo_firmy_u" becomes GLO_FIRMY with etUpdate. With another ending the whole name is kept, also
// upper-cased, and the type is etUnknown.
TEST(DBUtils, ParsesTableEventNames)
{
    struct Case
    {
        const char* name;
        const char* table;
        TIBEventType type;
    };
    for (const Case c :
         {Case{"TEL_HOVORY_I", "TEL_HOVORY", TIBEventType::etInsert},
          Case{"glo_firmy_u", "GLO_FIRMY", TIBEventType::etUpdate}, Case{"X_D", "X", TIBEventType::etDelete},
          Case{"units_settings_change", "UNITS_SETTINGS_CHANGE", TIBEventType::etUnknown},
          Case{"X_Q", "X_Q", TIBEventType::etUnknown}}) {
        const TIBEventRecord record = GetIBEventRecord(QString::fromUtf8(c.name));
        EXPECT_EQ(record.TableName, QString::fromUtf8(c.table)) << c.name;
        EXPECT_EQ(record.EventType, c.type) << c.name;
    }
}

TEST(DBUtils, GeneratesInConditionsInChunks)
{
    // Gives the texts "1" to the count, so the last value of each list is known.
    auto ids = [](int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << QString::number(i);
        return list;
    };
    EXPECT_EQ(GenerateSQLWhereIn({"1", "2", "3"}, QStringLiteral("ID"), {}),
              QStringLiteral("((ID in (1,2,3)))"));
    EXPECT_EQ(GenerateSQLWhereIn({"7"}, QStringLiteral("ID"), QStringLiteral("H")),
              QStringLiteral("((H.ID in (7)))"));
    // Without values or without a field name the result is an empty string, not a condition with a
    // gap in it.
    EXPECT_EQ(GenerateSQLWhereIn({}, QStringLiteral("ID"), {}), QString());
    EXPECT_EQ(GenerateSQLWhereIn({"1"}, QString(), {}), QString());
    // One IN list takes up to 1499 values. With 1500 the last one moves to a second list joined by
    // "or", which is why the text ends in (ID in (1500)).
    EXPECT_EQ(GenerateSQLWhereIn(ids(1499), QStringLiteral("ID"), {}).count(QStringLiteral(" in (")), 1);
    const QString fifteenHundred = GenerateSQLWhereIn(ids(1500), QStringLiteral("ID"), {});
    EXPECT_EQ(fifteenHundred.count(QStringLiteral(" in (")), 2);
    EXPECT_TRUE(fifteenHundred.endsWith(QStringLiteral(" or (ID in (1500)))")));
    // 2998 is exactly twice 1499. This boundary must give two full lists and no empty third one,
    // which would be invalid SQL.
    const QString twoFull = GenerateSQLWhereIn(ids(2998), QStringLiteral("ID"), {});
    EXPECT_EQ(twoFull.count(QStringLiteral(" in (")), 2);
    EXPECT_FALSE(twoFull.contains(QStringLiteral("in ()")));
    // The values are written into the SQL text itself, so one that would close the bracket and add
    // a condition raises an exception.
    EXPECT_THROW(GenerateSQLWhereIn({"1", "2) OR (1=1"}, QStringLiteral("ID"), {}), EDatabaseError);
}

TEST_F(DBUtilsTest, TransactionGuardAndUserCount)
{
    EXPECT_TRUE(IsTransactionActive(nullptr, transaction, {}, false));
    // This transaction has no database and was never started. Its check passes true as the last
    // argument and reports nothing, while the null transaction below passes false and one text is
    // shown.
    TacTransaction orphan;
    EXPECT_FALSE(IsTransactionActive(nullptr, &orphan, QStringLiteral("Nelze číst."), true));
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(IsTransactionActive(nullptr, nullptr, QStringLiteral("Nelze číst."), false));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Nelze číst.")));

    // A missing database gives -1, which cannot be mistaken for a count. The 1 is the fixture's
    // own connection.
    EXPECT_EQ(CheckDatabaseUsers(nullptr), -1);
    EXPECT_EQ(CheckDatabaseUsers(database), 1);
    EXPECT_TRUE(IsConnectionActive(database));
}

TEST_F(DBUtilsTest, FindsTheGreatestValueAndStoresSelections)
{
    Execute(QStringLiteral("INSERT INTO CODES VALUES (42, 'Z', 'z')"));
    EXPECT_EQ(FindMaxInt(QStringLiteral("ID"), QStringLiteral("CODES"), transaction), 42);
    EXPECT_FALSE(transaction->InTransaction()); // not left running
    // The field name becomes part of the statement, so text that is more than a name is refused.
    EXPECT_THROW(FindMaxInt(QStringLiteral("ID) FROM CODES --"), QStringLiteral("CODES"), transaction),
                 EDatabaseError);

    // FindMaxInt left the transaction stopped, so it is started here. The selection is written and
    // read back in the same transaction, which sees its own uncommitted rows.
    transaction->StartTransaction();
    // Commas and semicolons both separate the numbers and spaces are dropped, so "3, 7;12" is
    // stored as 3, 7 and 12.
    const int selection = SetRecordsSelection(transaction, QStringLiteral("3, 7;12"));
    EXPECT_GT(selection, 0);
    fb::Statement stored(
        *database, *transaction,
        QStringLiteral("SELECT LIST(ID_RECORD) FROM SYS$SELECTIONS WHERE ID_SELECTION = :ID"));
    stored.SetParam(0, selection);
    stored.Execute();
    ASSERT_TRUE(stored.Fetch());
    EXPECT_EQ(stored.Value(0).AsString(), QStringLiteral("3,7,12"));
    // The cast picks the overload that takes a list, as a bare nullptr would not say which one is
    // meant. No list gives -1.
    EXPECT_EQ(SetRecordsSelection(transaction, static_cast<const QStringList*>(nullptr)), -1);
}

TEST_F(DBUtilsTest, BackupRestoreAndShutdown)
{
    // Letters outside ASCII show whether the text survives the backup and the restore.
    Execute(QStringLiteral("INSERT INTO CODES VALUES (5, 'Ř', 'ř')"));
    const QString backup = QDir(db.Dir()).filePath(QStringLiteral("codes.fbk"));
    const QString copy = QDir(db.Dir()).filePath(QStringLiteral("TestDB(codes).fdb"));
    ASSERT_TRUE(BackupDatabase({}, QStringLiteral("SYSDBA"), {}, db.Path(), backup, 0));
    ASSERT_TRUE(RestoreDatabase({}, QStringLiteral("SYSDBA"), {}, copy, backup, 0));
    // Reads the codes through a new attachment to the given file. The inner select sorts by ID so
    // that the joined text has a fixed order: row 1, then row 5, gives "A|Ř".
    auto codes = [](const QString& path) {
        fb::Attachment a;
        fb::ConnectionParams p;
        p.Database = path;
        a.Attach(p);
        fb::Transaction t(a);
        t.Start();
        fb::Statement s(a, t,
                        QStringLiteral("SELECT LIST(CODE, '|') FROM (SELECT CODE FROM CODES ORDER BY ID)"));
        s.Execute();
        s.Fetch();
        return s.Value(0).AsString();
    };
    EXPECT_EQ(codes(copy), QStringLiteral("A|Ř"));
    // Nobody but their owner reads what the embedded engine wrote.
    const QFileDevice::Permissions owner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    // The whole set of permissions is compared, so an extra right for the group or for others
    // fails. Qt reports the rights of the current user beside those of the owner, hence both pairs
    // of flags.
    EXPECT_EQ(QFileInfo(backup).permissions(), owner);
    EXPECT_EQ(QFileInfo(copy).permissions(), owner);
    ASSERT_TRUE(RestoreDatabase({}, QStringLiteral("SYSDBA"), {}, copy, backup, 0)); // replaces
    EXPECT_EQ(codes(copy), QStringLiteral("A|Ř"));
    // The database the program has open is never replaced.
    EXPECT_FALSE(RestoreDatabase({}, QStringLiteral("SYSDBA"), {}, db.Path(), backup, 0));
    // The single text comes from the refused restore; the backup and the two successful restores
    // displayed nothing.
    EXPECT_EQ(shown.size(), 1);

    // Shutdown with a second attachment open: a user is kept out, the administrator is not.
    fb::Attachment second;
    fb::ConnectionParams params;
    params.Database = copy;
    params.User = QStringLiteral("NOVAK");
    second.Attach(params);
    EXPECT_TRUE(ShutDownDatabase({}, QStringLiteral("SYSDBA"), {}, copy, 0, false));
    fb::Attachment late;
    EXPECT_THROW(late.Attach(params), fb::Error);
    // Differs from the refused parameters only in the user name, so the name alone decides who
    // gets in.
    fb::ConnectionParams administrator = params;
    administrator.User = QStringLiteral("SYSDBA");
    fb::Attachment maintenance;
    maintenance.Attach(administrator);
    maintenance.Detach();
    EXPECT_TRUE(BringDatabaseOnline({}, QStringLiteral("SYSDBA"), {}, copy, 0, false));
    // The same object and parameters that were refused during the shutdown now connect, which
    // proves the database is online again.
    late.Attach(params);
    // A failure is a failure also without raising.
    EXPECT_FALSE(
        BringDatabaseOnline({}, QStringLiteral("SYSDBA"), {}, QStringLiteral("/no/such.fdb"), 0, false));
    // The last argument chooses how a failure is told: false returns false, true lets the
    // fb::Error through.
    EXPECT_THROW(
        BringDatabaseOnline({}, QStringLiteral("SYSDBA"), {}, QStringLiteral("/no/such.fdb"), 0, true),
        fb::Error);
}
