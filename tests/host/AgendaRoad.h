#pragma once

// The fixture of the road tests: the program on the firm's Firebird server, NOVAK of the role USERS
// a worker of the company, and the helpers that act as a user does (clicks, keys, lists).
#include "ServerStart.h"

#include "../appframe/CentreFixture.h"
#include "ModalDriver.h"

#include "Host.h"
#include "MainWindow.h"

#include "appframe/models/ac_CompanyDatabaseFile.h"

#include "repository/controls/rps_SystemBarCombos.h"
#include "repository/editors/rps_EditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kis::ui {
class LookupCombo;
} // namespace kis::ui

namespace kis::test {

inline const QString Settings = QStringLiteral("Settings");
inline const QString Demo = QStringLiteral("Demo");
inline const QString Empty = QStringLiteral("Prazdna");
inline const QString NovakPassword = QStringLiteral("Heslo-Novak");

// The rows of a select on a company database of the server, each as its values' texts ("" for null).
QList<QStringList> StoredRows(const QString& database, const QString& sql);
// The first value of a select on a company database of the server, as text ("" for null).
QString Stored(const QString& database, const QString& sql);

// The control holding the keyboard. Without one the test fails and the keys go to the active
// window, so that one lost focus does not abort every road of the process.
QWidget* Focused();

// A click brings the control's window to the front, as after a message box has closed.
void BringToFront(QWidget* control);

// The user's click that gives the control the keyboard; its window comes to the front first,
// because a control of an inactive window does not take the focus.
void FocusOn(QWidget* control);

// The user's click into a control: the focus goes there.
void ClickInto(QWidget* control);

// The user's click into the middle of a field, on the control he sees there (a spin box's text).
void ClickMiddle(QWidget* field);

// Types over the control's text and leaves it with Tab; a refusal is told once the focus has gone.
void Type(QWidget* control, const QString& text);

// Opens a lookup's list with a click, finds the item by its first letters and takes it with Enter.
void Choose(kis::ui::LookupCombo* lookup, const QString& letters);

template <class T> T* Control(QWidget* window, const char* name)
{
    T* control = window->findChild<T*>(QLatin1String(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
}

QString TextOf(QWidget* window, const char* name);

// The grid of the window that shows the field.
kis::ui::Grid* GridWith(QWidget* window, const QString& field);

// The text the grid shows in the cell of the source row's field.
QString CellText(kis::ui::Grid& grid, int sourceRow, const QString& field);

// The cell's list as F2 opens it in the grid.
kis::ui::LookupCombo* OpenCellList(kis::ui::Grid& grid, int sourceRow, const QString& field);

// The cell becomes the current one as a click makes it; the text is typed into it (its first key
// opens the cell's editor) and Enter closes it.
void TypeCell(kis::ui::Grid& grid, int sourceRow, const QString& field, const QString& text);

// The row's unit and its item picked in their cells' lists, as a user opens them with F2.
void PickUnitCells(kis::ui::Grid& grid, int sourceRow);

// Every item of the menu bar and of its menus, down to the last, has an Alt letter of its own in
// its menu as the menu opens.
void ExpectLettersOfTheirOwn(QWidget& menuOrBar);

// Tab pressed until the control has the focus; false (and the controls passed) when it never comes.
testing::AssertionResult TabReaches(QWidget* control);

// The column's caption shows whole in its header, beside the header's marks.
testing::AssertionResult CaptionWhole(kis::ui::Grid& grid, const char* field);

// The controls of the window's tool bars that are not shown whole in the window: hidden behind a
// bar's overflow button, or out of the window.
QStringList UnseenBarControls(QWidget* window);

// A button of the window's tool bar clicked (its action); what the message boxes said meanwhile.
QStringList Click(QWidget* window, const char* action);

// Types a text the control refuses; what the message boxes said.
QStringList Refused(QWidget* control, const QString& text);

class AgendaRoad : public ::testing::Test
{
protected:
    // The firm's databases on its server as the program's set-up leaves them: the demo company and
    // a company database without data, NOVAK a worker of both and the administrator a person of both.
    static void SetUpTestSuite()
    {
        FirebirdServer& server = FirebirdServer::Shared();
        server.AddDatabase(kis::fb::DatabaseKind::Settings, Settings);
        server.CreateUser(QStringLiteral("NOVAK"), NovakPassword);
        server.Execute(Settings, {QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Firma')"),
                                  QStringLiteral("INSERT INTO COMPANY_DATABASE (ID, ID_COMPANY, NAME) "
                                                 "VALUES (1, 1, 'Demo')"),
                                  QStringLiteral("GRANT USERS TO NOVAK")});
        AddCompanyDatabase(Demo, true);
        AddCompanyDatabase(Empty, false);
    }

    // A company database of the server, with the demonstration data or without data: NOVAK a
    // worker of the company and the administrator a person of it.
    static void AddCompanyDatabase(const QString& database, bool demoData)
    {
        FirebirdServer& server = FirebirdServer::Shared();
        server.AddDatabase(kis::fb::DatabaseKind::Base, database);
        if (demoData)
            LoadSampleData(server.Params(database),
                           QDir(ProgramDir()).filePath(QStringLiteral("DemoData.sql")));
        server.Execute(
            database, {QStringLiteral("INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, JMENO, USER_NAME, PRACOVNIK, "
                                      "KMENOVY) VALUES ('Novák', 'Petr', 'NOVAK', 1, 1)"),
                       QStringLiteral("INSERT INTO GLO_OSOBY_VSECHNY (PRIJMENI, JMENO, USER_NAME) "
                                      "VALUES ('Správce', 'Systému', 'SYSDBA')")});
    }

    void TearDown() override
    {
        if (host && host->MainWindow())
            host->MainWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host.reset();
    }

    // Starts the program on the company database and logs in as a user does.
    void Start(const QString& user, const QString& password, const QString& database = Demo)
    {
        FirebirdServer::Shared().Execute(
            Settings, {QStringLiteral("UPDATE COMPANY_DATABASE SET NAME = '%1' WHERE ID = 1").arg(database)});
        host = std::make_unique<kestrovan::TKestrovanHost>(
            kestrovan::TKestrovanHost::Options{ProgramDir(), start.DataFolder(), start.IniFile()});
        WhenLoginAsks(user, password);
        ASSERT_TRUE(host->Start()) << shown.texts.join(u'\n').toStdString();
        ASSERT_TRUE(host->Centre()->Connected());
        window = host->MainWindow();
        // The login has gone: the main window takes the keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        // The laptop's screen is filled whatever the window was left as.
        EXPECT_TRUE(window->isMaximized());
        window->showMaximized();
    }

    // The main window comes to the front again, as after a message box has closed.
    void Activate()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }

    // The window in front of the main window's area.
    QWidget* Front() const
    {
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = window->MdiArea()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    QMenu* ModuleMenu(const char* module) const
    {
        return window->findChild<QMenu*>(QStringLiteral("mnu") + QLatin1String(module));
    }

    // The items of the modules' menus, each opening a window of its module.
    QList<QAction*> ModuleItems() const
    {
        QList<QAction*> items;
        for (QAction* moduleItem : window->menuBar()->actions()) {
            const QMenu* menu = moduleItem->menu();
            if (!menu || !menu->objectName().startsWith(QLatin1String("mnu")) ||
                QStringList{"mnuAdministrace", "mnuFile", "mnuWindows", "mnuHelp"}.contains(
                    menu->objectName()))
                continue;
            for (QAction* item : menu->actions())
                if (!item->isSeparator() && !item->menu())
                    items << item;
        }
        return items;
    }

    // The item of the module's menu that opens a window of the class.
    QAction* MenuItem(const char* module, const char* className) const
    {
        QMenu* menu = ModuleMenu(module);
        EXPECT_NE(menu, nullptr) << module;
        QAction* item = nullptr;
        for (QAction* action : menu ? menu->actions() : QList<QAction*>())
            if (action->objectName().compare(QStringLiteral("act") + QLatin1String(className),
                                             Qt::CaseInsensitive) == 0)
                item = action;
        EXPECT_NE(item, nullptr) << className;
        return item;
    }

    // A window as its item of the module's menu opens it.
    QWidget* OpenFromMenu(const char* module, const char* className)
    {
        QAction* item = MenuItem(module, className);
        if (!item)
            return nullptr;
        item->trigger();
        return Front();
    }

    // A list as its item of the module's menu opens it.
    TrpsGridForm* OpenList(const char* module, const char* className)
    {
        auto* list = qobject_cast<TrpsGridForm*>(OpenFromMenu(module, className));
        EXPECT_NE(list, nullptr) << className << ": " << shown.texts.join(u'\n').toStdString();
        return list;
    }

    // The list as Alt with its module's letter and then its item's letter open it.
    TrpsGridForm* OpenByLetters(const char* module, const char* className)
    {
        QMenu* menu = ModuleMenu(module);
        EXPECT_NE(menu, nullptr) << module;
        if (!menu)
            return nullptr;
        QTest::keyClick(window, Qt::Key(kis::ui::MnemonicOf(menu->menuAction()->text()).toUpper().unicode()),
                        Qt::AltModifier);
        // The user looks at the menu before he picks from it.
        QCoreApplication::processEvents();
        EXPECT_EQ(QApplication::activePopupWidget(), menu);
        for (const QAction* item : menu->actions())
            if (item->objectName().compare(QStringLiteral("act") + QLatin1String(className),
                                           Qt::CaseInsensitive) == 0)
                QTest::keyClick(menu, Qt::Key(kis::ui::MnemonicOf(item->text()).toUpper().unicode()));
        QCoreApplication::processEvents();
        auto* list = qobject_cast<TrpsGridForm*>(Front());
        EXPECT_NE(list, nullptr) << className << ": " << shown.texts.join(u'\n').toStdString();
        return list;
    }

    // NOVAK logs in and opens the list from the module's menu.
    TrpsGridForm* OpenAsWorker(const char* module, const char* className)
    {
        Start(QStringLiteral("NOVAK"), NovakPassword);
        return HasFatalFailure() ? nullptr : OpenList(module, className);
    }

    // A list of documents kept in books makes new ones in the book the user chose on its tool bar:
    // he takes the first one when the list shows every book.
    static void ChooseBook(TrpsGridForm& list)
    {
        auto* books = list.findChild<TrpsSystemBarComboBox*>(QStringLiteral("cbBooks"));
        if (!books || books->Combo()->currentIndex() > 0)
            return;
        FocusOn(books->Combo());
        QTest::keyClick(books->Combo(), Qt::Key_Down);
        QCoreApplication::processEvents();
        list.UpdateActions();
    }

    // NOVAK acts for others in the modules ("TELEFONY", ...) of the company database (the demo
    // company's unless named): the rights window gives him every right on their nodes, until the
    // returned guard ends.
    [[nodiscard]] static auto ActForOthers(const QStringList& modules, const QString& database = Demo)
    {
        const QString nodes =
            QStringLiteral("SELECT ID_REFERENCE FROM SYS$RESOURCES WHERE NAME_KEY IN ('MODULES.%1')")
                .arg(modules.join(QStringLiteral("', 'MODULES.")));
        FirebirdServer::Shared().Execute(
            database,
            {QStringLiteral("INSERT INTO SYS$REFERENCES_RIGHTS (ID_REFERENCE, USER_NAME, ALLOW_RIGHTS) "
                            "SELECT ID_REFERENCE, 'NOVAK', -1 FROM (%1)")
                 .arg(nodes)});
        return qScopeGuard([nodes, database] {
            FirebirdServer::Shared().Execute(
                database, {QStringLiteral("DELETE FROM SYS$REFERENCES_RIGHTS WHERE USER_NAME = 'NOVAK' AND "
                                          "ID_REFERENCE IN (%1)")
                               .arg(nodes)});
        });
    }

    // NOVAK keeps the firm's calls and their billing: he acts for others in the telephony of the demo
    // company until the returned guard ends.
    [[nodiscard]] static auto BillFirmsCalls() { return ActForOthers({QStringLiteral("TELEFONY")}); }

    // NOVAK's continuous form of the first day and the next, saved; its list and editor.
    std::pair<TrpsGridForm*, TrpsEditForm*> NewContinuousForm(const QDate& first)
    {
        TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridDenniPracovnik");
        TrpsEditForm* form = list ? NewRecord(*list) : nullptr;
        if (!form)
            return {list, nullptr};
        Type(Control<QWidget>(form, "deDatumOd"), first.toString(QStringLiteral("d.M.yyyy")));
        Type(Control<QWidget>(form, "deDatumDo"), first.addDays(1).toString(QStringLiteral("d.M.yyyy")));
        EXPECT_EQ(Click(form, "actSaveRecord"), QStringList());
        EXPECT_EQ(shown.texts, QStringList());
        return {list, form};
    }

    // A new record as the list's Insert key opens it.
    TrpsEditForm* NewRecord(TrpsGridForm& list)
    {
        ChooseBook(list);
        FocusOn(list.Grid()->View());
        QTest::keyClick(list.Grid()->View(), Qt::Key_Insert);
        auto* editor = qobject_cast<TrpsEditForm*>(Front());
        EXPECT_NE(editor, nullptr) << shown.texts.join(u'\n').toStdString();
        return editor;
    }

    // The stored record as the list opens it again: its row found, Enter pressed.
    TrpsEditForm* OpenAgain(TrpsGridForm& list, int id)
    {
        QMdiSubWindow* sub = list.MDISubWindow();
        window->MdiArea()->setActiveSubWindow(sub);
        list.RefreshData();
        EXPECT_TRUE(list.LocateRecord(id)) << id;
        FocusOn(list.Grid()->View());
        QTest::keyClick(list.Grid()->View(), Qt::Key_Return);
        auto* editor = qobject_cast<TrpsEditForm*>(Front());
        EXPECT_NE(editor, nullptr) << shown.texts.join(u'\n').toStdString();
        return editor;
    }

    // Ctrl+S where the user is; what the editor said on the way.
    QStringList Save()
    {
        DialogAnswers answers;
        QTest::keyClick(Focused(), Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        Activate();
        return answers.texts;
    }

    // A new record saved with Ctrl+S as nothing is said and nothing fails; its ID.
    int SaveNew(TrpsEditForm& editor)
    {
        EXPECT_EQ(Save(), QStringList());
        EXPECT_EQ(shown.texts, QStringList());
        return editor.GetMainEditedRecordID();
    }

    // The editor closed as its window's close button closes it; a question is answered No.
    static void Close(TrpsEditForm* editor)
    {
        DialogAnswers no([](const QString&) { return QStringLiteral("No"); });
        editor->close();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<kestrovan::TKestrovanHost> host;
    TfrmMain* window = nullptr;
    ServerStart start{FirebirdServer::Shared()};
    ShownErrors shown;
};

} // namespace kis::test
