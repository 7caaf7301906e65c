/*
 * Checks the SQL data set against a Firebird database: fetching in chunks, moving, locating,
 * editing, filtering and following a master. A data set comes from the fixture, is opened, and
 * then works on records buffered on the client. Post sends a change through the update SQL within
 * the transaction of the data set, and a commit shows it to others. A second transaction on the
 * same attachment plays another user where one is needed.
 */
#include "DataFixture.h"

#include "data/DataError.h"

using namespace kis;
using namespace kis::data;

TEST_F(DataFixture, OpensWithoutFetchingEverythingAndNavigates)
{
    auto persons = Persons();
    persons->SetBufferChunks(100);
    persons->Open();
    EXPECT_EQ(persons->RecordCount(), 100);
    EXPECT_FALSE(persons->AllFetched());
    EXPECT_TRUE(persons->Bof());
    EXPECT_FALSE(persons->Eof());
    // Field names are found without regard to case.
    EXPECT_EQ(persons->FieldByName(QStringLiteral("name")).AsString(), QStringLiteral("Osoba 1"));
    EXPECT_EQ(persons->FieldByName(QStringLiteral("NAME")).Size(), 40);

    // Stepping back from the first record moves nothing and leaves Bof set.
    persons->Prior();
    EXPECT_TRUE(persons->Bof());
    EXPECT_EQ(persons->RecNo(), 1);
    // MoveBy returns how far it moved. From record 1 it lands on 151, which lies in the second
    // chunk of 100, so 200 records are buffered.
    EXPECT_EQ(persons->MoveBy(150), 150);
    EXPECT_EQ(persons->FieldByName(QStringLiteral("ID")).AsInteger(), 151);
    EXPECT_EQ(persons->RecordCount(), 200); // fetched as far as needed

    // The last record is known only once the remaining rows have been fetched.
    persons->Last();
    EXPECT_TRUE(persons->Eof());
    EXPECT_EQ(persons->RecordCount(), Rows);
    persons->Next();
    EXPECT_TRUE(persons->Eof());
    EXPECT_EQ(persons->RecNo(), Rows);

    int walked = 0;
    // First has to clear the Eof left by Last, or the loop would not run. Eof may come only from a
    // Next that fails on the last record; if it came on arrival, the walk would count 2499.
    for (persons->First(); !persons->Eof(); persons->Next())
        ++walked;
    EXPECT_EQ(walked, Rows);
}

TEST_F(DataFixture, LocatesAndKeepsBookmarks)
{
    auto persons = Persons();
    // With chunks of 10, Locate must keep fetching to reach a record this far down.
    persons->SetBufferChunks(10);
    persons->Open();
    EXPECT_TRUE(
        persons->Locate(QStringLiteral("NAME"), QStringLiteral("osoba 2222"), LocateOption::CaseInsensitive));
    EXPECT_EQ(persons->FieldByName(QStringLiteral("ID")).AsInteger(), 2222);
    const Bookmark mark = persons->GetBookmark();
    EXPECT_FALSE(
        persons->Locate(QStringLiteral("NAME"), QStringLiteral("osoba 2222"))); // case matters by default
    // Several fields are separated by semicolons and matched with the values in the same order.
    // Person 8 has an even number, so the city is Brno.
    EXPECT_TRUE(persons->Locate(QStringLiteral("CITY;ID"), std::vector<Variant>{QStringLiteral("Brno"), 8}));
    // The text is also the start of Osoba 990 to 999; the first match in ID order is wanted.
    EXPECT_TRUE(
        persons->Locate(QStringLiteral("NAME"), QStringLiteral("Osoba 99"), LocateOption::PartialKey));
    EXPECT_EQ(persons->FieldByName(QStringLiteral("ID")).AsInteger(), 99);
    persons->GotoBookmark(mark);
    EXPECT_EQ(persons->FieldByName(QStringLiteral("ID")).AsInteger(), 2222);
    // An unknown field is an error, not a search that finds nothing.
    EXPECT_THROW(persons->Locate(QStringLiteral("NO_FIELD"), 1), DataError);
}

