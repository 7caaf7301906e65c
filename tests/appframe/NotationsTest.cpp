/*
 * Drives the notations component against a test database through its grid model and its own
 * methods, including failures and wrong use. A Page stands for one user at work: it has its own
 * connection and shows the notations of the fixture's region. Edits go to the database at once,
 * but another Page sees them only after NotationsRead. The administrator's connection is used to
 * inspect stored rows, prepare notation types and hold a lock that makes a delete fail.
 */
#include "RegionFixture.h"

#include "appframe/db/ac_RecordsModel.h"
#include "appframe/models/ac_Notations.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"

#include <gtest/gtest.h>

using kis::Variant;
using kis::test::DbSession;

namespace {

// One user's notation page: its own connection and component, pointed at the region.
struct Page
{
    // The order matters: the component needs its transaction and table name before it is
    // activated, and it must be active before it is given a record.
    Page(const kis::test::TestDatabase& db, int region) : connection(db, QStringLiteral("NOVAK"))
    {
        notations.SetTransaction(&connection.transaction);
        notations.SetTableName(QStringLiteral("GLO_KRAJE"));
        notations.SetActive(true);
        notations.SetReference(QStringLiteral("GLO_KRAJE"), region);
    }

    TacRecordsModel& Model() const { return *notations.Notations(); }
    QModelIndex Index(int row, const QString& column) const
    {
        // Looks the column up by field name, so the tests do not depend on the order of columns.
        return Model().index(row, Model().ColumnOf(column));
    }
    QString Text(int row) const { return Model().Value(row, QStringLiteral("VALUE")).AsString(); }

    // Declared before the component so that it outlives it, since the component works on this
    // connection's transaction.
    TestConnection connection;
    TacNotations notations;
};

class NotationsTest : public RegionFixture
{
protected:
    // Reads over the administrator's connection, so work a page has not committed would not
    // appear. Sorting by ID gives the rows fixed indices.
    std::vector<kis::test::Row> Stored()
    {
        return sysdba.Select(QStringLiteral("SELECT * FROM SYS$NOTATIONS ORDER BY ID"));
    }
};

} // namespace

