/*
 * Checks the books model against a live database that two connections share. The fixture commits
 * its starting rows through the SYSDBA connection, then opens the periods model and the books
 * model on another one, so whatever a model knows has come to it through the database. Tests write
 * either through the model's own objects or by plain SQL, and wait until the event of that write
 * has changed the memory of the model. A registered probe counts the notifications, while the
 * collected error texts tell a refusal that was shown from one that was thrown.
 */
#include "CentreTestSupport.h"
#include "OrgModelsSupport.h"

#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_Periods.h"

#include "data/Field.h"

#include <gtest/gtest.h>

#include <optional>

using kis::Variant;
using kis::test::DbSession;
using kis::test::WaitFor;

namespace {

// Keeps the order of the model, so a comparison with a list such as FV, POK checks the sequence as
// well as the content.
QStringList Codes(const TacBooks& books)
{
    QStringList codes;
    for (int i = 0; i < books.GetCount(); ++i)
        codes << books.GetItem(i)->Code();
    return codes;
}

// A company database with the years 2024 and 2025, a book type of invoices (numbered
// "FV{RRRR}/####" in an uninterrupted series) and its book FV; SPRAVCE administers through the
// models, SYSDBA works behind their backs.
class TacBooksTest : public ::testing::Test
{
protected:
    UnpacedEvents unpaced;
    void SetUp() override
    {
        GrantTestUsers(db);
        y2024 = InsertPeriod(QStringLiteral("Rok 2024"), QDate(2024, 1, 1));
        y2025 = InsertPeriod(QStringLiteral("Rok 2025"), QDate(2025, 1, 1));
        invoices = other
                       .Execute(QStringLiteral("INSERT INTO SYS$BOOKS_TYPES (NAME, DESCRIPTION, TABLE_NAME, "
                                               "DEF_DOC_NO_MASK) VALUES ('Faktury', 'Vydané faktury', "
                                               "'sys$states_options', 'FV{RRRR}/####') RETURNING ID"))["ID"]
                       .AsInt();
        fv = InsertBook(invoices, QStringLiteral("FV"));
        // The models read in transactions of another connection, which see none of these rows
        // before the commit.
        other.Commit();
        // Opened here and not as a plain member, because the grants and the committed rows have to
        // be there first.
        admin.emplace(db, QStringLiteral("SPRAVCE"));
        periods.setObjectName(QStringLiteral("Periods"));
        periods.SetTransaction(&admin->transaction);
        // The books model is handed this object and its details point to periods in it, so it is
        // loaded before any test builds a books model.
        periods.SetActive(true);
    }

    int InsertPeriod(const QString& name, QDate from)
    {
        // The last day is one year on, less a day: 2024-01-01 gives 2024-12-31, in a leap year
        // too. The leading colons reach the free function that this member hides.
        return ::InsertPeriod(other, name, from, from.addYears(1).addDays(-1));
    }

    int InsertBook(int type, const QString& code) { return ::InsertBook(other, type, code); }

    // Periods, transaction and listener are set before the activation. The probe therefore hears
    // the notification of the activation itself, and a test that counts later ones sets the
    // counter back first. The model keeps the address of the probe, which as a member of the
    // fixture outlives a model held in a test body.
    std::unique_ptr<TacBooks> Model(TestConnection& connection)
    {
        auto model = std::make_unique<TacBooks>();
        model->setObjectName(QStringLiteral("Books"));
        model->SetPeriods(&periods);
        model->SetTransaction(&connection.transaction);
        model->RegisterForMsg(&probe);
        model->SetActive(true);
        // An ASSERT would not compile here, since it returns without a value and this function
        // returns the model.
        EXPECT_TRUE(model->Active());
        return model;
    }

