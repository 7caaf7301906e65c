// The work reports' windows as an ordinary user works in them: NOVAK of the role USERS, whom the
// demo company knows as a worker, typing into the real windows with keys.
#include "../globalni/GloWindowsFixture.h"
#include "Artifacts.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "workreports/forms/vpr_config_OnLinePracovnik.h"
#include "workreports/forms/vpr_edit_DenniPracovnik.h"
#include "workreports/forms/vpr_edit_MesicniPracovnik.h"
#include "workreports/forms/vpr_edit_Workreports.h"
#include "workreports/forms/vpr_frm_OnLinePracovnik.h"
#include "workreports/forms/vpr_grid_Workreports.h"

#include "repository/controls/rps_GridLookup.h"
#include "repository/controls/rps_Properties.h"
#include "repository/controls/rps_SystemBarCombos.h"
#include "repository/controls/rps_UnitsComboBox.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_DocGridForm.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/db/ac_Query.h"
#include "appframe/ui/ac_HelpWindow.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "data/Params.h"
#include "ui/FilterProxy.h"
#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/LookupCombo.h"
#include "ui/SidePages.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <array>

namespace {

using kis::Variant;
using kis::test::SaveArtifact;
using kis::test::WaitFor;

class VprWindowsTest : public kis::test::GloWindowsFixture
{
protected:
    QStringList Modules() const override
    {
        return {QStringLiteral("globalni"), QStringLiteral("workreports")};
    }

    // The windows open in a main window's MDI area of the size of a small screen, as in the program.
    void SetUp() override
    {
        main = std::make_unique<QMainWindow>();
        main->setObjectName(QStringLiteral("TfrmMain"));
        main->setCentralWidget(new QMdiArea);
        main->resize(1366, 768);
        main->show();
        GloWindowsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Novák is an employee working full time since the start of the last year.
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral(
                    "UPDATE GLO_OSOBY_VSECHNY SET PRACOVNIK = 1, KMENOVY = 1 WHERE USER_NAME = 'NOVAK'"));
        lastYear = QDate::currentDate().year() - 1;
        Execute(
            QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_PRACOVNI_DOBA_PRAC (PRAC_DOBA_OD, ID_PRAC_DOBA, ID_PRACOVNIKA) "
                           "SELECT DATE '%1-01-01', D.ID, O.ID FROM VPR_PRACOVNI_DOBA D, GLO_OSOBY_VSECHNY O "
                           "WHERE D.NAZEV = 'Plný úvazek' AND O.USER_NAME = 'NOVAK'")
                .arg(lastYear));
        novak = DemoInt(QStringLiteral("SELECT ID FROM GLO_OSOBY_VSECHNY WHERE USER_NAME = 'NOVAK'"));
    }

    void TearDown() override
    {
        GloWindowsFixture::TearDown();
        main.reset();
    }

    int DemoInt(const QString& sql) { return DemoValue(sql).AsInt(); }

    // The window comes to the front, as a click on it brings it.
    static void Activate(QWidget* window)
    {
        if (auto* form = qobject_cast<TacForm*>(window); form && form->MDISubWindow())
            form->MDISubWindow()->mdiArea()->setActiveSubWindow(form->MDISubWindow());
        window->activateWindow();
        QApplication::setActiveWindow(window->window());
        QCoreApplication::processEvents();
    }

    // A key pressed where the keyboard is now.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr) << key;
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        // What the key's work queued runs too (a list read again focuses its row afterwards).
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // The grid's cell of the source row and the field becomes the current one, as a click on it makes it.
    static void GoToCell(kis::ui::Grid& grid, int sourceRow, const QString& field)
    {
        grid.View()->setFocus();
        grid.SetFocusedSourceRow(sourceRow);
        const QModelIndex current = grid.View()->currentIndex();
        grid.View()->setCurrentIndex(current.sibling(current.row(), grid.ColumnOfField(field)));
        QCoreApplication::processEvents();
    }

    // The grid's row of the source row becomes the focused and the one selected row, as a click
    // makes it (two clicks in a row would make a double click).
    static void ClickRow(kis::ui::Grid& grid, int sourceRow)
    {
        grid.View()->setFocus();
        grid.SetFocusedSourceRow(sourceRow);
        grid.View()->selectionModel()->select(
            grid.View()->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
    }

    // Types the text into the current cell of the grid and presses Enter.
    static void TypeCell(kis::ui::Grid& grid, const QString& text)
    {
        // The first key opens the cell's editor, which takes the keys after it.
        grid.View()->setFocus();
        for (const QChar character : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(character));
            QCoreApplication::processEvents();
        }
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // The hours a cell holds, as read from the database or typed (none is 0).
    static double Hours(const QVariant& cell)
    {
        const Variant value = Variant::FromQVariant(cell);
        return value.IsEmptyOrNull() ? 0 : value.AsDouble();
    }

    static QString DayField(int day) { return QStringLiteral("D%1").arg(day, 2, 10, QLatin1Char('0')); }

    // A form window through the class creator, as its list or menu opens it.
    template <class T>
    T* Open(const QString& className, const QList<std::pair<const char*, Variant>>& internal = {})
    {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(className, true)) << className.toStdString();
        for (const auto& [name, value] : internal)
            creator.InternalParameters().PutValue(QLatin1String(name), value);
        auto* window = qobject_cast<T*>(creator.CreateClass());
        forms << window;
        if (window && !window->CloseForm()) {
            window->ShowForm();
            QCoreApplication::processEvents();
            Activate(window);
        }
        return window;
    }

    TVprEditMesicniPracovnik* OpenMonthlyForm(int mode, const Variant& record = {})
    {
        const int period = DemoInt(
            QStringLiteral("SELECT ID FROM SYS$PERIODS WHERE DATE_FROM = DATE '%1-01-01'").arg(lastYear));
        const int book =
            DemoInt(QStringLiteral("SELECT B.ID FROM SYS$BOOKS B JOIN SYS$BOOKS_TYPES T "
                                   "ON T.ID = B.ID_BOOK_TYPE WHERE T.TABLE_NAME = 'VPR_VYKAZ_M_P'"));
        QList<std::pair<const char*, Variant>> internal{
            {csEditMode, mode},
            {csCallClassName, QStringLiteral("TVprGridMesicniPracovnik")},
            {csPeriodID, period},
            {csBookID, book}};
        if (!record.IsEmpty())
            internal.append({csEditedRecords, record});
        return Open<TVprEditMesicniPracovnik>(QStringLiteral("TVprEditMesicniPracovnik"), internal);
    }

    int PeriodOf(const QDate& day)
    {
        return DemoInt(
            QStringLiteral("SELECT ID FROM SYS$PERIODS WHERE DATE '%1' BETWEEN DATE_FROM AND DATE_TO")
                .arg(day.toString(Qt::ISODate)));
    }

    // The work-record editor as the list of all records opens it (records: an ID to open).
    TVprEditWorkreports* OpenRecordEditor(int mode, const Variant& record = {})
    {
        QList<std::pair<const char*, Variant>> internal{
            {csEditMode, mode},
            {csCallClassName, QStringLiteral("TVprGridWorkreports")},
            {csPeriodID, PeriodOf(QDate::currentDate())}};
        if (!record.IsEmpty())
            internal.append({csEditedRecords, record});
        return Open<TVprEditWorkreports>(QStringLiteral("TVprEditWorkreports"), internal);
    }

    static void TypeDate(QLineEdit* edit, const QDate& date)
    {
        kis::test::Retype(edit, date.toString(QStringLiteral("dd.MM.yyyy")));
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    static void TypeHours(QLineEdit* edit, const QString& text)
    {
        kis::test::Retype(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<QMainWindow> main;
    int lastYear = 0;
    int novak = 0;
};

// Novák as the administration lets him work with every worker's records (bit 32 of the module).
class VprAllWorkersWindowsTest : public VprWindowsTest
{
protected:
    void PrepareDemo() override
    {
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                               "SELECT ID_REFERENCE, 'NOVAK', -1 FROM SYS$RESOURCES WHERE NAME_KEY = "
                               "'MODULES.WORKREPORTS'"));
    }
};

} // namespace

