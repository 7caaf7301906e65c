/*
 * Covers the small helpers and controls that forms are built from: rounding, word splitting, size
 * limits, lists made on demand, focus choice, radio groups, security tags of tab pages, focus
 * highlighting and floating dock panels. Most tests build a few widgets, change one state and
 * check that related widgets follow while unrelated ones stay as they were. Where a function has
 * limits, the values lie exactly on the limit and one step past it.
 */
#include "QtPrinters.h"

#include "repository/controls/rps_FocusHighLighter.h"
#include "repository/controls/rps_RadioButton.h"
#include "repository/controls/rps_SecurityTags.h"
#include "repository/controls/rps_Utils.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>

#include "appframe/runtime/ac_Utils.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(FormUtilities, ClassicRoundToRoundsHalfAwayFromZero)
{
    struct Case
    {
        double value;
        int digits;
        double expected;
    };
    // Positive digits keep decimal places and negative ones round to the left of the point: 1250
    // with -2 is 12.5 hundreds, which goes to 13 and gives 1300. The ties 2.5, 1.25 and 0.125 are
    // exact in binary, so they are true halves and not values slightly below.
    const Case cases[] = {
        {2.5, 0, 3},    {-2.5, 0, -3},    {2.4, 0, 2},      {1234, -2, 1200},       {1250, -2, 1300},
        {1.25, 1, 1.3}, {-1.25, 1, -1.3}, {0.125, 2, 0.13}, {123.456, 12, 123.456},
    };
    // Compared with a tolerance of a few last bits, since results such as 1.3 have no exact binary
    // form.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ClassicRoundTo(c.value, c.digits), c.expected) << c.value << ' ' << c.digits;
    // One step past the accepted range on either side; 12 itself is among the cases above.
    for (const int digits : {13, -13}) {
        try {
            ClassicRoundTo(1.0, digits);
            ADD_FAILURE() << "no range error for " << digits;
        } catch (const std::range_error& error) {
            EXPECT_STREQ(error.what(), "RoundN: Value must be in -12..12");
        }
    }
}

TEST(FormUtilities, WordsAreRunsBetweenDelimiters)
{
    const QString text = QStringLiteral("10,20,,30");
    const QString delimiters = QStringLiteral(" ,");
    EXPECT_EQ(ExtractWord(1, text, delimiters), QStringLiteral("10"));
    // The doubled comma makes no empty word, so 30 is the third word and there is no fourth.
    EXPECT_EQ(ExtractWord(3, text, delimiters), QStringLiteral("30"));
    EXPECT_EQ(ExtractWord(4, text, delimiters), QString());
    // Positions count from 1: in "10,20,,30" the third word begins at the eighth character. A word
    // that doesn't exist gives 0.
    EXPECT_EQ(WordPosition(3, text, delimiters), 8);
    EXPECT_EQ(WordPosition(5, text, delimiters), 0);
    // Leading delimiters are skipped.
    EXPECT_EQ(ExtractWord(1, QStringLiteral("  ,-5, 7"), delimiters), QStringLiteral("-5"));
    EXPECT_EQ(WordPosition(2, QStringLiteral("  ,-5, 7"), delimiters), 8);
}

TEST(FormUtilities, FormSizeBounds)
{
    // Both ends of the range are allowed: 125 to 100 is 1.25 and 140 to 100 is 1.40.
    EXPECT_TRUE(TestFormSidesRatio(125, 100));
    EXPECT_TRUE(TestFormSidesRatio(140, 100));
    EXPECT_FALSE(TestFormSidesRatio(141, 100));
    EXPECT_FALSE(TestFormSidesRatio(124, 100));
    // Both sides are too large here, and the width is the one reported. The limits themselves, 870
    // and 650, still pass.
    EXPECT_EQ(TestMaxFormSize(871, 700), mfsWidthOver);
    EXPECT_EQ(TestMaxFormSize(870, 651), mfsHeightOver);
    EXPECT_EQ(TestMaxFormSize(870, 650), mfsOk);
}

