/*
 * Runs TacQuery with a TacUpdateSQL against a table of twenty rows and checks the log of
 * statements, the cached answers about the first and last record, and positions kept over a
 * refresh. SetUp builds the table, wires the query, its update object and the scroll counter, and
 * empties `lines` at the end, so a test compares only what it caused itself. The query is left
 * closed and each test opens it.
 */
#include "DBTestFixture.h"

#include "appframe/db/ac_Query.h"

namespace data = kis::data;

class QueryTest : public DBTestFixture
{
protected:
    void SetUp() override
    {
        DBTestFixture::SetUp();
        Execute(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(20))"));
        Execute(QStringLiteral("CREATE GENERATOR GEN_T"));
        Execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 20) DO BEGIN "
                               "INSERT INTO T VALUES (:I, 'n' || :I); I = I + 1; END END"));
        // The rows carry explicit IDs 1 to 20, which do not move the generator. Setting it to 20
        // makes the next generated ID 21, so an inserted record cannot collide with an existing
        // key.
        Execute(QStringLiteral("SET GENERATOR GEN_T TO 20"));
        query = new TacQuery(&owner);
        query->setObjectName(QStringLiteral("qMain"));
        query->SetTransaction(transaction);
        query->SetSQL(QStringLiteral("SELECT ID, NAME FROM T WHERE ID <= :MAX_ID ORDER BY ID"));
        // Only IDs 1 to 10 of the twenty are selected, which is why Last ends on record 10.
        query->ParamByName(QStringLiteral("MAX_ID")).SetValue(10);
        update = new TacUpdateSQL(&owner);
        update->setObjectName(QStringLiteral("updMain"));
        update->InsertSQL = QStringLiteral("INSERT INTO T (ID, NAME) VALUES (:ID, :NAME)");
        update->DeleteSQL = QStringLiteral("DELETE FROM T WHERE ID = :OLD_ID");
        update->ModifySQL = QStringLiteral("UPDATE T SET NAME = :NAME WHERE ID = :OLD_ID");
        update->RefreshSQL = QStringLiteral("SELECT NAME FROM T WHERE ID = :ID");
        query->SetUpdateObject(update);
        query->SetGeneratorField(QStringLiteral("ID"), QStringLiteral("GEN_T"));
        query->AfterScroll = [this](data::DataSet&) { ++scrolls; };
        lines.clear();
    }

    TacQuery* query = nullptr;
    TacUpdateSQL* update = nullptr;
    int scrolls = 0;
};

TEST_F(QueryTest, LogsOpenInsertDeleteAndExecution)
{
    query->Open();
    query->Insert();
    query->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("nový"));
    query->Post();
    query->Locate(QStringLiteral("ID"), 3);
    query->Delete();

    TacQuery exec(&owner);
    exec.setObjectName(QStringLiteral("qExec"));
    exec.SetTransaction(transaction);
    exec.SetSQL(QStringLiteral("UPDATE T SET NAME = :NAME WHERE ID = :ID"));
    exec.ParamByName(QStringLiteral("NAME")).SetValue(QStringLiteral("x"));
    exec.ParamByName(QStringLiteral("ID")).SetValue(1);
    exec.ExecSQL();
    EXPECT_EQ(exec.RowsAffected(), 1u);

    // Order counts as well as content. The Insert entry shows empty values although NAME is set
    // before Post, and the entry of the update object's delete comes before that of the query
    // itself.
    EXPECT_EQ(
        lines,
        (QStringList{
            "frmTest.qMain.Open [SELECT ID, NAME FROM T WHERE ID <= 10 ORDER BY ID]",
            "frmTest.qMain.Insert [INSERT INTO T (ID, NAME) VALUES (ID=, NAME=)]",
            "frmTest.updMain.InsertSQL Exec [ INSERT INTO T (ID, NAME) VALUES (:ID, :NAME) ]",
            "frmTest.qMain.Refresh [SELECT NAME FROM T WHERE ID = :ID]", // the query's own parameters only
            "frmTest.updMain.DeleteSQL Exec [ DELETE FROM T WHERE ID = :OLD_ID ]",
            "frmTest.qMain.Delete [DELETE FROM T WHERE ID = 3]",
            "frmTest.qExec.ExecQuery [UPDATE T SET NAME = x WHERE ID = 1]",
        }));
}

TEST_F(QueryTest, FirstAndLastAnswersAreCachedUntilTheDataMoves)
{
    query->Open();
    // Opening may scroll too; from zero, `walk` counts only what the first IsEof costs.
    scrolls = 0;
    EXPECT_FALSE(query->IsEof());
    const int walk = scrolls;
    EXPECT_GT(walk, 0);
    EXPECT_FALSE(query->IsEof());
    EXPECT_TRUE(query->IsBof());
    EXPECT_EQ(scrolls, walk * 2); // the second IsEof did not walk; IsBof walked once
    query->Last();
    // Last has moved the data, so the baseline is taken after it: a further rise means that IsEof
    // and IsBof had to look again.
    const int afterLast = scrolls;
    EXPECT_TRUE(query->IsEof());
    EXPECT_FALSE(query->IsBof());
    EXPECT_GT(scrolls, afterLast);
    EXPECT_EQ(query->RecNo(), 10);

    query->Edit(); // while editing the cached answers stand
    EXPECT_TRUE(query->IsEof());
    query->Cancel();
}

TEST_F(QueryTest, ReadOnlyRecordNumberAndFullRefresh)
{
    query->Open();
    query->Locate(QStringLiteral("ID"), 4);
    EXPECT_EQ(query->GetRecordNumber(), 4);
    query->SetReadOnly(true);
    EXPECT_FALSE(query->CanModify());
    query->SetReadOnly(false);
    EXPECT_TRUE(query->CanModify());

    // The row changes outside the query; FullRefresh has to bring in the new text and still stand
    // on record 4.
    Execute(QStringLiteral("UPDATE T SET NAME = 'změněno' WHERE ID = 4"));
    query->Locate(QStringLiteral("ID"), 4);
    query->FullRefresh();
    EXPECT_EQ(query->RecNo(), 4);
    EXPECT_EQ(query->FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("změněno"));
}
