// The time clock as Novák works in it, beside the desktop program's on-line worker window on the
// same embedded company database: one running activity per worker, whichever client starts it.
#include "TimeClockFixture.h"

#include "Artifacts.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "ui_vpr_edit_Stopky.h"
#include "ui_vpr_frm_Stopky.h"
#include "vpr_edit_Stopky.h"

#include "workreports/forms/vpr_frm_OnLinePracovnik.h"

#include "repository/forms/rps_ClassCreator.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "fb/Services.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

namespace {

using kis::test::SaveArtifact;
using kis::test::WaitFor;

class TimeClockWindowTest : public kis::test::TimeClockFixture
{
protected:
    TVprFrmOnLinePracovnik* OpenOnLineWindow()
    {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(QStringLiteral("TVprFrmOnLinePracovnik"), true));
        auto* window = qobject_cast<TVprFrmOnLinePracovnik*>(creator.CreateClass());
        forms << window;
        if (window && !window->CloseForm()) {
            window->ShowForm();
            QCoreApplication::processEvents();
        }
        return window;
    }

    // The tray menu's item of the activity, or none.
    QAction* TrayItem(const QString& description) const
    {
        for (QAction* item : clock->TrayMenu()->actions())
            if (item->text() == description)
                return item;
        return nullptr;
    }

    bool ClockShowsRunning(const QString& description)
    {
        return WaitFor([&] {
            QAction* item = TrayItem(description);
            const int row = RowOf(*clock->qStopky(), description);
            return item && item->isChecked() && row >= 0 &&
                   clock->qStopky()
                           ->ValueAt(row, clock->qStopky()->FieldByName(QStringLiteral("STATUS")).FieldNo())
                           .AsInt() == 1;
        });
    }

