/*
 * Pins down what the database components execute and the exact text they log. The first tests call
 * the text helpers directly, without a connection. The others use the fixture's connected database
 * and compare its collected log lines, so they depend on the order of calls and on clearing the
 * lines at the right moment. They also cover how many rows an update may change, lookups in the
 * catalogue, stored procedures and the refusal of master links.
 */
#include "DBTestFixture.h"

#include "appframe/db/ac_Query.h"

#include "data/DataError.h"

using kis::Variant;
namespace data = kis::data;

// The expanded text is meant for reading in the log, not for execution: strings appear without
// quotes and some values are replaced.
TEST(DBComponents, ExpandsParametersIntoTheStatementText)
{
    // With quoted set, the parameters stand in double quotes in the statement, as in :"AID", and
    // the quotes are gone from the result.
    struct Case
    {
        const char* sql;
        std::vector<std::pair<const char*, Variant>> params;
        bool quoted;
        const char* expected;
    };
    // A parameter that follows "=" becomes its bare value, while one in an argument list becomes
    // name=value, so P(:AID) gives P(AID=5). Names match in any letter case, and both a null and
    // an unassigned value are written as NULL. Line breaks turn into blanks, but runs of blanks
    // are only shortened: four become two and two become one. Values of HESLO and USER_PASSWORD
    // are shown as ***.
    const Case cases[] = {
        {"SELECT * FROM T WHERE ID = :ID", {{"ID", 5}}, false, "SELECT * FROM T WHERE ID = 5"},
        {"SELECT * FROM T WHERE ID=:ID", {{"ID", 5}}, false, "SELECT * FROM T WHERE ID=5"},
        {"EXECUTE PROCEDURE P(:AID)", {{"AID", 5}}, false, "EXECUTE PROCEDURE P(AID=5)"},
        {"SELECT * FROM T WHERE A = :A OR B = :a",
         {{"A", Variant::Null()}},
         false,
         "SELECT * FROM T WHERE A = NULL OR B = NULL"},
        {"SELECT * FROM T WHERE X = :X", {{"X", Variant()}}, false, "SELECT * FROM T WHERE X = NULL"},
        {"SELECT *\r\nFROM T    WHERE  N = :N",
         {{"N", QStringLiteral("Novák")}},
         false,
         "SELECT * FROM T  WHERE N = Novák"},
        {"SELECT * FROM T", {}, false, "SELECT * FROM T"},
        {"SELECT * FROM \"P_X\"(:\"AID\", :\"ANAME\")",
         {{"AID", 1}, {"ANAME", QStringLiteral("a")}},
         true,
         "SELECT * FROM P_X(AID=1, ANAME=a)"},
        // A name that begins another name is no part of it, whichever comes first.
        {"UPDATE T SET ID2 = :ID2 WHERE ID = :ID",
         {{"ID", 7}, {"ID2", 8}},
         false,
         "UPDATE T SET ID2 = 8 WHERE ID = 7"},
        {"EXECUTE PROCEDURE P(:ID, :ID_TELEFONU)",
         {{"ID", 23}, {"ID_TELEFONU", 5}},
         false,
         "EXECUTE PROCEDURE P(ID=23, ID_TELEFONU=5)"},
        {"UPDATE T SET JMENO_PARTNERA = :JMENO_PARTNERA, JMENO = :JMENO",
         {{"JMENO", Variant()}, {"JMENO_PARTNERA", QStringLiteral("Eva")}},
         false,
         "UPDATE T SET JMENO_PARTNERA = Eva, JMENO = NULL"},
        {"SELECT * FROM \"P_X\"(:\"AID\", :\"AID_X\")",
         {{"AID", 1}, {"AID_X", 2}},
         true,
         "SELECT * FROM P_X(AID=1, AID_X=2)"},
        // A value is written as it is, backslashes too.
        {"SELECT * FROM T WHERE P = :P",
         {{"P", QStringLiteral("C:\\1")}},
         false,
         "SELECT * FROM T WHERE P = C:\\1"},
        {"UPDATE U SET HESLO = :HESLO, USER_PASSWORD = :USER_PASSWORD WHERE ID = :ID",
         {{"HESLO", QStringLiteral("tajne")}, {"USER_PASSWORD", QStringLiteral("x")}, {"ID", 1}},
         false,
         "UPDATE U SET HESLO = ***, USER_PASSWORD = *** WHERE ID = 1"},
    };
    for (const Case& c : cases) {
        data::ParamList params;
        for (const auto& [name, value] : c.params)
            params.CreateParam(QString::fromUtf8(name)).SetValue(value);
        EXPECT_EQ(GetExpandedSQL(QString::fromUtf8(c.sql), params, c.quoted), QString::fromUtf8(c.expected))
            << c.sql;
    }
    // A blob is represented by its size, so ten bytes give BLOB(10) and the content stays out of
    // the log.
    data::ParamList blob;
    blob.CreateParam(QStringLiteral("DATA"), data::FieldType::Blob).SetValue(QByteArray(10, 'x'));
    EXPECT_EQ(GetExpandedSQL(QStringLiteral("INSERT INTO T VALUES (:DATA)"), blob, false),
              QStringLiteral("INSERT INTO T VALUES (DATA=BLOB(10))"));
    // RemoveQuotes keeps the blank between the names, whereas RemoveBlanks also takes out those
    // inside the text.
    EXPECT_EQ(RemoveQuotes(QStringLiteral("\"A\" \"B\"")), QStringLiteral("A B"));
    EXPECT_EQ(RemoveBlanks(QStringLiteral(" a b  c ")), QStringLiteral("abc"));
}

