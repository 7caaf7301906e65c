/*
 * Checks the item model that shows a data set in a Qt view. Its rows are the records fetched so
 * far, and it asks for more in blocks. The current record and the current index of the view follow
 * each other, and an insert, an edit, a cancel or a close shows in the model at once.
 */
#include "DataFixture.h"

#include "data/DataSetModel.h"

#include <QTableView>

using namespace kis::data;

TEST_F(DataFixture, ModelFetchesInBlocksAndFollowsTheCurrentRecord)
{
    auto persons = Persons();
    persons->SetBufferChunks(100);
    DataSetModel model(persons.get());
    // Opening fetches one chunk of 100 and the block adds 300, which gives the 400 rows below.
    model.SetFetchBlock(300);
    persons->Open();
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("NAME"));
    EXPECT_EQ(model.data(model.index(4, 1)).toString(), QStringLiteral("Osoba 5"));
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 400);

    QTableView view;
    model.AttachView(&view);
    view.resize(400, 300);
    view.show();
    // The view moves the data set ...
    view.setCurrentIndex(model.index(42, 1));
    // Model rows count from 0 and record numbers from 1.
    EXPECT_EQ(persons->RecNo(), 43);
    // ... and the data set moves the view.
    persons->Locate(QStringLiteral("ID"), 777);
    EXPECT_EQ(view.currentIndex().row(), 776);
    // Finding record 777 needs chunks beyond the 400 rows loaded, up to 800.
    EXPECT_EQ(model.rowCount(), 800);

    // An inserted record appears as a row, a cancelled one goes.
    persons->Insert();
    EXPECT_EQ(model.rowCount(), 801);
    persons->Cancel();
    EXPECT_EQ(model.rowCount(), 800);

    persons->Edit();
    persons->FieldByName(QStringLiteral("NAME")).SetValue(QStringLiteral("Upraveno"));
    // The model shows the edited value before it is posted.
    EXPECT_EQ(model.data(model.index(776, 1)).toString(), QStringLiteral("Upraveno"));
    persons->Cancel();

    persons->Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(DataFixture, OneHundredThousandRowsOpenWithoutFetchingAll)
{
    {
        kis::fb::Transaction fill(database);
        fill.Start();
        // Numbers 100000 to 199999 add 100000 rows and cannot collide with the 2500 already there.
        database.ExecuteImmediate(
            fill,
            QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 100000; BEGIN WHILE (I < 200000) DO BEGIN "
                           "INSERT INTO PERSONS VALUES (:I, 'X', NULL); I = I + 1; END END"));
        fill.Commit();
    }
    auto persons = Persons();
    DataSetModel model(persons.get());
    persons->Open();
    EXPECT_LE(model.rowCount(), 1000);
    EXPECT_TRUE(model.canFetchMore({}));
}