    // A closed slice of ten minutes of the activity from the time ("08:00").
    void AddTenMinuteSlice(int activity, const QString& from)
    {
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO VPR_STOPKY_DETAIL (ID_VPR_STOPKY, CAS_OD, CAS_DO, POCET_HODIN) "
                               "VALUES (%1, TIME '%2', DATEADD(10 MINUTE TO TIME '%2'), 10e0 / 1440)")
                    .arg(activity)
                    .arg(from));
    }

    // What the time clock shows of the activity's time: its list cell, the day's total in the
    // status bar and the tray hint, after the second's tick.
    QString ClockShows(TVprFrmStopky& window, const QString& description)
    {
        window.SecondTick();
        const QString cell = ShownText(*window.ActivitiesGrid(), RowOf(*window.qStopky(), description),
                                       QStringLiteral("POCET_HODIN"));
        return QStringLiteral("%1|%2|%3")
            .arg(cell, window.StatusText(1), window.TrayHint().section(QStringLiteral("): "), -1).trimmed());
    }

    // The editor as the action opens it on the activity's row; the work is done in it meanwhile.
    void InEditor(TVprFrmStopky& window, QAction* action, int row,
                  const std::function<void(TVprEditStopky&)>& work)
    {
        TVprEditStopky& editor = *window.Editor();
        Activate(&window);
        ClickRow(*window.ActivitiesGrid(), row);
        window.UpdateActions();
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        bool done = false;
        QTimer::singleShot(0, &editor, [&] {
            EXPECT_TRUE(WaitFor([&] { return editor.isVisible(); }));
            Activate(&editor);
            work(editor);
            done = true;
        });
        action->trigger();
        EXPECT_TRUE(done);
    }

    // The unit levels setting of the company database (0 neither, 1 the unit, 2 both).
    void SetUnitLevels(const QString& value)
    {
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral(
                    "UPDATE SYS$SETTINGS SET \"VALUE\" = '%1' WHERE NAME_KEY = 'MODULES.WORKREPORTS.UTVARY'")
                    .arg(value));
    }

    void PressEnterOn(kis::ui::Grid& grid, int row)
    {
        Activate(grid.window());
        ClickRow(grid, row);
        QTest::keyClick(grid.View(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
};

// Starting in one client stops the running activity started in the other, and each shows the
// other's change at once through the database event; the tray menu switches and stops.
TEST_F(TimeClockWindowTest, OneActivityRunsWhicheverClientStartsIt)
{
    const int porada = AddActivity(QStringLiteral("Porada"));
    AddActivity(QStringLiteral("Soustružení"));
    TVprFrmStopky* window = StartClock();
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    EXPECT_EQ(window->StatusText(0), QStringLiteral("Uživatel: Novák Petr"));
    EXPECT_EQ(window->StatusText(2), QStringLiteral("Firma s.r.o. - Demo"));
    kis::ui::Grid& activities = *window->ActivitiesGrid();
    ASSERT_EQ(activities.RecordCount(), 2);

    PressEnterOn(activities, RowOf(*window->qStopky(), QStringLiteral("Porada")));
    EXPECT_EQ(RunningInDatabase(), QStringLiteral("Porada")) << Errors().toStdString();
    EXPECT_TRUE(ClockShowsRunning(QStringLiteral("Porada")));

    TVprFrmOnLinePracovnik* online = OpenOnLineWindow();
    ASSERT_TRUE(online && !online->CloseForm()) << Errors().toStdString();
    kis::ui::Grid& other = *online->ActivitiesGrid();
    ASSERT_TRUE(WaitFor([&] { return other.RecordCount() == 2; }));
    ASSERT_TRUE(WaitFor([&] { return online->Stopky().Running().IsRunning; }))
        << "the on-line window sees the time clock's activity run";
    PressEnterOn(other, RowOf(*online->qStopky(), QStringLiteral("Soustružení")));
    EXPECT_EQ(RunningInDatabase(), QStringLiteral("Soustružení")) << Errors().toStdString();
    EXPECT_TRUE(ClockShowsRunning(QStringLiteral("Soustružení"))) << "the time clock follows the event";
    EXPECT_FALSE(TrayItem(QStringLiteral("Porada"))->isChecked());

    // The tray: another activity switches, the running one stops.
    TrayItem(QStringLiteral("Porada"))->trigger();
    ASSERT_TRUE(WaitFor([&] { return RunningInDatabase() == QLatin1String("Porada"); }))
        << Errors().toStdString();
    EXPECT_TRUE(ClockShowsRunning(QStringLiteral("Porada")));
    EXPECT_TRUE(WaitFor([&] {
        return online->Stopky().Running().IsRunning && online->Stopky().Running().ActivityID == porada;
    })) << "the on-line window follows the tray";
    EXPECT_TRUE(
        window->TrayHint().startsWith(QStringLiteral("Právě běžící činnost je Porada.\r\nNastopováno(h): ")));
    EXPECT_TRUE(SaveArtifact(*window, QStringLiteral("TimeClock.png")));
    TrayItem(QStringLiteral("Porada"))->trigger();
    ASSERT_TRUE(WaitFor([&] { return RunningInDatabase().isEmpty(); }));
    EXPECT_TRUE(WaitFor([&] { return window->TrayHint() == QStringLiteral("Právě neběží žádná činnost."); }))
        << window->TrayHint().toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM VPR_STOPKY_DETAIL D JOIN VPR_STOPKY S ON S.ID = "
                                     "D.ID_VPR_STOPKY WHERE D.CAS_DO IS NULL AND S.ID_PRACOVNIKA = %1")
                          .arg(novak)),
              0);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A running activity counts its closed slices and the open slice's time once, in the list and the
