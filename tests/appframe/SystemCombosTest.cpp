/*
 * Checks the combo boxes that choose a period, a segment of it and a book, against models filled
 * from a test database. The period combo drives its segment combo: activation, selection and
 * switching off all pass from the first to the second. The book combo filters by period and type.
 * In each combo the first item stands for "all" and has the ID -1. The rows are inserted and
 * committed by SYSDBA before the models load them through another connection.
 */
#include "CentreTestSupport.h"
#include "OrgModelsSupport.h"

#include "appframe/ac_Books.h"
#include "appframe/ac_CentreLink.h"
#include "appframe/ac_Periods.h"
#include "appframe/rps_SystemCombos.h"

#include <gtest/gtest.h>

#include <optional>

using kis::test::DbSession;

namespace {

QString All()
{
    return CentreMessage(QStringLiteral("messages.captions.all_items"));
}

// The item texts in display order, so that a comparison checks order as well as content.
QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

// The years 2024 (with two half-year segments) and 2025; the books FV (off in 2025), FP (without
// settings for 2025) and a book of another type. The selectors work on models of SPRAVCE.
class SystemCombosTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantTestUsers(db);
        // The periods come first because the segments and the book details refer to them.
        y2024 = InsertPeriod(other, QStringLiteral("Rok 2024"), QDate(2024, 1, 1), QDate(2024, 12, 31));
        y2025 = InsertPeriod(other, QStringLiteral("Rok 2025"), QDate(2025, 1, 1), QDate(2025, 12, 31));
        h1 = InsertSegment(QStringLiteral("1. pololetí"), QDate(2024, 1, 1));
        h2 = InsertSegment(QStringLiteral("2. pololetí"), QDate(2024, 7, 1));
        const int invoices = InsertType(QStringLiteral("Faktury"));
        const int orders = InsertType(QStringLiteral("Objednávky"));
        fv = InsertBook(invoices, QStringLiteral("FV"));
        fp = InsertBook(invoices, QStringLiteral("FP"));
        InsertBook(orders, QStringLiteral("OBJ"));
        // Two different cases for 2025: FV has a details row that switches it off, while FP has no
        // row at all.
        other.Execute(
            QStringLiteral("UPDATE SYS$BOOKS_DETAILS SET ACTIVE = 0 WHERE ID_BOOK = :B AND ID_PERIOD = :P"),
            {{"B", fv}, {"P", y2025}});
        other.Execute(QStringLiteral("DELETE FROM SYS$BOOKS_DETAILS WHERE ID_BOOK = :B AND ID_PERIOD = :P"),
                      {{"B", fp}, {"P", y2025}});
        // The models load through a connection of their own and see only committed rows.
        other.Commit();
        admin.emplace(db, QStringLiteral("SPRAVCE"));
        // The periods are loaded before the books, which get a pointer to them before their own
        // activation.
        periods.SetTransaction(&admin->transaction);
        periods.SetActive(true);
        books.SetPeriods(&periods);
        books.SetTransaction(&admin->transaction);
        books.SetActive(true);
        invoiceType = invoices;
    }

    // Adds a half-year to 2024, always that year. The end is six months on less one day: from 1
    // July 2024 it goes to 1 January 2025 and back to 31 December 2024.
    int InsertSegment(const QString& name, QDate from)
    {
        return other
            .Execute(QStringLiteral("INSERT INTO SYS$PERIOD_SEGMENTS (ID_PERIOD, NAME, \"GROUP\", DATE_FROM, "
                                    "DATE_TO) VALUES (:P, :N, 'Pololetí', :F, :T) RETURNING ID"),
                     {{"P", y2024}, {"N", name}, {"F", from}, {"T", from.addMonths(6).addDays(-1)}})["ID"]
            .AsInt();
    }

    int InsertType(const QString& name)
    {
        return other
            .Execute(QStringLiteral("INSERT INTO SYS$BOOKS_TYPES (NAME, DESCRIPTION, TABLE_NAME) "
                                    "VALUES (:N, :N, 'sys$states_options') RETURNING ID"),
                     {{"N", name}})["ID"]
            .AsInt();
    }

    int InsertBook(int type, const QString& code) { return ::InsertBook(other, type, code); }

    kis::test::TestDatabase db{kis::fb::DatabaseKind::Base};
    ShownErrors shown;
    DbSession other{db, QStringLiteral("SYSDBA"), {}};
    // Declared before the two models, so it is destroyed after them; both hold a pointer to its
    // transaction.
    std::optional<TestConnection> admin;
    TacPeriods periods;
    TacBooks books;
    int y2024 = 0, y2025 = 0, h1 = 0, h2 = 0, fv = 0, fp = 0, invoiceType = 0;
};