TEST_F(DataFixture, RefreshKeepsTheCurrentRecord)
{
    auto persons = Persons(QStringLiteral("WHERE ID > :FROM_ID"));
    persons->ParamByName(QStringLiteral("FROM_ID")).SetValue(100);
    // The key values of the current record are what Refresh uses to find it again among the new
    // rows.
    persons->SetKeyFields(QStringLiteral("ID"));
    persons->Open();
    persons->Locate(QStringLiteral("ID"), 500);
    {
        // Another user removes rows before it: the position moves, the record stays.
        fb::Transaction other(database);
        other.Start();
        fb::Statement(database, other, QStringLiteral("DELETE FROM PERSONS WHERE ID BETWEEN 200 AND 299"))
            .Execute();
        other.Commit();
    }
    // The shared transaction reads committed data, so the repeated query no longer returns the
    // deleted rows.
    persons->Refresh();
    EXPECT_EQ(persons->FieldByName(QStringLiteral("ID")).AsInteger(), 500);
    // Person 500 was record 400, as numbers start at 101; a hundred rows before it are gone, so it
    // is now 300.
    EXPECT_EQ(persons->RecNo(), 300);

    // Without key fields the position is kept.
    auto byPosition = Persons();
    byPosition->Open();
    byPosition->SetRecNo(10);
    byPosition->Refresh();
    EXPECT_EQ(byPosition->RecNo(), 10);
}

TEST_F(DataFixture, EditsInsertsAndDeletesThroughUpdateSql)
{
    auto persons = Persons();
    persons->SetGeneratorField(QStringLiteral("ID"), QStringLiteral("GEN_PERSONS"));
    QStringList events;
    persons->BeforePost = [&](DataSet&) { events << QStringLiteral("BeforePost"); };
    persons->AfterPost = [&](DataSet&) { events << QStringLiteral("AfterPost"); };
    // Runs for each inserted record and fills in a starting value that the user could still
    // change.
    persons->OnNewRecord = [&](DataSet& d) {
        d.FieldByName(QStringLiteral("CITY")).SetValue(QStringLiteral("Ostrava"));
    };
    persons->Open();

    persons->Locate(QStringLiteral("ID"), 7);
    persons->Edit();
    persons->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("Jiří Novák"));
    // The value from before the edit stays readable until the record is posted.
    EXPECT_EQ(persons->FieldByName(QStringLiteral("NAME")).OldValue().AsString(), QStringLiteral("Osoba 7"));
    persons->Post();
    // Compared here, because the posts further down add more events to the list.
    EXPECT_EQ(events, (QStringList{"BeforePost", "AfterPost"}));
    EXPECT_EQ(persons->State(), DataSetState::Browse);

    persons->Insert();
    EXPECT_EQ(persons->FieldByName(QStringLiteral("ID")).AsInteger(), Rows + 1); // from the generator
    EXPECT_EQ(persons->FieldByName(QStringLiteral("CITY")).AsString(), QStringLiteral("Ostrava"));
    // A refused post leaves the insert open, so the missing name can be filled in and the same
    // record posted again.
    EXPECT_THROW(persons->Post(), DataError); // NAME is required by the table, and empty
    persons->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("Nová osoba"));
    persons->Post();

    persons->Locate(QStringLiteral("ID"), 8);
    persons->Delete();
    // After a delete the following record becomes the current one.
    EXPECT_EQ(persons->FieldByName(QStringLiteral("ID")).AsInteger(), 9);

    persons->Edit();
    persons->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("zapomenuto"));
    persons->Cancel();
    EXPECT_EQ(persons->FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Osoba 9"));

    // Query reads in a transaction of its own, so without this commit it would not see the
    // changes.
    transaction.Commit();
    EXPECT_EQ(Query(QStringLiteral("SELECT NAME FROM PERSONS WHERE ID = 7")).AsString(),
              QStringLiteral("Jiří Novák"));
    EXPECT_EQ(Query(QStringLiteral("SELECT CITY FROM PERSONS WHERE ID = %1").arg(Rows + 1)).AsString(),
              QStringLiteral("Ostrava"));
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM PERSONS WHERE ID = 8")).AsInt64(), 0);
}