// The password entry is left out whatever its letter case or place in the list. In last place it
// leaves its separator behind, and the expected text includes that.
TEST(DBComponents, ConnectLineNeverShowsThePassword)
{
    EXPECT_EQ(TacDatabase::ConnectParamsText({"user_name=X", "password=Y", "lc_ctype=WIN1250"}),
              QStringLiteral(" [user_name=X, lc_ctype=WIN1250]"));
    EXPECT_EQ(TacDatabase::ConnectParamsText({"PASSWORD=Y", "user_name=X", "lc_ctype=WIN1250"}),
              QStringLiteral(" [user_name=X, lc_ctype=WIN1250]"));
    EXPECT_EQ(TacDatabase::ConnectParamsText({"user_name=X", "lc_ctype=WIN1250", "Password=Y"}),
              QStringLiteral(" [user_name=X, lc_ctype=WIN1250, ]"));
}

TEST_F(DBTestFixture, LogsConnectTransactionStepsAndStatements)
{
    // The fixture discards the lines of its own connection, so a second one to the same database
    // is opened to obtain the connect and disconnect lines.
    TacDatabase other(&owner);
    other.setObjectName(QStringLiteral("dbOther"));
    other.SetDatabaseName(db.Path());
    other.SetParams({QStringLiteral("user_name=SYSDBA"), QStringLiteral("password=tajne"),
                     QStringLiteral("lc_ctype=WIN1250")});
    other.Open();
    other.Close();

    transaction->StartTransaction();
    TacSQL sql(&owner);
    sql.setObjectName(QStringLiteral("sqlCreate"));
    sql.SetTransaction(transaction);
    sql.SetSQL(QStringLiteral("CREATE TABLE T (ID INTEGER, NAME VARCHAR(20))"));
    sql.ExecQuery();
    // The new table must be committed before a statement can insert into it. The retaining form
    // keeps the transaction running, so no second StartTransaction is needed.
    transaction->CommitRetaining();
    sql.SetSQL(QStringLiteral("INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)"));
    sql.SetParam(QStringLiteral("ID"), 1);
    sql.SetParam(QStringLiteral("NAME"), QStringLiteral("Novák"));
    sql.ExecQuery();
    // This undoes the insert but leaves the transaction active, which is why a plain Rollback
    // still has to end it.
    transaction->RollbackRetaining();
    transaction->Rollback();

    // The whole list is compared, so an extra, missing or reordered line fails too. The password
    // given above must not appear in the connect line, and the parameters are logged with their
    // values.
    EXPECT_EQ(lines,
              (QStringList{
                  "frmTest.dbOther.Connect  [user_name=SYSDBA, lc_ctype=WIN1250]",
                  "Disconecting database",
                  "frmTest.traMain.StartTransaction",
                  "frmTest.sqlCreate.BeforeExec [ CREATE TABLE T (ID INTEGER, NAME VARCHAR(20)) ]",
                  "frmTest.traMain.CommitRetaining",
                  "frmTest.sqlCreate.BeforeExec [ INSERT INTO T (ID, NAME) VALUES (ID=1, NAME=Novák) ]",
                  "frmTest.traMain.RollbackRetaining",
                  "frmTest.traMain.RollBack",
              }));

    // With DBLogs off nothing is written.
    lines.clear();
    // StartTransaction was logged above, so an empty list now shows that the option takes effect.
    logger.Options().SetDBLogs(false);
    transaction->StartTransaction();
    transaction->Commit();
    EXPECT_TRUE(lines.isEmpty());
}