// A month typed into the form cell by cell becomes one work record per unit and day with hours,
// and a daily flag takes the day's working time; the form opened again shows the same cells. The
// days' columns follow the month chosen: weekends and the public holidays of the register marked.
TEST_F(VprWindowsTest, MonthlyFormCellsBecomeRecordsAndComeBack)
{
    TVprEditMesicniPracovnik* form = OpenMonthlyForm(emNew);
    ASSERT_TRUE(form && !form->CloseForm()) << Errors().toStdString();
    const kis::data::DataSet* master = form->GetMainQuery();
    EXPECT_EQ(master->FieldByName(QStringLiteral("ID_PRACOVNIKA")).AsInteger(), novak)
        << "the user's own form";

    // May of the last year: December is offered, seven steps up is May.
    QComboBox* month = form->MonthCombo();
    month->setFocus();
    for (int step = 0; step < 7; ++step)
        Press(Qt::Key_Up);
    ASSERT_EQ(form->DayOf(1), QDate(lastYear, 5, 1));
    EXPECT_FALSE(form->DayOf(31).isNull());
    EXPECT_TRUE(form->IsHoliday(QDate(lastYear, 5, 1))) << "Svátek práce from the holiday register";
    EXPECT_TRUE(form->IsHoliday(QDate(lastYear, 5, 8)));
    EXPECT_FALSE(form->IsHoliday(QDate(lastYear, 5, 2)));

    // The form is saved before its rows are typed in, as the new-row action asks.
    form->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    ASSERT_GT(master->FieldByName(QStringLiteral("ID")).AsInteger(), 0);

    // A row of the unit "Výroba" and its order item, then the hours of two working days typed in.
    const int unit = DemoInt(QStringLiteral("SELECT ID FROM GLO_UTVARY WHERE KOD = 'VYR'"));
    const int item = DemoInt(QStringLiteral("SELECT ID FROM GLO_POLOZKY_UTVARU WHERE KOD = 'Z2024-01'"));
    kis::ui::Grid& work = *form->WorkGrid();
    form->pcDetail()->setCurrentWidget(form->tsDetail());
    work.View()->setFocus();
    QCoreApplication::processEvents();
    form->UpdateDetailActions();
    ASSERT_TRUE(form->actNewDetailRecord()->isEnabled());
    form->actNewDetailRecord()->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(work.RecordCount(), 1);
    const int row = work.FocusedSourceRow();
    // The unit and item as picked from their drop-downs.
    ASSERT_TRUE(work.SetCellValue(row, work.ColumnOfField(QStringLiteral("ID_UTVARU")), unit));
    ASSERT_TRUE(work.SetCellValue(row, work.ColumnOfField(QStringLiteral("ID_POLOZKY_UTVARU")), item));
    int monday = 1;
    while (QDate(lastYear, 5, monday).dayOfWeek() != Qt::Monday || monday == 1)
        ++monday;
    GoToCell(work, row, DayField(monday));
    // Enter moves on to the next day.
    TypeCell(work, QStringLiteral("8"));
    TypeCell(work, QStringLiteral("7.5"));
    // A text that is no number of hours is refused by the day's name and leaves the cell empty.
    {
        kis::test::DialogAnswers answers;
        TypeCell(work, QStringLiteral("x"));
        EXPECT_EQ(answers.texts,
                  QStringList{QStringLiteral("Hodnota pole \"%1. den\" není úplná nebo nemá "
                                             "předepsaný tvar!\n„x“ není počet hodin. Hodiny se "
                                             "píšou například 6:30, 6,5 nebo 630.")
                                  .arg(monday + 2)});
    }
    // The message closed, the user clicks back into the form.
    Activate(form->FormWindow());
    EXPECT_TRUE(work.CellValue(row, work.ColumnOfField(DayField(monday + 2))).isNull());
    EXPECT_DOUBLE_EQ(Hours(work.CellValue(row, work.ColumnOfField(QStringLiteral("CELKEM")))), 15.5);
    form->actSaveDetailRecord()->trigger();
    QCoreApplication::processEvents();

    // Leave on the Friday of that week: 7 hours typed become 8, the nearest half of the pattern's day.
    kis::ui::Grid& flags = *form->FlagsGrid();
    form->pcDetail()->setCurrentIndex(1);
    flags.View()->setFocus();
    QCoreApplication::processEvents();
    const auto* flagModel = qobject_cast<const kis::data::DataSetModel*>(flags.SourceModel());
    const kis::data::DataSet* flagRows = flagModel ? flagModel->GetDataSet() : nullptr;
    ASSERT_NE(flagRows, nullptr);
    int leave = -1;
    for (int r = 0; r < flagRows->RecordCount(); ++r)
        if (flagRows->ValueAt(r, flagRows->FieldByName(QStringLiteral("PRIZNAK_MP")).FieldNo()).AsString() ==
            "D")
            leave = r;
    ASSERT_GE(leave, 0);
    GoToCell(flags, leave, DayField(monday + 4));
    TypeCell(flags, QStringLiteral("7"));
    EXPECT_DOUBLE_EQ(Hours(flags.CellValue(leave, flags.ColumnOfField(DayField(monday + 4)))), 8);
    form->actSaveDetailRecord()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveArtifact(*form->FormWindow(), QStringLiteral("TVprEditMesicniPracovnik.png")));
    // The record panel offers its one page: no caption nor frame of a dropped page.
    const auto* panelPages = form->FormWindow()->findChild<kis::ui::SidePages*>(QStringLiteral("tbPages"));
    ASSERT_NE(panelPages, nullptr);
    ASSERT_EQ(panelPages->count(), 1);
    EXPECT_EQ(panelPages->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly).size(), 1);
    form->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    const int id = master->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_GT(id, 0);

    // The records: one per day with hours, in hours as a fraction of a day.
    const auto hours = [&](const QString& condition) {
        return DemoValue(QStringLiteral("SELECT SUM(POCET_HODIN) * 24 FROM VPR_WORKREPORTS "
                                        "WHERE ID_VPR_VYKAZ_M_P = %1 AND %2")
                             .arg(id)
                             .arg(condition))
            .AsDouble();
    };
    EXPECT_EQ(
        DemoInt(QStringLiteral("SELECT COUNT(*) FROM VPR_WORKREPORTS WHERE ID_VPR_VYKAZ_M_P = %1").arg(id)),
        3);
    EXPECT_NEAR(hours(QStringLiteral("DATUM = DATE '%1' AND ID_UTVARU = %2 AND ID_POLOZKY_UTVARU = %3")
                          .arg(QDate(lastYear, 5, monday).toString(Qt::ISODate))
                          .arg(unit)
                          .arg(item)),
                8, 1e-9);
    EXPECT_NEAR(
        hours(QStringLiteral("DATUM = DATE '%1'").arg(QDate(lastYear, 5, monday + 1).toString(Qt::ISODate))),
        7.5, 1e-9);
    EXPECT_NEAR(hours(QStringLiteral("DATUM = DATE '%1' AND ID_MIMOPRAC_PRIZNAKU IS NOT NULL")
                          .arg(QDate(lastYear, 5, monday + 4).toString(Qt::ISODate))),
                8, 1e-9);

    // Opened again, the form shows the cells the records make.
    form->close();
    QCoreApplication::processEvents();
    TVprEditMesicniPracovnik* again = OpenMonthlyForm(emOpen, id);
    ASSERT_TRUE(again && !again->CloseForm()) << Errors().toStdString();
    EXPECT_EQ(again->MonthCombo()->currentIndex(), 4);
    kis::ui::Grid& shown = *again->WorkGrid();
    ASSERT_EQ(shown.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Hours(shown.CellValue(0, shown.ColumnOfField(DayField(monday)))), 8);
    EXPECT_DOUBLE_EQ(Hours(shown.CellValue(0, shown.ColumnOfField(DayField(monday + 1)))), 7.5);
    EXPECT_DOUBLE_EQ(Hours(shown.CellValue(0, shown.ColumnOfField(QStringLiteral("CELKEM")))), 15.5);
    EXPECT_TRUE(SaveArtifact(*again->FormWindow(), QStringLiteral("TVprEditMesicniPracovnik-znovu.png")));
}

// A row of the monthly form chosen on its work page is deleted with its records, after the user says
// yes; the non-working page offers no delete.
TEST_F(VprWindowsTest, MonthlyFormRowChosenIsDeletedWithItsRecords)
{
    TVprEditMesicniPracovnik* form = OpenMonthlyForm(emNew);
    ASSERT_TRUE(form && !form->CloseForm()) << Errors().toStdString();
    form->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    const int id = form->GetMainQuery()->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_GT(id, 0) << Errors().toStdString();
    kis::ui::Grid& work = *form->WorkGrid();
    form->pcDetail()->setCurrentWidget(form->tsDetail());
    const auto records = [&] {
        return DemoInt(
            QStringLiteral("SELECT COUNT(*) FROM VPR_WORKREPORTS WHERE ID_VPR_VYKAZ_M_P = %1").arg(id));
    };
    // Two items of the units, each a row.
    const std::array<int, 2> items{DemoInt(QStringLiteral("SELECT MIN(ID) FROM GLO_POLOZKY_UTVARU")),
                                   DemoInt(QStringLiteral("SELECT MAX(ID) FROM GLO_POLOZKY_UTVARU"))};
    ASSERT_NE(items[0], items[1]);
    for (const int item : items) {
        work.View()->setFocus();
        QCoreApplication::processEvents();
        form->UpdateDetailActions();
        form->actNewDetailRecord()->trigger();
        QCoreApplication::processEvents();
        const int row = work.FocusedSourceRow();
        ASSERT_TRUE(work.SetCellValue(
            row, work.ColumnOfField(QStringLiteral("ID_UTVARU")),
            DemoInt(QStringLiteral("SELECT ID_GLO_UTVARY FROM GLO_POLOZKY_UTVARU WHERE ID = %1").arg(item))));
        ASSERT_TRUE(work.SetCellValue(row, work.ColumnOfField(QStringLiteral("ID_POLOZKY_UTVARU")), item));
        GoToCell(work, row, DayField(2));
        TypeCell(work, QStringLiteral("8"));
        form->actSaveDetailRecord()->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    }
    ASSERT_EQ(records(), 2);

    // The row of the second item chosen.
    int chosen = -1;
    for (int row = 0; row < work.RecordCount(); ++row)
        if (work.CellValue(row, work.ColumnOfField(QStringLiteral("ID_POLOZKY_UTVARU"))).toInt() == items[1])
            chosen = row;
    ASSERT_GE(chosen, 0);
    ClickRow(work, chosen);
    form->UpdateDetailActions();
    ASSERT_TRUE(form->actDeleteDetailRecord()->isEnabled());
    {
        kis::test::DialogAnswers answers;
        form->actDeleteDetailRecord()->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(answers.texts.size(), 1);
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(work.RecordCount(), 1);
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT LIST(ID_POLOZKY_UTVARU) FROM VPR_WORKREPORTS "
                                       "WHERE ID_VPR_VYKAZ_M_P = %1")
                            .arg(id))
                  .AsInt(),
              items[0]);

    form->pcDetail()->setCurrentIndex(1);
    form->FlagsGrid()->View()->setFocus();
    QCoreApplication::processEvents();
    form->UpdateDetailActions();
    EXPECT_FALSE(form->actDeleteDetailRecord()->isEnabled());
}

// A day of two timed records (entered in the work-record editor) shows as their sum in the monthly
// form; typing another day and saving leaves them whole, typing over the day itself makes it one
// record of the typed hours.
TEST_F(VprWindowsTest, MonthlyFormKeepsTheDaysTheUserDidNotTouch)
{
    TVprEditMesicniPracovnik* form = OpenMonthlyForm(emNew);
    ASSERT_TRUE(form && !form->CloseForm()) << Errors().toStdString();
    form->MonthCombo()->setFocus();
    for (int step = 0; step < 7; ++step)
        Press(Qt::Key_Up);
    ASSERT_EQ(form->DayOf(1), QDate(lastYear, 5, 1));
    form->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    const int id = form->GetMainQuery()->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_GT(id, 0) << Errors().toStdString();
    form->close();
    QCoreApplication::processEvents();
    const int unit = DemoInt(QStringLiteral("SELECT ID FROM GLO_UTVARY WHERE KOD = 'VYR'"));
    const int item = DemoInt(QStringLiteral("SELECT ID FROM GLO_POLOZKY_UTVARU WHERE KOD = 'Z2024-01'"));
    for (const auto& [from, to] : {std::pair{"08:00", "15:20"}, std::pair{"16:00", "17:00"}})
        Execute(
            QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, CAS_OD, CAS_DO, "
                           "POCET_HODIN, ID_UTVARU, ID_POLOZKY_UTVARU, ID_ZDROJE, ID_VPR_VYKAZ_M_P) "
                           "SELECT %1, ID_OBDOBI, DATE '%2-05-03', TIME '%3', TIME '%4', "
                           "DATEDIFF(MINUTE FROM TIME '%3' TO TIME '%4') / 1440e0, %5, %6, 5, ID "
                           "FROM VPR_VYKAZ_M_P WHERE ID = %7")
                .arg(novak)
                .arg(lastYear)
                .arg(QLatin1String(from), QLatin1String(to))
                .arg(unit)
                .arg(item)
                .arg(id));
    const auto dayThree = [&] {
        return DemoValue(
                   QStringLiteral(
                       "SELECT LIST(COALESCE(CAS_OD || '-' || CAS_DO, '') || '=' || "
                       "CAST(ROUND(POCET_HODIN * 1440) AS INTEGER), ' ') FROM (SELECT * FROM VPR_WORKREPORTS "
                       "WHERE ID_VPR_VYKAZ_M_P = %1 AND DATUM = DATE '%2-05-03' ORDER BY CAS_OD)")
                       .arg(id)
                       .arg(lastYear))
            .AsString();
    };
    const QString timed = dayThree();
    ASSERT_EQ(timed, QStringLiteral("08:00:00.0000-15:20:00.0000=440 16:00:00.0000-17:00:00.0000=60"));

    TVprEditMesicniPracovnik* again = OpenMonthlyForm(emOpen, id);
    ASSERT_TRUE(again && !again->CloseForm()) << Errors().toStdString();
    kis::ui::Grid& work = *again->WorkGrid();
    ASSERT_EQ(work.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Hours(work.CellValue(0, work.ColumnOfField(DayField(3)))), 8.33);
    const auto typeDay = [&](int day, const QString& text) {
        again->pcDetail()->setCurrentWidget(again->tsDetail());
        GoToCell(work, 0, DayField(day));
        TypeCell(work, text);
        again->actSaveDetailRecord()->trigger();
        QCoreApplication::processEvents();
        again->actSaveRecord()->trigger();
        QCoreApplication::processEvents();
    };
    typeDay(6, QStringLiteral("4"));
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(dayThree(), timed);
    EXPECT_EQ(
        DemoInt(QStringLiteral("SELECT CAST(ROUND(SUM(POCET_HODIN) * 24) AS INTEGER) FROM VPR_WORKREPORTS "
                               "WHERE ID_VPR_VYKAZ_M_P = %1 AND DATUM = DATE '%2-05-06'")
                    .arg(id)
                    .arg(lastYear)),
        4);
    typeDay(3, QStringLiteral("7.5"));
    EXPECT_EQ(dayThree(), QStringLiteral("=450"));
}

