#include "SelectorsFixture.h"

#include "repository/controls/rps_SystemBarCombos.h"

#include <QComboBox>
#include <QMainWindow>
#include <QToolBar>

namespace {

using kis::test::WaitFor;
using SystemBarCombosTest = SelectorsFixture;

const QString Vse = QStringLiteral("Vše");

// A period item with its segment item on a tool bar, as a list window shows them.
struct PeriodBar
{
    explicit PeriodBar(TacPeriods& periods)
    {
        period->SetPeriods(&periods);
        segment->SetPeriodsBarCombo(period);
        period->OnChange = [this](QObject*) { order << QStringLiteral("období"); };
        segment->OnChange = [this](QObject*) { order << QStringLiteral("členění"); };
        bar->addAction(period);
        bar->addAction(segment);
        window.resize(420, 60);
    }

    QMainWindow window;
    QToolBar* bar = window.addToolBar(QStringLiteral("Období"));
    TrpsPeriodsBarComboBox* period = new TrpsPeriodsBarComboBox(&window);
    TrpsPeriodSegmentsBarComboBox* segment = new TrpsPeriodSegmentsBarComboBox(&window);
    QStringList order;
};

TEST_F(SystemBarCombosTest, PeriodAndSegmentItemsFollowTheModelAndEachOther)
{
    PeriodBar bar(periods);
    EXPECT_FALSE(bar.period->Combo()->isEnabled());
    bar.period->SetDefaultID(y2024);
    bar.period->SetActive(true);
    ASSERT_TRUE(bar.period->Active());
    ASSERT_TRUE(bar.segment->Active());
    EXPECT_EQ(Items(*bar.period->Combo()), (QStringList{Vse, "Rok 2024", "Rok 2025"}));
    EXPECT_EQ(bar.period->GetID(), y2024);
    EXPECT_TRUE(bar.order.isEmpty()); // activation reports no choice

    // The user picks the other year and back: the segments are rebuilt with "Vše" chosen, the
    // period reports first.
    bar.period->SetItemIndex(2);
    EXPECT_EQ(bar.order, (QStringList{"období", "členění"}));
    EXPECT_EQ(Items(*bar.segment->Combo()), QStringList{Vse});
    bar.period->SetItemIndex(1);
    EXPECT_EQ(Items(*bar.segment->Combo()), (QStringList{Vse, "1. pololetí", "2. pololetí"}));
    EXPECT_TRUE(bar.segment->Combo()->isEnabled());
    bar.segment->SetID(h2);
    EXPECT_EQ(bar.segment->GetID(), h2);
    EXPECT_EQ(bar.segment->GetDateTo(), QDate(2024, 12, 31));
    EXPECT_EQ(bar.segment->GetGroup(), QStringLiteral("Pololetí"));
    EXPECT_TRUE(kis::test::SaveArtifact(bar.window, QStringLiteral("rps-period-bar-combos.png")));

    // "Vše" disables the segments and shows "Vše" there; so does an ID nobody knows.
    for (int id : {-1, 0, 9999}) {
        bar.period->SetID(y2024);
        bar.period->SetID(id);
        EXPECT_EQ(bar.period->GetID(), -1) << id;
        EXPECT_EQ(bar.segment->GetID(), -1) << id;
        EXPECT_FALSE(bar.segment->Combo()->isEnabled()) << id;
    }
    EXPECT_EQ(bar.period->GetDateFrom(), QDate());

    // A period another client adds appears without a restart and the choice stays.
    bar.period->SetID(y2025);
    int itemsChanges = 0;
    bar.period->OnItemsChange = [&](QObject*) { ++itemsChanges; };
    const int y2026 = InsertPeriod(other, QStringLiteral("Rok 2026"), QDate(2026, 1, 1), QDate(2026, 12, 31));
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return bar.period->Combo()->findData(y2026) > 0; }));
    EXPECT_EQ(Items(*bar.period->Combo()), (QStringList{Vse, "Rok 2024", "Rok 2025", "Rok 2026"}));
    EXPECT_EQ(bar.period->GetID(), y2025);
    EXPECT_GT(itemsChanges, 0);

    // The periods go inactive: both items switch off and are disabled.
    periods.SetActive(false);
    EXPECT_FALSE(bar.period->Active());
    EXPECT_FALSE(bar.segment->Active());
    EXPECT_FALSE(bar.period->Combo()->isEnabled());
    EXPECT_FALSE(bar.segment->Combo()->isEnabled());
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

TEST_F(SystemBarCombosTest, DestroyingThePeriodItemUnlinksItsSegmentItem)
{
    auto period = std::make_unique<TrpsPeriodsBarComboBox>();
    TrpsPeriodSegmentsBarComboBox segment;
    period->SetPeriods(&periods);
    segment.SetPeriodsBarCombo(period.get());
    period->SetActive(true);
    period.reset();
    EXPECT_EQ(segment.PeriodsBarCombo(), nullptr);
    EXPECT_FALSE(segment.Active());
    EXPECT_EQ(segment.GetID(), -1);
}

TEST_F(SystemBarCombosTest, BookItemListsOnlyBooksSetUpForThePeriod)
{
    TrpsBooksBarComboBox combo;
    combo.SetBooks(&books);
    combo.SetBookType(invoiceType);
    combo.SetIDPeriod(y2024);
    combo.SetDefaultID(fv);
    combo.SetActive(true);
    EXPECT_TRUE(combo.Combo()->isEnabled());
    EXPECT_EQ(Items(*combo.Combo()), (QStringList{Vse, "FV", "FP"}));
    EXPECT_EQ(combo.GetID(), fv);

    // In 2025 FV is switched off and FP has no settings: the tool bar offers neither.
    combo.SetIDPeriod(y2025);
    EXPECT_EQ(Items(*combo.Combo()), QStringList{Vse});
    EXPECT_THROW(combo.SetID(fp), ESystemBarComboBoxError);
    EXPECT_EQ(combo.GetFilterID(), QStringLiteral("Null"));

    // A type the model does not know is ignored; an unknown period too.
    combo.SetBookType(555);
    EXPECT_EQ(combo.BookType(), invoiceType);
    combo.SetIDPeriod(9999);
    EXPECT_EQ(combo.IDPeriod(), y2025);

    // The only book listed is chosen on activation whatever the default.
    combo.SetActive(false);
    EXPECT_EQ(combo.Combo()->count(), 0);
    other.Execute(
        QStringLiteral("UPDATE SYS$BOOKS_DETAILS SET ACTIVE = 0 WHERE ID_BOOK = :B AND ID_PERIOD = :P"),
        {{"B", fp}, {"P", y2024}});
    other.Commit();
    ASSERT_TRUE(WaitFor([&] { return !books.BookActive(fp, y2024); }));
    combo.SetIDPeriod(y2024);
    combo.SetDefaultID(0);
    combo.SetActive(true);
    EXPECT_EQ(Items(*combo.Combo()), (QStringList{Vse, "FV"}));
    EXPECT_EQ(combo.GetID(), fv);
    EXPECT_EQ(combo.GetCode(), QStringLiteral("FV"));
    EXPECT_EQ(combo.GetDescription(), QStringLiteral("Kniha FV"));
    combo.SetID(-1);
    EXPECT_EQ(combo.GetDescription(), CentreMessage(QStringLiteral("messages.captions.no_selection")));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

} // namespace