// tray alike, before and after the running slice is saved and the program restarted; the day's total
// in the status bar sums what is stored, the running slice up to its last save.
TEST_F(TimeClockWindowTest, RunningActivityCountsEachSliceOnce)
{
    const QDate today = QDate::currentDate();
    const int porada = AddActivity(QStringLiteral("Porada"));
    AddTenMinuteSlice(porada, QStringLiteral("08:00"));
    TVprFrmStopky* window = StartClock(QDateTime(today, QTime(9, 0)));
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    PressEnterOn(*window->ActivitiesGrid(), RowOf(*window->qStopky(), QStringLiteral("Porada")));
    ASSERT_TRUE(ClockShowsRunning(QStringLiteral("Porada"))) << Errors().toStdString();

    window->SetClock(QDateTime(today, QTime(9, 3)));
    EXPECT_EQ(ClockShows(*window, QStringLiteral("Porada")),
              QStringLiteral("00:13 (00:15)| Nastopováno: 00:10|00:13 (00:15)"));
    // The minute's save, and the list read anew.
    window->MinuteTick();
    window->SetClock(QDateTime(today, QTime(9, 4)));
    Activate(window);
    QTest::keyClick(window->ActivitiesGrid()->View(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(ClockShows(*window, QStringLiteral("Porada")),
              QStringLiteral("00:14 (00:15)| Nastopováno: 00:13|00:14 (00:15)"));

    clock.reset();
    window = StartClock(QDateTime(today, QTime(9, 6)));
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    EXPECT_EQ(ClockShows(*window, QStringLiteral("Porada")),
              QStringLiteral("00:16 (00:15)| Nastopováno: 00:16|00:16 (00:15)"));
    // The slices of the focused activity are there without a click.
    kis::ui::Grid& slices = *window->SlicesGrid();
    ASSERT_TRUE(WaitFor([&] { return slices.RecordCount() == 2; })) << slices.RecordCount();
    const kis::data::DataSet& rows = *window->qStopkyDetail();
    QStringList shown;
    for (int row = 0; row < rows.RecordCount(); ++row)
        shown << ShownText(slices, row, QStringLiteral("POCET_HODIN"));
    shown.sort();
    EXPECT_EQ(shown, QStringList({QStringLiteral("00:06"), QStringLiteral("00:10")}));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// An activity runs from the evening into the next day: at midnight the running slice is closed on
// the old day, the activity carries over to the new one and the list shows the new day.
TEST_F(TimeClockWindowTest, MidnightCarriesTheRunningActivityOver)
{
    const QDate today = QDate::currentDate();
    const QDate yesterday = today.addDays(-1);
    AddActivity(QStringLiteral("Noční směna"), yesterday);
    TVprFrmStopky* window = StartClock(QDateTime(yesterday, QTime(23, 0)));
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    PressEnterOn(*window->ActivitiesGrid(), RowOf(*window->qStopky(), QStringLiteral("Noční směna")));
    ASSERT_EQ(RunningInDatabase(), QStringLiteral("Noční směna")) << Errors().toStdString();

    // Past midnight, before the second's tick carries it over, the activity counts on from 23:00.
    window->SetClock(QDateTime(today, QTime(0, 30)));
    EXPECT_EQ(ShownText(*window->ActivitiesGrid(), RowOf(*window->qStopky(), QStringLiteral("Noční směna")),
                        QStringLiteral("POCET_HODIN")),
              QStringLiteral("01:30 (01:30)"));
    EXPECT_TRUE(window->TrayHint().endsWith(QStringLiteral("01:30 (01:30) ")))
        << window->TrayHint().toStdString();
    window->SecondTick();
    ASSERT_TRUE(WaitFor([&] {
        return RowOf(*window->qStopky(), QStringLiteral("Noční směna")) >= 0 &&
               window->Running().ActivityDate == today;
    })) << Errors().toStdString()
        << DemoValue(QStringLiteral("SELECT LIST(DATUM_CINNOSTI || ':' || STATUS) FROM VPR_STOPKY"))
               .AsString()
               .toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM VPR_STOPKY WHERE POPIS = 'Noční směna' "
                                     "AND DATUM_CINNOSTI = DATE '%1' AND STATUS = 0")
                          .arg(yesterday.toString(Qt::ISODate))),
              1)
        << "the evening's activity stopped on its day";
    EXPECT_EQ(
        DemoInt(QStringLiteral("SELECT COUNT(*) FROM VPR_STOPKY_DETAIL D JOIN VPR_STOPKY S ON S.ID = "
                               "D.ID_VPR_STOPKY WHERE S.DATUM_CINNOSTI = DATE '%1' AND D.CAS_DO IS NULL")
                    .arg(yesterday.toString(Qt::ISODate))),
        0);
    EXPECT_EQ(RunningInDatabase(), QStringLiteral("Noční směna"));
    // The new day's slice runs from midnight and is saved up to the tick.
    EXPECT_EQ(DemoValue(QStringLiteral(
                            "SELECT D.CAS_OD || '-' || D.CAS_DO FROM VPR_STOPKY_DETAIL D JOIN VPR_STOPKY S "
                            "ON S.ID = D.ID_VPR_STOPKY WHERE S.DATUM_CINNOSTI = DATE '%1' "
                            "AND S.POPIS = 'Noční směna'")
                            .arg(today.toString(Qt::ISODate)))
                  .AsString(),
              QStringLiteral("00:00:00.0000-00:30:00.0000"));
    // The new day's activity counts from midnight.
    EXPECT_TRUE(WaitFor([&] {
        return ClockShows(*window, QStringLiteral("Noční směna")) ==
               QStringLiteral("00:30 (00:30)| Nastopováno: 00:30|00:30 (00:30)");
    })) << ClockShows(*window, QStringLiteral("Noční směna")).toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// The on-line window counts an activity that runs past midnight from its slice's start on the day
// before: its row, its open slice and the status bar, until the change of day carries it over.
TEST_F(TimeClockWindowTest, OnLineWindowCountsARunningActivityPastMidnight)
{
    const QDate today = QDate::currentDate();
    const int shift = AddActivity(QStringLiteral("Noční směna"));
    AddTenMinuteSlice(shift, QStringLiteral("20:00"));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("UPDATE VPR_STOPKY SET STATUS = 1 WHERE ID = %1").arg(shift));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY_DETAIL (ID_VPR_STOPKY, CAS_OD) VALUES (%1, TIME '23:00')")
                .arg(shift));
    TVprFrmOnLinePracovnik* online = OpenOnLineWindow();
    ASSERT_TRUE(online && !online->CloseForm()) << Errors().toStdString();
    kis::ui::Grid& activities = *online->ActivitiesGrid();
    ASSERT_TRUE(WaitFor([&] {
        return activities.RecordCount() == 1 && online->SlicesGrid()->RecordCount() == 2;
    })) << Errors().toStdString();

    online->SetClock(QDateTime(today.addDays(1), QTime(0, 30)));
    online->SecondTick();
    EXPECT_EQ(ShownText(activities, 0, QStringLiteral("POCET_HODIN")), QStringLiteral("01:40 (01:40)"));
    auto* total = online->findChild<QLabel*>(QStringLiteral("lblNastopovano"));
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->text(), QStringLiteral(" Nastopováno: 01:40"));
    const kis::data::DataSet& slices = *online->qStopkyDetail();
    QStringList shown;
    for (int row = 0; row < slices.RecordCount(); ++row)
        shown << ShownText(*online->SlicesGrid(), row, QStringLiteral("POCET_HODIN"));
    shown.sort();
    EXPECT_EQ(shown, QStringList({QStringLiteral("00:10"), QStringLiteral("01:30")}));
}