// The on-line worker window: Enter on a stopped activity of today starts it, and the one that ran
// stops; whichever way they are started, one activity of the worker runs at a time.
TEST_F(VprWindowsTest, EnterStartsAnActivityAndStopsTheRunningOne)
{
    for (const char* description : {"Porada", "Soustružení"})
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO VPR_STOPKY (DATUM_CINNOSTI, POPIS, ID_PRACOVNIKA, STATUS) "
                               "VALUES (CURRENT_DATE, '%1', %2, 0)")
                    .arg(QString::fromUtf8(description))
                    .arg(novak));
    auto* window = Open<TVprFrmOnLinePracovnik>(QStringLiteral("TVprFrmOnLinePracovnik"));
    ASSERT_TRUE(window && !window->CloseForm()) << Errors().toStdString();
    EXPECT_EQ(window->SelectedWorkerID(), novak);
    kis::ui::Grid& activities = *window->ActivitiesGrid();
    ASSERT_TRUE(WaitFor([&] { return activities.RecordCount() == 2; }));
    const auto rowOf = [&](const QString& description) {
        const kis::data::DataSet& rows = *window->qStopky();
        for (int row = 0; row < rows.RecordCount(); ++row)
            if (rows.ValueAt(row, rows.FieldByName(QStringLiteral("POPIS")).FieldNo()).AsString() ==
                description)
                return row;
        return -1;
    };
    const auto running = [&] {
        return DemoValue(QStringLiteral(
                             "SELECT LIST(POPIS) FROM VPR_STOPKY WHERE ID_PRACOVNIKA = %1 AND STATUS = 1")
                             .arg(novak))
            .AsString();
    };

    // The lists read again focus the running activity.
    const auto focusesRunning = [&](const QString& description) {
        return WaitFor([&] { return activities.FocusedSourceRow() == rowOf(description); });
    };
    ClickRow(activities, rowOf(QStringLiteral("Porada")));
    Press(Qt::Key_Return);
    EXPECT_EQ(running(), QStringLiteral("Porada")) << Errors().toStdString();
    EXPECT_TRUE(focusesRunning(QStringLiteral("Porada")));
    ClickRow(activities, rowOf(QStringLiteral("Soustružení")));
    Press(Qt::Key_Return);
    EXPECT_EQ(running(), QStringLiteral("Soustružení"));
    EXPECT_TRUE(focusesRunning(QStringLiteral("Soustružení")));
    EXPECT_EQ(
        DemoInt(QStringLiteral("SELECT COUNT(*) FROM VPR_STOPKY_DETAIL D JOIN VPR_STOPKY S "
                               "ON S.ID = D.ID_VPR_STOPKY WHERE S.POPIS = 'Porada' AND D.CAS_DO IS NOT NULL "
                               "AND S.ID_PRACOVNIKA = %1")
                    .arg(novak)),
        1)
        << "the meeting's slice closed";
    EXPECT_TRUE(SaveArtifact(*window->FormWindow(), QStringLiteral("TVprFrmOnLinePracovnik.png")));

    // Enter on the running one stops it.
    ClickRow(activities, rowOf(QStringLiteral("Soustružení")));
    Press(Qt::Key_Return);
    EXPECT_EQ(running(), QString());
}

// A stopped activity with slices can be deleted as soon as it is focused: its last slice is the
// focused one. An activity without slices cannot.
TEST_F(VprWindowsTest, AStoppedActivityIsDeletableOnceFocused)
{
    for (const char* description : {"Porada", "Úklid"})
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO VPR_STOPKY (DATUM_CINNOSTI, POPIS, ID_PRACOVNIKA, STATUS) "
                               "VALUES (CURRENT_DATE, '%1', %2, 0)")
                    .arg(QString::fromUtf8(description))
                    .arg(novak));
    for (const char* from : {"08:00", "10:00"})
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO VPR_STOPKY_DETAIL (ID_VPR_STOPKY, CAS_OD, CAS_DO, POCET_HODIN) "
                               "SELECT ID, TIME '%1', DATEADD(30 MINUTE TO TIME '%1'), 30e0 / 1440 "
                               "FROM VPR_STOPKY WHERE POPIS = 'Porada' AND ID_PRACOVNIKA = %2")
                    .arg(QLatin1String(from))
                    .arg(novak));
    auto* window = Open<TVprFrmOnLinePracovnik>(QStringLiteral("TVprFrmOnLinePracovnik"));
    ASSERT_TRUE(window && !window->CloseForm()) << Errors().toStdString();
    kis::ui::Grid& activities = *window->ActivitiesGrid();
    ASSERT_TRUE(WaitFor([&] { return activities.RecordCount() == 2; }));
    const auto rowOf = [&](const QString& description) {
        const kis::data::DataSet& rows = *window->qStopky();
        for (int row = 0; row < rows.RecordCount(); ++row)
            if (rows.ValueAt(row, rows.FieldByName(QStringLiteral("POPIS")).FieldNo()).AsString() ==
                description)
                return row;
        return -1;
    };
    ClickRow(activities, rowOf(QStringLiteral("Porada")));
    window->UpdateActions();
    kis::ui::Grid& slices = *window->SlicesGrid();
    ASSERT_EQ(slices.RecordCount(), 2);
    EXPECT_EQ(
        slices.CellValue(slices.FocusedSourceRow(), slices.ColumnOfField(QStringLiteral("CAS_OD"))).toTime(),
        QTime(10, 0));
    EXPECT_TRUE(window->actDeleteActivity->isEnabled());

    ClickRow(activities, rowOf(QStringLiteral("Úklid")));
    window->UpdateActions();
    EXPECT_FALSE(window->actDeleteActivity->isEnabled());

    // Started and stopped with Enter: its one slice is the focused one.
    Press(Qt::Key_Return);
    ClickRow(activities, rowOf(QStringLiteral("Úklid")));
    Press(Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return slices.RecordCount() == 1; }));
    ClickRow(activities, rowOf(QStringLiteral("Úklid")));
    window->UpdateActions();
    EXPECT_EQ(slices.FocusedSourceRow(), 0);
    EXPECT_TRUE(window->actDeleteActivity->isEnabled());
}

// The running activity is never deleted: while its open slice is the focused one the delete is not
// offered, yet its key says why; with an earlier slice focused the delete says why too. Nothing goes.
TEST_F(VprWindowsTest, TheRunningActivityIsNotDeleted)
{
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY (DATUM_CINNOSTI, POPIS, ID_PRACOVNIKA, STATUS) "
                           "VALUES (CURRENT_DATE, 'Porada', %1, 1)")
                .arg(novak));
    const QString meeting =
        QStringLiteral("FROM VPR_STOPKY WHERE POPIS = 'Porada' AND ID_PRACOVNIKA = %1").arg(novak);
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY_DETAIL (ID_VPR_STOPKY, CAS_OD, CAS_DO, POCET_HODIN) "
                           "SELECT ID, TIME '00:00', TIME '00:00', 0 %1")
                .arg(meeting));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY_DETAIL (ID_VPR_STOPKY, CAS_OD) SELECT ID, CURRENT_TIME %1")
                .arg(meeting));
    auto* window = Open<TVprFrmOnLinePracovnik>(QStringLiteral("TVprFrmOnLinePracovnik"));
    ASSERT_TRUE(window && !window->CloseForm()) << Errors().toStdString();
    kis::ui::Grid& activities = *window->ActivitiesGrid();
    kis::ui::Grid& slices = *window->SlicesGrid();
    ASSERT_TRUE(WaitFor([&] { return activities.RecordCount() == 1; }));
    ClickRow(activities, 0);
    ASSERT_TRUE(WaitFor([&] { return slices.RecordCount() == 2; }));
    window->UpdateActions();
    EXPECT_FALSE(window->actDeleteActivity->isEnabled());

    const kis::data::DataSet& rows = *window->qStopkyDetail();
    const int status = rows.FieldByName(QStringLiteral("STATUS")).FieldNo();
    ClickRow(slices, rows.ValueAt(0, status).AsInt() == 0 ? 0 : 1);
    activities.View()->setFocus();
    window->UpdateActions();
    ASSERT_TRUE(window->actDeleteActivity->isEnabled());
    kis::test::DialogAnswers answers;
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(answers.texts.filter(QStringLiteral("Nelze smazat činnost, která právě běží.")).size(), 1)
        << answers.texts.join(u'|').toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) ") + meeting), 1);

    // Back on its open slice the delete is off, yet the key still says why.
    answers.texts.clear();
    Activate(window);
    ClickRow(activities, 0);
    ASSERT_TRUE(WaitFor([&] { return slices.RecordCount() == 2; }));
    window->UpdateActions();
    ASSERT_FALSE(window->actDeleteActivity->isEnabled());
    Press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(answers.texts.filter(QStringLiteral("Nelze smazat činnost, která právě běží.")).size(), 1)
        << answers.texts.join(u'|').toStdString();
    EXPECT_EQ(DemoInt(QStringLiteral("SELECT COUNT(*) ") + meeting), 1);
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// The day of the activities is chosen in its empty field by a click and the day typed: the list
// shows that day's activities only, and "Všechny dny" empties the field again.
TEST_F(VprWindowsTest, TheActivitiesDayTypedAfterAClickIntoItsEmptyFieldChoosesThatDay)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    for (const auto& [day, description] : {std::pair{QStringLiteral("CURRENT_DATE"), "Porada"},
                                           std::pair{QStringLiteral("CURRENT_DATE - 1"), "Úklid"}})
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral("INSERT INTO VPR_STOPKY (DATUM_CINNOSTI, POPIS, ID_PRACOVNIKA, STATUS) "
                               "VALUES (%1, '%2', %3, 0)")
                    .arg(day, QString::fromUtf8(description))
                    .arg(novak));
    auto* window = Open<TVprFrmOnLinePracovnik>(QStringLiteral("TVprFrmOnLinePracovnik"));
    ASSERT_TRUE(window && !window->CloseForm()) << Errors().toStdString();
    kis::ui::Grid& activities = *window->ActivitiesGrid();
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("btnVsechnyDny")), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return activities.RecordCount() == 2; }));
    auto* day = window->findChild<QDateEdit*>(QStringLiteral("dedDatStopky"));
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(day->text().trimmed(), QString());

    const QPoint middle = day->rect().center();
    QWidget* field = day->childAt(middle) ? day->childAt(middle) : day;
    QTest::mouseClick(field, Qt::LeftButton, {}, field->mapFrom(day, middle));
    QTest::keyClicks(QApplication::focusWidget(), yesterday.toString(QStringLiteral("dd.MM.yyyy")));
    Press(Qt::Key_Tab);
    EXPECT_EQ(day->date(), yesterday);
    ASSERT_TRUE(WaitFor([&] { return activities.RecordCount() == 1; }));
    const kis::data::DataSet& rows = *window->qStopky();
    EXPECT_EQ(rows.ValueAt(0, rows.FieldByName(QStringLiteral("POPIS")).FieldNo()).AsString(),
              QStringLiteral("Úklid"));
}