    // Members are destroyed from the last to the first: the periods go before the connection whose
    // transaction they use, and both connections go before the database.
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    ShownErrors shown;
    DbSession other{db, QStringLiteral("SYSDBA"), {}};
    std::optional<TestConnection> admin;
    TacPeriods periods;
    TBooksProbe probe;
    int y2024 = 0, y2025 = 0, invoices = 0, fv = 0;
};

TEST_F(TacBooksTest, ActivationLoadsBooksAndTypesAndDetailsOnFirstUse)
{
    auto model = Model(*admin);
    EXPECT_EQ(probe.calls, 1);
    // Loading must not leave its transaction open, or the model would hold a snapshot for as long
    // as it lives.
    EXPECT_FALSE(admin->transaction.InTransaction());
    EXPECT_EQ(Codes(*model), QStringList{"FV"});
    TacBook* book = model->BookByID(fv);
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->TypeName(), QStringLiteral("Faktury"));
    EXPECT_EQ(book->Description(), QStringLiteral("Kniha FV"));
    EXPECT_EQ(model->BookNameByID(fv), QStringLiteral("FV"));
    // The id -1 has a name of its own, while an unknown id gives an empty text and no exception.
    EXPECT_EQ(model->BookNameByID(-1), QStringLiteral("Vše"));
    EXPECT_EQ(model->BookNameByID(9999), QString());
    // The type was inserted with a table name in small letters and is found by one in mixed case,
    // so the search ignores case. A table without a book type gives -1.
    EXPECT_EQ(model->BookTypeByTableName(QStringLiteral("Sys$States_Options")), invoices);
    EXPECT_EQ(model->BookTypeByTableName(QStringLiteral("TEL_HOVORY")), -1);
    const TacBookType* type = model->BookTypes().BookTypeByID(invoices);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->Defaults().DocNoMask, QStringLiteral("FV{RRRR}/####"));
    EXPECT_TRUE(type->Defaults().Active);
    EXPECT_EQ(type->Defaults().StartNumber, 1);

    // The book got a detail for each period, with its type's defaults.
    EXPECT_FALSE(book->DetailsLoaded());
    // Asking for the count is what loads the details: two periods exist, so there are two.
    EXPECT_EQ(book->GetDetailsCount(), 2);
    EXPECT_TRUE(book->DetailsLoaded());
    const std::shared_ptr<TacBookDetail> detail = book->DetailByPeriod(y2025);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->Period(), periods.PeriodByID(y2025));
    EXPECT_EQ(detail->DocNoMask(), QStringLiteral("FV{RRRR}/####"));
    EXPECT_EQ(detail->NextNumberType(), nnUninterruptSeries);
    // The search by id gives back the same shared object, not an equal copy.
    EXPECT_EQ(model->BookDetailByID(detail->ID()), detail);
    EXPECT_TRUE(model->BookActive(fv, y2025));
    // An unknown period or an unknown book counts as not active instead of raising.
    EXPECT_FALSE(model->BookActive(fv, 9999));
    EXPECT_FALSE(model->BookActive(9999, y2025));
    // One book is loaded, so index 1 is the first one past the end.
    EXPECT_THROW(model->GetItem(1), std::out_of_range);
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacBooksTest, DetailsHoldNoTransactionOfTheirOwn)
{
    auto model = Model(*admin);
    ASSERT_EQ(model->BookByID(fv)->GetDetailsCount(), 2);
    // Asks the server itself, through the monitoring tables, how many transactions the user
    // SPRAVCE has running. The query runs as SYSDBA because an ordinary user sees just his own
    // attachments there.
    const auto running = other.Select(QStringLiteral(
        "SELECT COUNT(*) AS N FROM MON$TRANSACTIONS T JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = "
        "T.MON$ATTACHMENT_ID WHERE A.MON$USER = 'SPRAVCE'"));
    EXPECT_EQ(running[0].value("N").AsInt(), 0);

    // Additional properties: the table of the type, edited in a transaction that lives while the
    // table does.
    const std::shared_ptr<TacBookDetail> detail = model->BookByID(fv)->DetailByPeriod(y2024);
    TacTable* table = detail->GetAdditionalProperties();
    ASSERT_NE(table, nullptr) << shown.texts.join(u'|').toStdString();
    EXPECT_TRUE(table->FieldByName(QStringLiteral("ID")).ReadOnly());
    EXPECT_TRUE(table->FieldByName(QStringLiteral("ID_REFERENCE")).ReadOnly());
    // The set of rows is fixed: existing options can be edited, but none can be added, and both
    // key fields are locked.
    EXPECT_THROW(table->Append(), EBooksException);
    ASSERT_TRUE(table->Locate(QStringLiteral("TABLE_NAME"), Variant(QStringLiteral("GLO_UTVARY"))));
    table->Edit();
    table->FieldByName(QStringLiteral("SUP_ACTIVATED")).SetValue(Variant(1));
    table->Post();
    // Reads through the other connection, so it shows what has been committed and not what the
    // table has merely posted.
    const auto stored = [&] {
        return other
            .Select(QStringLiteral(
                "SELECT SUP_ACTIVATED FROM SYS$STATES_OPTIONS WHERE TABLE_NAME = 'GLO_UTVARY'"))[0]
            .value("SUP_ACTIVATED")
            .AsInt();
    };
    // Post leaves the change in the open transaction of the table, hence still 0. The update call
    // below commits it and the same query gives 1.
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(detail->UpdateAditionalProperties());
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacBooksTest, WritesOfTheAdministrationReachMemoryThroughTheEvents)
{
    auto model = Model(*admin);
    probe.calls = 0;

    // The new book is told at once and again when its insert event has added it.
    const int fp = model->AddBook(invoices, QStringLiteral("FP"), QStringLiteral("Přijaté faktury"));
    ASSERT_GT(fp, 0);
    // The row is already in the database, but memory follows when the event is processed, so the
    // book is still missing right after the call.
    EXPECT_FALSE(model->BookExist(fp));
    EXPECT_EQ(probe.calls, 1);
    ASSERT_TRUE(WaitFor([&] { return model->BookExist(fp); }));
    EXPECT_EQ(probe.calls, 2);

    EXPECT_TRUE(
        model->BookByID(fp)->Update(invoices, QStringLiteral("FP2"), QStringLiteral("Došlé faktury")));
    ASSERT_TRUE(WaitFor([&] { return model->BookNameByID(fp) == QStringLiteral("FP2"); }));
    EXPECT_EQ(model->BookByID(fp)->Description(), QStringLiteral("Došlé faktury"));

    // A detail change marks the details stale without telling anybody.
    TacBook* book = model->BookByID(fv);
    // A shared pointer keeps this detail alive after the book has replaced it, which the check on
    // the old object below relies on.
    std::shared_ptr<TacBookDetail> detail = book->DetailByPeriod(y2025);
    // A copy: changing it leaves the detail as it was until Update writes the values.
    TacBookTypeDefaults settings = detail->Settings();
    settings.Active = false;
    settings.NextNumberType = nnContinuousSeries;
    const int told = probe.calls;
    ASSERT_TRUE(detail->Update(settings));
    ASSERT_TRUE(WaitFor([&] { return !book->DetailsLoaded(); }));
    // This question loads the stale details again, so it already answers with the stored value.
    EXPECT_FALSE(model->BookActive(fv, y2025));
    EXPECT_EQ(book->DetailByPeriod(y2025)->NextNumberType(), nnContinuousSeries);
    // The replaced detail stays usable for whoever still holds it.
    EXPECT_TRUE(detail->Active());
    EXPECT_EQ(probe.calls, told);

    // Type defaults.
    TacBookTypeDefaults defaults = model->BookTypes().BookTypeByID(invoices)->Defaults();
    defaults.DocNoMask = QStringLiteral("F####");
    defaults.StartNumber = 100;
    ASSERT_TRUE(model->BookTypes().BookTypeByID(invoices)->UpdateDefaults(defaults));
    ASSERT_TRUE(
        WaitFor([&] { return model->BookTypes().BookTypeByID(invoices)->Defaults().StartNumber == 100; }));
    EXPECT_EQ(model->BookTypes().BookTypeByID(invoices)->Defaults().DocNoMask, QStringLiteral("F####"));
    // The name was inserted in small letters and comes back in capitals. Changing the defaults
    // leaves it alone.
    EXPECT_EQ(model->BookTypes().BookTypeByID(invoices)->TableName(), QStringLiteral("SYS$STATES_OPTIONS"));

    // A deletion leaves memory at once.
    probe.calls = 0;
    // No waiting here, unlike after AddBook: the book is gone and the listener told by the time
    // the call returns.
    EXPECT_TRUE(model->DeleteBookByID(fp));
    EXPECT_FALSE(model->BookExist(fp));
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TacBooksTest, RefusedWritesPassTheErrorOrShowIt)
{
    TestConnection user(db, QStringLiteral("NOVAK"));
    auto model = Model(user);
    // Adding and deleting through the model pass the exception on to the caller, and neither may
    // leave a transaction open or change memory.
    EXPECT_THROW(model->AddBook(invoices, QStringLiteral("X"), QString()), std::exception);
    EXPECT_THROW(model->DeleteBookByID(fv), std::exception);
    EXPECT_TRUE(model->BookExist(fv));
    EXPECT_FALSE(user.transaction.InTransaction());
    EXPECT_TRUE(shown.texts.isEmpty());
    // Update of a book and UpdateDefaults of a type take the other way: they show the error and
    // return false, hence two texts for the two calls.
    EXPECT_FALSE(model->BookByID(fv)->Update(invoices, QStringLiteral("Y"), QString()));
    EXPECT_FALSE(model->BookTypes().BookTypeByID(invoices)->UpdateDefaults({}));
    EXPECT_EQ(shown.texts.size(), 2);
}