// The database goes away under the open window (a forced shutdown) and comes back: the lost
// connection is told once, the window keeps running, and the next minute it works again.
TEST_F(TimeClockWindowTest, DatabaseThatGoesAwayAndComesBack)
{
    AddActivity(QStringLiteral("Porada"));
    TVprFrmStopky* window = StartClock();
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    PressEnterOn(*window->ActivitiesGrid(), 0);
    ASSERT_EQ(RunningInDatabase(), QStringLiteral("Porada"));

    // Only the time clock is connected now.
    StopCentre();
    const kis::fb::Services services({QString(), 0, QStringLiteral("SYSDBA"), QString()});
    services.Shutdown(DataFile(QStringLiteral("Demo.fdb")), kis::fb::Services::ShutdownMethod::Forced, 0);
    shown.texts.clear();
    window->MinuteTick();
    window->MinuteTick();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(shown.texts.size(), 1) << Errors().toStdString();

    services.BringOnline(DataFile(QStringLiteral("Demo.fdb")));
    window->MinuteTick();
    EXPECT_TRUE(WaitFor([&] { return window->Running().IsRunning && window->qStopky()->Active(); }));
    EXPECT_EQ(shown.texts.size(), 1) << Errors().toStdString();
    // It works on: the running activity stops from the window.
    PressEnterOn(*window->ActivitiesGrid(), 0);
    EXPECT_TRUE(WaitFor([&] { return RunningInDatabase().isEmpty(); })) << Errors().toStdString();
}