TEST_F(DataFixture, AnUpdateThatTouchesNoRowFailsAndKeepsTheEdit)
{
    auto persons = Persons();
    persons->Open();
    {
        // The row is deleted after the data set has read it, so the record lives on only in the
        // buffer.
        fb::Transaction other(database);
        other.Start();
        fb::Statement(database, other, QStringLiteral("DELETE FROM PERSONS WHERE ID = 1")).Execute();
        other.Commit();
    }
    persons->Edit();
    persons->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("smazaný"));
    // The UPDATE itself runs without an SQL error but changes no row. Post must treat that as a
    // failure, or the user would believe the edit was stored.
    EXPECT_THROW(persons->Post(), DataError);
    EXPECT_EQ(persons->State(), DataSetState::Edit);
    // Cancel restores the buffered values and needs no row in the database.
    persons->Cancel();
    EXPECT_EQ(persons->FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Osoba 1"));
}

TEST_F(DataFixture, ReadOnlyAndWithoutUpdateObjectCannotBeModified)
{
    auto persons = Persons();
    persons->SetReadOnlyMode(true);
    persons->Open();
    EXPECT_FALSE(persons->CanModify());
    EXPECT_THROW(persons->Edit(), DataError);
    // Read-only mode is lifted first, so that the missing update object alone must stop the
    // insert.
    persons->SetReadOnlyMode(false);
    persons->SetUpdateObject(nullptr);
    EXPECT_THROW(persons->Insert(), DataError);
    // Setting a value needs an open edit or insert, and none was begun.
    EXPECT_THROW(persons->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("x")), DataError);
}

TEST_F(DataFixture, TwoTransactionsOnOneDatabaseKeepTheirOwnView)
{
    // With concurrency the transaction sees the database as it was when the transaction started,
    // whatever others commit later.
    fb::Transaction snapshot(database, {"read", "concurrency", "nowait"});
    auto writer = Persons();
    writer->Open();
    SqlDataSet reader;
    reader.SetDatabase(&database);
    reader.SetTransaction(&snapshot);
    reader.SetSQL(QStringLiteral("SELECT NAME FROM PERSONS WHERE ID = 1"));
    reader.Open(); // starts the snapshot
    writer->Edit();
    writer->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("změněno"));
    writer->Post();
    transaction.Commit();
    // The query runs again inside the same snapshot, so the committed change stays hidden.
    reader.Refresh();
    EXPECT_EQ(reader.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Osoba 1"));
    // Ending the snapshot lets the next Open start a new one, which sees the new name.
    snapshot.Commit();
    reader.Close();
    reader.Open();
    EXPECT_EQ(reader.FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("změněno"));
}

TEST_F(DataFixture, EndingTheTransactionKeepsEveryRecord)
{
    auto persons = Persons();
    persons->SetBufferChunks(50);
    persons->Open();
    EXPECT_EQ(persons->RecordCount(), 50);
    // A commit closes the cursor on the server, so the rows not yet fetched must be read before
    // it: the count goes from 50 to 2500.
    transaction.Commit();
    EXPECT_EQ(persons->RecordCount(), Rows);
    persons->Last();
    EXPECT_EQ(persons->FieldByName(QStringLiteral("ID")).AsInteger(), Rows);
}