TEST_F(SystemCombosTest, ASegmentComboListsTheSegmentsOfThePeriodChosen)
{
    TrpsPeriodsComboBox period;
    period.SetPeriods(&periods);
    TrpsPeriodSegmentsComboBox segment;
    segment.SetPeriodsCombo(&period);
    QStringList order;
    QObject::connect(&period, &TrpsPeriodsComboBox::Change, [&] { order << QStringLiteral("období"); });
    QObject::connect(&segment, &TrpsPeriodSegmentsComboBox::Change,
                     [&] { order << QStringLiteral("členění"); });

    EXPECT_EQ(period.GetID(), -1);
    // A default set before activation is only remembered; the combo selects it once it has been
    // filled.
    period.SetDefaultID(y2025);
    period.SetActive(true);
    ASSERT_TRUE(period.Active());
    // The segment combo was never activated itself: it follows its period combo.
    EXPECT_TRUE(segment.Active());
    EXPECT_EQ(Items(period), (QStringList{All(), "Rok 2024", "Rok 2025"}));
    EXPECT_EQ(period.GetID(), y2025);
    EXPECT_EQ(period.GetDateTo(), QDate(2025, 12, 31));
    // The year 2025 has no segments, so only the "all" item is left.
    EXPECT_EQ(Items(segment), QStringList{All()});

    // The segments follow the period once, before the period reports its change.
    order.clear();
    // Each item carries its period's ID as data, which findData looks up.
    period.setCurrentIndex(period.findData(y2024));
    EXPECT_EQ(order, (QStringList{"členění", "období"}));
    EXPECT_EQ(Items(segment), (QStringList{All(), "1. pololetí", "2. pololetí"}));
    EXPECT_TRUE(segment.isEnabled());
    segment.SetID(h2);
    EXPECT_EQ(segment.GetID(), h2);
    EXPECT_EQ(segment.GetDateFrom(), QDate(2024, 7, 1));
    EXPECT_EQ(segment.GetGroup(), QStringLiteral("Pololetí"));

    // "All" periods, also for an unknown one: the segment combo is disabled and shows "all".
    for (int id : {0, -1, 9999}) {
        // Going back to 2024 each time makes every ID cause a real change; otherwise the second
        // and third would start from "all" already.
        period.SetID(y2024);
        period.SetID(id);
        EXPECT_EQ(period.GetID(), -1) << id;
    }
    EXPECT_EQ(period.GetDateFrom(), QDate());
    EXPECT_FALSE(segment.isEnabled());
    EXPECT_EQ(segment.GetID(), -1);

    // A renamed period keeps its place in the choice.
    period.SetID(y2024);
    // The rename goes through the model, and the combo must refresh its text without losing the
    // selected ID.
    ASSERT_TRUE(
        periods.Update(y2024, QDate(2024, 1, 1), QDate(2024, 12, 31), QStringLiteral("Rok 2024 (uzavřený)")));
    EXPECT_EQ(period.currentText(), QStringLiteral("Rok 2024 (uzavřený)"));
    EXPECT_EQ(period.GetID(), y2024);

    // The periods go inactive: the period combo switches off and its segment combo with it.
    periods.SetActive(false);
    EXPECT_FALSE(period.Active());
    EXPECT_FALSE(segment.Active());
    EXPECT_EQ(segment.GetID(), -1);
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

TEST_F(SystemCombosTest, DestroyingEitherComboOfAPairFirstIsSafe)
{
    // If the period combo goes first, the segment combo must forget its pointer and switch off. If
    // the segment combo goes first, the later change of period must not reach the destroyed
    // object.
    for (bool periodFirst : {true, false}) {
        auto period = std::make_unique<TrpsPeriodsComboBox>();
        auto segment = std::make_unique<TrpsPeriodSegmentsComboBox>();
        period->SetPeriods(&periods);
        segment->SetPeriodsCombo(period.get());
        period->SetActive(true);
        if (periodFirst) {
            period.reset();
            EXPECT_EQ(segment->PeriodsCombo(), nullptr);
            EXPECT_FALSE(segment->Active());
        } else {
            segment.reset();
            period->setCurrentIndex(1);
        }
    }
}

TEST_F(SystemCombosTest, ABookComboListsTheBooksActiveInThePeriod)
{
    TrpsBooksComboBox combo;
    combo.SetBooks(&books);
    EXPECT_FALSE(combo.isEnabled());
    combo.SetActive(true);
    EXPECT_TRUE(combo.isEnabled());
    EXPECT_EQ(Items(combo), QStringList{All()}); // no period chosen yet

    // A type of -1 means all types. In 2025 the invoice books shrink to FP: FV is switched off
    // there, while a book without a details row still counts as active.
    struct Case
    {
        int period;
        int type;
        QStringList items;
    };
    for (const Case& c :
         {Case{y2024, -1, {All(), "FV", "FP", "OBJ"}}, Case{y2024, invoiceType, {All(), "FV", "FP"}},
          Case{y2025, invoiceType, {All(), "FP"}}}) {
        // Both setters run before the list is compared, since the items depend on the period and
        // the type together.
        combo.SetIDPeriod(c.period);
        combo.SetBookType(c.type);
        EXPECT_EQ(Items(combo), c.items) << c.period << " " << c.type;
    }
    // An unknown type means every type, the list waits for the next refill.
    combo.SetBookType(555);
    EXPECT_EQ(combo.BookType(), -1);

    // The list still shows the invoice books of 2025, so FP can be selected, but FV is not in it
    // and raises an error. The period combo differs: there an unknown ID falls back to "all".
    combo.SetID(fp);
    EXPECT_EQ(combo.GetCode(), QStringLiteral("FP"));
    EXPECT_EQ(combo.GetDescription(), QStringLiteral("Kniha FP"));
    EXPECT_EQ(combo.GetFilterID(), QString::number(fp));
    EXPECT_THROW(combo.SetID(fv), ESystemComboBoxError);
    // Zero selects "all", for which the filter text is the word Null and not a number, and no book
    // object is returned.
    combo.SetID(0);
    EXPECT_EQ(combo.GetID(), -1);
    EXPECT_EQ(combo.GetFilterID(), QStringLiteral("Null"));
    EXPECT_EQ(combo.GetDescription(), CentreMessage(QStringLiteral("messages.captions.no_selection")));
    EXPECT_EQ(combo.GetBook(), nullptr);

    combo.SetActive(false);
    EXPECT_FALSE(combo.isEnabled());
    EXPECT_EQ(Items(combo), QStringList{All()});
}

} // namespace
