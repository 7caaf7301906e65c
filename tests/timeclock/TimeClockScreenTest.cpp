// The time clock on a real X screen (Xvfb) without a tray: an ordinary window on the task bar that
// asks before a running activity is left running, and its tray menu of the day's activities.
#include "TimeClockFixture.h"

#include "Artifacts.h"
#include "TestEnvironment.h"

#include "appframe/db/ac_Query.h"

#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kis::test::SaveArtifact;
using kis::test::WaitFor;

using TimeClockScreenTest = kis::test::TimeClockFixture;

TEST_F(TimeClockScreenTest, WindowWithoutATrayAndItsMenu)
{
    // Other platforms, such as offscreen, skip the test, because it depends on a real X screen
    // that has no tray.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "runs on an X screen (the Xvfb test)";
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the bare Xvfb has no tray";
    AddActivity(QStringLiteral("Porada"));
    AddActivity(QStringLiteral("Soustružení"));
    TVprFrmStopky* window = StartClock();
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    EXPECT_EQ(window->TrayIcon(), nullptr);
    window->resize(1000, 480);
    kis::ui::Grid& activities = *window->ActivitiesGrid();
    Activate(window);
    // Enter acts on the focused row, so the row is selected first. The database is then asked
    // whether the activity really runs, not just the window.
    ClickRow(activities, RowOf(*window->qStopky(), QStringLiteral("Porada")));
    QTest::keyClick(activities.View(), Qt::Key_Return);
    ASSERT_EQ(RunningInDatabase(), QStringLiteral("Porada")) << Errors().toStdString();
    // Five entries are two activities, a separator and two commands. The wait allows for a menu
    // that is filled only after the key has been handled.
    ASSERT_TRUE(WaitFor([&] { return window->TrayMenu()->actions().size() == 5; }));
    QStringList items;
    // The menu is flattened to texts that can be compared at once: "-" for a separator and a
    // trailing "*" for a checked item, here the running activity.
    for (QAction* item : window->TrayMenu()->actions())
        items << (item->isSeparator() ? QStringLiteral("-")
                                      : item->text() + (item->isChecked() ? QStringLiteral("*") : QString()));
    EXPECT_EQ(items, QStringList({QStringLiteral("Porada*"), QStringLiteral("Soustružení"),
                                  QStringLiteral("-"), QStringLiteral("Obnovit"), QStringLiteral("Konec")}));
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("TimeClock-xvfb.png")));
    // popup() returns at once, unlike exec(), so the test itself can wait for the menu, save its
    // picture and hide it.
    window->TrayMenu()->popup(window->mapToGlobal(QPoint(60, 60)));
    ASSERT_TRUE(WaitFor([&] { return window->TrayMenu()->isVisible(); }));
    EXPECT_TRUE(SaveArtifact(*window->TrayMenu(), QStringLiteral("TimeClockTrayMenu-xvfb.png")));
    window->TrayMenu()->hide();

    // Closing asks; No leaves the activity running and ends the program's window.
    kis::test::DialogAnswers answers([](const QString&) { return QStringLiteral("No"); });
    // The question is answered while close() runs, so the window's state and the recorded text can
    // be checked right after it.
    window->close();
    EXPECT_FALSE(window->isVisible());
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("Některá z činností ve stopkách je zapnutá")));
    EXPECT_EQ(RunningInDatabase(), QStringLiteral("Porada"));
}

} // namespace