TEST_F(DataFixture, FollowsAMasterAndFiltersOnTheClient)
{
    auto master = Persons(QStringLiteral("WHERE ID <= 3"));
    SqlDataSet detail;
    detail.SetDatabase(&database);
    detail.SetTransaction(&transaction);
    detail.SetSQL(QStringLiteral("SELECT COUNT(*) AS SAME_CITY FROM PERSONS WHERE CITY = :CITY"));
    // The CITY parameter takes its value from the master field of the same name, and the detail is
    // queried again when the master moves.
    detail.SetDataSource(master.get());
    // The master opens first so that the detail has a city to ask for.
    master->Open();
    detail.Open();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("SAME_CITY")).AsInteger(), Rows / 2);
    master->Next();
    EXPECT_EQ(detail.FieldByName(QStringLiteral("SAME_CITY")).AsInteger(), Rows / 2);

    auto brno = Persons();
    // The handler sees the record being judged as the current one, and returns true to keep it.
    brno->OnFilterRecord = [](DataSet& d) {
        return d.FieldByName(QStringLiteral("CITY")).AsString() == QStringLiteral("Brno");
    };
    brno->SetFiltered(true);
    brno->Open();
    // RecordCount covers only fetched records that pass the filter, so all rows must be read
    // before counting.
    brno->FetchAll();
    EXPECT_EQ(brno->RecordCount(), Rows / 2);
    // Turning the filter off on an open data set brings the hidden records back.
    brno->SetFiltered(false);
    brno->FetchAll();
    EXPECT_EQ(brno->RecordCount(), Rows);
}

TEST_F(DataFixture, PersistentFieldsKeepTheirSettingsAndMustExist)
{
    auto persons = Persons();
    // Fields added before Open limit the data set to just these columns.
    Field& name = persons->AddField(QStringLiteral("NAME"));
    name.SetDisplayLabel(QStringLiteral("Jméno"));
    persons->AddField(QStringLiteral("ID")).SetVisible(false);
    persons->Open();
    EXPECT_EQ(persons->FieldCount(), 2); // CITY is not read
    EXPECT_EQ(persons->FieldByName(QStringLiteral("NAME")).DisplayLabel(), QStringLiteral("Jméno"));
    // No type was given when the field was added; it is known once the query is open.
    EXPECT_EQ(persons->FieldByName(QStringLiteral("NAME")).DataType(), FieldType::String);
    persons->Close();
    EXPECT_EQ(persons->FieldCount(), 2);

    // A field the query does not return makes Open throw, and the data set must stay closed.
    persons->AddField(QStringLiteral("MISSING"));
    EXPECT_THROW(persons->Open(), DataError);
    EXPECT_FALSE(persons->Active());
}

// What the database holds now, read beside an edit; a transaction that goes first is forgotten by
// the data sets that outlive it (siblings of one window are destroyed in any order).
TEST_F(DataFixture, ReadsTheStoredRecordBesideAnEditAndOutlivesItsTransaction)
{
    // Held by pointer so that it can be destroyed while the data set still exists.
    auto transactionFirst = std::make_unique<kis::fb::Transaction>(
        &database, QStringList{QStringLiteral("write"), QStringLiteral("nowait"),
                               QStringLiteral("read_committed"), QStringLiteral("rec_version")});
    transactionFirst->Start();
    auto persons = Persons(QStringLiteral("WHERE ID = 3"));
    // Replaces the shared transaction that Persons has set.
    persons->SetTransaction(transactionFirst.get());
    persons->Open();
    persons->Edit();
    persons->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("Upraveno"));
    {
        kis::fb::Transaction other(database);
        other.Start();
        database.ExecuteImmediate(other, QStringLiteral("UPDATE PERSONS SET CITY = 'Zlín' WHERE ID = 3"));
        other.Commit();
    }
    // Values follow the column order ID, NAME, CITY. The name is still the stored one, as the edit
    // is not posted, while the city is the one just committed by the other transaction.
    const std::optional<std::vector<kis::Variant>> stored = persons->StoredValues();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)[1], kis::Variant(QStringLiteral("Osoba 3")));
    EXPECT_EQ((*stored)[2], kis::Variant(QStringLiteral("Zlín")));
    // Reading the stored row must not touch the values being edited.
    EXPECT_EQ(persons->FieldByName(QStringLiteral("NAME")).AsString(), QStringLiteral("Upraveno"));
    persons->Cancel();

    transactionFirst.reset();
    // Were the pointer kept, the data set would refer to a destroyed object.
    EXPECT_EQ(persons->Transaction(), nullptr);
}