// A new activity from the editor: a favourite gives its description; the window learns of it
// through the database event.
TEST_F(TimeClockWindowTest, NewActivityFromAFavourite)
{
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY_OBLIBENE (ID_PRACOVNIKA, POPIS, KAZDY_DEN) "
                           "VALUES (%1, 'Údržba', 0)")
                .arg(novak));
    TVprFrmStopky* window = StartClock();
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    TVprEditStopky* editor = window->Editor();
    ASSERT_NE(editor, nullptr);
    bool checked = false;
    QTimer::singleShot(0, editor, [&] {
        ASSERT_TRUE(WaitFor([&] { return editor->isVisible(); }));
        Activate(editor);
        QComboBox* favourites = editor->Form().cmbOblibene;
        EXPECT_EQ(QApplication::focusWidget(), favourites);
        QTest::keyClick(favourites, Qt::Key_Down);
        EXPECT_EQ(editor->Form().edPopis->text(), QStringLiteral("Údržba"));
        EXPECT_TRUE(SaveArtifact(*editor, QStringLiteral("TimeClockEditor.png")));
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        checked = true;
        editor->reject();
    });
    window->ActivitiesGrid()->View()->setFocus();
    window->UpdateActions();
    ASSERT_TRUE(window->actNewActivity->isEnabled());
    window->actNewActivity->trigger();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(WaitFor([&] { return RowOf(*window->qStopky(), QStringLiteral("Údržba")) >= 0; }))
        << Errors().toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM VPR_STOPKY WHERE POPIS = 'Údržba' AND STATUS = 0 "
                                     "AND DATUM_CINNOSTI = CURRENT_DATE AND ID_PRACOVNIKA = %1")
                          .arg(novak)),
              1);
}

} // namespace

namespace {

// The setting of unit levels decides the unit and item columns: 0 neither, 1 the unit, else both;
// a value that is no number counts as both.
TEST_F(TimeClockWindowTest, UnitLevelsHideTheUnitColumns)
{
    const struct
    {
        const char* value;
        bool unit;
        bool item;
    } cases[] = {{"0", false, false}, {"1", true, false}, {"2", true, true}, {"x", true, true}};
    for (const auto& c : cases) {
        SetUnitLevels(QLatin1String(c.value));
        TVprFrmStopky* window = StartClock();
        ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
        kis::ui::Grid& grid = *window->ActivitiesGrid();
        EXPECT_EQ(grid.ColumnVisible(grid.ColumnOfField(QStringLiteral("ID_UTVARU"))), c.unit) << c.value;
        EXPECT_EQ(grid.ColumnVisible(grid.ColumnOfField(QStringLiteral("ID_POLOZKY_UTVARU"))), c.item)
            << c.value;
        clock.reset();
    }
}

// Deleting two slices of which one runs: the worker is told once, the other slice goes.
TEST_F(TimeClockWindowTest, RunningSliceStaysWhenSlicesAreDeleted)
{
    const int porada = AddActivity(QStringLiteral("Porada"));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY_DETAIL (ID_VPR_STOPKY, CAS_OD, CAS_DO, "
                           "POCET_HODIN) VALUES (%1, TIME '00:00', TIME '00:06', 0.004)")
                .arg(porada));
    TVprFrmStopky* window = StartClock();
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    PressEnterOn(*window->ActivitiesGrid(), RowOf(*window->qStopky(), QStringLiteral("Porada")));
    ASSERT_EQ(RunningInDatabase(), QStringLiteral("Porada")) << Errors().toStdString();
    kis::ui::Grid& slices = *window->SlicesGrid();
    ASSERT_TRUE(WaitFor([&] { return slices.RecordCount() == 2; }));
    Activate(window);
    slices.View()->setFocus();
    // The earlier slice is the focused one; both are selected.
    const kis::data::DataSet& rows = *window->qStopkyDetail();
    const int id = rows.FieldByName(QStringLiteral("ID")).FieldNo();
    slices.SetFocusedSourceRow(rows.ValueAt(0, id).AsInt() == window->Running().DetailID ? 1 : 0);
    slices.SelectAll();
    QCoreApplication::processEvents();
    kis::test::DialogAnswers answers;
    // The grid has the focus once the window is active, which a loaded machine delays.
    ASSERT_TRUE(WaitFor([&] {
        window->UpdateActions();
        return window->actDeleteDetailActivity->isEnabled();
    }));
    QTest::keyClick(slices.View(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(answers.texts.filter(QStringLiteral("Nelze smazat činnost")).size(), 1)
        << answers.texts.join(u'|').toStdString();
    EXPECT_EQ(
        DemoInt(
            QStringLiteral("SELECT COUNT(*) FROM VPR_STOPKY_DETAIL WHERE ID_VPR_STOPKY = %1").arg(porada)),
        1);
    EXPECT_EQ(
        DemoInt(QStringLiteral(
                    "SELECT COUNT(*) FROM VPR_STOPKY_DETAIL WHERE ID_VPR_STOPKY = %1 AND CAS_DO IS NULL")
                    .arg(porada)),
        1);
}

} // namespace

namespace {

// Editing an activity: closing after typing and answering No leaves it as it was; Ctrl+S saves the
// new description; opened read-only nothing can be typed.
TEST_F(TimeClockWindowTest, EditorSavesOnlyWhatTheWorkerKeeps)
{
    const int porada = AddActivity(QStringLiteral("Porada"));
    TVprFrmStopky* window = StartClock();
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    TVprEditStopky* editor = window->Editor();
    const auto description = [&] {
        return DemoValue(QStringLiteral("SELECT POPIS FROM VPR_STOPKY WHERE ID = %1").arg(porada)).AsString();
    };
    const auto edit = [&](QAction* action, const std::function<void()>& work) {
        InEditor(*window, action, 0, [&](TVprEditStopky&) { work(); });
    };

    edit(window->actEditActivity, [&] {
        EXPECT_EQ(QApplication::focusWidget(), editor->Form().edPopis);
        QTest::keyClick(editor->Form().edPopis, Qt::Key_End);
        QTest::keyClicks(editor->Form().edPopis, QStringLiteral(" tymu"));
        kis::test::DialogAnswers answers([](const QString&) { return QStringLiteral("No"); });
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_EQ(answers.texts.size(), 1);
        EXPECT_FALSE(editor->isVisible());
    });
    EXPECT_EQ(description(), QStringLiteral("Porada"));

    edit(window->actEditActivity, [&] {
        QTest::keyClick(editor->Form().edPopis, Qt::Key_End);
        QTest::keyClicks(editor->Form().edPopis, QStringLiteral(" tymu"));
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Escape);
        EXPECT_FALSE(editor->isVisible()) << "nothing left to ask about";
    });
    EXPECT_EQ(description(), QStringLiteral("Porada tymu"));
    EXPECT_TRUE(WaitFor([&] { return RowOf(*window->qStopky(), QStringLiteral("Porada tymu")) >= 0; }));

