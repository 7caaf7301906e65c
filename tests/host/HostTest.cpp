#include "../appframe/CentreTestSupport.h"
#include "MenuCaptions.h"
#include "ModalDriver.h"
#include "TestEnvironment.h"
#include "WizardDriver.h"

#include "Host.h"
#include "MainWindow.h"

#include "repository/forms/rps_Form.h"
#include "repository/forms/rps_TaskBar.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_ModuleCentre.h"
#include "appframe/runtime/ac_NamedLock.h"
#include "appframe/ui/ac_HelpWindow.h"

#include "data/DataSet.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

QStringList MenuTitles(QMenuBar* bar)
{
    QStringList titles;
    for (QAction* action : bar->actions())
        titles << kis::test::PlainCaption(*action);
    return titles;
}

// Logs in with the user the login window suggests.
void AcceptLogin()
{
    kis::test::WhenModal([](QWidget* login) {
        ASSERT_EQ(login->objectName(), QStringLiteral("frmLogin"));
        EXPECT_EQ(login->findChild<QLineEdit*>(QStringLiteral("edUser"))->text(), QStringLiteral("SYSDBA"));
        login->findChild<QAbstractButton*>(QStringLiteral("btnLogin"))->click();
    });
}

// A first start: the login the window suggests, then the configuration wizard taking what it
// proposes (a company with demonstration data).
void AcceptLoginAndWizard()
{
    kis::test::WhenModal([](QWidget* login) {
        ASSERT_EQ(login->objectName(), QStringLiteral("frmLogin"));
        kis::test::WhenModal([](QWidget* wizard) { kis::test::FinishWizardWithItsProposals(wizard); }, login);
        login->findChild<QAbstractButton*>(QStringLiteral("btnLogin"))->click();
    });
}

// What the configuration wizard offered each time its build's progress was seen on the screen.
struct WhileBuilding
{
    bool storno, previous, next, progressOverWizard;
};

// Looks at the screen every few milliseconds for as long as it lives.
class BuildWatch
{
public:
    BuildWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
        m_timer.start(10);
    }
    const std::vector<WhileBuilding>& Moments() const { return m_moments; }

private:
    void Look()
    {
        const QWidget* progress = nullptr;
        const QWidget* wizard = nullptr;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            if (window->objectName() == QStringLiteral("frmProgress"))
                progress = window;
            else if (window->findChild<QPushButton*>(QStringLiteral("btnStorno")))
                wizard = window;
        }
        if (!progress || !wizard)
            return;
        const auto enabled = [wizard](const char* button) {
            return wizard->findChild<QPushButton*>(QLatin1String(button))->isEnabled();
        };
        m_moments.push_back({enabled("btnStorno"), enabled("btnPrev"), enabled("btnNext"),
                             wizard->frameGeometry().contains(progress->geometry().center())});
    }

    QTimer m_timer;
    std::vector<WhileBuilding> m_moments;
};

// The started program's main window as a 1366 x 768 screen shows it, active; null when it is not.
TfrmMain* AtLaptopSize(TfrmMain* window)
{
    if (!window)
        return nullptr;
    window->showNormal();
    window->resize(1366, 768);
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window) ? window : nullptr;
}

// Alt+A and the item's key: the window the administration menu opens, or null when none opens.
QWidget* OpenFromAdministrationMenu(TfrmMain& window, Qt::Key key)
{
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu || menu->objectName() != QStringLiteral("mnuAdministrace")) {
        ADD_FAILURE() << "Alt+A opened no administration menu";
        return nullptr;
    }
    QTest::keyClick(menu, key);
    QMdiSubWindow* sub = window.MdiArea()->activeSubWindow();
    return sub ? sub->widget() : nullptr;
}

// A first start makes the settings and the demo company database in the data folder.
void CreateDatabasesByAFirstStart(const QString& dataPath)
{
    kestrovan::TKestrovanHost first({kis::test::ProgramDir(), dataPath});
    AcceptLoginAndWizard();
    ASSERT_TRUE(first.Start());
    first.MainWindow()->close();
}