// The on-line window's worker list breaks off while its rows are read: the worker is told so and
// the window opens with nobody chosen.
TEST_F(VprWindowsTest, WorkerListThatBreaksOffWhileReadSaysSo)
{
    // A thousand workers come with the list's first block, the next row fails.
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "ALTER PROCEDURE P_GLO_OSOBY_PRACOVNICI_R (AID_FIRMY INTEGER, AVLASTNI SMALLINT) "
                "RETURNS (ID INTEGER, ID_REFERENCE INTEGER, PRIJMENI VARCHAR(25), JMENO VARCHAR(25), "
                "DRUHE_JMENO VARCHAR(25), TITUL_STR VARCHAR(25), TITUL_ZA_STR VARCHAR(25), "
                "PLNE_JMENO VARCHAR(100), PLNE_JMENO_TITUL_ZA VARCHAR(131)) AS "
                "BEGIN ID = 0; WHILE (ID < 1000) DO BEGIN ID = ID + 1; PLNE_JMENO = 'Pracovník ' || ID; "
                "SUSPEND; END ID = 1 / 0; SUSPEND; END"));
    kis::test::DialogAnswers answers;
    auto* window = Open<TVprFrmOnLinePracovnik>(QStringLiteral("TVprFrmOnLinePracovnik"));
    ASSERT_TRUE(window && !window->CloseForm()) << Errors().toStdString();
    EXPECT_TRUE(answers.texts.contains(QStringLiteral("Nepovedlo se načíst seznam pracovníků")))
        << answers.texts.join(u'|').toStdString() << Errors().toStdString();
    EXPECT_EQ(window->SelectedWorkerID(), -1);
}

// The registers open from the menu on the demo company and show its rows; each looked at.
TEST_F(VprWindowsTest, RegistersOpenFromTheMenuWithTheDemoRows)
{
    const struct
    {
        const char* list;
        const char* field;
        const char* shown;
    } cases[] = {
        {"TVprGridMimopracovniPriznaky", "POPIS", "Dovolená"},
        {"TVprGridDatoveZdroje", "ZDROJ", "F"},
        {"TVprGridPracovniDoba", "NAZEV", "Poloviční úvazek"},
        {"TVprGridPracovniDobaPracovniku", "NAZEV", "Plný úvazek"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        TrpsGridForm* list = OpenList(QLatin1String(c.list));
        ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
        EXPECT_TRUE(ShownTexts(*list, QLatin1String(c.field)).contains(QString::fromUtf8(c.shown)));
        EXPECT_TRUE(SaveArtifact(*list->FormWindow(), QStringLiteral("%1.png").arg(QLatin1String(c.list))));
        list->close();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A favourite activity typed into its editor is the user's own, marked for every day, and his
// list shows it while another worker's favourites stay out of it.
TEST_F(VprWindowsTest, FavouriteActivityIsTheUsersOwn)
{
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY_OBLIBENE (ID_PRACOVNIKA, POPIS, KAZDY_DEN) "
                           "SELECT ID, 'Cizí činnost', 0 FROM GLO_OSOBY_VSECHNY WHERE PRIJMENI = 'Horák'"));
    TrpsGridForm* list = OpenList(QStringLiteral("TVprGridCinnostiOblibene"));
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    EXPECT_FALSE(ShownTexts(*list, QStringLiteral("POPIS")).contains(QStringLiteral("Cizí činnost")));

    TrpsEditForm* editor = OpenEditor(QStringLiteral("TVprEditCinnostiOblibene"), emNew, {},
                                      QStringLiteral("TVprGridCinnostiOblibene"));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    kis::test::Retype(kis::test::Item<QLineEdit>(editor, "edPopis"), QStringLiteral("Ranní porada"));
    auto* everyDay = kis::test::Item<QCheckBox>(editor, "chbKazdyDen");
    everyDay->setFocus();
    QTest::keyClick(everyDay, Qt::Key_Space);
    EXPECT_TRUE(SaveArtifact(*editor->FormWindow(), QStringLiteral("TVprEditCinnostiOblibene.png")));
    editor->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT ID_PRACOVNIKA || ':' || KAZDY_DEN FROM VPR_STOPKY_OBLIBENE "
                                       "WHERE POPIS = 'Ranní porada'"))
                  .AsString(),
              QStringLiteral("%1:1").arg(novak));
    editor->close();
    list->RefreshData();
    EXPECT_TRUE(WaitFor(
        [&] { return ShownTexts(*list, QStringLiteral("POPIS")).contains(QStringLiteral("Ranní porada")); }));
    EXPECT_FALSE(ShownTexts(*list, QStringLiteral("POPIS")).contains(QStringLiteral("Cizí činnost")));
}

// The work-record list opens from the menu on the period's records of every worker, the
// monthly form's records among them.
TEST_F(VprAllWorkersWindowsTest, WorkRecordListOpensFromTheMenuOnThePeriodsRecords)
{
    auto* list = qobject_cast<TVprGridWorkreports*>(OpenList(QStringLiteral("TVprGridWorkreports")));
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    ASSERT_TRUE(WaitFor([&] { return list->Grid()->RecordCount() > 0; })) << Errors().toStdString();
    const QStringList workers = ShownTexts(*list, QStringLiteral("PLNE_JMENO_PRACOVNIKA"));
    EXPECT_TRUE(workers.contains(QStringLiteral("Kučerová Lenka")));
    EXPECT_TRUE(workers.contains(QStringLiteral("Veselý Jiří")));
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT COUNT(*) FROM VPR_WORKREPORTS W JOIN SYS$PERIODS P "
                                       "ON W.DATUM BETWEEN P.DATE_FROM AND P.DATE_TO "
                                       "WHERE CURRENT_DATE BETWEEN P.DATE_FROM AND P.DATE_TO"))
                  .AsInt(),
              list->Grid()->RecordCount());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_TRUE(SaveArtifact(*list->FormWindow(), QStringLiteral("TVprGridWorkreports.png")));
}

// The working-time check of the period: Horák works eight hours a day, half time from the middle
// of the last month on. Two more hours on his last full-time day and on his first half-time day
// overrun the working time of each day's pattern; his other days do not.
TEST_F(VprAllWorkersWindowsTest, WorkingTimeCheckFollowsAPatternChangeInTheMonth)
{
    const QString horak = QStringLiteral("(SELECT ID FROM GLO_OSOBY_VSECHNY WHERE PRIJMENI = 'Horák')");
    const QDate change =
        DemoValue(
            QStringLiteral("SELECT MAX(PRAC_DOBA_OD) FROM VPR_PRACOVNI_DOBA_PRAC WHERE ID_PRACOVNIKA = %1")
                .arg(horak))
            .AsDate();
    const QDate before =
        DemoValue(
            QStringLiteral("SELECT MAX(DATUM) FROM VPR_WORKREPORTS WHERE ID_PRACOVNIKA = %1 AND DATUM < '%2'")
                .arg(horak, change.toString(Qt::ISODate)))
            .AsDate();
    const QDate after =
        DemoValue(QStringLiteral(
                      "SELECT MIN(DATUM) FROM VPR_WORKREPORTS WHERE ID_PRACOVNIKA = %1 AND DATUM >= '%2'")
                      .arg(horak, change.toString(Qt::ISODate)))
            .AsDate();
    ASSERT_TRUE(before.isValid() && after.isValid());
    for (const QDate& day : {before, after})
        Execute(QStringLiteral("Demo.fdb"),
                QStringLiteral(
                    "INSERT INTO VPR_WORKREPORTS (ID_PRACOVNIKA, ID_OBDOBI, DATUM, POCET_HODIN, POPIS, "
                    "ID_ZDROJE, ID_UTVARU, ID_MIMOPRAC_PRIZNAKU) SELECT %1, ID_OBDOBI, DATUM, "
                    "CAST(2 AS DOUBLE PRECISION) / 24, 'Přesčas', 5, ID_UTVARU, ID_MIMOPRAC_PRIZNAKU "
                    "FROM VPR_WORKREPORTS WHERE ID_PRACOVNIKA = %1 AND DATUM = '%2' ROWS 1")
                    .arg(horak, day.toString(Qt::ISODate)));

    TrpsGridForm* list = OpenList(QStringLiteral("TvprGridKontrolaPracovniDoby"));
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    const kis::data::DataSet* rows = list->GetCurrentDataSet();
    ASSERT_TRUE(WaitFor([&] { return rows->Active() && rows->RecordCount() == 2; }))
        << Errors().toStdString();
    const auto value = [&](int row, const char* field) {
        return rows->ValueAt(row, rows->FieldByName(QLatin1String(field)).FieldNo());
    };
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(value(row, "PLNE_JMENO_PRACOVNIKA").AsString(), QStringLiteral("Horák Petr"));
        const QDate day = value(row, "DATUM").AsDate();
        EXPECT_TRUE(day == before || day == after) << day.toString().toStdString();
        EXPECT_DOUBLE_EQ(value(row, "PRACOVNI_DOBA").AsDouble(), day == before ? 8 : 4);
        EXPECT_NEAR(value(row, "CELKOVY_POCET_HODIN").AsDouble() * 24, day == before ? 10 : 6, 1e-9);
    }
    EXPECT_FALSE(list->OnNewRecordUpdate());
    EXPECT_TRUE(SaveArtifact(*list->FormWindow(), QStringLiteral("TvprGridKontrolaPracovniDoby.png")));
}

// A bonus typed into its editor by the user is his own, of today, unconfirmed in the first state,
// in the period of its day; the bonus list of the period shows it.
TEST_F(VprWindowsTest, BonusIsTypedInAndListed)
{
    TrpsGridForm* list = OpenList(QStringLiteral("TVprGridPremiePracovniku"));
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    TrpsEditForm* editor = OpenEditor(QStringLiteral("TVprEditPremiePracovniku"), emNew, {},
                                      QStringLiteral("TVprGridPremiePracovniku"));
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    auto* bonus = kis::test::Item<QDoubleSpinBox>(editor, "sePremie");
    bonus->setFocus();
    bonus->selectAll();
    // A blank between the thousands and a decimal point: the amount as written, not 150050.
    QTest::keyClicks(bonus, QStringLiteral("1 500.50"));
    QTest::keyClick(bonus, Qt::Key_Tab);
    EXPECT_TRUE(SaveArtifact(*editor->FormWindow(), QStringLiteral("TVprEditPremiePracovniku.png")));
    editor->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT B.ID_PRACOVNIKA || ':' || B.DATUM || ':' || B.PREMIE || ':' || "
                                 "B.SCHVALENO || ':' || B.STAV_ZAZNAMU || ':' || "
                                 "IIF(B.DATUM BETWEEN P.DATE_FROM AND P.DATE_TO, 'v obdobi', 'mimo') "
                                 "FROM VPR_PREMIE_PRACOVNIK B JOIN SYS$PERIODS P ON P.ID = B.ID_OBDOBI"))
            .AsString(),
        QStringLiteral("%1:%2:1500.50:0:1:v obdobi")
            .arg(novak)
            .arg(QDate::currentDate().toString(Qt::ISODate)));
    editor->close();
    list->RefreshData();
    EXPECT_TRUE(WaitFor([&] {
        return ShownTexts(*list, QStringLiteral("PRACOVNIK")).contains(QStringLiteral("Novák Petr"));
    }));
    EXPECT_TRUE(SaveArtifact(*list->FormWindow(), QStringLiteral("TVprGridPremiePracovniku.png")));
}