    edit(window->actOpenActivity, [&] {
        EXPECT_EQ(editor->Form().edPopis->text(), QStringLiteral("Porada tymu"));
        EXPECT_FALSE(editor->Form().edPopis->isEnabled());
        EXPECT_FALSE(editor->actSaveRecord->isEnabled());
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

} // namespace

namespace {

using TimeClockNotWorkerTest = kis::test::TimeClockFixture;

// A user who is no worker is told so and gets an idle window: no action, a tray menu without activities.
TEST_F(TimeClockNotWorkerTest, UserWhoIsNoWorkerGetsAnIdleWindow)
{
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("UPDATE GLO_OSOBY_VSECHNY SET PRACOVNIK = 0 WHERE USER_NAME = 'NOVAK'"));
    kis::test::DialogAnswers answers;
    TVprFrmStopky* window = StartClock();
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    EXPECT_TRUE(WaitFor([&] { return !answers.texts.isEmpty(); }));
    EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Uživatel aktuálně přihlášený není pracovníkem!")});
    EXPECT_FALSE(window->IsWorker());
    window->ActivitiesGrid()->View()->setFocus();
    window->UpdateActions();
    for (QAction* action : {window->actNewActivity, window->actRefreshActivity, window->actStartActivity})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    QStringList items;
    for (QAction* item : window->TrayMenu()->actions())
        items << item->text();
    EXPECT_EQ(items, QStringList({QStringLiteral("Obnovit"), QStringLiteral("Konec")}));
}

} // namespace

namespace {

// "Konec" closes the window for good (the program ends) and keeps its size and the slices panel
// for the next start; a running activity runs on.
TEST_F(TimeClockWindowTest, KonecEndsTheProgramAndTheWindowComesBackAsItWas)
{
    AddActivity(QStringLiteral("Porada"));
    TVprFrmStopky* window = StartClock();
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    PressEnterOn(*window->ActivitiesGrid(), 0);
    ASSERT_EQ(RunningInDatabase(), QStringLiteral("Porada"));
    window->resize(900, 500);
    window->Form().csdockDetail->hide();
    QSignalSpy closed(window, &TVprFrmStopky::Closed);
    QAction* konec = window->TrayMenu()->actions().constLast();
    ASSERT_EQ(konec->text(), QStringLiteral("Konec"));
    konec->trigger();
    ASSERT_TRUE(WaitFor([&] { return closed.count() == 1; }));
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(RunningInDatabase(), QStringLiteral("Porada"));

    TVprFrmStopky* again = StartClock();
    ASSERT_TRUE(again->isVisible()) << Errors().toStdString();
    EXPECT_EQ(again->size(), QSize(900, 500));
    EXPECT_TRUE(again->Form().csdockDetail->isHidden());
    EXPECT_TRUE(again->Running().IsRunning);
}

// Novák works the time clock by the keys, whatever of the window has them: the letters of the
// bars' buttons start and stop the focused activity from the slices' list, Insert there opens a
// new activity, and Ctrl+Q ends the program.
TEST_F(TimeClockWindowTest, AnActivityStartsAndStopsAndTheProgramEndsByTheKeys)
{
    AddActivity(QStringLiteral("Porada"));
    TVprFrmStopky* window = StartClock();
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    Activate(window);
    QWidget* slices = window->SlicesGrid()->View();
    slices->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([slices] { return QApplication::focusWidget() == slices; }));
    const auto press = [slices](const QAction* action) {
        const QChar letter = kis::ui::MnemonicOf(action->text());
        ASSERT_FALSE(letter.isNull()) << action->text().toStdString();
        QTest::keyClick(slices, Qt::Key(letter.toUpper().unicode()), Qt::AltModifier);
        QCoreApplication::processEvents();
    };
    press(window->actStartActivity);
    EXPECT_TRUE(WaitFor([this] { return RunningInDatabase() == QStringLiteral("Porada"); }));
    press(window->actStopActivity);
    EXPECT_TRUE(WaitFor([this] { return RunningInDatabase().isEmpty(); }));