// What the administrator changes in the settings database behind the program's back.
void ExecuteOnSettings(const QString& dataPath, const QString& sql)
{
    kis::fb::ConnectionParams params;
    params.Database = QDir(dataPath).filePath(QStringLiteral("Settings.fdb"));
    kis::fb::Attachment settings;
    settings.Attach(params);
    kis::fb::Transaction transaction(settings);
    transaction.Start();
    kis::fb::Statement(settings, transaction, sql).Execute();
    transaction.Commit();
}

// Chooses the company database of that name in the database choice and confirms it by Enter.
std::function<void(QWidget*)> PickDatabase(const QString& name)
{
    return [name](QWidget* choice) {
        auto* list = choice->findChild<QListWidget*>(QStringLiteral("lbDatabases"));
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().endsWith(u'–' + (u' ' + name)))
                list->setCurrentRow(i);
        QTest::keyClick(list, Qt::Key_Return);
    };
}

// The login of the next start goes on into the company database of that name.
void LogInTo(const QString& name)
{
    kis::test::WhenModal([name](QWidget* login) {
        kis::test::WhenModal(PickDatabase(name), login);
        login->findChild<QAbstractButton*>(QStringLiteral("btnLogin"))->click();
    });
}

} // namespace

TEST(Host, FirstStartCreatesTheDatabasesAndShowsTheMainWindowWithTheModules)
{
    QTemporaryDir data;
    // A data folder that others could read, as an earlier version made it.
    QFile::setPermissions(data.path(), QFileInfo(data.path()).permissions() | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup);
    {
        kestrovan::TKestrovanHost host({kis::test::ProgramDir(), data.path()});
        AcceptLoginAndWizard();
        std::optional<BuildWatch> watch(std::in_place);
        ASSERT_TRUE(host.Start());
        // While the wizard's finish built the database, its progress showed over the wizard and
        // nothing could be pressed that would break the build.
        const std::vector<WhileBuilding> building = watch->Moments();
        watch.reset();
        ASSERT_FALSE(building.empty()) << "the windows were not painted while the database was built";
        for (const WhileBuilding& moment : building) {
            EXPECT_FALSE(moment.storno);
            EXPECT_FALSE(moment.previous);
            EXPECT_FALSE(moment.next);
            EXPECT_TRUE(moment.progressOverWizard);
        }
        // The data are the owner's alone.
        const QFileDevice::Permissions owner =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
        EXPECT_EQ(QFileInfo(data.path()).permissions(), owner | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        for (const char* file : {"Settings.fdb", "db.fdb"}) {
            EXPECT_TRUE(QFileInfo::exists(QDir(data.path()).filePath(QLatin1String(file))));
            EXPECT_EQ(QFileInfo(QDir(data.path()).filePath(QLatin1String(file))).permissions(), owner)
                << file;
        }
        TacAppCentre* centre = host.Centre();
        EXPECT_TRUE(centre->Connected());
        EXPECT_EQ(centre->NameBaseDatabase(), QStringLiteral("db"));
        EXPECT_EQ(centre->UserFullName(), QStringLiteral("Správce"));

        TfrmMain* window = host.MainWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        // The first start fills the screen.
        EXPECT_TRUE(window->isMaximized());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrovan IS - db"));
        EXPECT_TRUE(window->findChild<QLabel*>(QStringLiteral("lblStatus"))
                        ->text()
                        .startsWith(QStringLiteral("Uživatel: Správce   Databáze: db")));
        EXPECT_EQ(MenuTitles(window->menuBar()),
                  (QStringList{"Soubor", "Společné registry", "Telefony", "Výkazy práce", "Evidence vozidel",
                               "Evidence strojů", "Obchod", "Půjčovna", "Bilance", "Administrace", "Okna",
                               "Nápověda"}));
        // The telephony lists open from a menu of their own.
        if (auto* telephony = window->findChild<QMenu*>(QStringLiteral("mnutelefony"))) {
            QStringList calls;
            for (QAction* action : telephony->actions())
                calls << kis::test::PlainCaption(*action);
            EXPECT_TRUE(calls.contains(QStringLiteral("Přehled všech hovorů")))
                << calls.join(u',').toStdString();
            EXPECT_TRUE(calls.contains(QStringLiteral("Ústředny")));
            EXPECT_TRUE(calls.contains(QStringLiteral("Moje telefonní čísla")));
            EXPECT_TRUE(calls.contains(QStringLiteral("Moje kontakty")));
        } else {
            ADD_FAILURE() << "no telephony menu";
        }
        auto* registers = window->findChild<QMenu*>(QStringLiteral("mnuglobalni"));
        ASSERT_NE(registers, nullptr);
        QStringList items;
        for (QAction* action : registers->actions())
            items << kis::test::PlainCaption(*action);
        EXPECT_TRUE(items.contains(QStringLiteral("Kontakty"))) << items.join(u',').toStdString();
        EXPECT_TRUE(items.contains(QStringLiteral("Osoby")));
        // The work reports' lists and the on-line worker window, a window of its own.
        auto* workReports = window->findChild<QMenu*>(QStringLiteral("mnuworkreports"));
        ASSERT_NE(workReports, nullptr);
        QStringList workItems;
        for (QAction* action : workReports->actions())
            workItems << kis::test::PlainCaption(*action);
        EXPECT_TRUE(workItems.contains(QStringLiteral("Stopky"))) << workItems.join(u',').toStdString();
        EXPECT_TRUE(workItems.contains(QStringLiteral("Výkaz práce")));
        // The help shipped beside the program opens from the help menu.
        auto* contents = window->findChild<QAction*>(QStringLiteral("actHelpContents"));
        ASSERT_NE(contents, nullptr);
        EXPECT_TRUE(contents->isEnabled());
        // F1 shows the main window's page in the program's own help window.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_F1);
        ASSERT_NE(centre->HelpWindow(), nullptr);
        EXPECT_EQ(centre->HelpWindow()->Source().fileName(), QStringLiteral("8000.html"));
        centre->HelpWindow()->close();

        // A module's menu item opens its window through the class creator, with a task-bar button.
        QAction* regions = nullptr;
        for (QAction* action : registers->actions())
            if (kis::test::PlainCaption(*action) == QStringLiteral("Kraje"))
                regions = action;
        ASSERT_NE(regions, nullptr);
        regions->trigger();
        QMdiSubWindow* opened = window->MdiArea()->activeSubWindow();
        ASSERT_NE(opened, nullptr);
        const QPointer<TrpsForm> form = qobject_cast<TrpsForm*>(opened->widget());
        ASSERT_TRUE(form);
        EXPECT_EQ(form->ModuleCentre(), centre->GetModuleByName(QStringLiteral("globalni")));
        // The module's own list of regions, over the demo data.
        const auto* list = qobject_cast<const TrpsGridForm*>(form.data());
        ASSERT_NE(list, nullptr);
        EXPECT_GT(list->RecordCount(), 0);
        EXPECT_TRUE(kis::test::WaitFor([&] {
            const QList<QAction*> buttons = window->TaskBar()->actions();
            return buttons.size() == 1 && buttons.front()->text().trimmed() == QStringLiteral("Kraje");
        }));

        // Once a window with help of its own is active, F1 is its.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_F1);
        EXPECT_EQ(centre->HelpWindow()->Source().fileName(), QStringLiteral("8430.html"));
        centre->HelpWindow()->close();

        // The administrator finds the administration of the server in the main menu.
        auto* administration = window->findChild<QAction*>(QStringLiteral("actServerAdministration"));
        ASSERT_NE(administration, nullptr);
        administration->trigger();
        const QMdiSubWindow* admin = window->MdiArea()->activeSubWindow();
        ASSERT_NE(admin, nullptr);
        EXPECT_STREQ(admin->widget()->metaObject()->className(), "TAdmDlgAdministration");
        EXPECT_EQ(admin->widget()->windowTitle(), QStringLiteral("Administrace serveru"));
        // Every user finds the print reports in the file menu.
        auto* reportExplorer = window->findChild<QAction*>(QStringLiteral("actReportExplorer"));
        ASSERT_NE(reportExplorer, nullptr);
        reportExplorer->trigger();
        const QMdiSubWindow* reports = window->MdiArea()->activeSubWindow();
        ASSERT_NE(reports, nullptr);
        EXPECT_STREQ(reports->widget()->metaObject()->className(), "TadmReportExplorer");

        window->resize(1024, 700);
        QCoreApplication::processEvents();
        const QString artifacts = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
        QDir().mkpath(artifacts);
        EXPECT_TRUE(
            window->grab().save(QDir(artifacts).filePath(QStringLiteral("kestrovan-main-window.png"))));
        // Closing the program closes the windows first.
        window->close();
        EXPECT_TRUE(kis::test::WaitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return form.isNull();
        }));
    }
    // The next start finds the databases and asks only for the login.
    kestrovan::TKestrovanHost again({kis::test::ProgramDir(), data.path()});
    AcceptLogin();
    ASSERT_TRUE(again.Start());
    EXPECT_TRUE(again.Centre()->Connected());
}