// Novák, who may not work with the others' records, opens the work-record list and the bonus list:
// the worker filter is disabled with nobody chosen, and the lists read his own rows (-1) only.
TEST_F(VprWindowsTest, WithoutTheAllWorkersRightTheWorkerFilterChoosesNobody)
{
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_PREMIE_PRACOVNIK (ID_OBDOBI, DATUM, ID_PRACOVNIKA, PREMIE, "
                           "STAV_ZAZNAMU, SCHVALENO) SELECT P.ID, CURRENT_DATE, O.ID, 300, 1, 0 "
                           "FROM SYS$PERIODS P, GLO_OSOBY_VSECHNY O "
                           "WHERE CURRENT_DATE BETWEEN P.DATE_FROM AND P.DATE_TO AND O.PRACOVNIK = 1"));
    const struct
    {
        const char* list;
        const char* worker;
    } lists[] = {{"TVprGridWorkreports", "PLNE_JMENO_PRACOVNIKA"}, {"TVprGridPremiePracovniku", "PRACOVNIK"}};
    for (const auto& c : lists) {
        SCOPED_TRACE(c.list);
        // Opened as the program opens it: owned by the module, whose rights the user's are.
        TrpsClassCreator creator;
        ASSERT_TRUE(creator.SetClassName(QLatin1String(c.list), true));
        TacModuleCentre* module = centre->FindModuleCentre(QLatin1String(c.list));
        ASSERT_NE(module, nullptr);
        creator.SetClassOwner(module);
        auto* list = qobject_cast<TrpsGridForm*>(creator.CreateClass());
        forms << list;
        ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
        list->ShowForm();
        QCoreApplication::processEvents();
        auto* workers = list->findChild<QComboBox*>(QStringLiteral("cmb_pracovnik"));
        ASSERT_NE(workers, nullptr);
        EXPECT_FALSE(workers->isEnabled());
        EXPECT_EQ(workers->currentIndex(), -1);
        EXPECT_EQ(workers->currentText(), QString());
        const kis::data::Param* worker = list->FindCurrentDatasetParam(QStringLiteral("AID_PRACOVNIKA"));
        ASSERT_NE(worker, nullptr);
        EXPECT_EQ(worker->Value().AsInt(), -1);
        for (const QString& shown : ShownTexts(*list, QLatin1String(c.worker)))
            EXPECT_EQ(shown, QStringLiteral("Novák Petr"));
        list->close();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// The manager, who works with every worker's bonuses, presses Ins on Kučerová's bonus: the new bonus
// is hers, and he may give it to another worker.
TEST_F(VprAllWorkersWindowsTest, ANewBonusIsTheFocusedRowsWorkers)
{
    const int kucerova =
        DemoInt(QStringLiteral("SELECT ID FROM GLO_OSOBY_VSECHNY WHERE PRIJMENI = 'Kučerová'"));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_PREMIE_PRACOVNIK (ID_OBDOBI, DATUM, ID_PRACOVNIKA, PREMIE, "
                           "STAV_ZAZNAMU, SCHVALENO) SELECT ID, CURRENT_DATE, %1, 300, 1, 0 FROM SYS$PERIODS "
                           "WHERE CURRENT_DATE BETWEEN DATE_FROM AND DATE_TO")
                .arg(kucerova));
    TrpsGridForm* list = OpenList(QStringLiteral("TVprGridPremiePracovniku"));
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    const kis::data::DataSet* rows = list->GetCurrentDataSet();
    ASSERT_TRUE(WaitFor([&] { return rows->Active() && rows->RecordCount() == 1; }))
        << Errors().toStdString();
    ClickRow(*list->Grid(), 0);
    list->actNewRecord->trigger();
    QCoreApplication::processEvents();
    TrpsEditForm* editor = nullptr;
    for (QWidget* window : QApplication::allWidgets())
        if (!editor && window->inherits("TVprEditPremiePracovniku"))
            editor = qobject_cast<TrpsEditForm*>(window);
    ASSERT_NE(editor, nullptr) << Errors().toStdString();
    forms << editor;
    EXPECT_EQ(editor->GetMainQuery()->FieldByName(QStringLiteral("ID_PRACOVNIKA")).AsInteger(), kucerova);
    EXPECT_TRUE(kis::test::Item<TrpsDBGridLookup>(editor, "lcPracovnik")->isEnabled());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    editor->close();
}

// The balance opens the balance list for the records behind one of its rows: the first display
// holds exactly those records, with the amounts of the workers' rates.
TEST_F(VprAllWorkersWindowsTest, BalanceListShowsExactlyTheRecordsHandedToIt)
{
    const QString ids =
        DemoValue(QStringLiteral("SELECT LIST(ID, ';') FROM (SELECT FIRST 2 W.ID FROM VPR_WORKREPORTS W "
                                 "JOIN GLO_OSOBY_VSECHNY O ON O.ID = W.ID_PRACOVNIKA "
                                 "WHERE O.PRIJMENI = 'Procházka' ORDER BY W.DATUM, W.ID)"))
            .AsString();
    ASSERT_EQ(ids.split(u';').size(), 2);
    auto* list = Open<TrpsGridForm>(QStringLiteral("TVprGridBilance"), {{csEditedRecords, ids}});
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    const kis::data::DataSet* rows = list->GetCurrentDataSet();
    ASSERT_TRUE(rows && rows->Active());
    ASSERT_EQ(rows->RecordCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const auto value = [&](const char* field) {
            return rows->ValueAt(row, rows->FieldByName(QLatin1String(field)).FieldNo());
        };
        EXPECT_TRUE(ids.split(u';').contains(value("ID").AsString()));
        EXPECT_EQ(value("PLNE_JMENO_PRAC").AsString(), QStringLiteral("Procházka Tomáš"));
        EXPECT_GT(value("CASTKA").AsDouble(), 0);
    }
    EXPECT_TRUE(SaveArtifact(*list->FormWindow(), QStringLiteral("TVprGridBilance.png")));
}

// The activity editor of the on-line window: a favourite picked fills in the new activity of
// today for the worker handed over; without a worker the editor does not open.
TEST_F(VprWindowsTest, ActivityEditorTakesAFavouriteForTheWorkerHandedOver)
{
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY_OBLIBENE (ID_PRACOVNIKA, POPIS, KAZDY_DEN, ID_UTVARU) "
                           "SELECT %1, 'Seřízení strojů', 0, ID FROM GLO_UTVARY WHERE KOD = 'VYR'")
                .arg(novak));
    const int favourite =
        DemoInt(QStringLiteral("SELECT ID FROM VPR_STOPKY_OBLIBENE WHERE POPIS = 'Seřízení strojů'"));
    const auto open = [&](const Variant& worker) {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(QStringLiteral("TVprEditOnLinePracovnikCinnosti"), true));
        creator.InternalParameters().PutValue(QLatin1String(csEditMode), emNew);
        creator.InternalParameters().PutValue(QLatin1String(csCallClassName),
                                              QStringLiteral("TVprFrmOnLinePracovnik"));
        if (!worker.IsEmpty())
            creator.Parameters().PutValue(QStringLiteral("AID_PRACOVNIKA"), worker);
        auto* editor = qobject_cast<TrpsEditForm*>(creator.CreateClass());
        forms << editor;
        if (editor && !editor->CloseForm())
            editor->ShowForm();
        QCoreApplication::processEvents();
        return editor;
    };

    TrpsEditForm* without = open(Variant());
    EXPECT_TRUE(!without || without->CloseForm());
    EXPECT_TRUE(Errors().contains(QStringLiteral("Není vyplněn parametr \"AID_PRACOVNIKA\".")))
        << Errors().toStdString();
    shown.texts.clear();

    TrpsEditForm* editor = open(novak);
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    auto* favourites = kis::test::Item<TrpsDBGridLookup>(editor, "cmbOblibene");
    favourites->SetEditValue(favourite);
    QCoreApplication::processEvents();
    EXPECT_EQ(kis::test::Item<QLineEdit>(editor, "edPopis")->text(), QStringLiteral("Seřízení strojů"));
    EXPECT_TRUE(SaveArtifact(*editor->FormWindow(), QStringLiteral("TVprEditOnLinePracovnikCinnosti.png")));
    editor->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoValue(QStringLiteral(
                            "SELECT S.ID_PRACOVNIKA || ':' || S.DATUM_CINNOSTI || ':' || S.STATUS || ':' || "
                            "U.KOD FROM VPR_STOPKY S JOIN GLO_UTVARY U ON U.ID = S.ID_UTVARU "
                            "WHERE S.POPIS = 'Seřízení strojů'"))
                  .AsString(),
              QStringLiteral("%1:%2:0:VYR").arg(novak).arg(QDate::currentDate().toString(Qt::ISODate)));
}

// An activity of the day opened from the on-line window by its keys shows what it holds, read only
// (Ctrl+O) or to be changed (Ctrl+E); a change is saved into that activity, no other one is made.
TEST_F(VprWindowsTest, AnActivityOpenedFromTheOnLineWindowIsTheOneChanged)
{
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_STOPKY (DATUM_CINNOSTI, POPIS, ID_PRACOVNIKA, STATUS) "
                           "VALUES (CURRENT_DATE, 'Porada', %1, 0)")
                .arg(novak));
    auto* window = Open<TVprFrmOnLinePracovnik>(QStringLiteral("TVprFrmOnLinePracovnik"));
    ASSERT_TRUE(window && !window->CloseForm()) << Errors().toStdString();
    kis::ui::Grid& activities = *window->ActivitiesGrid();
    ASSERT_TRUE(WaitFor([&] { return activities.RecordCount() == 1; }));
    const auto openBy = [&](Qt::Key key) -> TrpsEditForm* {
        Activate(window);
        ClickRow(activities, 0);
        window->UpdateActions();
        Press(key, Qt::ControlModifier);
        for (QWidget* widget : QApplication::allWidgets())
            if (widget->inherits("TVprEditOnLinePracovnikCinnosti") && widget->isVisible()) {
                forms << qobject_cast<TrpsForm*>(widget);
                return qobject_cast<TrpsEditForm*>(widget);
            }
        return nullptr;
    };

    TrpsEditForm* shown = openBy(Qt::Key_O);
    ASSERT_NE(shown, nullptr) << Errors().toStdString();
    EXPECT_EQ(kis::test::Item<QLineEdit>(shown, "edPopis")->text(), QStringLiteral("Porada"));
    shown->close();
    QCoreApplication::processEvents();

    TrpsEditForm* editor = openBy(Qt::Key_E);
    ASSERT_NE(editor, nullptr) << Errors().toStdString();
    auto* description = kis::test::Item<QLineEdit>(editor, "edPopis");
    EXPECT_EQ(description->text(), QStringLiteral("Porada"));
    kis::test::Retype(description, QStringLiteral("Porada vedení"));
    editor->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(
        DemoValue(
            QStringLiteral("SELECT LIST(POPIS, '|') FROM VPR_STOPKY WHERE ID_PRACOVNIKA = %1").arg(novak))
            .AsString(),
        QStringLiteral("Porada vedení"));
}