    bool editorShown = false;
    kis::test::WhenModal([&editorShown](QWidget* editor) {
        editorShown = editor->windowTitle() == QStringLiteral("Činnost");
        QTest::keyClick(editor, Qt::Key_Escape);
    });
    QTest::keyClick(slices, Qt::Key_Insert);
    EXPECT_TRUE(
        WaitFor([] { return kis::test::pendingModalSteps == 0 && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(editorShown);

    Activate(window);
    QSignalSpy closed(window, &TVprFrmStopky::Closed);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(WaitFor([&closed] { return closed.count() == 1; }));
    EXPECT_EQ(Errors(), QString());
}

} // namespace

namespace {

// The unit and item the database holds for an activity, as "unit code/item code" ("" for none).
const QString UnitAndItemOf =
    QStringLiteral("SELECT COALESCE(U.KOD, '') || '/' || COALESCE(P.KOD, '') FROM VPR_STOPKY S "
                   "LEFT JOIN GLO_UTVARY U ON U.ID = S.ID_UTVARU LEFT JOIN GLO_POLOZKY_UTVARU P ON P.ID = "
                   "S.ID_POLOZKY_UTVARU "
                   "WHERE S.POPIS = '%1'");

// At every unit level the list shows the unit and item the database holds, and a save keeps the
// row's unit and item even where their choice is hidden: a changed description keeps them, a new
// activity from a favourite takes the favourite's. The units are offered by their codes.
TEST_F(TimeClockWindowTest, EditorKeepsTheUnitAndItemAtEveryUnitLevel)
{
    const int vyr = DemoInt(QStringLiteral("SELECT ID FROM GLO_UTVARY WHERE KOD = 'VYR'"));
    const int order = DemoInt(QStringLiteral("SELECT ID FROM GLO_POLOZKY_UTVARU WHERE KOD = 'Z2024-01'"));
    const int overhead =
        DemoInt(QStringLiteral("SELECT ID FROM GLO_POLOZKY_UTVARU WHERE KOD = 'REZ' AND ID_GLO_UTVARY = %1")
                    .arg(vyr));
    for (const char* level : {"0", "1", "2"}) {
        SCOPED_TRACE(level);
        SetUnitLevels(QLatin1String(level));
        const QString montaz = QStringLiteral("Montáž %1").arg(QLatin1String(level));
        const QString oprava = QStringLiteral("Oprava %1").arg(QLatin1String(level));
        // The level's own favourite is the worker's only one.
        Execute(QStringLiteral("Demo.fdb"), QStringLiteral("DELETE FROM VPR_STOPKY_OBLIBENE"));
        const int activity = AddActivity(montaz);
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("UPDATE VPR_STOPKY SET ID_UTVARU = %1, ID_POLOZKY_UTVARU = %2 WHERE ID = %3")
                    .arg(vyr)
                    .arg(order)
                    .arg(activity));
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO VPR_STOPKY_OBLIBENE (ID_PRACOVNIKA, POPIS, KAZDY_DEN, ID_UTVARU, "
                               "ID_POLOZKY_UTVARU) VALUES (%1, '%2', 0, %3, %4)")
                    .arg(novak)
                    .arg(oprava)
                    .arg(vyr)
                    .arg(overhead));
        TVprFrmStopky* window = StartClock();
        ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
        kis::ui::Grid& grid = *window->ActivitiesGrid();
        const int row = RowOf(*window->qStopky(), montaz);
        ASSERT_GE(row, 0);
        EXPECT_EQ(ShownText(grid, row, QStringLiteral("ID_UTVARU")), QStringLiteral("VYR"));
        EXPECT_EQ(ShownText(grid, row, QStringLiteral("ID_POLOZKY_UTVARU")), QStringLiteral("Z2024-01"));

        InEditor(*window, window->actEditActivity, row, [&](TVprEditStopky& editor) {
            if (QLatin1String(level) == QLatin1String("2")) {
                QStringList units;
                for (int i = 1; i < editor.Form().cmbUtvary->count(); ++i)
                    units << editor.Form().cmbUtvary->itemText(i).section(u' ', 0, 0);
                QStringList sorted = units;
                std::sort(sorted.begin(), sorted.end());
                EXPECT_EQ(units, sorted);
                EXPECT_EQ(units.value(0), QStringLiteral("DOP"));
            }
            QTest::keyClick(editor.Form().edPopis, Qt::Key_End);
            QTest::keyClicks(editor.Form().edPopis, QStringLiteral(" hotovo"));
            QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
            // The editor shows what it saved.
            EXPECT_EQ(editor.Form().cmbUtvary->currentText(), QStringLiteral("VYR - Výroba"));
            EXPECT_EQ(editor.Form().cmbPolozky->currentText(),
                      QStringLiteral("Z2024-01 - Soustruh SV 18 pro Strojírny Hranice"));
            QTest::keyClick(&editor, Qt::Key_Escape);
        });
        EXPECT_EQ(DemoValue(UnitAndItemOf.arg(montaz + QStringLiteral(" hotovo"))).AsString(),
                  QStringLiteral("VYR/Z2024-01"));

        InEditor(*window, window->actNewActivity, row, [&](TVprEditStopky& editor) {
            QComboBox* favourites = editor.Form().cmbOblibene;
            favourites->setFocus();
            QTest::keyClick(favourites, Qt::Key_Down);
            EXPECT_EQ(editor.Form().edPopis->text(), oprava);
            QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(&editor, Qt::Key_Escape);
        });
        EXPECT_EQ(DemoValue(UnitAndItemOf.arg(oprava)).AsString(), QStringLiteral("VYR/REZ"));
        EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
        clock.reset();
    }
}

// An activity another client deleted while its editor was open cannot be saved: the worker is told
// and keeps the editor with what he typed.
TEST_F(TimeClockWindowTest, SavingAnActivityDeletedMeanwhileSaysSoAndKeepsTheText)
{
    const int schuze = AddActivity(QStringLiteral("Schůze"));
    TVprFrmStopky* window = StartClock();
    ASSERT_TRUE(window->isVisible()) << Errors().toStdString();
    const int row = RowOf(*window->qStopky(), QStringLiteral("Schůze"));
    ASSERT_GE(row, 0);
    InEditor(*window, window->actEditActivity, row, [&](TVprEditStopky& editor) {
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("DELETE FROM VPR_STOPKY WHERE ID = %1").arg(schuze));
        QTest::keyClick(editor.Form().edPopis, Qt::Key_End);
        QTest::keyClicks(editor.Form().edPopis, QStringLiteral(" tymu"));
        QString said;
        {
            kis::test::DialogAnswers answers;
            QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
            said = answers.texts.join(u'|') + Errors();
        }
        EXPECT_TRUE(said.contains(QStringLiteral("neexistuje"))) << said.toStdString();
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.Form().edPopis->text(), QStringLiteral("Schůze tymu"));
        EXPECT_TRUE(editor.actSaveRecord->isEnabled());
        kis::test::DialogAnswers no([](const QString&) { return QStringLiteral("No"); });
        QTest::keyClick(&editor, Qt::Key_Escape);
    });
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) FROM VPR_STOPKY WHERE POPIS STARTING 'Schůze'")), 0);
}

} // namespace
