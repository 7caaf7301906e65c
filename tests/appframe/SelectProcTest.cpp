/*
 * Tests a dataset that reads a stored procedure's rows through a SELECT statement it writes
 * itself. The fixture creates two procedures in the database, one with parameters and one without.
 * Naming a procedure already fetches its parameters, which need values before the dataset opens;
 * the fixture's log lines show what was run.
 */
#include "DBTestFixture.h"

#include "appframe/db/ac_SelectProc.h"

#include "data/DataError.h"

namespace data = kis::data;

class SelectProcTest : public DBTestFixture
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the steps below use the database and transaction. The
        // log is cleared last, so that it holds only what the test itself runs.
        DBTestFixture::SetUp();
        // P_X yields AID rows numbered from 1: AID 2 and ANAME x give x1 and x2. ANOTE does not
        // affect the rows; its length of 1024 is one above ANAME's, enough for its parameter to
        // become a Blob instead of a String.
        Execute(QStringLiteral(
            "CREATE PROCEDURE P_X (AID INTEGER, ANAME VARCHAR(1023), ANOTE VARCHAR(1024)) "
            "RETURNS (ID INTEGER, NAME VARCHAR(1023)) AS BEGIN "
            "ID = 0; WHILE (ID < AID) DO BEGIN ID = ID + 1; NAME = ANAME || ID; SUSPEND; END END"));
        Execute(QStringLiteral("CREATE PROCEDURE P_ALL RETURNS (N INTEGER) AS BEGIN N = 1; SUSPEND; END"));
        proc = new TacSelectProc(&owner);
        proc->setObjectName(QStringLiteral("spX"));
        proc->SetDatabase(database);
        proc->SetTransaction(transaction);
        lines.clear();
    }

    TacSelectProc* proc = nullptr;
};

TEST_F(SelectProcTest, BuildsItsStatementAndParametersFromTheCatalogue)
{
    proc->SetProcName(QStringLiteral("P_X"));
    EXPECT_EQ(proc->GeneratedSQL(),
              QStringLiteral("SELECT * FROM \"P_X\"(:\"AID\", :\"ANAME\", :\"ANOTE\")"));
    ASSERT_EQ(proc->GetParamsCount(), 3);
    EXPECT_EQ(proc->ParamByName(QStringLiteral("aid")).DataType(), data::FieldType::Integer);
    EXPECT_EQ(proc->ParamByName(QStringLiteral("ANAME")).DataType(), data::FieldType::String);
    EXPECT_EQ(proc->ParamByName(QStringLiteral("ANOTE")).DataType(), data::FieldType::Blob);

    // The new procedure's empty parameter list replaces the old one, so AID is unknown now and the
    // statement has no brackets.
    proc->SetProcName(QStringLiteral("P_ALL"));
    EXPECT_EQ(proc->GetParamsCount(), 0);
    EXPECT_THROW(proc->ParamByName(QStringLiteral("AID")), data::DataError);
    proc->Open();
    EXPECT_EQ(proc->GeneratedSQL(), QStringLiteral("SELECT * FROM \"P_ALL\""));
    EXPECT_EQ(proc->FieldByName(QStringLiteral("N")).AsInteger(), 1);
    // Refused because the dataset is open.
    EXPECT_THROW(proc->SetProcName(QStringLiteral("P_X")), data::DataError);
}

TEST_F(SelectProcTest, ANameThatCannotBePreparedLeavesTheOldProcedureAndItsParameters)
{
    proc->SetProcName(QStringLiteral("P_X"));
    proc->ParamByName(QStringLiteral("AID")).SetValue(2);
    proc->ParamByName(QStringLiteral("ANAME")).SetValue(QStringLiteral("x"));
    proc->ParamByName(QStringLiteral("ANOTE")).SetValue(kis::Variant::Null());
    struct Case
    {
        const char* name;
        bool connected;
    };
    // Each round fails for one reason: P_ALL exists but the connection is down, P_MISSING is asked
    // for on a live connection. Name, parameters and values must outlast both.
    for (const Case& c : {Case{"P_ALL", false}, Case{"P_MISSING", true}}) {
        database->SetConnected(c.connected);
        EXPECT_ANY_THROW(proc->SetProcName(QString::fromLatin1(c.name))) << c.name;
        EXPECT_EQ(proc->StoredProcName(), QStringLiteral("P_X")) << c.name;
        ASSERT_EQ(proc->GetParamsCount(), 3) << c.name;
        EXPECT_EQ(proc->ParamByName(QStringLiteral("AID")).Value().AsInt(), 2) << c.name;
    }
    database->SetConnected(true);
    proc->Open();
    EXPECT_EQ(proc->GeneratedSQL(),
              QStringLiteral("SELECT * FROM \"P_X\"(:\"AID\", :\"ANAME\", :\"ANOTE\")"));
    EXPECT_EQ(proc->RecordCount(), 2);
}

TEST_F(SelectProcTest, OpensLogsFiltersAndRefreshesFromTheFirstRecord)
{
    proc->SetProcName(QStringLiteral("P_X"));
    proc->ParamByName(QStringLiteral("AID")).SetValue(5);
    proc->ParamByName(QStringLiteral("ANAME")).SetValue(QStringLiteral("řádek "));
    // A parameter never assigned stops the open before anything is logged.
    EXPECT_THROW(proc->Open(), data::DataError);
    EXPECT_TRUE(lines.isEmpty());
    proc->ParamByName(QStringLiteral("ANOTE")).SetValue(kis::Variant::Null());
    proc->Open();
    EXPECT_EQ(lines, QStringList{QStringLiteral(
                         "frmTest.spX.ExecSQL [ SELECT * FROM P_X(AID=5, ANAME=řádek , ANOTE=NULL) ]")});
    EXPECT_EQ(proc->RecordCount(), 5);
    EXPECT_EQ(proc->FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("řádek 1"));

    proc->SetFilter(QStringLiteral("ID > 3"));
    proc->SetFiltered(true); // reopens with the condition
    EXPECT_TRUE(proc->Active());
    EXPECT_TRUE(proc->GeneratedSQL().endsWith(QStringLiteral("\r\n WHERE ID > 3")));
    // Of the IDs 1 to 5 the condition leaves 4 and 5.
    EXPECT_EQ(proc->RecordCount(), 2);

    // Moves off the first record, so that record number 1 proves that Refresh went back.
    proc->Last();
    proc->Refresh();
    EXPECT_EQ(proc->RecNo(), 1);
}

TEST_F(SelectProcTest, AHundredThousandRowsOpenWithoutFetchingAll)
{
    proc->SetProcName(QStringLiteral("P_X"));
    proc->ParamByName(QStringLiteral("AID")).SetValue(100000);
    proc->ParamByName(QStringLiteral("ANAME")).SetValue(QStringLiteral("x"));
    proc->ParamByName(QStringLiteral("ANOTE")).SetValue(QStringLiteral("y"));
    proc->Open();
    // RecordCount counts the rows fetched so far, not those the procedure would give; Last() has
    // to fetch the rest to reach the end.
    EXPECT_LE(proc->RecordCount(), 1000);
    EXPECT_FALSE(proc->AllFetched());
    proc->Last();
    EXPECT_EQ(proc->RecordCount(), 100000);
}
