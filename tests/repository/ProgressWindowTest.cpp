/*
 * Checks the window that shows running work as a tree of progress actions. The tests change the
 * actions through their general interface, then read the labels, bar, marks and buttons of the
 * display object behind each one. They also follow the effect on the rest of the program: the main
 * window is locked while the progress window shows and released once the last root is removed.
 * Expected positions are written as sums of margins, heights and gaps, so a changed layout
 * constant shows up in the matching term.
 */
#include "RepositoryTestSupport.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ProgressManager.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The main window is declared before the manager, so it exists first and is destroyed last. The
// manager can lock and release it for its whole life.
class ProgressWindowTest : public ::testing::Test
{
protected:
    // A null parent makes the action a root. The manager keeps it, and tests end it through
    // RemoveAction or the close button.
    TacProgressAction* Root(const QString& name, TacProgressMode mode)
    {
        TacProgressAction* action = manager.AddAction(nullptr);
        action->SetProgressName(name);
        action->SetProgressMode(mode);
        return action;
    }
    // Reaches the widgets behind an action; the cast yields null when the object behind it is of
    // another type.
    static TrpsProgressAction* Display(const TacProgressAction* action)
    {
        return qobject_cast<TrpsProgressAction*>(action->Object());
    }

    kis::test::MainWindow main;
    TrpsProgressManager manager;
};

TEST_F(ProgressWindowTest, LaysOutNameTextAndBarAndLocksTheMainWindowWhileShown)
{
    TacProgressAction* root = Root(QStringLiteral("Aktualizace databáze"), pmText | pmProgress);
    EXPECT_FALSE(manager.ProgressForm()->isVisible());
    // Text, maximum and position are set before Show, so the window must open with them already in
    // place.
    root->SetProgressText(QStringLiteral("Zálohuji databázi.."));
    root->SetMax(10);
    root->SetPosition(4);
    root->Show();
    EXPECT_TRUE(manager.ProgressForm()->isVisible());
    EXPECT_FALSE(main.window.isEnabled());
    EXPECT_EQ(manager.ProgressForm()->property("Tag").toInt(), 1000);
    EXPECT_EQ(manager.ProgressForm()->width(), 324);

    const TrpsProgressAction* display = Display(root);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->NameLabel()->geometry().topLeft(), QPoint(28, 16));
    EXPECT_TRUE(display->NameLabel()->font().bold());
    EXPECT_EQ(display->NameLabel()->text(), QStringLiteral("Aktualizace databáze"));
    EXPECT_EQ(display->TextLabel()->geometry().left(), 28);
    // Top margin 16, name height 16 and gap 2 put the text at 34.
    EXPECT_EQ(display->TextLabel()->geometry().top(), 16 + 16 + 2);
    EXPECT_EQ(display->TextLabel()->text(), QStringLiteral("Zálohuji databázi.."));
    // QRect's bottom() is the last row inside the rectangle, so the first free one is a pixel
    // lower. The same holds for right() in the next check, where a right() of 307 leaves 324 - 307
    // - 1 = 16.
    EXPECT_EQ(display->ProgressBar()->geometry().top(), display->TextLabel()->geometry().bottom() + 1);
    EXPECT_EQ(324 - display->ProgressBar()->geometry().right() - 1, 16);
    EXPECT_EQ(display->ProgressBar()->value(), 4);
    EXPECT_FALSE(display->Animation()->isVisible());
    // Below the bar come the 5 pixels that follow an action and the bottom margin of 16.
    EXPECT_EQ(manager.ProgressForm()->height(), display->ProgressBar()->geometry().bottom() + 1 + 5 + 16);

    // A caption given later does not change the name.
    root->SetCaption(QStringLiteral("Jiný"));
    EXPECT_EQ(display->NameLabel()->text(), QStringLiteral("Aktualizace databáze"));
    root->SetProgressName(QStringLiteral("Obnova databáze"));
    EXPECT_EQ(display->NameLabel()->text(), QStringLiteral("Obnova databáze"));
    EXPECT_TRUE(kis::test::SaveArtifact(*manager.ProgressForm(), QStringLiteral("rps-progress-window.png")));

    manager.RemoveAction(root);
    EXPECT_FALSE(manager.ProgressForm()->isVisible());
    EXPECT_TRUE(main.window.isEnabled());
}

TEST_F(ProgressWindowTest, SubActionsAreIndentedAndHiddenOnesTakeNoSpace)
{
    TacProgressAction* root = Root(QStringLiteral("Načítání modulů"), pmText);
    TacProgressAction* first = manager.AddAction(root);
    first->SetProgressName(QStringLiteral("Společné registry"));
    TacProgressAction* hidden = manager.AddAction(root);
    hidden->SetProgressName(QStringLiteral("Skrytý"));
    TacProgressAction* last = manager.AddAction(root);
    last->SetProgressName(QStringLiteral("Telefony"));
    root->Show();
    // Hidden after the window is up, so the rows below have to move up in a layout already made.
    hidden->Hide();
    // A sub-action starts 20 pixels to the right of its root's 28.
    EXPECT_EQ(Display(first)->NameLabel()->x(), 48);
    EXPECT_EQ(Display(last)->NameLabel()->x(), 48);
    // Each sub-action takes 16 pixels and 5 between; the hidden one none.
    EXPECT_EQ(Display(last)->NameLabel()->y() - Display(first)->NameLabel()->y(), 16 + 5);
    EXPECT_FALSE(Display(hidden)->NameLabel()->isVisible());
}