// A record typed into the work-record editor: its hours follow its times, and saving it and
// starting a new one goes on the same day, for the same worker, from the time it ended. Hours typed
// replace the times and are rounded to five minutes; a record of no time is refused.
TEST_F(VprWindowsTest, WorkRecordEditorGoesOnWhereTheSavedRecordEnded)
{
    TVprEditWorkreports* editor = OpenRecordEditor(emNew);
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    const kis::data::DataSet* record = editor->GetMainQuery();
    EXPECT_EQ(record->FieldByName(QStringLiteral("ID_PRACOVNIKA")).AsInteger(), novak);
    EXPECT_EQ(editor->FormKind(), 0);
    const QDate day = QDate::currentDate();
    auto* date = kis::test::Item<QLineEdit>(editor, "deDatum");
    kis::test::Retype(date, day.toString(QStringLiteral("dd.MM.yyyy")));
    QTest::keyClick(date, Qt::Key_Tab);
    TypeHours(kis::test::Item<QLineEdit>(editor, "teCasOd"), QStringLiteral("08:00"));
    TypeHours(kis::test::Item<QLineEdit>(editor, "teCasDo"), QStringLiteral("10:30"));
    EXPECT_EQ(kis::test::Item<QLineEdit>(editor, "edPocetHodin")->text(), QStringLiteral("02:30"));
    kis::test::Retype(kis::test::Item<QLineEdit>(editor, "edPopis"), QStringLiteral("Montáž"));
    // Work is booked to a unit.
    const int unit = DemoInt(QStringLiteral("SELECT ID FROM GLO_UTVARY WHERE KOD = 'VYR'"));
    auto* units = kis::test::Item<kis::ui::LookupCombo>(editor, "cbUtvar");
    const auto chooseUnit = [&] {
        units->setFocus();
        units->SetEditValue(unit);
        QCoreApplication::processEvents();
    };
    chooseUnit();
    EXPECT_TRUE(SaveArtifact(*editor->FormWindow(), QStringLiteral("TVprEditWorkreports.png")));

    editor->actSaveAndNewRecord()->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    ASSERT_EQ(record->State(), kis::data::DataSetState::Insert);
    EXPECT_EQ(record->FieldByName(QStringLiteral("DATUM")).Value().AsDate(), day);
    EXPECT_EQ(record->FieldByName(QStringLiteral("CAS_OD")).Value().AsTime(), QTime(10, 30));
    EXPECT_EQ(record->FieldByName(QStringLiteral("ID_PRACOVNIKA")).AsInteger(), novak);

    // Hours typed: the start goes, the hours are rounded to five minutes.
    TypeHours(kis::test::Item<QLineEdit>(editor, "edPocetHodin"), QStringLiteral("1:33"));
    EXPECT_EQ(kis::test::Item<QLineEdit>(editor, "edPocetHodin")->text(), QStringLiteral("01:35"));
    EXPECT_TRUE(record->FieldByName(QStringLiteral("CAS_OD")).IsNull());
    if (record->FieldByName(QStringLiteral("ID_UTVARU")).IsNull())
        chooseUnit();
    editor->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(DemoValue(QStringLiteral("SELECT LIST(COALESCE(CAST(CAS_OD AS VARCHAR(13)), '-') || '/' || "
                                       "CAST(ROUND(POCET_HODIN * 1440) AS INTEGER) || '/' || ID_ZDROJE, ' ') "
                                       "FROM (SELECT * FROM VPR_WORKREPORTS WHERE ID_PRACOVNIKA = %1 AND "
                                       "DATUM = CURRENT_DATE AND ID_VPR_VYKAZ_M_P IS NULL ORDER BY ID)")
                            .arg(novak))
                  .AsString(),
              QStringLiteral("08:00:00.0000/150/5 -/95/5"));

    // No time at all: the database refuses it and the editor says why.
    kis::test::DialogAnswers answers;
    editor->actNewRecord()->trigger();
    QCoreApplication::processEvents();
    TypeHours(kis::test::Item<QLineEdit>(editor, "edPocetHodin"), QStringLiteral("00:00"));
    editor->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.texts.contains(QStringLiteral("Záznam nemůže být uložen s nulovým časem.")))
        << answers.texts.join(u'\n').toStdString() << Errors().toStdString();
    EXPECT_EQ(record->State(), kis::data::DataSetState::Insert);
}