TEST(FormUtilities, ListsAreMadeOnTheFirstItemAndFreedWithTheLast)
{
    std::unique_ptr<QList<int>> list;
    EXPECT_TRUE(ListAddSingle(list, 5));
    // A duplicate is refused and not stored, so one removal of 5 is enough to leave only 7.
    EXPECT_FALSE(ListAddSingle(list, 5));
    EXPECT_TRUE(ListAddSingle(list, 7));
    ListRemove(list, 5);
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, QList<int>{7});
    ListRemove(list, 7);
    EXPECT_FALSE(list);
    // The list is already gone at this point, so removing from a null list must be accepted too.
    ListRemove(list, 7);
}

TEST(FormUtilities, FocusGoesToTheFirstControlThatCanTakeIt)
{
    QWidget window;
    auto* hidden = new QLineEdit(&window);
    auto* disabled = new QLineEdit(&window);
    auto* radio = new TrpsRadioButton(&window);
    auto* edit = new QLineEdit(&window);
    window.show();
    hidden->hide();
    disabled->setEnabled(false);
    // Null, hidden and disabled entries are passed over, and so is the radio button while it is
    // not checked.
    FocusSome({nullptr, hidden, disabled, radio, edit});
    // Asks the window for its own focus widget, which doesn't depend on the window being active on
    // the desktop.
    EXPECT_EQ(window.focusWidget(), edit);
    radio->SetChecked(true);
    FocusSome({radio, edit});
    EXPECT_EQ(window.focusWidget(), radio);
}

TEST(RadioButton, SwitchesOffItsGroupOnTheSameParentOnly)
{
    QWidget parent;
    QWidget other;
    auto* first = new TrpsRadioButton(&parent);
    auto* second = new TrpsRadioButton(&parent);
    auto* ungrouped = new TrpsRadioButton(&parent);
    auto* elsewhere = new TrpsRadioButton(&other);
    for (TrpsRadioButton* button : {first, second, elsewhere})
        button->SetGroupIndex(3);
    // All three can be on together: one is in group 3 here, one has no group, and one is in group
    // 3 on another parent.
    for (TrpsRadioButton* button : {second, ungrouped, elsewhere})
        button->SetChecked(true);

    first->SetChecked(true);
    EXPECT_TRUE(first->Checked());
    EXPECT_FALSE(second->Checked());
    EXPECT_TRUE(ungrouped->Checked());
    EXPECT_TRUE(elsewhere->Checked());
    // Only the checked button of a group is a tab stop; a click never switches it off.
    EXPECT_TRUE(first->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(second->focusPolicy() & Qt::TabFocus);
    first->click();
    EXPECT_TRUE(first->Checked());
}

TEST(RadioButton, WithoutGroupSwitchesOffPlainRadioButtonsToo)
{
    QWidget parent;
    auto* plain = new QRadioButton(&parent);
    auto* grouped = new TrpsRadioButton(&parent);
    auto* button = new TrpsRadioButton(&parent);
    grouped->SetGroupIndex(1);
    plain->setChecked(true);
    grouped->SetChecked(true);
    // Checked last, so the states below are its effect: the plain button beside it goes off, while
    // the one in group 1 is left alone.
    button->SetChecked(true);
    EXPECT_FALSE(plain->isChecked());
    EXPECT_TRUE(grouped->Checked());
}

TEST(SecurityTags, DisplayNamesAndDeclarationsOfPages)
{
    QTabWidget form;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsIntervaly"));
    page->setProperty("securityTag", QStringLiteral("TELEFONY.CASOVE_INTERVALY"));
    form.addTab(page, QStringLiteral("Intervaly"));
    // Has no securityTag property, so reading the declarations must skip it and the count stays at
    // one.
    form.addTab(new QWidget, QStringLiteral("Bez práva"));

    TrpsSecurityTags tags;
    TrpsSecurityTagsItem& item = tags.SecurityTags().Add();
    // The name grows with what is filled in: the class alone, then the tag, then the tag with the
    // object name of the page.
    EXPECT_EQ(item.GetDisplayName(), QStringLiteral("TrpsSecurityTagsItem"));
    item.SecurityTag = QStringLiteral("TELEFONY.CASOVE_INTERVALY");
    EXPECT_EQ(item.GetDisplayName(), QStringLiteral("TrpsSecurityTagsItem (TELEFONY.CASOVE_INTERVALY)"));
    item.Page = page;
    EXPECT_EQ(item.GetDisplayName(),
              QStringLiteral("TrpsSecurityTagsItem (TELEFONY.CASOVE_INTERVALY - tsIntervaly)"));
    EXPECT_TRUE(TrpsSecurityTagsCollection::IsSecurityTagPage(page));
    // The tab widget that holds the pages is not itself a page.
    EXPECT_FALSE(TrpsSecurityTagsCollection::IsSecurityTagPage(&form));

    // A page declared in the form data is read once.
    tags.SecurityTags().Clear();
    tags.ReadDeclarations(&form);
    tags.ReadDeclarations(&form);
    ASSERT_EQ(tags.SecurityTags().Count(), 1);
    EXPECT_EQ(tags.SecurityTags().Items(0).Page, page);
    EXPECT_EQ(tags.SecurityTags().Items(0).SecurityTag, QStringLiteral("TELEFONY.CASOVE_INTERVALY"));
}

// A picture editor the highlighter leaves alone.
class TTestImageEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
};

