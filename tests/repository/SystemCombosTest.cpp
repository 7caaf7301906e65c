/*
 * Checks the period, segment and book combos against the fixture's models. A choice in the period
 * combo refills the segment combo linked to it, while the book combo is narrowed by a period ID
 * and a book type set from outside. The tests compare the lists, the chosen IDs and the order of
 * change signals, then take away the model, a partner combo or the active state and look at what
 * remains.
 */
#include "SelectorsFixture.h"

#include "repository/controls/rps_SystemCombos.h"

namespace {

using SystemCombosTest = SelectorsFixture;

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
    // The default is only remembered here; activation applies it, and GetID goes from -1 to y2025.
    // The linked segment combo is never activated by the test, it switches on with the period.
    period.SetDefaultID(y2025);
    period.SetActive(true);
    ASSERT_TRUE(period.Active());
    EXPECT_TRUE(segment.Active());
    EXPECT_EQ(Items(period), (QStringList{All(), "Rok 2024", "Rok 2025"}));
    EXPECT_EQ(period.GetID(), y2025);
    EXPECT_EQ(period.GetDateTo(), QDate(2025, 12, 31));
    EXPECT_EQ(Items(segment), QStringList{All()});

    // The segments follow the period once, before the period reports its change.
    order.clear();
    period.setCurrentIndex(period.findData(y2024));
    // One entry from each combo also proves that neither reports twice. The tool bar items report
    // the other way round, the period first.
    EXPECT_EQ(order, (QStringList{"členění", "období"}));
    EXPECT_EQ(Items(segment), (QStringList{All(), "1. pololetí", "2. pololetí"}));
    EXPECT_TRUE(segment.isEnabled());
    segment.SetID(h2);
    EXPECT_EQ(segment.GetID(), h2);
    EXPECT_EQ(segment.GetDateFrom(), QDate(2024, 7, 1));
    EXPECT_EQ(segment.GetGroup(), QStringLiteral("Pololetí"));

    // "All" periods, also for an unknown one: the segment combo is disabled and shows "all".
    for (int id : {0, -1, 9999}) {
        // Goes back to a real period before each ID, otherwise the second and third rounds would
        // start from -1 and prove nothing.
        period.SetID(y2024);
        period.SetID(id);
        EXPECT_EQ(period.GetID(), -1) << id;
    }
    EXPECT_EQ(period.GetDateFrom(), QDate());
    EXPECT_FALSE(segment.isEnabled());
    EXPECT_EQ(segment.GetID(), -1);

    // A renamed period keeps its place in the choice.
    period.SetID(y2024);
    // The rename goes through the model itself, and the combo must show it as soon as Update
    // returns, without waiting for a database event.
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
            // Index 1 is "Rok 2024". The change would reach for the destroyed segment combo if the
            // period still held a link to it.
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

    struct Case
    {
        int period;
        int type;
        QStringList items;
    };
    // Type -1 stands for all types. In 2025 FV drops out because its settings are switched off,
    // yet FP stays although it has no settings row for that year; the tool bar item leaves out
    // both.
    for (const Case& c :
         {Case{y2024, -1, {All(), "FV", "FP", "OBJ"}}, Case{y2024, invoiceType, {All(), "FV", "FP"}},
          Case{y2025, invoiceType, {All(), "FP"}}}) {
        combo.SetIDPeriod(c.period);
        combo.SetBookType(c.type);
        EXPECT_EQ(Items(combo), c.items) << c.period << " " << c.type;
    }
    // An unknown type means every type, the list waits for the next refill.
    combo.SetBookType(555);
    EXPECT_EQ(combo.BookType(), -1);

    combo.SetID(fp);
    EXPECT_EQ(combo.GetCode(), QStringLiteral("FP"));
    EXPECT_EQ(combo.GetDescription(), QStringLiteral("Kniha FP"));
    EXPECT_EQ(combo.GetFilterID(), QString::number(fp));
    // The period is still 2025, so FV is not in the list and choosing it throws. The period combo
    // differs: an unknown ID there falls back to "all".
    EXPECT_THROW(combo.SetID(fv), ESystemComboBoxError);
    combo.SetID(0);
    EXPECT_EQ(combo.GetID(), -1);
    EXPECT_EQ(combo.GetFilterID(), QStringLiteral("Null"));
    EXPECT_EQ(combo.GetDescription(), CentreMessage(QStringLiteral("messages.captions.no_selection")));
    EXPECT_EQ(combo.GetBook(), nullptr);

    combo.SetActive(false);
    EXPECT_FALSE(combo.isEnabled());
    // An inactive combo keeps its "all" item, where the tool bar item is left with an empty list.
    EXPECT_EQ(Items(combo), QStringList{All()});
}

} // namespace