// A daily non-working flag books half or the whole of the worker's working day and takes no times;
// choosing a unit afterwards drops the flag.
TEST_F(VprWindowsTest, DailyFlagInTheRecordEditorBooksHalfOrWholeDay)
{
    TVprEditWorkreports* editor = OpenRecordEditor(emNew);
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    const kis::data::DataSet* record = editor->GetMainQuery();
    TypeHours(kis::test::Item<QLineEdit>(editor, "teCasOd"), QStringLiteral("08:00"));
    TypeHours(kis::test::Item<QLineEdit>(editor, "teCasDo"), QStringLiteral("10:00"));
    const int leave = DemoInt(QStringLiteral("SELECT ID FROM VPR_MIMOPRAC_PRIZNAKY WHERE PRIZNAK = 'D'"));
    kis::test::Item<TrpsDBGridLookup>(editor, "lcMimopracPriznak")->SetEditValue(leave);
    QCoreApplication::processEvents();
    EXPECT_EQ(kis::test::Item<QLineEdit>(editor, "edPocetHodin")->text(), QStringLiteral("04:00"))
        << "two hours book half a day";
    EXPECT_TRUE(record->FieldByName(QStringLiteral("CAS_OD")).IsNull());
    EXPECT_FALSE(kis::test::Item<QLineEdit>(editor, "teCasOd")->isEnabled());
    TypeHours(kis::test::Item<QLineEdit>(editor, "edPocetHodin"), QStringLiteral("04:01"));
    EXPECT_EQ(kis::test::Item<QLineEdit>(editor, "edPocetHodin")->text(), QStringLiteral("08:00"));
    EXPECT_TRUE(SaveArtifact(*editor->FormWindow(), QStringLiteral("TVprEditWorkreports-priznak.png")));

    const int unit = DemoInt(QStringLiteral("SELECT ID FROM GLO_UTVARY WHERE KOD = 'VYR'"));
    auto* units = kis::test::Item<kis::ui::LookupCombo>(editor, "cbUtvar");
    units->setFocus();
    units->SetEditValue(unit);
    QCoreApplication::processEvents();
    EXPECT_TRUE(record->FieldByName(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")).IsNull());
    EXPECT_TRUE(kis::test::Item<QLineEdit>(editor, "teCasOd")->isEnabled());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A continuous form typed row by row: the first row starts on the form's first day, the next goes
// on from where it ended; a daily flag drops a row's times and books the working day. The rows are
// the form's work records; opened from the list, a record of the form keeps within its days.
TEST_F(VprWindowsTest, ContinuousFormRowsGoOnAndKeepWithinTheFormsDays)
{
    const int period = PeriodOf(QDate(lastYear, 3, 1));
    const int book = DemoInt(QStringLiteral("SELECT B.ID FROM SYS$BOOKS B JOIN SYS$BOOKS_TYPES T "
                                            "ON T.ID = B.ID_BOOK_TYPE WHERE T.TABLE_NAME = 'VPR_VYKAZ_D_P'"));
    auto* form = Open<TVprEditDenniPracovnik>(QStringLiteral("TVprEditDenniPracovnik"),
                                              {{csEditMode, emNew},
                                               {csCallClassName, QStringLiteral("TVprGridDenniPracovnik")},
                                               {csPeriodID, period},
                                               {csBookID, book}});
    ASSERT_TRUE(form && !form->CloseForm()) << Errors().toStdString();
    const kis::data::DataSet* master = form->GetMainQuery();
    EXPECT_EQ(master->FieldByName(QStringLiteral("ID_PRACOVNIKA")).AsInteger(), novak);
    TypeDate(kis::test::Item<QLineEdit>(form, "deDatum"), QDate(lastYear, 3, 16));
    TypeDate(kis::test::Item<QLineEdit>(form, "deDatumOd"), QDate(lastYear, 3, 1));
    TypeDate(kis::test::Item<QLineEdit>(form, "deDatumDo"), QDate(lastYear, 3, 15));
    ASSERT_EQ(master->FieldByName(QStringLiteral("DATUM_DO")).Value().AsDate(), QDate(lastYear, 3, 15));
    form->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    const int id = master->FieldByName(QStringLiteral("ID")).AsInteger();
    ASSERT_GT(id, 0);

    kis::ui::Grid& rows = *form->RecordsGrid();
    const kis::data::DataSet& records = *form->dpDetail()->DataSource()->GetDataSet();
    const auto newRow = [&] {
        rows.View()->setFocus();
        QCoreApplication::processEvents();
        form->UpdateDetailActions();
        ASSERT_TRUE(form->actNewDetailRecord()->isEnabled());
        form->actNewDetailRecord()->trigger();
        QCoreApplication::processEvents();
    };
    newRow();
    int row = rows.FocusedSourceRow();
    EXPECT_EQ(records.FieldByName(QStringLiteral("DATUM")).Value().AsDate(), QDate(lastYear, 3, 1));
    EXPECT_TRUE(records.FieldByName(QStringLiteral("CAS_OD")).IsNull());
    GoToCell(rows, row, QStringLiteral("CAS_OD"));
    TypeCell(rows, QStringLiteral("08:00"));
    GoToCell(rows, row, QStringLiteral("CAS_DO"));
    TypeCell(rows, QStringLiteral("12:00"));
    EXPECT_NEAR(records.FieldByName(QStringLiteral("POCET_HODIN")).AsFloat() * 24, 4, 1e-9);
    // The work row's unit, as picked from its drop-down.
    ASSERT_TRUE(rows.SetCellValue(row, rows.ColumnOfField(QStringLiteral("ID_UTVARU")),
                                  DemoInt(QStringLiteral("SELECT ID FROM GLO_UTVARY WHERE KOD = 'VYR'"))));
    form->actSaveDetailRecord()->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();

    newRow();
    row = rows.FocusedSourceRow();
    EXPECT_EQ(records.FieldByName(QStringLiteral("DATUM")).Value().AsDate(), QDate(lastYear, 3, 1));
    EXPECT_EQ(records.FieldByName(QStringLiteral("CAS_OD")).Value().AsTime(), QTime(12, 0));
    GoToCell(rows, row, QStringLiteral("CAS_DO"));
    TypeCell(rows, QStringLiteral("13:00"));
    const int leave = DemoInt(QStringLiteral("SELECT ID FROM VPR_MIMOPRAC_PRIZNAKY WHERE PRIZNAK = 'D'"));
    ASSERT_TRUE(rows.SetCellValue(row, rows.ColumnOfField(QStringLiteral("ID_MIMOPRAC_PRIZNAKU")), leave));
    EXPECT_TRUE(records.FieldByName(QStringLiteral("CAS_OD")).IsNull());
    EXPECT_NEAR(records.FieldByName(QStringLiteral("POCET_HODIN")).AsFloat() * 24, 4, 1e-9)
        << "one hour of leave books half of the eight-hour day";
    form->actSaveDetailRecord()->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_TRUE(SaveArtifact(*form->FormWindow(), QStringLiteral("TVprEditDenniPracovnik.png")));
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT LIST(COALESCE(CAST(CAS_OD AS VARCHAR(13)), '-') || '/' || "
                                 "CAST(ROUND(POCET_HODIN * 24) AS INTEGER) || '/' || ID_ZDROJE || '/' || "
                                 "ID_PRACOVNIKA, ' ') FROM (SELECT * FROM VPR_WORKREPORTS "
                                 "WHERE ID_VPR_VYKAZ_D_P = %1 ORDER BY ID)")
                      .arg(id))
            .AsString(),
        QStringLiteral("08:00:00.0000/4/5/%1 -/4/5/%1").arg(novak));
    form->close();
    QCoreApplication::processEvents();

    // The first record opened from the list of all records: a day after the form's last is refused.
    const int first =
        DemoInt(QStringLiteral("SELECT MIN(ID) FROM VPR_WORKREPORTS WHERE ID_VPR_VYKAZ_D_P = %1").arg(id));
    TVprEditWorkreports* editor = OpenRecordEditor(emOpen, first);
    ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
    EXPECT_EQ(editor->FormKind(), 1);
    EXPECT_FALSE(kis::test::Item<TrpsDBGridLookup>(editor, "lcPracovnik")->isEnabled());
    EXPECT_TRUE(editor->StatusPanel(2)->text().contains(QStringLiteral("Průběžný výkaz práce")));
    EXPECT_TRUE(SaveArtifact(*editor->FormWindow(), QStringLiteral("TVprEditWorkreports-formular.png")));
    auto* date = kis::test::Item<QLineEdit>(editor, "deDatum");
    {
        kis::test::DialogAnswers answers;
        kis::test::Retype(date, QDate(lastYear, 3, 16).toString(QStringLiteral("dd.MM.yyyy")));
        QTest::keyClick(date, Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(answers.texts.size(), 1);
        EXPECT_EQ(answers.texts.first(),
                  QStringLiteral("Záznam je zadán přes formulář: Průběžný výkaz práce. Datum lze měnit jen v "
                                 "rámci rozmezí od 01.03.%1 do 15.03.%1.")
                      .arg(lastYear));
    }
    EXPECT_EQ(editor->GetMainQuery()->FieldByName(QStringLiteral("DATUM")).Value().AsDate(),
              QDate(lastYear, 3, 1));
    kis::test::Retype(date, QDate(lastYear, 3, 15).toString(QStringLiteral("dd.MM.yyyy")));
    QTest::keyClick(date, Qt::Key_Tab);
    QCoreApplication::processEvents();
    editor->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
    EXPECT_EQ(
        DemoValue(QStringLiteral("SELECT DATUM FROM VPR_WORKREPORTS WHERE ID = %1").arg(first)).AsDate(),
        QDate(lastYear, 3, 15));
}

// The on-line window's settings: a user who never saved them finds the defaults; asking on close
// and stopping by itself exclude each other; the interval greys out yet is kept.
TEST_F(VprWindowsTest, OnLineSettingsKeepTheirRules)
{
    auto* dialog =
        Open<TVprConfigOnLinePracovnik>(QStringLiteral("TVprConfigOnLinePracovnik"),
                                        {{"CALLFORMCLASSNAME", QStringLiteral("TVprFrmOnLinePracovnik")},
                                         {"CALLFORMCAPTION", QStringLiteral("OnLine výkaz práce")}});
    ASSERT_TRUE(dialog && !dialog->CloseForm()) << Errors().toStdString();
    EXPECT_TRUE(kis::test::Item<QCheckBox>(dialog, "chbAutoAsk")->isChecked());
    EXPECT_FALSE(kis::test::Item<QCheckBox>(dialog, "chbAutoStop")->isEnabled());
    EXPECT_EQ(kis::test::Item<QComboBox>(dialog, "cmbZaokrouhleniStopek")->currentText(),
              QStringLiteral("Minuty"));
    EXPECT_EQ(kis::test::Item<QComboBox>(dialog, "cmbZaokrouhleniRozprac")->currentText(),
              QStringLiteral("Pěti minuty"));
    EXPECT_TRUE(kis::test::Item<QCheckBox>(dialog, "chbNejmensiCasUsek")->isChecked());
    EXPECT_EQ(kis::test::Item<QTimeEdit>(dialog, "edNejmensiCasUsek")->time(), QTime(0, 5));
    EXPECT_TRUE(SaveArtifact(*dialog->FormWindow(), QStringLiteral("TVprConfigOnLinePracovnik.png")));

    const auto click = [](QCheckBox* box) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    };
    click(kis::test::Item<QCheckBox>(dialog, "chbAutoAsk"));
    ASSERT_TRUE(kis::test::Item<QCheckBox>(dialog, "chbAutoStop")->isEnabled());
    click(kis::test::Item<QCheckBox>(dialog, "chbAutoStop"));
    click(kis::test::Item<QCheckBox>(dialog, "chbAutoAsk"));
    EXPECT_FALSE(kis::test::Item<QCheckBox>(dialog, "chbAutoStop")->isChecked());
    EXPECT_FALSE(kis::test::Item<QCheckBox>(dialog, "chbAutoStop")->isEnabled());
    click(kis::test::Item<QCheckBox>(dialog, "chbNejmensiCasUsek"));
    EXPECT_FALSE(kis::test::Item<QTimeEdit>(dialog, "edNejmensiCasUsek")->isEnabled());
    kis::test::Item<QComboBox>(dialog, "cmbZaokrouhleniRozprac")->setFocus();
    QTest::keyClick(kis::test::Item<QComboBox>(dialog, "cmbZaokrouhleniRozprac"), Qt::Key_Down);
    EXPECT_TRUE(dialog->Modified());
    dialog->actOK()->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();

    auto* again =
        Open<TVprConfigOnLinePracovnik>(QStringLiteral("TVprConfigOnLinePracovnik"),
                                        {{"CALLFORMCLASSNAME", QStringLiteral("TVprFrmOnLinePracovnik")},
                                         {"CALLFORMCAPTION", QStringLiteral("OnLine výkaz práce")}});
    ASSERT_TRUE(again && !again->CloseForm()) << Errors().toStdString();
    EXPECT_TRUE(kis::test::Item<QCheckBox>(again, "chbAutoAsk")->isChecked());
    EXPECT_FALSE(kis::test::Item<QCheckBox>(again, "chbNejmensiCasUsek")->isChecked());
    EXPECT_FALSE(kis::test::Item<QTimeEdit>(again, "edNejmensiCasUsek")->isEnabled());
    EXPECT_EQ(kis::test::Item<QTimeEdit>(again, "edNejmensiCasUsek")->time(), QTime(0, 5));
    EXPECT_EQ(kis::test::Item<QComboBox>(again, "cmbZaokrouhleniRozprac")->currentText(),
              QStringLiteral("Desítky minut"));
}

// The rates and memberships lists opened for one worker show his rows only, without the column of
// workers; a new row is his, from today, and his worker stays fixed.
TEST_F(VprWindowsTest, WorkerRegistersOfOneWorkerKeepToHim)
{
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral(
                "INSERT INTO VPR_SAZBY (SAZBA_OD, SAZBA, ID_PRACOVNIKA) SELECT DATE '%1-01-01', 321, ID "
                "FROM GLO_OSOBY_VSECHNY WHERE USER_NAME = 'NOVAK' OR PRIJMENI = 'Horák'")
                .arg(lastYear));
    Execute(QStringLiteral("Demo.fdb"),
            QStringLiteral("INSERT INTO VPR_PRISLUSNOST_PRAC (PRISLUSNOST_OD, ID_UTVARU, ID_POLOZKY_UTVARU, "
                           "ID_PRACOVNIKA) SELECT DATE '%1-01-01', P.ID_GLO_UTVARY, P.ID, O.ID "
                           "FROM GLO_POLOZKY_UTVARU P, GLO_OSOBY_VSECHNY O WHERE P.KOD = 'Z2024-01' "
                           "AND (O.USER_NAME = 'NOVAK' OR O.PRIJMENI = 'Horák')")
                .arg(lastYear));
    const struct
    {
        const char* list;
        const char* editor;
        const char* since;
    } registers[] = {{"TVprGridSazbyPracovniku", "TVprEditSazbyPracovniku", "SAZBA_OD"},
                     {"TVprGridPrislusnostPracovniku", "TVprEditPrislusnostPracovniku", "PRISLUSNOST_OD"}};
    for (const auto& entry : registers) {
        SCOPED_TRACE(entry.list);
        TrpsClassCreator creator;
        ASSERT_TRUE(creator.SetClassName(QLatin1String(entry.list), true));
        creator.Parameters().PutValue(QStringLiteral("ID_PRACOVNIKA"), novak);
        auto* list = qobject_cast<TrpsGridForm*>(creator.CreateClass());
        forms << list;
        ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
        list->ShowForm();
        QCoreApplication::processEvents();
        const kis::data::DataSet* rows = list->GetCurrentDataSet();
        ASSERT_TRUE(WaitFor([&] { return rows->Active() && rows->RecordCount() > 0; }))
            << Errors().toStdString();
        for (int row = 0; row < rows->RecordCount(); ++row)
            EXPECT_EQ(
                rows->ValueAt(row, rows->FieldByName(QStringLiteral("ID_PRACOVNIKA")).FieldNo()).AsInt(),
                novak);
        EXPECT_FALSE(list->Grid()->ColumnVisible(list->Grid()->ColumnOfField(QStringLiteral("PRACOVNIK"))));

        list->actNewRecord->trigger();
        QCoreApplication::processEvents();
        TrpsEditForm* editor = nullptr;
        for (QWidget* window : QApplication::allWidgets())
            if (!editor && window->inherits(entry.editor))
                editor = qobject_cast<TrpsEditForm*>(window);
        ASSERT_NE(editor, nullptr) << Errors().toStdString();
        forms << editor;
        const kis::data::DataSet* record = editor->GetMainQuery();
        EXPECT_EQ(record->FieldByName(QStringLiteral("ID_PRACOVNIKA")).AsInteger(), novak);
        const kis::data::Field& since = record->FieldByName(QLatin1String(entry.since));
        EXPECT_EQ(since.IsNull() ? QDate() : since.Value().AsDate(), QDate::currentDate());
        EXPECT_FALSE(kis::test::Item<TrpsDBGridLookup>(editor, "lcPracovnik")->isEnabled());
        EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
        editor->close();
        list->close();
        QCoreApplication::processEvents();
    }
}

// A register's record opened from its list is named in the editor's title by what identifies it:
// the worker of a rate, membership or bonus, the text of a flag or favourite.
TEST_F(VprWindowsTest, RegisterEditorsNameTheirRecordInTheTitle)
{
    const int period = PeriodOf(QDate::currentDate());
    for (const QString& insert :
         {QStringLiteral(
              "INSERT INTO VPR_SAZBY (SAZBA_OD, SAZBA, ID_PRACOVNIKA) VALUES (CURRENT_DATE, 100, %1)"),
          QStringLiteral("INSERT INTO VPR_PRISLUSNOST_PRAC (PRISLUSNOST_OD, ID_UTVARU, ID_POLOZKY_UTVARU, "
                         "ID_PRACOVNIKA) SELECT CURRENT_DATE, ID_GLO_UTVARY, ID, %1 FROM GLO_POLOZKY_UTVARU "
                         "WHERE KOD = 'Z2024-01'"),
          QStringLiteral("INSERT INTO VPR_STOPKY_OBLIBENE (ID_PRACOVNIKA, POPIS, KAZDY_DEN) "
                         "VALUES (%1, 'Úklid dílny', 0)"),
          QStringLiteral("INSERT INTO VPR_PREMIE_PRACOVNIK (ID_OBDOBI, DATUM, ID_PRACOVNIKA, PREMIE, "
                         "STAV_ZAZNAMU, SCHVALENO) VALUES (%2, CURRENT_DATE, %1, 500, 1, 0)")})
        Execute(QStringLiteral("Demo.fdb"), insert.arg(novak).arg(period));
    const struct
    {
        const char* editor;
        const char* table;
        const char* title;
    } registers[] = {
        {"TVprEditSazbyPracovniku", "VPR_SAZBY", "  Sazby pracovníků  [Novák Petr]"},
        {"TVprEditPrislusnostPracovniku", "VPR_PRISLUSNOST_PRAC", "  Příslušnost pracovníků  [Novák Petr]"},
        {"TVprEditCinnostiOblibene", "VPR_STOPKY_OBLIBENE", " Moje oblíbené činnosti  [Úklid dílny]"},
        {"TVprEditPremiePracovniku", "VPR_PREMIE_PRACOVNIK", "  Sazby pracovníků  [Novák Petr]"},
    };
    for (const auto& entry : registers) {
        SCOPED_TRACE(entry.editor);
        const int id = DemoInt(QStringLiteral("SELECT MAX(ID) FROM %1").arg(QLatin1String(entry.table)));
        TrpsEditForm* editor = OpenEditor(
            QLatin1String(entry.editor), emOpen, id,
            QString::fromLatin1(entry.editor).replace(QStringLiteral("Edit"), QStringLiteral("Grid")));
        ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
        EXPECT_EQ(editor->FormWindow()->windowTitle().toStdString(), entry.title);
        editor->close();
        QCoreApplication::processEvents();
    }
}

