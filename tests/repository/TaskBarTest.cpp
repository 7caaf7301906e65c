/*
 * Checks the task bar that shows a button for the windows of an MDI area. The tests open forms in
 * a real main window, let the event loop run so the bar can catch up, and then compare the texts
 * and states of the bar's actions. They cover numbering and cutting of captions, activation by a
 * button, locking, the system menu and grouping by module. Actions are addressed by position,
 * which in these tests is the order in which the windows were opened.
 */
#include "../appframe/FakeCentre.h"
#include "RepositoryTestSupport.h"

#include "repository/forms/rps_MenuForm.h"
#include "repository/forms/rps_TaskBar.h"

#include "appframe/runtime/ac_Component.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using kis::test::WaitFor;

namespace {

class TOsobyForm : public TrpsMenuForm
{
public:
    explicit TOsobyForm(const QString& caption) : TrpsMenuForm(nullptr)
    {
        setWindowTitle(caption);
        resize(260, 160);
    }
};

class TaskBarTest : public ::testing::Test
{
protected:
    TaskBarTest()
    {
        main.window.addToolBar(Qt::BottomToolBarArea, &bar);
        bar.SetMdiArea(main.area);
    }

    // The test does not own the form it gets back: windows still open at the end are deleted by
    // the main window helper's destructor.
    TOsobyForm* Open(const QString& caption)
    {
        auto* form = CreateComponent<TOsobyForm>(caption);
        form->ShowForm();
        return form;
    }

    // Texts of the buttons once the bar has caught up with the windows.
    QStringList Buttons()
    {
        // Two rounds, so that work which the first round merely schedules gets its turn as well.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QStringList texts;
        // iconText is the short text a tool button displays; the uncut caption is in the tool tip.
        for (QAction* item : bar.actions())
            texts << item->iconText();
        return texts;
    }