TEST_F(TacBooksTest, ChangesOfAnotherClientArriveAndAListenerThatRaisesStopsTheOthers)
{
    auto model = Model(*admin);
    TBooksProbe raising;
    raising.raise = true;
    TBooksProbe after;
    // Listeners are called in the order of registration: probe, raising, after. The first is told,
    // the second raises, and the third hears nothing.
    model->RegisterForMsg(&raising);
    model->RegisterForMsg(&after);
    probe.calls = 0;

    const int pok = InsertBook(invoices, QStringLiteral("POK"));
    // Firebird delivers events at commit, so the model cannot learn of the book before this line.
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return model->BookExist(pok); }));
    EXPECT_EQ(Codes(*model), (QStringList{"FV", "POK"}));
    EXPECT_EQ(probe.calls, 1);
    EXPECT_EQ(raising.calls, 1);
    EXPECT_EQ(after.calls, 0);
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("Posluchač selhal")));

    // A new period brings details to every book; they are read when next needed.
    TacBook* book = model->BookByID(fv);
    // Loads the details first, as otherwise the wait for them to become stale would be over at
    // once.
    ASSERT_EQ(book->GetDetailsCount(), 2);
    const int y2026 = InsertPeriod(QStringLiteral("Rok 2026"), QDate(2026, 1, 1));
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return !book->DetailsLoaded(); }));
    EXPECT_EQ(book->GetDetailsCount(), 3);
    EXPECT_NE(book->DetailByPeriod(y2026), nullptr);
}

} // namespace