// A grid edits the notations in place: a new row gets its identity and time from the database
// with its first edit, a later edit changes that notation; another attachment sees the change when
// it reads again, and its own edits and removals come back the same way.
TEST_F(NotationsTest, GridEditsAreStoredAndSeenByAnotherAttachment)
{
    Page first(db, region);
    // Both pages read while there are no notations, so the second one keeps showing none until it
    // reads again.
    Page second(db, region);
    ASSERT_TRUE(first.notations.Active());
    ASSERT_GE(first.notations.IDReference(), 0);
    EXPECT_EQ(first.notations.Count(), 0);
    TacRecordsModel& model = first.Model();
    const int valueColumn = model.ColumnOf(QStringLiteral("VALUE"));
    EXPECT_EQ(model.headerData(valueColumn, Qt::Horizontal).toString(), QStringLiteral("Poznámka"));
    EXPECT_EQ(
        model.headerData(valueColumn, Qt::Horizontal, kis::data::DataSetModel::FieldNameRole).toString(),
        QStringLiteral("VALUE"));

    // The new row exists only in the model for now: its ID is still null, and nothing is stored
    // until the first value is set.
    ASSERT_TRUE(model.insertRows(0, 1));
    EXPECT_FALSE(model.flags(first.Index(0, QStringLiteral("CREATE_DATE_TIME"))) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.Value(0, QStringLiteral("ID")).IsNull());
    ASSERT_TRUE(model.setData(first.Index(0, QStringLiteral("VALUE")), QStringLiteral("Volal ředitel")));
    // Kept to prove that later edits, including the other user's, change this notation and do not
    // create a new one.
    const Variant id = model.Value(0, QStringLiteral("ID"));
    ASSERT_FALSE(id.IsEmptyOrNull());
    EXPECT_FALSE(model.Value(0, QStringLiteral("ID_REFERENCE")).IsEmptyOrNull());
    EXPECT_EQ(model.Value(0, QStringLiteral("ID_RECORD_REF")).AsInt(), first.notations.IDReference());
    EXPECT_TRUE(model.Value(0, QStringLiteral("CREATE_DATE_TIME")).AsDateTime().isValid());
    ASSERT_TRUE(model.setData(first.Index(0, QStringLiteral("VALUE")),
                              QStringLiteral("Volal ředitel, zavolat zpět")));
    EXPECT_EQ(model.Value(0, QStringLiteral("ID")), id);
    // An edit ends its own transaction. One left open could hold a lock on the row and block the
    // second page.
    EXPECT_FALSE(first.connection.transaction.InTransaction());
    // A type of 0 is no type.
    first.notations.AddNotation(QStringLiteral("Bez typu"), 0);
    // Two rows after three writes: the second edit updated the first notation, and AddNotation
    // stored another.
    ASSERT_EQ(Stored().size(), 2u);
    EXPECT_EQ(Stored()[0]["VALUE"].AsString(), QStringLiteral("Volal ředitel, zavolat zpět"));
    EXPECT_TRUE(Stored()[1]["ID_NOTATION_TYPE"].IsNull());

    EXPECT_EQ(second.notations.Count(), 0);
    second.notations.NotationsRead();
    ASSERT_EQ(second.notations.Count(), 2);
    EXPECT_EQ(second.Text(0), QStringLiteral("Volal ředitel, zavolat zpět"));
    ASSERT_TRUE(second.Model().setData(second.Index(0, QStringLiteral("VALUE")), QStringLiteral("Vyřízeno")));
    ASSERT_TRUE(second.Model().removeRows(1, 1));

    // After reading again the first page shows the other user's new text under the same ID, and
    // the removed notation is gone.
    first.notations.NotationsRead();
    ASSERT_EQ(first.notations.Count(), 1);
    EXPECT_EQ(first.Text(0), QStringLiteral("Vyřízeno"));
    EXPECT_EQ(first.Model().Value(0, QStringLiteral("ID")), id);
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

// A delete the database refuses (another user has the notation locked) is shown and the row stays;
// a row never stored goes without asking the database; deleting all empties the grid.
TEST_F(NotationsTest, FailedDeleteLeavesTheNotationShown)
{
    Page page(db, region);
    page.notations.AddNotation(QStringLiteral("první"), 0);
    page.notations.AddNotation(QStringLiteral("druhá"), 0);
    // The update is left uncommitted, so it keeps the row locked until the Commit below. The page
    // does not read in between and still shows both notations.
    sysdba.Execute(
        QStringLiteral("UPDATE SYS$NOTATIONS SET \"VALUE\" = 'zamčeno' WHERE \"VALUE\" = 'první'"));

    EXPECT_FALSE(page.Model().removeRows(0, 1));
    EXPECT_EQ(page.notations.Count(), 2);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].startsWith(QStringLiteral("An error occured during deleting the value.")));
    // The failed delete must end its transaction as well, or the page would carry it into its next
    // operation.
    EXPECT_FALSE(page.connection.transaction.InTransaction());

    // Row 2 comes after the two stored ones. It can be removed although the lock is still held,
    // because it has no record in the database.
    ASSERT_TRUE(page.Model().insertRows(2, 1));
    EXPECT_TRUE(page.Model().removeRows(2, 1));
    // Releases the lock, so the delete that failed before now succeeds.
    sysdba.Commit();
    page.notations.DeleteNotation(0);
    ASSERT_EQ(page.notations.Count(), 1);
    EXPECT_EQ(page.Text(0), QStringLiteral("druhá"));

    page.notations.AddNotation(QStringLiteral("třetí"), 0);
    page.notations.DeleteAllNotations();
    EXPECT_EQ(page.notations.Count(), 0);
    EXPECT_TRUE(Stored().empty());
    // The single message is still the one from the locked row; none of the later calls added
    // another.
    EXPECT_EQ(shown.texts.size(), 1);
}