// Posts edits through an update object and checks the number of rows the statement changed. By
// default exactly one row must change; with the option set several may, but none is still an
// error.
TEST_F(DBTestFixture, UpdateSqlWithMultipleRecordsAllowed)
{
    Execute(QStringLiteral("CREATE TABLE T (ID INTEGER, GRP INTEGER, NAME VARCHAR(20))"));
    // RDB$DATABASE holds a single row, so each select adds one row and a single insert creates all
    // four.
    Execute(QStringLiteral(
        "INSERT INTO T SELECT 1, 1, 'a' FROM RDB$DATABASE UNION ALL SELECT 2, 2, 'b' FROM RDB$DATABASE "
        "UNION ALL SELECT 3, 2, 'c' FROM RDB$DATABASE UNION ALL SELECT 4, 2, 'd' FROM RDB$DATABASE"));
    TacQuery query(&owner);
    query.setObjectName(QStringLiteral("qGroups"));
    query.SetTransaction(transaction);
    // One record per group; a write changes every row of the group.
    query.SetSQL(QStringLiteral(
        "SELECT GRP, MAX(NAME) AS NAME FROM T GROUP BY GRP UNION ALL SELECT 9, 'x' FROM RDB$DATABASE"));
    TacUpdateSQL update(&owner);
    update.setObjectName(QStringLiteral("updGroups"));
    // NAME takes the edited value and OLD_GRP the value the record had before the edit, which
    // finds the rows to change.
    update.ModifySQL = QStringLiteral("UPDATE T SET NAME = :NAME WHERE GRP = :OLD_GRP");
    query.SetUpdateObject(&update);
    query.Open();

    // Tells whether the post succeeded. After a failure the edit is cancelled, so the query is
    // ready for the next case.
    auto rename = [&](int group) {
        query.Locate(QStringLiteral("GRP"), group);
        query.Edit();
        query.FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("z"));
        try {
            query.Post();
            return true;
        } catch (const data::DataError&) {
            query.Cancel();
            return false;
        }
    };
    // One combination of option and group, with the result rename should return for it.
    struct Case
    {
        bool allowMultiple;
        int group;
        bool succeeds;
    };
    // Group 1 has one row, group 2 three, group 9 none.
    for (const Case c : {Case{false, 1, true}, Case{false, 2, false}, Case{false, 9, false},
                         Case{true, 1, true}, Case{true, 2, true}, Case{true, 9, false}}) {
        // Group 2 shows the difference: its three rows are refused while the option is off and
        // accepted once it is on. Group 9 exists only in the query, so its update finds nothing
        // either way.
        update.SetAlowMultipleRecords(c.allowMultiple);
        EXPECT_EQ(rename(c.group), c.succeeds) << c.allowMultiple << " " << c.group;
    }
    EXPECT_TRUE(lines.contains(QStringLiteral(
        "frmTest.updGroups.ModifySQL Exec [ UPDATE T SET NAME = :NAME WHERE GRP = :OLD_GRP ]")));
    // The edit line shows the statement's values of its previous execution.
    const QStringList edits = lines.filter(QStringLiteral(".Modify ["));
    // The entries are indexed below, so the test must stop here if there are fewer than two.
    ASSERT_GE(edits.size(), 2);
    EXPECT_EQ(edits[0], QStringLiteral("frmTest.qGroups.Modify [UPDATE T SET NAME = WHERE GRP = ]"));
    // This line belongs to the edit of group 2, yet it shows z and 1, the values posted for group
    // 1 just before.
    EXPECT_EQ(edits[1], QStringLiteral("frmTest.qGroups.Modify [UPDATE T SET NAME = z WHERE GRP = 1]"));
}