// The shared registers' menu opens the persons of the demo company: the module is loaded on the
// first request, the list shows its rows in the main window.
TEST(Host, TheRegistersMenuOpensThePersonsOfTheDemoCompany)
{
    QTemporaryDir data;
    kestrovan::TKestrovanHost host({kis::test::ProgramDir(), data.path()});
    AcceptLoginAndWizard();
    ASSERT_TRUE(host.Start());
    TfrmMain* window = host.MainWindow();
    ASSERT_NE(window, nullptr);
    auto* registers = window->findChild<QMenu*>(QStringLiteral("mnuglobalni"));
    ASSERT_NE(registers, nullptr);
    QList<QAction*> persons;
    for (QAction* action : registers->actions())
        if (kis::test::PlainCaption(*action) == QStringLiteral("Osoby"))
            persons << action;
    // The base list other modules derive from is no menu item of its own.
    ASSERT_EQ(persons.size(), 1);
    persons.front()->trigger();
    QMdiSubWindow* opened = window->MdiArea()->activeSubWindow();
    ASSERT_NE(opened, nullptr);
    const QPointer<TrpsGridForm> list = qobject_cast<TrpsGridForm*>(opened->widget());
    ASSERT_TRUE(list);
    EXPECT_STREQ(list->metaObject()->className(), "TGloGridOsoby");
    list->FetchAllRows();
    EXPECT_GT(list->GetCurrentDataSet()->RecordCount(), 5);

    window->resize(1100, 700);
    opened->resize(1000, 520);
    QCoreApplication::processEvents();
    const QString artifacts = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    EXPECT_TRUE(window->grab().save(QDir(artifacts).filePath(QStringLiteral("kestrovan-osoby.png"))));
    window->close();
    EXPECT_TRUE(kis::test::WaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return list.isNull();
    }));
}