// The unit list of the record editor drops down with its units in view, not as a strip.
TEST_F(VprWindowsTest, RecordEditorsUnitListDropsDownWithItsRowsInView)
{
    TVprEditWorkreports* editor = OpenRecordEditor(emNew);
    ASSERT_NE(editor, nullptr) << Errors().toStdString();
    auto* units = kis::test::Item<TrpsDBUnitsComboBox>(editor, "cbUtvar");
    ASSERT_GE(units->ListRowCount(), 3);
    auto* combo = units->findChild<QComboBox*>();
    QTest::mouseClick(combo, Qt::LeftButton);
    QWidget* popup = combo->view()->window();
    ASSERT_TRUE(WaitFor([&] { return popup->isVisible(); }));
    const int rowHeight = combo->view()->sizeHintForRow(0);
    EXPECT_GE(popup->height(), std::min(units->ListRowCount(), 15) * rowHeight);
    EXPECT_TRUE(SaveArtifact(*popup, QStringLiteral("TVprEditWorkreports-units.png")));
    combo->hidePopup();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// F1 in the record editor and in the list of records shows the window's own page of the help.
TEST_F(VprWindowsTest, F1ShowsTheRecordWindowsPageInTheHelpWindow)
{
    TVprEditWorkreports* editor = OpenRecordEditor(emNew);
    ASSERT_NE(editor, nullptr) << Errors().toStdString();
    TrpsGridForm* list = OpenList(QStringLiteral("TVprGridWorkreports"));
    ASSERT_NE(list, nullptr) << Errors().toStdString();
    const std::pair<TrpsForm*, const char*> windows[] = {{editor, "11001.html"}, {list, "11000.html"}};
    for (const auto& [form, page] : windows) {
        SCOPED_TRACE(page);
        Activate(form);
        Press(Qt::Key_F1);
        TacHelpWindow* help = centre->HelpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->Source().fileName(), QLatin1String(page));
        help->close();
    }
}

// The print preview of the records opens at a size to read the page in, also where no window
// manager maximises it.
TEST_F(VprAllWorkersWindowsTest, PrintPreviewOfTheRecordsOpensAtAReadableSize)
{
    TrpsGridForm* list = OpenList(QStringLiteral("TVprGridWorkreports"));
    ASSERT_NE(list, nullptr) << Errors().toStdString();
    ASSERT_TRUE(WaitFor([&] { return list->Grid()->RecordCount() > 0; })) << Errors().toStdString();
    QSize size;
    qreal zoom = 0;
    kis::test::WhenModal([&](QWidget* preview) {
        QCoreApplication::processEvents();
        size = preview->size();
        if (auto* pages = preview->findChild<QPrintPreviewWidget*>())
            zoom = pages->zoomFactor();
        EXPECT_TRUE(SaveArtifact(*preview, QStringLiteral("TVprGridWorkreports-preview.png")));
        preview->close();
    });
    list->findChild<QAction*>(QStringLiteral("actPrintPreview"))->trigger();
    const QSize screen = main->screen()->availableGeometry().size();
    EXPECT_GE(size.width(), screen.width() * 8 / 10);
    EXPECT_GE(size.height(), screen.height() * 8 / 10);
    EXPECT_GE(zoom, 0.3);
}

// A manager starts a new monthly form from its list (Insert) and cancels it (Esc, "Ano"): no error
// box, no number of the book taken; the editor starts a new form again, and that one, saved, takes
// the book's next number.
TEST_F(VprAllWorkersWindowsTest, ANewMonthlyFormCancelledTakesNoNumberAndTheNextOneSavedTakesTheNext)
{
    const QString taken = QStringLiteral(
        "SELECT COUNT(*) FROM SYS$BOOKS_NUMBERS N JOIN SYS$BOOKS B ON B.ID = N.ID_BOOK "
        "JOIN SYS$BOOKS_TYPES T ON T.ID = B.ID_BOOK_TYPE WHERE T.TABLE_NAME = 'VPR_VYKAZ_M_P'");
    const int before = DemoInt(taken);
    auto* list = qobject_cast<TrpsDocGridForm*>(OpenList(QStringLiteral("TVprGridMesicniPracovnik")));
    ASSERT_TRUE(list && !list->CloseForm()) << Errors().toStdString();
    // The book the manager chooses on the list's tool bar.
    TrpsBooksBarComboBox* books = list->BooksComboBox();
    ASSERT_NE(books, nullptr);
    books->SetItemIndex(books->Combo()->findText(QStringLiteral("MVP")));
    ASSERT_GT(list->BookID(), 0);
    Activate(list->FormWindow());
    list->GridTV()->setFocus();
    list->UpdateActions();
    Press(Qt::Key_Insert);
    TVprEditMesicniPracovnik* form = nullptr;
    WaitFor([&] {
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* opened = qobject_cast<TVprEditMesicniPracovnik*>(widget))
                form = opened;
        return form != nullptr;
    });
    ASSERT_NE(form, nullptr) << Errors().toStdString();
    forms << form;
    Activate(form->FormWindow());
    form->MonthCombo()->setFocus();
    {
        kis::test::DialogAnswers answers;
        Press(Qt::Key_Escape);
        EXPECT_EQ(answers.texts.size(), 1);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(Errors(), QString());
    EXPECT_EQ(DemoInt(taken), before);

    const kis::data::DataSet* master = form->GetMainQuery();
    ASSERT_EQ(master->State(), kis::data::DataSetState::Insert);
    // The message closed, the user clicks back into the form.
    Activate(form->FormWindow());
    form->MonthCombo()->setFocus();
    Press(Qt::Key_Up);
    form->actSaveRecord()->trigger();
    QCoreApplication::processEvents();
    ASSERT_EQ(Errors(), QString());
    const int id = master->FieldByName(QStringLiteral("ID")).AsInteger();
    EXPECT_EQ(DemoInt(taken), before + 1);
    // The highest number of the book's period before it, plus one; shown once saved.
    const int number =
        DemoInt(QStringLiteral("SELECT CISLO_DOKLADU FROM VPR_VYKAZ_M_P WHERE ID = %1").arg(id));
    EXPECT_EQ(number, DemoInt(QStringLiteral("SELECT COALESCE(MAX(N.NUMBER), 0) FROM SYS$BOOKS_NUMBERS N "
                                             "JOIN VPR_VYKAZ_M_P F ON F.ID_KNIHY = N.ID_BOOK AND "
                                             "F.ID_OBDOBI = N.ID_PERIOD WHERE F.ID = %1 AND N.NUMBER <> %2")
                                  .arg(id)
                                  .arg(number)) +
                          1);
    EXPECT_EQ(master->FieldByName(QStringLiteral("CISLO_DOKLADU")).AsInteger(), number);
}

// A work record opened from the list shows the unit and the unit item the database holds: records of
// a monthly form, of an order and of a unit's overhead alike.
TEST_F(VprAllWorkersWindowsTest, RecordEditorShowsTheUnitAndItemTheRecordHolds)
{
    const QString records = QStringLiteral(
        "SELECT MIN(W.ID) FROM VPR_WORKREPORTS W JOIN GLO_POLOZKY_UTVARU P ON P.ID = W.ID_POLOZKY_UTVARU "
        "WHERE P.KOD = '%1' AND (W.ID_VPR_VYKAZ_M_P IS NULL) = %2");
    for (const auto& [item, monthly] :
         {std::pair{"REZ", true}, std::pair{"REZ", false}, std::pair{"Z2024-01", false}}) {
        SCOPED_TRACE(item);
        const int id = DemoInt(
            records.arg(QLatin1String(item), monthly ? QStringLiteral("FALSE") : QStringLiteral("TRUE")));
        ASSERT_GT(id, 0);
        const QString held =
            DemoValue(QStringLiteral("SELECT U.KOD || '/' || P.KOD FROM VPR_WORKREPORTS W "
                                     "JOIN GLO_UTVARY U ON U.ID = W.ID_UTVARU "
                                     "JOIN GLO_POLOZKY_UTVARU P ON P.ID = W.ID_POLOZKY_UTVARU "
                                     "WHERE W.ID = %1")
                          .arg(id))
                .AsString();
        TVprEditWorkreports* editor = OpenRecordEditor(emOpen, id);
        ASSERT_TRUE(editor && !editor->CloseForm()) << Errors().toStdString();
        auto* unit = kis::test::Item<TrpsCustomUnitsComboBox>(editor, "cbUtvar");
        auto* unitItem = kis::test::Item<TrpsCustomUnitItemsComboBox>(editor, "cbPolozka");
        ASSERT_TRUE(unit && unitItem);
        EXPECT_EQ(unit->DisplayText().section(u' ', 0, 0) + u'/' +
                      unitItem->DisplayText().section(u' ', 0, 0),
                  held);
        EXPECT_EQ(
            unitItem->EditValue().toInt(),
            DemoInt(QStringLiteral("SELECT ID_POLOZKY_UTVARU FROM VPR_WORKREPORTS WHERE ID = %1").arg(id)));
        editor->close();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A month's weekend days and public holidays stay marked in the row the user works in: the chosen
// row's day cells keep their colours.
TEST_F(VprAllWorkersWindowsTest, TheChosenRowKeepsTheWeekendAndHolidayColours)
{
    const int id = DemoInt(QStringLiteral("SELECT MIN(ID) FROM VPR_VYKAZ_M_P"));
    TVprEditMesicniPracovnik* form = OpenMonthlyForm(emOpen, id);
    ASSERT_TRUE(form && !form->CloseForm()) << Errors().toStdString();
    form->FormWindow()->resize(1366, 700);
    kis::ui::Grid& work = *form->WorkGrid();
    ASSERT_GT(work.RecordCount(), 0);
    ClickRow(work, 0);
    ASSERT_TRUE(work.View()->selectionModel()->isRowSelected(work.View()->currentIndex().row(), {}));
    int weekend = 1;
    while (form->DayOf(weekend).dayOfWeek() != Qt::Saturday)
        ++weekend;
    int holiday = 1;
    while (holiday < 31 && !form->IsHoliday(form->DayOf(holiday)))
        ++holiday;
    const auto colourOf = [&](int day) {
        const QModelIndex row = work.View()->currentIndex();
        work.View()->scrollTo(row.sibling(row.row(), work.ColumnOfField(DayField(day))));
        const QRect cell = work.View()->visualRect(row.sibling(row.row(), work.ColumnOfField(DayField(day))));
        const QImage shown = work.View()->viewport()->grab().toImage();
        return shown.pixelColor(cell.center());
    };
    // The style shades the row that has the keyboard a little; the day's colour shows through it.
    const auto near = [](const QColor& shown, const QColor& wanted) {
        return std::abs(shown.red() - wanted.red()) <= 32 && std::abs(shown.green() - wanted.green()) <= 32 &&
               std::abs(shown.blue() - wanted.blue()) <= 32;
    };
    EXPECT_TRUE(near(colourOf(weekend), QColor(157, 185, 253))) << colourOf(weekend).name().toStdString();
    if (form->IsHoliday(form->DayOf(holiday))) {
        EXPECT_TRUE(near(colourOf(holiday), QColor(240, 0, 0))) << colourOf(holiday).name().toStdString();
    }
}