// Names passed to the routines are looked up as data, so one that contains SQL is simply not
// found.
TEST_F(DBTestFixture, RoutinesCheckNamesAgainstTheCatalogue)
{
    // Without quotes the server stores the name in upper case, which is why the description is
    // entered for MIXED_CASE_T.
    Execute(QStringLiteral("CREATE TABLE Mixed_Case_T (ID INTEGER)"));
    Execute(
        QStringLiteral("INSERT INTO SYS$TABLES_DESCRIPTIONS VALUES ('MIXED_CASE_T', 'Tabulka s popisem')"));
    Execute(QStringLiteral("CREATE GENERATOR GEN_TEST"));

    TacDBRoutines& routines = database->Routines();
    EXPECT_TRUE(routines.TableExists(QStringLiteral("mixed_case_t")));
    // The quotes belong to the name being looked up; if they ended the literal, the condition
    // would be true for any table.
    EXPECT_FALSE(routines.TableExists(QStringLiteral("NO_SUCH' OR '1'='1")));
    EXPECT_EQ(routines.GetTableDescription(QStringLiteral("Mixed_Case_T")),
              QStringLiteral("Tabulka s popisem"));
    EXPECT_EQ(routines.GetTableDescription(QStringLiteral("NO_TABLE")), QString());

    // The second argument is the step, and the value after the step is returned. A new generator
    // starts at 0, so the calls give 1, then 1 + 10 = 11, then 11 + 1 = 12.
    EXPECT_EQ(routines.GetGenerator(QStringLiteral("GEN_TEST"), 1), 1);
    EXPECT_EQ(routines.GetGenerator(QStringLiteral("GEN_TEST"), 10), 11);
    // A name without quotes means the same generator in any letter case, as in SQL.
    EXPECT_EQ(routines.GetGenerator(QStringLiteral("gen_Test"), 1), 12);
    try {
        // The unknown name must raise the error before any value is returned, and the message
        // repeats the name unchanged.
        routines.GetGenerator(QStringLiteral("GEN_TEST,1) FROM RDB$DATABASE --"), 1);
        FAIL() << "an unknown generator was read";
    } catch (const EDBGeneratorNotExists& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Generator GEN_TEST,1) FROM RDB$DATABASE -- not exists."));
    }
    // The table and the generator still exist, so 0 and false come from the closed connection.
    // Callers get these values instead of an exception.
    database->Close();
    EXPECT_EQ(routines.GetGenerator(QStringLiteral("GEN_TEST"), 1), 0);
    EXPECT_FALSE(routines.TableExists(QStringLiteral("MIXED_CASE_T")));
}

TEST_F(DBTestFixture, StoredProcedureReturnsOutputsAndLogsAfterSuccess)
{
    // A negative A divides by zero, which gives the test a call that fails on the server.
    // Otherwise C is A + 1 and TXT is B with a letter appended, returned as a text blob.
    Execute(QStringLiteral(
        "CREATE PROCEDURE P_ADD (A INTEGER, B VARCHAR(10)) RETURNS (C INTEGER, TXT BLOB SUB_TYPE TEXT) AS "
        "BEGIN IF (A < 0) THEN C = 1 / 0; C = A + 1; TXT = B || 'ý'; END"));
    TacStoredProc proc(&owner);
    proc.setObjectName(QStringLiteral("spAdd"));
    proc.SetTransaction(transaction);
    proc.SetStoredProcName(QStringLiteral("P_ADD"));
    // Parameters can be reached once the procedure name is set, and "a" finds A in any letter
    // case.
    proc.ParamByName(QStringLiteral("a")).SetValue(41);
    proc.ParamByName(QStringLiteral("B")).SetValue(QStringLiteral("ano"));
    transaction->StartTransaction();
    // Drops the StartTransaction line, so the comparison below sees only what ExecProc writes.
    lines.clear();
    proc.ExecProc();
    EXPECT_EQ(proc.ParamByName(QStringLiteral("C")).Value().AsInt(), 42);
    EXPECT_EQ(proc.ParamByName(QStringLiteral("TXT")).AsString(), QStringLiteral("anoý"));
    // Only the inputs A and B are listed; the outputs C and TXT are not.
    EXPECT_EQ(lines,
              QStringList{QStringLiteral("frmTest.spAdd.BeforeExec [ ExecuteProcedureP_ADDA=41,B=ano ]")});

    lines.clear();
    // Despite its BeforeExec label the line is written only after success, so a failed call leaves
    // the log empty.
    proc.ParamByName(QStringLiteral("A")).SetValue(-1);
    EXPECT_ANY_THROW(proc.ExecProc());
    EXPECT_TRUE(lines.isEmpty());
    // Asking for an unknown parameter raises an error and does not create one.
    EXPECT_THROW(proc.ParamByName(QStringLiteral("X")), data::DataError);
}

// Both getters throw even on a table with no database or transaction assigned.
TEST_F(DBTestFixture, TableCannotBeLinkedToAMaster)
{
    TacTable table(&owner);
    EXPECT_THROW(table.MasterFields(), EacDBComponents);
    EXPECT_THROW(table.MasterSource(), EacDBComponents);
}