TEST(FocusHighLighter, PaintsTheEditorOfAnInnerTextFieldAndOnlyPlainOrRequiredFields)
{
    QWidget window;
    auto* spin = new QSpinBox(&window);
    auto* required = new QLineEdit(&window);
    auto* coloured = new QLineEdit(&window);
    auto* picture = new TTestImageEdit(&window);
    // The required colour still allows highlighting, whereas any other colour set on a field, such
    // as yellow, is kept.
    TFocusHighLighter::SetControlColor(required, clRequiredColor);
    TFocusHighLighter::SetControlColor(coloured, Qt::yellow);
    TrpsFocusHighLighter highlighter;
    const QColor highlight = highlighter.HighlightColor();
    // If both colours were equal, the comparisons below could not tell a painted field from an
    // unpainted one.
    ASSERT_NE(highlight, TFocusHighLighter::ControlColor(spin));

    // The spin box's own text field is focused; the spin box is painted.
    auto* inner = spin->findChild<QLineEdit*>();
    ASSERT_NE(inner, nullptr);
    highlighter.DoFocusColor(inner);
    EXPECT_EQ(highlighter.HighlightedControl(), spin);
    EXPECT_EQ(TFocusHighLighter::ControlColor(spin), highlight);

    highlighter.DoFocusColor(required);
    EXPECT_EQ(TFocusHighLighter::ControlColor(required), highlight);
    EXPECT_NE(TFocusHighLighter::ControlColor(spin), highlight);
    // This field isn't painted, but the one left behind must get its required colour back all the
    // same.
    highlighter.DoFocusColor(coloured);
    EXPECT_EQ(TFocusHighLighter::ControlColor(required), clRequiredColor);
    EXPECT_EQ(TFocusHighLighter::ControlColor(coloured), QColor(Qt::yellow));
    highlighter.DoFocusColor(picture);
    EXPECT_NE(TFocusHighLighter::ControlColor(picture), highlight);
}

TEST(DockPanels, KeepTheirFocusedFieldAndSelectionWhenFloated)
{
    QMainWindow window;
    auto* dock = new QDockWidget(QStringLiteral("Filtr"), &window);
    auto* panel = new QWidget;
    auto* first = new QLineEdit(QStringLiteral("první"), panel);
    auto* second = new QLineEdit(QStringLiteral("Novák Jan"), panel);
    dock->setWidget(panel);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    window.setCentralWidget(new QLineEdit);
    window.show();
    QApplication::setActiveWindow(&window);
    DockHookupEvents(dock);
    // Hooked up a second time to check that a repeated call does no harm.
    DockHookupEvents(dock);
    second->setFocus();
    // Three characters from index 2 of "Novák Jan", which is "vák".
    second->setSelection(2, 3);
    // Sent by hand, so the hook hears of the change even if the platform didn't activate the
    // window.
    emit qApp->focusChanged(first, second);
    window.centralWidget()->setFocus();
    // With the focus moved away and the selection cleared, both can return only from what was
    // remembered for the dock.
    second->deselect();
    dock->setFloating(true);
    // Lets queued events run before the check, so work put off by the change to floating is done.
    QCoreApplication::processEvents();
    EXPECT_EQ(dock->focusWidget(), second);
    EXPECT_EQ(second->selectionStart(), 2);
    EXPECT_EQ(second->selectedText(), QStringLiteral("vák"));
    Q_UNUSED(first);
}

#include "ControlsTest.moc"