// What the main window offers: no menu item for a window that needs another window's record (the
// items of a unit), a word instead of nothing when there is no other database to change to, and
// Alt+S for attaching a file in a list rather than for the file menu.
TEST(Host, TheMenusOfferWhatWorksAndAltSAttachesAFile)
{
    QTemporaryDir data;
    kestrovan::TKestrovanHost host({kis::test::ProgramDir(), data.path()});
    AcceptLoginAndWizard();
    ASSERT_TRUE(host.Start());
    TfrmMain* window = host.MainWindow();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    QApplication::setActiveWindow(window);
    auto* registers = window->findChild<QMenu*>(QStringLiteral("mnuglobalni"));
    ASSERT_NE(registers, nullptr);
    QStringList items;
    QAction* firms = nullptr;
    for (QAction* action : registers->actions()) {
        items << kis::test::PlainCaption(*action);
        if (kis::test::PlainCaption(*action) == QStringLiteral("Kontakty"))
            firms = action;
    }
    EXPECT_FALSE(items.contains(QStringLiteral("Položky útvaru"))) << items.join(u',').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Útvary"))) << items.join(u',').toStdString();

    QString said;
    kis::test::WhenModal([&said](QWidget* box) {
        if (auto* text = box->findChild<QLabel*>(QStringLiteral("Message")))
            said = text->text();
        box->close();
    });
    auto* change = window->findChild<QAction*>(QStringLiteral("actChangeDatabase"));
    ASSERT_NE(change, nullptr);
    change->trigger();
    EXPECT_EQ(said, QStringLiteral("Je zaregistrována jen jedna databáze firmy (db), jinou databázi nelze "
                                   "zvolit."));

    ASSERT_NE(firms, nullptr);
    firms->trigger();
    auto* list = qobject_cast<TrpsGridForm*>(window->MdiArea()->activeSubWindow()->widget());
    ASSERT_NE(list, nullptr);
    // The box has gone: the main window is in front again.
    QApplication::setActiveWindow(window);
    list->GridTV()->setFocus();
    QCoreApplication::processEvents();
    QString opened;
    kis::test::WhenModal([&opened](QWidget* dialog) {
        opened = dialog->windowTitle();
        dialog->close();
    });
    QTest::keyClick(list->GridTV(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(kis::test::WaitFor([&] { return !opened.isEmpty(); }));
    EXPECT_TRUE(opened.contains(QStringLiteral("Připojit"), Qt::CaseInsensitive)) << opened.toStdString();
    window->close();
}

// A company database that cannot be connected is said once, and the user goes on in the one he
// worked in, with its menus.
TEST(Host, AChangeToADatabaseThatCannotBeOpenedLeavesTheUserInHisDatabase)
{
    QTemporaryDir data;
    CreateDatabasesByAFirstStart(data.path());
    ExecuteOnSettings(data.path(), QStringLiteral("INSERT INTO COMPANY_DATABASE (ID_COMPANY, NAME) "
                                                  "SELECT ID_COMPANY, 'chybi' FROM COMPANY_DATABASE"));
    // The start asks which database; the user takes the one he has.
    kestrovan::TKestrovanHost host({kis::test::ProgramDir(), data.path()});
    LogInTo(QStringLiteral("db"));
    ASSERT_TRUE(host.Start());
    TfrmMain* window = host.MainWindow();
    ASSERT_NE(window, nullptr);

    ShownErrors shown;
    kis::test::WhenModal(PickDatabase(QStringLiteral("chybi")));
    window->findChild<QAction*>(QStringLiteral("actChangeDatabase"))->trigger();
    ASSERT_EQ(shown.texts.size(), 1) << shown.texts.join(u'\n').toStdString();
    EXPECT_TRUE(shown.texts.front().startsWith(QStringLiteral("Nepodařilo se připojit k datové databázi!")));
    TacAppCentre* centre = host.Centre();
    EXPECT_TRUE(centre->Connected());
    EXPECT_EQ(centre->NameBaseDatabase(), QStringLiteral("db"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kestrovan IS - db"));
    EXPECT_NE(window->findChild<QMenu*>(QStringLiteral("mnuglobalni")), nullptr);
    window->close();
}

// Program files published while the user works reach him when he changes the company database: they
// are fetched on the way, the updater is handed them with the program's path alone and the program
// ends, so that they are copied and the program started again.
TEST(Host, ProgramFilesPublishedMeanwhileAreHandedToTheUpdaterOnAChangeOfDatabase)
{
    QTemporaryDir data;
    CreateDatabasesByAFirstStart(data.path());
    const QDir dataFolder(data.path());
    ASSERT_TRUE(QFile::copy(dataFolder.filePath(QStringLiteral("db.fdb")),
                            dataFolder.filePath(QStringLiteral("db2.fdb"))));
    ExecuteOnSettings(data.path(), QStringLiteral("INSERT INTO COMPANY_DATABASE (ID_COMPANY, NAME) "
                                                  "SELECT ID_COMPANY, 'db2' FROM COMPANY_DATABASE"));
    // A program folder of its own, whose updater notes how it was started.
    QTemporaryDir program;
    const QDir programFolder(program.path());
    for (const QFileInfo& entry :
         QDir(kis::test::ProgramDir()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (entry.fileName() == QStringLiteral("update") || entry.fileName() == QStringLiteral("Update"))
            continue;
        ASSERT_TRUE(QFile::link(entry.absoluteFilePath(), programFolder.filePath(entry.fileName())));
    }
    const QString started = programFolder.filePath(QStringLiteral("updater-started"));
    {
        QFile updater(programFolder.filePath(QStringLiteral("update")));
        ASSERT_TRUE(updater.open(QIODevice::WriteOnly));
        updater.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(started).toUtf8());
        updater.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    kestrovan::TKestrovanHost host({program.path(), data.path()});
    LogInTo(QStringLiteral("db"));
    ASSERT_TRUE(host.Start());
    TfrmMain* window = host.MainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(QFileInfo::exists(programFolder.filePath(QStringLiteral("Update/novy.txt"))));

    // The administrator publishes a new file meanwhile.
    ExecuteOnSettings(data.path(),
                      QStringLiteral("INSERT INTO CLIENT_BINARIES (FILE_NAME, HASH, FILE_CONTENT) "
                                     "VALUES ('novy.txt', '%1', 'nový obsah')")
                          .arg(QString::fromLatin1(
                              QCryptographicHash::hash("nový obsah", QCryptographicHash::Md5).toHex())));
    ShownErrors shown;
    kis::test::WhenModal(PickDatabase(QStringLiteral("db2")));
    window->findChild<QAction*>(QStringLiteral("actChangeDatabase"))->trigger();
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
    QFile fetched(programFolder.filePath(QStringLiteral("Update/novy.txt")));
    ASSERT_TRUE(fetched.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(fetched.readAll()), QStringLiteral("nový obsah"));
    ASSERT_TRUE(kis::test::WaitFor([&] { return QFileInfo(started).size() > 0; }))
        << "the updater was not started";
    QFile startedWith(started);
    ASSERT_TRUE(startedWith.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(startedWith.readAll()), QApplication::applicationFilePath() + u'\n');
    EXPECT_FALSE(window->isVisible()) << "the program goes on instead of ending";
}

// The administrator works in the administration as in any window of a 1366 x 768 screen: Alt+A and
// S open it from the main menu, the arrows walk its tree, Enter opens a company from the grid, a
// click on an action of the bar opens its dialog and Esc closes it again; tree, grid and actions fit.
TEST(Host, TheAdministrationWorksByKeyboardAndMouseInTheMainWindow)
{
    QTemporaryDir data;
    kestrovan::TKestrovanHost host({kis::test::ProgramDir(), data.path()});
    AcceptLoginAndWizard();
    ASSERT_TRUE(host.Start());
    TfrmMain* window = AtLaptopSize(host.MainWindow());
    ASSERT_NE(window, nullptr);

    QWidget* admin = OpenFromAdministrationMenu(*window, Qt::Key_S);
    ASSERT_NE(admin, nullptr);
    QMdiSubWindow* sub = window->MdiArea()->activeSubWindow();
    ASSERT_STREQ(admin->metaObject()->className(), "TAdmDlgAdministration");
    auto* tree = admin->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    QAbstractItemView* grid = admin->findChild<kis::ui::Grid*>(QStringLiteral("gridObjects"))->View();
    auto* actions = admin->findChild<QTreeWidget*>(QStringLiteral("nbActions"));
    auto* path = admin->findChild<QLabel*>(QStringLiteral("lblPath"));
    ASSERT_TRUE(tree && grid && actions && path);

    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(tree->topLevelItem(0)).center());
    EXPECT_EQ(path->text(), QStringLiteral("Tento počítač"));
    QTest::keyClick(tree, Qt::Key_Down);
    EXPECT_EQ(path->text(), QStringLiteral("Tento počítač\\Společnosti"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const QString company = grid->model()->index(0, 2).data().toString();
    EXPECT_FALSE(company.isEmpty());

    QTest::keyClick(tree, Qt::Key_Tab);
    ASSERT_TRUE(grid->hasFocus());
    QTest::keyClick(grid, Qt::Key_Home);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(path->text(), QStringLiteral("Tento počítač\\Společnosti\\") + company);
    EXPECT_EQ(tree->currentItem()->text(0), company);

    QTreeWidgetItem* properties = nullptr;
    for (QTreeWidgetItemIterator it(actions); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("Vlastnosti společnosti..."))
            properties = *it;
    ASSERT_NE(properties, nullptr);
    QString shortName;
    QString caption;
    kis::test::WhenModal([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        shortName = dialog->findChild<QLineEdit*>(QStringLiteral("edShortName"))->text();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    actions->scrollToItem(properties);
    QTest::mouseClick(actions->viewport(), Qt::LeftButton, {}, actions->visualItemRect(properties).center());
    EXPECT_TRUE(kis::test::WaitFor([&] { return !caption.isEmpty(); }));
    EXPECT_EQ(caption, QStringLiteral("Vlastnosti společnosti"));
    EXPECT_EQ(shortName, company);

    // Everything of the window lies within the main window's working area, none squeezed away.
    const QRect area = window->MdiArea()->rect();
    EXPECT_TRUE(area.contains(QRect(sub->mapTo(window->MdiArea(), QPoint()), sub->size())));
    for (const QWidget* part :
         {static_cast<QWidget*>(tree), static_cast<QWidget*>(grid), static_cast<QWidget*>(actions)})
        EXPECT_GE(part->width(), 120) << part->objectName().toStdString();
    EXPECT_GE(grid->height(), 300);
    const QString artifacts = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    EXPECT_TRUE(
        window->grab().save(QDir(artifacts).filePath(QStringLiteral("administrace-main-window.png"))));
    window->close();
}

// The database administration from the main menu lists its root's objects as soon as it opens.
TEST(Host, TheDatabaseAdministrationOpensWithItsRootsObjectsListed)
{
    QTemporaryDir data;
    kestrovan::TKestrovanHost host({kis::test::ProgramDir(), data.path()});
    AcceptLoginAndWizard();
    ASSERT_TRUE(host.Start());
    TfrmMain* window = AtLaptopSize(host.MainWindow());
    ASSERT_NE(window, nullptr);

    QWidget* admin = OpenFromAdministrationMenu(*window, Qt::Key_D);
    ASSERT_NE(admin, nullptr);
    ASSERT_STREQ(admin->metaObject()->className(), "TAdmDlgAdministration");
    auto* tree = admin->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    QAbstractItemView* grid = admin->findChild<kis::ui::Grid*>(QStringLiteral("gridObjects"))->View();
    ASSERT_TRUE(tree && grid);
    ASSERT_GT(tree->topLevelItemCount(), 0);
    const QTreeWidgetItem* root = tree->topLevelItem(0);
    ASSERT_GT(root->childCount(), 0);
    ASSERT_EQ(grid->model()->rowCount(), root->childCount());
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Jméno"));
    EXPECT_EQ(grid->model()->index(0, 2).data().toString(), root->child(0)->text(0));
    window->close();
}

// The login on this computer shows its whole placeholder in the empty server field; cancelled, it
// ends the start.
TEST(Host, CancelledLoginEndsTheStart)
{
    QTemporaryDir data;
    kestrovan::TKestrovanHost host({kis::test::ProgramDir(), data.path()});
    kis::test::WhenModal([](QWidget* login) {
        auto* server = login->findChild<QLineEdit*>(QStringLiteral("edServer"));
        EXPECT_TRUE(server->text().isEmpty());
        QStyleOptionFrame frame;
        frame.initFrom(server);
        frame.lineWidth = server->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, server);
        const QRect room = server->style()->subElementRect(QStyle::SE_LineEditContents, &frame, server);
        EXPECT_GE(room.width() - 4, server->fontMetrics().horizontalAdvance(server->placeholderText()));
        const QString artifacts = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
        QDir().mkpath(artifacts);
        EXPECT_TRUE(login->grab().save(QDir(artifacts).filePath(QStringLiteral("kestrovan-login.png"))));
        for (QAbstractButton* button : login->findChildren<QAbstractButton*>())
            if (button->text() == QStringLiteral("Zrušit"))
                button->click();
    });
    EXPECT_FALSE(host.Start());
    EXPECT_FALSE(host.Centre()->ConnectedToSettings());
}

TEST(Host, ASecondStartWhileTheProgramRunsSaysSoAndEnds)
{
    const auto running = AcquireNamedLock(QString::fromLatin1(ApplicationLockName));
    ASSERT_NE(running, nullptr) << "the test's own runtime folder holds no other program's lock";
    QTemporaryDir data;
    kestrovan::TKestrovanHost host({kis::test::ProgramDir(), data.path()});
    QString said;
    kis::test::WhenModal([&said](QWidget* box) {
        said = box->findChild<QLabel*>(QStringLiteral("Message"))->text();
        box->close();
    });
    EXPECT_FALSE(host.Start());
    EXPECT_EQ(said, QStringLiteral("Program Kestrovan IS je už spuštěn."));
    EXPECT_FALSE(QFileInfo::exists(QDir(data.path()).filePath(QStringLiteral("Settings.fdb"))));
}