TEST_F(ProgressWindowTest, FailedSubActionGivesItsRootACloseButtonThatRemovesTheTree)
{
    TrpsImageList images;
    manager.SetImageList(&images);
    EXPECT_FALSE(manager.CheckImage().isNull());
    EXPECT_FALSE(manager.ErrorImage().isNull());

    TacProgressAction* root = Root(QStringLiteral("Import hovorů"), pmText);
    TacProgressAction* step = manager.AddAction(root);
    step->SetProgressName(QStringLiteral("Soubor 1"));
    root->Show();
    step->SetError(true);
    // Equal cache keys mean the label holds the very same pixmap, so no pixels need comparing.
    EXPECT_EQ(Display(step)->StateMark()->pixmap().cacheKey(), manager.ErrorImage().cacheKey());
    // The failed step gets no button of its own; closing works on the whole tree, so the button
    // belongs to the root.
    EXPECT_EQ(Display(step)->CloseButton(), nullptr);
    QPushButton* close = Display(root)->CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), QStringLiteral("Zavřít"));
    EXPECT_GT(close->y(), Display(step)->NameLabel()->y());
    EXPECT_EQ(324 - close->geometry().right() - 1, 16);
    EXPECT_TRUE(kis::test::SaveArtifact(*manager.ProgressForm(), QStringLiteral("rps-progress-failed.png")));

    TacProgressAction* closed = nullptr;
    manager.OnCloseButton = [&closed](TacProgressAction* action) { closed = action; };
    // Turns null when the action is deleted, which a plain pointer would not show.
    const QPointer<TacProgressAction> gone(root);
    close->click();
    // The callback has run within click(); only the addresses are compared, so this holds even if
    // the action is already gone.
    EXPECT_EQ(closed, root);
    // Deletion may wait for the event loop, so the test gives it time before it counts what is
    // left.
    EXPECT_TRUE(kis::test::WaitFor([&] { return gone.isNull(); }));
    EXPECT_EQ(manager.GetCount(), 0);
    EXPECT_FALSE(manager.ProgressForm()->isVisible());
    EXPECT_TRUE(main.window.isEnabled());
}

// Work the user can stop keeps every other window away while it shows (the program's events run
// while it waits), and Esc in the window asks it to stop as "Přerušit" does, once.
TEST_F(ProgressWindowTest, StoppableWorkIsModalAndEscAsksItToStopOnce)
{
    TacProgressAction* root = Root(QStringLiteral("Načítání dat"), pmText);
    int stops = 0;
    root->OnCancel = [&stops](TacProgressAction*) { ++stops; };
    root->Show();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Without permission to cancel, Esc neither calls OnCancel nor closes the window.
    QTest::keyClick(manager.ProgressForm(), Qt::Key_Escape);
    EXPECT_EQ(stops, 0);

    // Set while the window is already open, so modality has to switch on at once and not just at
    // the next Show.
    root->SetCancellable(true);
    EXPECT_EQ(QApplication::activeModalWidget(), manager.ProgressForm());
    const QPushButton* stop = Display(root)->StopButton();
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(stop->isVisible());
    QTest::keyClick(manager.ProgressForm(), Qt::Key_Escape);
    QTest::keyClick(manager.ProgressForm(), Qt::Key_Escape);
    EXPECT_EQ(stops, 1);
    // Stopping is only a request: the flag is set and the button greyed, but the action lives on
    // until it is removed.
    EXPECT_TRUE(root->Cancelled());
    EXPECT_FALSE(stop->isEnabled());

    manager.RemoveAction(root);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(main.window.isEnabled());
}

TEST_F(ProgressWindowTest, MarksComeFromTheImageListWhenItHoldsThem)
{
    TrpsImageList full;
    // A list of 122 pictures has the completed mark but no failed mark.
    TrpsImageList partial;
    // A new list already holds pictures, so it is emptied first.
    partial.Clear();
    // Setting index 121 in an empty list stretches it to 122 places, 0 to 121.
    partial.SetPicture(121, full.Pixmap(121));
    ASSERT_EQ(partial.Count(), 122);
    manager.SetImageList(&partial);
    EXPECT_FALSE(manager.CheckImage().isNull());
    EXPECT_TRUE(manager.ErrorImage().isNull());
    // Without a list an image index changes nothing on screen.
    manager.SetImageList(nullptr);
    TacProgressAction* root = Root(QStringLiteral("Akce"), pmImage);
    // The index is one a full list does hold, so the empty picture comes from the missing list
    // alone.
    root->SetImageIndex(121);
    EXPECT_TRUE(Display(root)->Picture()->pixmap().isNull());
}

} // namespace