    // The order matters: addToolBar makes the window the parent of bar, so bar has to be destroyed
    // first, or the window would try to delete a member. The centre outlives them both.
    kis::test::FakeCentre centre;
    kis::test::MainWindow main;
    TrpsTaskBar bar;
};

TEST_F(TaskBarTest, ThreeWindowsOfOneClassAreNumberedAndLongCaptionsCut)
{
    TOsobyForm* first = Open(QStringLiteral("Osoby"));
    EXPECT_EQ(Buttons(), QStringList{"Osoby"});
    Open(QStringLiteral("Osoby"));
    TOsobyForm* third = Open(QStringLiteral("Osoby"));
    Open(QStringLiteral("Telefonní čísla osob f")); // 22 characters
    Open(QStringLiteral("Telefonní čísla osob"));   // exactly 20
    // The dots come on top of the limit: 22 characters are cut to 20 and shown as 23, while
    // exactly 20 stay as they are.
    EXPECT_EQ(Buttons(), (QStringList{"Osoby", "Osoby [2]", "Osoby [3]", "Telefonní čísla osob...",
                                      "Telefonní čísla osob"}));
    EXPECT_EQ(bar.actions().at(3)->toolTip(), QStringLiteral("Telefonní čísla osob f"));
    // The active window's button is pressed.
    EXPECT_TRUE(bar.actions().at(4)->isChecked());

    // Pressing a button brings its window up, also from the minimised state.
    first->MDISubWindow()->showMinimized();
    bar.actions().at(0)->trigger();
    EXPECT_FALSE(first->MDISubWindow()->isMinimized());
    EXPECT_EQ(main.area->activeSubWindow(), first->MDISubWindow());
    // The window is already active here, but the pressed state of its button may follow later,
    // hence the wait.
    EXPECT_TRUE(WaitFor([&] { return bar.actions().at(0)->isChecked(); }));

    // A window that closes and one that opens meanwhile: the bar follows at once.
    const QPointer<TOsobyForm> closing(third);
    third->Close();
    // Carries out the pending deletion before the next window opens, so the bar meets a removal
    // and an addition in one update.
    kis::test::FlushDeletes();
    Open(QStringLiteral("Kontakty"));
    EXPECT_EQ(Buttons(), (QStringList{"Osoby", "Osoby [2]", "Telefonní čísla osob...", "Telefonní čísla osob",
                                      "Kontakty"}));
    // A changed caption is shown too.
    first->setWindowTitle(QStringLiteral("Osoby - Novák"));
    EXPECT_TRUE(WaitFor([&] { return bar.actions().at(0)->iconText() == QStringLiteral("Osoby - Novák"); }));
    // Numbers go by caption, not by class: this button read "Osoby [2]" until the first window was
    // renamed, and is now the sole "Osoby".
    EXPECT_EQ(bar.actions().at(1)->iconText(), QStringLiteral("Osoby"));
    main.area->tileSubWindows();
    EXPECT_TRUE(kis::test::SaveArtifact(main.window, QStringLiteral("rps-task-bar.png")));
}

// The number of a second window stays on its button however long the caption: it follows the cut.
TEST_F(TaskBarTest, LongCaptionsKeepTheirNumber)
{
    Open(QStringLiteral("Přiřazení telefonů")); // 18 characters: with " [2]" beyond 20
    Open(QStringLiteral("Přiřazení telefonů"));
    Open(QStringLiteral("Telefonní čísla osob f"));
    Open(QStringLiteral("Telefonní čísla osob f"));
    // The limit applies to the caption alone. With its number the first pair's text has 18 + 4 =
    // 22 characters and stays whole; the second pair's has 20 + 3 + 4 = 27.
    EXPECT_EQ(Buttons(), (QStringList{"Přiřazení telefonů", "Přiřazení telefonů [2]",
                                      "Telefonní čísla osob...", "Telefonní čísla osob... [2]"}));
    EXPECT_EQ(bar.actions().at(3)->toolTip(), QStringLiteral("Telefonní čísla osob f [2]"));
    // The buttons as the user sees them.
    const QList<QToolButton*> buttons = bar.findChildren<QToolButton*>();
    QStringList shown;
    // A QToolBar has an extension button of its own, which belongs to none of the bar's actions,
    // and it hides buttons that do not fit; both are skipped.
    for (QToolButton* button : buttons)
        if (button->isVisible() && bar.actions().contains(button->defaultAction()))
            shown << button->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Přiřazení telefonů [2]"))) << shown.join(u'|').toStdString();
}

TEST_F(TaskBarTest, LockedWindowsAreDisabledAndHiddenButtonsLeftOut)
{
    TOsobyForm* locked = Open(QStringLiteral("Zamčené"));
    TOsobyForm* hidden = Open(QStringLiteral("Bez tlačítka"));
    hidden->SetTaskBarButtonVisible(false);
    // Windows that are not MDI children never get a button.
    QWidget lonely;
    lonely.setWindowTitle(QStringLiteral("Samostatné"));
    lonely.show();
    // The flag was changed after the window had been shown, so the list is rebuilt explicitly.
    bar.CreateTasks();
    EXPECT_EQ(Buttons(), QStringList{"Zamčené"});
    locked->Lock();
    EXPECT_TRUE(WaitFor([&] { return !bar.actions().at(0)->isEnabled(); }));
    locked->Unlock();
    EXPECT_TRUE(WaitFor([&] { return bar.actions().at(0)->isEnabled(); }));
}

TEST_F(TaskBarTest, RightClickOpensTheWindowsSystemMenu)
{
    TOsobyForm* form = Open(QStringLiteral("Osoby"));
    // Called for its event processing only: the action used below must exist first.
    Buttons();
    QWidget* button = bar.widgetForAction(bar.actions().at(0));
    ASSERT_NE(button, nullptr);
    QMenu* system = form->MDISubWindow()->systemMenu();
    ASSERT_NE(system, nullptr);
    bool shown = false;
    // Queued before the click because the open menu holds up sendEvent in an event loop of its
    // own. The timer fires in that loop, notes that the menu is visible and closes it; without
    // this the test would hang.
    QTimer::singleShot(0, system, [&] {
        shown = system->isVisible();
        system->close();
    });
    // The event goes to the bar, not to the button, so the position is in the bar's coordinates,
    // which are also those of the button's geometry. The bar has to find the button from it.
    QContextMenuEvent click(QContextMenuEvent::Mouse, button->geometry().center(),
                            bar.mapToGlobal(button->geometry().center()));
    QCoreApplication::sendEvent(&bar, &click);
    EXPECT_TRUE(shown);
}

TEST_F(TaskBarTest, GroupedByModuleWindowsOfAModulelessFormAreLeftOut)
{
    bar.SetGroupedByModules(true);
    Open(QStringLiteral("Osoby"));
    bar.CreateTasks();
    // Forms without a module have no group, so no button.
    EXPECT_TRUE(Buttons().isEmpty());
    // The same window, never reopened, gets its button once grouping is off and the tasks are
    // rebuilt.
    bar.SetGroupedByModules(false);
    bar.CreateTasks();
    EXPECT_EQ(Buttons(), QStringList{"Osoby"});
}

} // namespace