TEST_F(NotationsTest, WrongUseIsRefusedOrShown)
{
    // No Page is used here, because its constructor would activate the component.
    TestConnection connection(db, QStringLiteral("NOVAK"));
    TacNotations notations;
    notations.SetTransaction(&connection.transaction);
    // Adding while inactive throws to the caller, whereas the wrong calls further down report
    // through a shown message.
    try {
        notations.AddNotation(QStringLiteral("x"), 0);
        ADD_FAILURE() << "no error while inactive";
    } catch (const ENotationsError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Notations component is not active."));
    }
    // A grid can neither add nor edit while the component is inactive.
    EXPECT_FALSE(notations.Notations()->insertRows(0, 1));

    notations.SetTableName(QStringLiteral("GLO_KRAJE"));
    notations.SetActive(true);
    notations.SetReference(QStringLiteral("GLO_KRAJE"), region);
    notations.AddNotation(QStringLiteral("jediná"), 0);
    struct Case
    {
        std::function<void()> call;
        const char* shown;
    };
    // With one notation the valid index is 0, so -1 and 1 lie just outside on either side. There
    // are no notation types, so even index 0 is out of range for UpdateNotationType.
    const Case cases[] = {
        {[&] { notations.DeleteNotation(-1); }, "Index -1 out of range."},
        {[&] { notations.DeleteNotation(1); }, "Index 1 out of range."},
        {[&] { notations.UpdateNotation(1, QStringLiteral("x"), 0); }, "Index 1 out of range."},
        {[&] { notations.UpdateNotationType(0, QStringLiteral("x"), 0); }, "Index 0 out of range."},
        // Another reference identity that is no record's: the read has nothing to read.
        {[&] { notations.SetReference(-1); }, "Poznámky nelze přiřadit: záznam nemá referenční identitu!"},
    };
    for (const Case& c : cases) {
        // Emptied before each call, so the comparison covers that call's message alone.
        shown.texts.clear();
        c.call();
        EXPECT_EQ(shown.texts, QStringList{QString::fromUtf8(c.shown)});
    }
    // The refused calls left the one stored notation in place and added nothing.
    EXPECT_EQ(Stored().size(), 1u);

    // Pointing at the same record again reads nothing; another record is read.
    notations.SetReference(QStringLiteral("GLO_KRAJE"), region);
    EXPECT_EQ(notations.Count(), 1);
    DbSession novak(db, QStringLiteral("NOVAK"));
    // A null first argument makes the procedure add a notation, as the later count of two rows
    // shows. It runs on another connection, so the component does not learn of it.
    novak.Execute(QStringLiteral("EXECUTE PROCEDURE P_SYS$NOTATIONS_UPDATE(NULL, :R, NULL, 'další')"),
                  {{"R", notations.IDReference()}});
    novak.Commit();
    notations.SetReference(QStringLiteral("GLO_KRAJE"), region);
    EXPECT_EQ(notations.Count(), 1);
    // Deactivating forgets the reference and empties the grid, but both notations stay in the
    // database.
    notations.SetActive(false);
    EXPECT_EQ(notations.IDReference(), -1);
    EXPECT_EQ(notations.Count(), 0);
    EXPECT_EQ(Stored().size(), 2u);
}

// Types come for the table: its own and those of every table. Types the program adds are of the
// second kind; renaming and deleting go to the database.
TEST_F(NotationsTest, NotationTypesOfATable)
{
    // The table name is stored in lower case and still matches GLO_KRAJE, so the comparison
    // ignores case.
    sysdba.Execute(QStringLiteral(
        "INSERT INTO SYS$NOTATION_TYPES (TABLE_NAME, \"TYPE\") VALUES ('glo_kraje', 'Návštěva')"));
    // This type belongs to another table, so the page for GLO_KRAJE must not offer it: its count
    // is 1.
    sysdba.Execute(QStringLiteral(
        "INSERT INTO SYS$NOTATION_TYPES (TABLE_NAME, \"TYPE\") VALUES ('GLO_FIRMY', 'Objednávka')"));
    sysdba.Commit();
    Page page(db, region);
    ASSERT_EQ(page.notations.TypeCount(), 1);
    TacRecordsModel& types = *page.notations.NotationTypes();
    EXPECT_EQ(types.Value(0, QStringLiteral("TYPE")).AsString(), QStringLiteral("Návštěva"));

    page.notations.AddNotationType(QStringLiteral("Telefonát"), 0);
    ASSERT_EQ(page.notations.TypeCount(), 2);
    const Variant phoneCall = types.Value(1, QStringLiteral("ID"));
    ASSERT_FALSE(phoneCall.IsEmptyOrNull());
    page.notations.UpdateNotationType(1, QStringLiteral("Hovor"), 0);
    // This notation uses the new type, which is what makes deleting the type interesting below.
    page.notations.AddNotation(QStringLiteral("Volal"), phoneCall.AsInt());

    // The constructor points the page at GLO_KRAJE first; it is then switched to the other table
    // and activated for it.
    Page firms(db, region);
    firms.notations.SetTableName(QStringLiteral("GLO_FIRMY"));
    firms.notations.SetActive(true);
    // The renamed shared type and the table's own one, in alphabetical order. Návštěva is missing
    // because it belongs to GLO_KRAJE.
    ASSERT_EQ(firms.notations.TypeCount(), 2);
    EXPECT_EQ(firms.notations.NotationTypes()->Value(0, QStringLiteral("TYPE")).AsString(),
              QStringLiteral("Hovor"));
    EXPECT_EQ(firms.notations.NotationTypes()->Value(1, QStringLiteral("TYPE")).AsString(),
              QStringLiteral("Objednávka"));

    // Deleting a type in use does not delete its notation. After reading again the notation is
    // still there, with a null type.
    page.notations.DeleteNotationType(1);
    EXPECT_EQ(page.notations.TypeCount(), 1);
    page.notations.NotationsRead();
    ASSERT_EQ(page.notations.Count(), 1);
    EXPECT_TRUE(page.Model().Value(0, QStringLiteral("ID_NOTATION_TYPE")).IsNull());
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}
