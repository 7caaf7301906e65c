// The administration on a Firebird server of the test's own with real logins: the configuration
// wizard, the persons of users and the logins they let in, the server's properties, and company
// databases added and removed. The administrator's workstation knows the server administrator's
// password; an ordinary user's does not.
#include "../../host/ServerStart.h"
#include "../../host/WizardDriver.h"

#include "../../appframe/CentreTestSupport.h"
#include "AdmFixture.h"
#include "Artifacts.h"
#include "RoadMachine.h"
#include "TestEnvironment.h"

#include "Host.h"
#include "MainWindow.h"

#include "administrace/forms/adm_dlg_Administration.h"
#include "administrace/forms/adm_fra_OsobyUzivatele.h"

#include "dm_Connection.h"
#include "u_AppCore.h"
#include "vpr_frm_DBList.h"
#include "vpr_frm_Stopky.h"

#include "repository/admin/rps_AdminObject.h"
#include "repository/controls/rps_DBImage.h"
#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_ProgressManager.h"
#include "repository/lists/rps_GridForm.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_Form.h"

#include "data/DataSet.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/SystemAccount.h"
#include "fb/Transaction.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace kis::test;

namespace {

// The machine these roads run on.
const bool machine = UseRoadMachine(KIS_ROAD_SCREEN);

const QString Settings = QStringLiteral("Settings");
const QString AdminPassword = QStringLiteral("Heslo-Sprava");

// The first value of a select on a database of the server, as SYSDBA.
kis::Variant ServerValue(const QString& database, const QString& sql)
{
    kis::fb::Attachment attachment;
    attachment.Attach(FirebirdServer::Shared().Params(database));
    kis::fb::Transaction transaction(attachment);
    transaction.Start();
    kis::fb::Statement select(attachment, transaction, sql);
    select.Execute();
    return select.Fetch() ? select.Value(0) : kis::Variant();
}

bool ServerFile(const QString& name)
{
    return QFileInfo::exists(QDir(FirebirdServer::Shared().DataDir()).filePath(name));
}

QTreeWidgetItem* TreeItem(QTreeWidget* tree, const QString& text)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == text)
            return *it;
    return nullptr;
}

void OpenNode(TAdmDlgAdministration& window, const QString& text)
{
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    tree->expandAll();
    QTreeWidgetItem* item = TreeItem(tree, text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    tree->setCurrentItem(item);
    QCoreApplication::processEvents();
}

QAction* NodeAction(const TAdmDlgAdministration& window, const QString& caption)
{
    const TrpsAdminObject* opened = window.GetOpenedAdminObject();
    for (int i = 0; opened && i < opened->GetActionsCount(); ++i)
        if (opened->GetAction(i)->text() == caption)
            return opened->GetAction(i);
    ADD_FAILURE() << "no action " << caption.toStdString();
    return nullptr;
}

TAdmFraOsobyUzivatele* OpenPersonsOfUsers(TAdmDlgAdministration& window)
{
    OpenNode(window, QStringLiteral("Přiřazení osob a uživatelů"));
    return qobject_cast<TAdmFraOsobyUzivatele*>(window.CurrentFrame());
}

// "Přidat osobu..." typed as the administrator types it: the dialog opens on the surname, Enter
// moves on to OK and presses it.
void AddPerson(TAdmFraOsobyUzivatele& frame, const QString& surname, const QString& firstName)
{
    WhenModal([&](QWidget* dialog) {
        // In front, as the window manager puts it (the offscreen platform leaves a dialog with a
        // parent inactive).
        QApplication::setActiveWindow(dialog);
        const auto focused = [dialog] {
            QWidget* focus = QApplication::focusWidget();
            return focus && dialog->isAncestorOf(focus) ? focus : dialog;
        };
        // Typed where the keyboard is, Czech letters too.
        const auto type = [&focused](const QString& text) {
            for (const QChar letter : text) {
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
                QCoreApplication::sendEvent(focused(), &press);
            }
        };
        type(surname);
        QTest::keyClick(focused(), Qt::Key_Tab);
        type(firstName);
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClick(focused(), Qt::Key_Return);
        // Keys lost elsewhere leave it open.
        if (dialog->isVisible() && qobject_cast<TacForm*>(dialog)->ModalResult() == 0)
            dialog->findChild<QAbstractButton*>(QStringLiteral("Button2"))->click();
    });
    frame.actAddPerson()->trigger();
}

// A new person added, then the user chosen among the free ones and "Přiřadit uživatele".
void GiveNewPersonTheUser(TAdmFraOsobyUzivatele& frame, const QString& surname, const QString& firstName,
                          const QString& user)
{
    AddPerson(frame, surname, firstName);
    ASSERT_TRUE(frame.Persons()->Locate(QStringLiteral("PRIJMENI"), surname));
    auto* users = frame.findChild<kis::ui::Grid*>(QStringLiteral("grUzivatele"));
    users->SetFocusedSourceRow(static_cast<int>(frame.FreeUsers().indexOf(user)));
    ASSERT_TRUE(frame.actAssignUser()->isEnabled());
    frame.actAssignUser()->trigger();
}

// The workers the work-record editor offers for a new record, opened as the user opens it: the
// work records from the main menu, then "Nový..." in their list. The worker chosen comes first.
QStringList WorkersOfANewRecord(TfrmMain& main)
{
    QAction* records = nullptr;
    for (QAction* action : main.findChildren<QAction*>())
        if (action->objectName().compare(QLatin1String("actTVprGridWorkreports"), Qt::CaseInsensitive) == 0)
            records = action;
    if (!records)
        return {QStringLiteral("no menu item")};
    records->trigger();
    QCoreApplication::processEvents();
    QWidget* list = main.MdiArea()->activeSubWindow()->widget();
    list->findChild<QAction*>(QStringLiteral("actNewRecord"))->trigger();
    QCoreApplication::processEvents();
    QWidget* editor = main.MdiArea()->activeSubWindow()->widget();
    const auto* worker = editor->findChild<QWidget*>(QStringLiteral("lcPracovnik"))->findChild<QComboBox*>();
    QStringList workers{worker->currentText()};
    for (int row = 0; row < worker->count(); ++row)
        if (row != worker->currentIndex())
            workers << worker->itemText(row);
    return workers;
}

// The administration's workstation: the centre connected to the server's settings database as an
// administrator (not SYSDBA), who knows the server administrator's password.
class AdministratorSession
{
public:
    AdministratorSession()
    {
        FirebirdServer& server = FirebirdServer::Shared();
        qputenv("KIS_SYSTEM_PASSWORD", server.AdminPassword().toUtf8());
        centre = std::make_unique<TacAppCentre>(nullptr, ProgramDir());
        centre->SetGlobalImageList(&images);
        centre->SetProgressManager(&progress);
        connected = centre->ConnectSettings(server.Host(), QStringLiteral("SPRAVA"), AdminPassword,
                                            server.Port(), false);
    }
    ~AdministratorSession()
    {
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        centre->SetProgressManager(nullptr);
        centre->SetGlobalImageList(nullptr);
        centre.reset();
        qunsetenv("KIS_SYSTEM_PASSWORD");
    }

    TAdmDlgAdministration* OpenAdministration()
    {
        TrpsClassCreator creator;
        EXPECT_TRUE(creator.SetClassName(QStringLiteral("TAdmDlgAdministration"), false));
        creator.Parameters().PutValue(QStringLiteral("RootObject"), QStringLiteral("TaoServer"));
        auto* window = qobject_cast<TAdmDlgAdministration*>(creator.CreateClass());
        windows << window;
        if (window && !window->CloseForm()) {
            window->ShowForm();
            QCoreApplication::processEvents();
        }
        return window;
    }

    // A company with a database made by the companies model of the program's own connection.
    void AddCompanyDatabase(const QString& shortName, const QString& database)
    {
        TacCompany* company =
            centre->Companies()->NewCompany(shortName + QStringLiteral(" s.r.o."), shortName);
        ASSERT_NE(company, nullptr);
        ASSERT_NE(company->Databases().NewDatabase(database, QString(), false, QStringLiteral("SPRAVA")),
                  nullptr);
    }

    TrpsImageList images;
    TrpsProgressManager progress;
    std::unique_ptr<TacAppCentre> centre;
    bool connected = false;
    QList<QPointer<QWidget>> windows;
};

class AdmServer : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FirebirdServer& server = FirebirdServer::Shared();
        server.CreateUser(QStringLiteral("SPRAVA"), AdminPassword);
        server.CreateUser(QStringLiteral("NOVAK"), QStringLiteral("Heslo-Novak"));
        server.CreateUser(QStringLiteral("HOST"), QStringLiteral("Heslo-Host"));
        // The program's administrator may make databases on the server.
        server.Execute(QStringLiteral("security.db"),
                       {QStringLiteral("GRANT CREATE DATABASE TO USER SPRAVA")});
    }

    // Each case starts with a settings database of its own that registers nothing yet.
    void SetUp() override
    {
        FirebirdServer& server = FirebirdServer::Shared();
        try {
            kis::fb::Attachment old;
            old.Attach(server.Params(Settings));
            old.Drop();
        } catch (const kis::fb::Error&) {
        }
        server.AddDatabase(kis::fb::DatabaseKind::Settings, Settings);
        server.Execute(Settings,
                       {QStringLiteral("GRANT USERS TO SPRAVA"),
                        QStringLiteral("GRANT ADMINISTRATORS TO SPRAVA"),
                        QStringLiteral("GRANT USERS TO NOVAK"), QStringLiteral("GRANT USERS TO HOST")});
    }

    ShownErrors shown;
};

} // namespace

// The administrator adds a company through the wizard: the company database is built on the server
// without demonstration data, with its period, the administrator as a person, and the company
// information valid from 1990 with the logo.
TEST_F(AdmServer, TheWizardMakesACompanyAndItsDatabaseOnTheServer)
{
    AdministratorSession session;
    ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
    TAdmDlgAdministration* window = session.OpenAdministration();
    ASSERT_NE(window, nullptr);
    OpenNode(*window, QStringLiteral("Společnosti"));
    QStringList pages;
    WhenModal([&](QWidget* wizard) {
        pages = FinishWizardWithItsProposals(wizard, [](QWidget* page) {
            if (page->objectName() == QLatin1String("tsCompany")) {
                page->findChild<QLineEdit*>(QStringLiteral("edCompanyShortName"))
                    ->setText(QStringLiteral("Zahrady"));
                page->findChild<QLineEdit*>(QStringLiteral("edCompanyName"))
                    ->setText(QStringLiteral("Zahrady Žďár s.r.o."));
                page->findChild<TrpsDBImage*>(QStringLiteral("imCompanyLogo"))->SetPicture(LogoPicture());
            } else if (page->objectName() == QLatin1String("tsDatabase")) {
                page->findChild<QLineEdit*>(QStringLiteral("edDatabaseName"))
                    ->setText(QStringLiteral("zahrady"));
            } else if (page->objectName() == QLatin1String("tsDemoData")) {
                page->findChild<QCheckBox*>(QStringLiteral("chbDemoData"))->setChecked(false);
            }
        });
    });
    NodeAction(*window, QStringLiteral("Přidat společnost průvodcem..."))->trigger();
    EXPECT_EQ(pages, (QStringList{"tsCompany", "tsDatabase", "tsDemoData", "tsDatabasePresets", "tsFinish"}));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();

    EXPECT_TRUE(ServerFile(QStringLiteral("zahrady")));
    const int database =
        ServerValue(Settings, QStringLiteral("SELECT ID FROM COMPANY_DATABASE WHERE NAME = 'zahrady'"))
            .AsInt();
    ASSERT_GT(database, 0);
    EXPECT_EQ(
        ServerValue(
            Settings,
            QStringLiteral("SELECT BUSINESS_NAME FROM COMPANY_INFO WHERE ID_DATABASE = %1").arg(database))
            .AsString(),
        QStringLiteral("Zahrady Žďár s.r.o."));
    EXPECT_EQ(
        ServerValue(Settings, QStringLiteral("SELECT L.\"VALUE\" FROM COMPANY_LOGOS L JOIN COMPANY_INFO I ON "
                                             "I.ID = L.ID_COMPANY_INFO WHERE I.ID_DATABASE = %1")
                                  .arg(database))
            .AsBytes(),
        LogoPicture());
    EXPECT_EQ(
        ServerValue(QStringLiteral("zahrady"), QStringLiteral("SELECT COUNT(*) FROM SYS$PERIODS")).AsInt(),
        1);
    EXPECT_EQ(ServerValue(QStringLiteral("zahrady"), QStringLiteral("SELECT PRIJMENI FROM GLO_OSOBY WHERE "
                                                                    "USER_NAME = 'SPRAVA'"))
                  .AsString(),
              QStringLiteral("Správce"));
    // The tree shows the new company by its short name.
    EXPECT_NE(
        TreeItem(window->findChild<QTreeWidget*>(QStringLiteral("treeObjects")), QStringLiteral("Zahrady")),
        nullptr);
}

// Cancelled on the database page, the wizard has registered nothing and built no file.
TEST_F(AdmServer, AWizardCancelledHalfWayLeavesNoDatabaseRegistered)
{
    AdministratorSession session;
    ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
    TAdmDlgAdministration* window = session.OpenAdministration();
    ASSERT_NE(window, nullptr);
    OpenNode(*window, QStringLiteral("Společnosti"));
    WhenModal([](QWidget* wizard) {
        auto* next = wizard->findChild<QAbstractButton*>(QStringLiteral("btnNext"));
        wizard->findChild<QLineEdit*>(QStringLiteral("edCompanyShortName"))
            ->setText(QStringLiteral("Zrusena"));
        wizard->findChild<QLineEdit*>(QStringLiteral("edCompanyName"))
            ->setText(QStringLiteral("Zrusena s.r.o."));
        QTest::mouseClick(next, Qt::LeftButton);
        wizard->findChild<QLineEdit*>(QStringLiteral("edDatabaseName"))->setText(QStringLiteral("zrusena"));
        QTest::mouseClick(next, Qt::LeftButton);
        QTest::mouseClick(wizard->findChild<QAbstractButton*>(QStringLiteral("btnStorno")), Qt::LeftButton);
    });
    NodeAction(*window, QStringLiteral("Přidat společnost průvodcem..."))->trigger();
    EXPECT_EQ(ServerValue(Settings, QStringLiteral("SELECT COUNT(*) FROM COMPANY")).AsInt(), 0);
    EXPECT_EQ(ServerValue(Settings, QStringLiteral("SELECT COUNT(*) FROM COMPANY_DATABASE")).AsInt(), 0);
    EXPECT_FALSE(ServerFile(QStringLiteral("zrusena")));
}

// The administrator gives the login NOVAK to a new person of the company database; Novák then logs
// in and works in the company's registers as one of its workers: the work-record editor he opens
// from the main menu offers him, and his time clock lets him time his work. HOST, a member of USERS
// without a person, is turned away.
TEST_F(AdmServer, AnOrdinaryUserGivenToAPersonLogsInAsAWorkerAndOneWithoutAPersonIsRefused)
{
    {
        AdministratorSession session;
        ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
        session.AddCompanyDatabase(QStringLiteral("Pokus"), QStringLiteral("pokus"));
        TAdmDlgAdministration* window = session.OpenAdministration();
        ASSERT_NE(window, nullptr);
        TAdmFraOsobyUzivatele* frame = OpenPersonsOfUsers(*window);
        ASSERT_NE(frame, nullptr) << shown.texts.join(u'\n').toStdString();
        // The server administrator and the users with a person are not offered.
        EXPECT_EQ(frame->FreeUsers(), (QStringList{"HOST", "NOVAK"}));
        window->resize(1366, 768);
        QCoreApplication::processEvents();
        SaveArtifact(*window, QStringLiteral("administrace-persons-of-users.png"));

        GiveNewPersonTheUser(*frame, QStringLiteral("Novák"), QStringLiteral("Petr"),
                             QStringLiteral("NOVAK"));
        EXPECT_EQ(frame->FreeUsers(), QStringList{QStringLiteral("HOST")});
        EXPECT_FALSE(frame->actAssignUser()->isEnabled());
        EXPECT_TRUE(frame->actUnassignUser()->isEnabled());
        EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
    }
    EXPECT_EQ(ServerValue(QStringLiteral("pokus"),
                          QStringLiteral("SELECT USER_NAME FROM GLO_OSOBY WHERE PRIJMENI = "
                                         "'Novák'"))
                  .AsString(),
              QStringLiteral("NOVAK"));
    const int year = QDate::currentDate().year();
    FirebirdServer::Shared().Execute(QStringLiteral("pokus"),
                                     {QStringLiteral("INSERT INTO SYS$PERIODS (NAME, DATE_FROM, DATE_TO) "
                                                     "VALUES ('Rok %1', DATE '%1-01-01', DATE '%1-12-31')")
                                          .arg(year)});

    const ServerStart start(FirebirdServer::Shared());
    {
        kestrovan::TKestrovanHost host({ProgramDir(), start.DataFolder(), start.IniFile()});
        WhenLoginAsks(QStringLiteral("NOVAK"), QStringLiteral("Heslo-Novak"));
        ASSERT_TRUE(host.Start()) << shown.texts.join(u'\n').toStdString();
        EXPECT_EQ(host.Centre()->UserFullName(), QStringLiteral("Novák Petr"));
        // No administration for an ordinary user; the persons of the company are his to read.
        TfrmMain* main = host.MainWindow();
        EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("actServerAdministration")), nullptr);
        auto* persons = qobject_cast<TrpsGridForm*>(main->OpenFormClass(QStringLiteral("TGloGridOsoby")));
        ASSERT_NE(persons, nullptr);
        persons->FetchAllRows();
        EXPECT_GE(persons->RecordCount(), 2);
        // He comes first; the administrator the wizard made is a worker too.
        EXPECT_EQ(WorkersOfANewRecord(*main), (QStringList{"Novák Petr", "Správce"}));
        EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
        main->close();
    }
    {
        // His time clock: his login, the only company database, the window.
        TdmConnection connection;
        TAppCore core(connection, ProgramDir());
        core.UserName = QStringLiteral("novak");
        core.Password = QStringLiteral("Heslo-Novak");
        core.Server = FirebirdServer::Shared().Host();
        core.Port = FirebirdServer::Shared().Port();
        DialogAnswers answers;
        {
            const TVprFrmDBList choice;
            ASSERT_TRUE(choice.Decided()) << answers.texts.join(u'\n').toStdString();
        }
        ASSERT_EQ(core.DatabaseName, QStringLiteral("pokus"));
        TVprFrmStopky clock;
        clock.show();
        ASSERT_TRUE(WaitFor([&] { return !clock.Starting(); }));
        EXPECT_TRUE(clock.IsWorker());
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'\n').toStdString();
    }
    kestrovan::TKestrovanHost refused({ProgramDir(), start.DataFolder(), start.IniFile()});
    WhenLoginAsks(QStringLiteral("HOST"), QStringLiteral("Heslo-Host"));
    shown.texts.clear();
    EXPECT_FALSE(refused.Start());
    EXPECT_TRUE(
        shown.texts.contains(QStringLiteral("Uživatel HOST není osobou této datové databáze, a proto se k ní "
                                            "nemůže připojit. Požádejte správce, aby ho přiřadil osobě.")))
        << shown.texts.join(u'\n').toStdString();
}

// The server's properties as the server itself tells them.
TEST_F(AdmServer, ServerPropertiesAreReadFromTheServer)
{
    AdministratorSession session;
    ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
    TAdmDlgAdministration* window = session.OpenAdministration();
    ASSERT_NE(window, nullptr);
    const FirebirdServer& server = FirebirdServer::Shared();
    QStringList labels;
    QStringList databases;
    WhenModal([&](QWidget* dialog) {
        for (const char* name : {"lblServerVersion", "lblServerImplementation", "lblServicePort",
                                 "lblNoOfAttachments", "lblBaseLocation"})
            labels << dialog->findChild<QLabel*>(QLatin1String(name))->text();
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbDatabases"));
        for (int i = 0; i < list->count(); ++i)
            databases << list->item(i)->text();
        SaveArtifact(*dialog, QStringLiteral("administrace-server-properties.png"));
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    });
    OpenNode(*window, server.Host());
    NodeAction(*window, QStringLiteral("Vlastnosti serveru..."))->trigger();
    ASSERT_EQ(labels.size(), 5);
    EXPECT_TRUE(labels[0].startsWith(QStringLiteral("Verze serveru: ")) &&
                labels[0].contains(QStringLiteral("Firebird")))
        << labels[0].toStdString();
    EXPECT_GT(labels[1].size(), QStringLiteral("Implementace serveru: ").size());
    EXPECT_EQ(labels[2], QStringLiteral("Port služby: %1").arg(server.Port()));
    EXPECT_GE(labels[3].mid(QStringLiteral("Počet aktivních připojení: ").size()).toInt(), 1)
        << labels[3].toStdString();
    EXPECT_GT(labels[4].size(), QStringLiteral("Umístění: ").size());
    // The settings database the administration is connected to is among the server's databases.
    EXPECT_TRUE(std::any_of(databases.begin(), databases.end(), [](const QString& name) {
        return name.endsWith(QStringLiteral("Settings.fdb"));
    })) << databases.join(u',').toStdString();
    // The server administrator's password, with which all this was read, is in no line of the log.
    // (No file: nothing was logged; a log grown too big was moved to its backups at the start.)
    QFile log(session.centre->DefaultLogger()->FileName());
    if (log.open(QIODevice::ReadOnly)) {
        EXPECT_FALSE(log.readAll().contains(server.AdminPassword().toUtf8()));
    }
}

// A company database added through its dialog is built on the server. Removed from the list, its
// file stays unless the second question is answered yes; then its backup lies in the backup folder
// before the file goes.
TEST_F(AdmServer, ACompanyDatabaseIsAddedAndItsFileGoesOnlyAfterASecondYesAndABackup)
{
    AdministratorSession session;
    ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
    session.AddCompanyDatabase(QStringLiteral("Archiv"), QStringLiteral("archiv"));
    TAdmDlgAdministration* window = session.OpenAdministration();
    ASSERT_NE(window, nullptr);
    const auto addDatabase = [&](const QString& name) {
        OpenNode(*window, QStringLiteral("Databáze"));
        WhenModal([name](QWidget* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edDatabaseName"));
            edit->setFocus();
            QTest::keyClicks(edit, name);
            dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
        });
        NodeAction(*window, QStringLiteral("Přidat databázi..."))->trigger();
        EXPECT_TRUE(ServerFile(name)) << name.toStdString();
    };
    const auto removeDatabase = [&](const QString& name, const QString& fileAnswer) {
        OpenNode(*window, name);
        DialogAnswers answers([&](const QString& text) {
            return text.startsWith(QStringLiteral("Databáze \"%1\" už není").arg(name))
                       ? fileAnswer
                       : QStringLiteral("Yes");
        });
        NodeAction(*window, QStringLiteral("Smazat databázi"))->trigger();
        EXPECT_EQ(
            ServerValue(Settings,
                        QStringLiteral("SELECT COUNT(*) FROM COMPANY_DATABASE WHERE NAME = '%1'").arg(name))
                .AsInt(),
            0);
        return answers.texts;
    };

    addDatabase(QStringLiteral("archiv2020"));
    const QStringList kept = removeDatabase(QStringLiteral("archiv2020"), QStringLiteral("No"));
    ASSERT_EQ(kept.size(), 2) << kept.join(u'|').toStdString();
    EXPECT_EQ(
        kept[0],
        QStringLiteral("Opravdu chcete odebrat databázi \"archiv2020\" ze seznamu databází společnosti?"));
    EXPECT_TRUE(ServerFile(QStringLiteral("archiv2020")));

    const QStringList removed = removeDatabase(QStringLiteral("archiv"), QStringLiteral("Yes"));
    EXPECT_FALSE(ServerFile(QStringLiteral("archiv")));
    const QStringList backups =
        QDir(FirebirdServer::Shared().DataDir()).entryList({QStringLiteral("archiv_*.fbk")}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    ASSERT_EQ(removed.size(), 3) << removed.join(u'|').toStdString();
    EXPECT_TRUE(removed[2].startsWith(QStringLiteral("Soubor databáze \"archiv\" je smazán")))
        << removed[2].toStdString();
    EXPECT_TRUE(removed[2].contains(backups.front()));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

namespace {

// The rows of a select on a company database of the server, under a login of its own.
QStringList ServerRows(const kis::fb::ConnectionParams& params, const QString& sql)
{
    kis::fb::Attachment attachment;
    attachment.Attach(params);
    kis::fb::Transaction transaction(attachment);
    transaction.Start();
    kis::fb::Statement select(attachment, transaction, sql);
    select.Execute();
    QStringList rows;
    while (select.Fetch())
        rows << select.Value(0).AsString().trimmed();
    return rows;
}

} // namespace

// The administrator makes a group, its name with a blank as the groups may have, and a user with a
// password in it through the server's tree; the user, given a person, a right on one unit through his
// group and a reference right on the titles, logs in and sees exactly that unit and may read the
// titles but not add one.
TEST_F(AdmServer, AUserMadeInTheTreeLogsInAndSeesWhatHisGroupAndRightsAllow)
{
    {
        AdministratorSession session;
        ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
        session.AddCompanyDatabase(QStringLiteral("Sklad"), QStringLiteral("sklad"));
        TAdmDlgAdministration* window = session.OpenAdministration();
        ASSERT_NE(window, nullptr);

        OpenNode(*window, QStringLiteral("Skupiny"));
        WhenModal([](QWidget* dialog) {
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edGroupName"));
            QTest::keyClicks(name, QStringLiteral("sklad 2_x"));
            EXPECT_EQ(name->text(), QStringLiteral("SKLAD 2_X"));
            dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
        });
        NodeAction(*window, QStringLiteral("Přidat skupinu..."))->trigger();
        ASSERT_EQ(
            ServerValue(Settings,
                        QStringLiteral("SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'SKLAD 2_X'"))
                .AsInt(),
            1)
            << shown.texts.join(u'\n').toStdString();

        OpenNode(*window, QStringLiteral("Uživatelé"));
        WhenModal([](QWidget* dialog) {
            const auto type = [dialog](const char* edit, const QString& text) {
                auto* field = dialog->findChild<QLineEdit*>(QLatin1String(edit));
                field->setFocus();
                QTest::keyClicks(field, text);
            };
            type("edUzivatel", QStringLiteral("kral"));
            type("edHeslo1", QStringLiteral("HesloKral1"));
            type("edHeslo2", QStringLiteral("HesloKral1"));
            type("edJmeno", QStringLiteral("Karel"));
            type("edPrijmeni", QStringLiteral("Kral"));
            auto* roles = dialog->findChild<QListWidget*>(QStringLiteral("lbRole"));
            const QList<QListWidgetItem*> sklad =
                roles->findItems(QStringLiteral("SKLAD 2_X"), Qt::MatchExactly);
            ASSERT_EQ(sklad.size(), 1);
            EXPECT_EQ(roles->findItems(QStringLiteral("USERS"), Qt::MatchExactly).at(0)->checkState(),
                      Qt::Checked);
            roles->setFocus();
            roles->setCurrentItem(sklad.front());
            QTest::keyClick(roles, Qt::Key_Space);
            dialog->resize(420, 400);
            SaveArtifact(*dialog, QStringLiteral("administrace-user-properties.png"));
            dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
        });
        NodeAction(*window, QStringLiteral("Přidat uživatele..."))->trigger();
        EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
        window->resize(1366, 768);
        QCoreApplication::processEvents();
        SaveArtifact(*window, QStringLiteral("administrace-users.png"));

        // The same name again: the administrator reads that the server has it, and the dialog
        // stays open for another name.
        QStringList warned;
        bool stayed = false;
        WhenModal([&warned, &stayed](QWidget* dialog) {
            for (const auto& [edit, text] :
                 {std::pair{"edUzivatel", "kral"}, std::pair{"edHeslo1", "JineHeslo2"},
                  std::pair{"edHeslo2", "JineHeslo2"}}) {
                auto* field = dialog->findChild<QLineEdit*>(QLatin1String(edit));
                field->setFocus();
                QTest::keyClicks(field, QLatin1String(text));
            }
            {
                DialogAnswers answers;
                dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
                QCoreApplication::processEvents();
                warned = answers.texts;
            }
            stayed = dialog->isVisible();
            dialog->findChild<QAbstractButton*>(QStringLiteral("Button2"))->click();
        });
        NodeAction(*window, QStringLiteral("Přidat uživatele..."))->trigger();
        EXPECT_TRUE(warned.contains(QStringLiteral("Uživatel KRAL na serveru už existuje!")))
            << warned.join(u'\n').toStdString();
        EXPECT_TRUE(stayed);
    }
    EXPECT_EQ(ServerValue(Settings,
                          QStringLiteral("SELECT LIST(ROLE_NAME) FROM (SELECT TRIM(ROLE_NAME) AS ROLE_NAME "
                                         "FROM PUSER_ROLES('KRAL') ORDER BY 1)"))
                  .AsString(),
              QStringLiteral("SKLAD 2_X,USERS"));

    FirebirdServer& server = FirebirdServer::Shared();
    server.Execute(
        QStringLiteral("sklad"),
        {QStringLiteral(
             "INSERT INTO GLO_OSOBY (PRIJMENI, JMENO, USER_NAME) VALUES ('Král', 'Karel', 'KRAL')"),
         QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (1, 'U1', 'Sklad')"),
         QStringLiteral("INSERT INTO GLO_UTVARY (ID, KOD, NAZEV) VALUES (2, 'U2', 'Vedení')"),
         QStringLiteral(
             "EXECUTE BLOCK AS DECLARE R1 INTEGER; DECLARE R2 INTEGER; BEGIN "
             "SELECT ID_REFERENCE FROM GLO_UTVARY WHERE ID = 1 INTO R1; "
             "SELECT ID_REFERENCE FROM GLO_UTVARY WHERE ID = 2 INTO R2; "
             "EXECUTE PROCEDURE P_SYS$RIGHTS_SET('(''SKLAD 2_X'')', '(' || R1 || ')', 1, 0, 0, 0, 0); "
             "EXECUTE PROCEDURE P_SYS$RIGHTS_SET('(''ADMINISTRATORS'')', '(' || R2 || ')', 1, 0, 0, 0, 0); "
             "END"),
         QStringLiteral(
             "EXECUTE BLOCK AS DECLARE R INTEGER; BEGIN "
             "SELECT ID_REFERENCE FROM SYS$RESOURCES WHERE NAME_KEY = 'MODULES.GLOBALNI.GLOBALNI.TITULY' "
             "INTO R; EXECUTE PROCEDURE P_SYS$REFERENCES_RIGHTS_U(R, 'KRAL', NULL, '1', '2'); END")});

    const kis::fb::ConnectionParams kral =
        server.Params(QStringLiteral("sklad"), QStringLiteral("KRAL"), QStringLiteral("HesloKral1"),
                      QStringLiteral("USERS"));
    EXPECT_EQ(ServerRows(kral, QStringLiteral("SELECT KOD FROM P_GLO_UTVARY_R(NULL, NULL)")),
              QStringList{"U1"});
    EXPECT_FALSE(ServerRows(kral, QStringLiteral("SELECT TITUL FROM P_GLO_TITULY_READ(NULL)")).isEmpty());
    try {
        ServerRows(kral, QStringLiteral("EXECUTE PROCEDURE P_GLO_TITULY_INSERT(NULL, 'Bc. K.')"));
        ADD_FAILURE() << "a title was added without the right";
    } catch (const kis::fb::Error& error) {
        EXPECT_EQ(error.ExceptionName(), QStringLiteral("E_SYS$NO_RIGHT")) << error.Text().toStdString();
    }

    // The editor of rights on units finds the user in his group as the server's settings say, and
    // the group's right on its unit.
    const kis::fb::ConnectionParams administrator = server.Params(
        QStringLiteral("sklad"), QStringLiteral("SPRAVA"), AdminPassword, QStringLiteral("USERS"));
    EXPECT_TRUE(
        ServerRows(administrator, QStringLiteral("SELECT RELATION_NAME || '/' || USER_NAME FROM "
                                                 "P_SYS$USER_GROUP_NAME_SORTED(NULL, 0) WHERE PARAM = 2"))
            .contains(QStringLiteral("SKLAD 2_X/KRAL")));
    EXPECT_EQ(ServerRows(administrator, QStringLiteral("SELECT KOD || ' ' || ALLOW_RIGHTS FROM "
                                                       "P_GLO_UP_TREE_READ_4('(''SKLAD 2_X'')', 1)")),
              QStringList{"U1 1"});
}

// A user given the administrators' group and deleted in the tree leaves no membership behind: a
// login made later by hand under his name is nobody's member.
TEST_F(AdmServer, ADeletedUserTakesHisGroupsWithHim)
{
    const QString roles = QStringLiteral("SELECT COUNT(*) FROM RDB$USER_PRIVILEGES "
                                         "WHERE RDB$USER = 'VOLNY' AND RDB$PRIVILEGE = 'M'");
    {
        AdministratorSession session;
        ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
        TAdmDlgAdministration* window = session.OpenAdministration();
        ASSERT_NE(window, nullptr);
        OpenNode(*window, QStringLiteral("Uživatelé"));
        WhenModal([](QWidget* dialog) {
            for (const auto& [edit, text] :
                 {std::pair{"edUzivatel", "volny"}, std::pair{"edHeslo1", "HesloVolny1"},
                  std::pair{"edHeslo2", "HesloVolny1"}}) {
                auto* field = dialog->findChild<QLineEdit*>(QLatin1String(edit));
                field->setFocus();
                QTest::keyClicks(field, QLatin1String(text));
            }
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbRole"));
            list->setFocus();
            list->setCurrentItem(
                list->findItems(QStringLiteral("ADMINISTRATORS"), Qt::MatchExactly).value(0));
            QTest::keyClick(list, Qt::Key_Space);
            dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
        });
        NodeAction(*window, QStringLiteral("Přidat uživatele..."))->trigger();
        ASSERT_EQ(ServerValue(Settings, roles).AsInt(), 2) << shown.texts.join(u'\n').toStdString();

        // The dialog has gone: the window is in front again.
        QApplication::setActiveWindow(window);
        ClickGridRow(*window, QStringLiteral("VOLNY"));
        WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); });
        ClickLink(*window, QStringLiteral("Smazat uživatele"));
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
    }
    FirebirdServer::Shared().CreateUser(QStringLiteral("VOLNY"), QStringLiteral("Jine-Heslo1"));
    EXPECT_EQ(ServerValue(Settings, roles).AsInt(), 0);
    EXPECT_EQ(ServerValue(Settings, QStringLiteral("SELECT COUNT(*) FROM PUSER_ROLES('VOLNY')")).AsInt(), 0);
}

// A user and a group deleted in the tree leave the tree and the grid as soon as the action ends, as
// they leave the server: no stale row waits for a refresh by hand.
TEST_F(AdmServer, AUserAndAGroupDeletedInTheTreeLeaveTreeAndGridAtOnce)
{
    FirebirdServer::Shared().CreateUser(QStringLiteral("ODCHAZI"), QStringLiteral("Heslo-Odchazi1"));
    FirebirdServer::Shared().Execute(Settings, {QStringLiteral("CREATE ROLE KONCI")});
    AdministratorSession session;
    ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
    TAdmDlgAdministration* window = session.OpenAdministration();
    ASSERT_NE(window, nullptr);
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    const struct
    {
        const char* Branch;
        const char* Name;
        const char* Link;
        const char* Left; // what the server still has of it
    } cases[] = {
        {"Uživatelé", "ODCHAZI", "Smazat uživatele",
         "SELECT COUNT(*) FROM SEC$USERS WHERE SEC$USER_NAME = 'ODCHAZI'"},
        {"Skupiny", "KONCI", "Smazat skupinu",
         "SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'KONCI'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = QString::fromUtf8(c.Name);
        OpenNode(*window, QString::fromUtf8(c.Branch));
        ASSERT_TRUE(GridTexts(*window, 2).contains(name)) << GridTexts(*window, 2).join(u'|').toStdString();
        QApplication::setActiveWindow(window);
        ClickGridRow(*window, name);
        WhenModal([](QWidget* box) { box->findChild<QAbstractButton*>(QStringLiteral("Yes"))->click(); });
        ClickLink(*window, QString::fromUtf8(c.Link));
        // The action leaves its rebuilding of the branch for after its end.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
        EXPECT_EQ(ServerValue(Settings, QString::fromUtf8(c.Left)).AsInt(), 0);
        EXPECT_FALSE(GridTexts(*window, 2).contains(name)) << GridTexts(*window, 2).join(u'|').toStdString();
        tree->expandAll();
        EXPECT_EQ(TreeItem(tree, name), nullptr);
    }
}

// A user's Czech names, typed as the administrator types them, reach the server as they are and
// come back into the list; a changed surname too, whatever the workstation's own locale (the C one
// of the road machine knows no Czech letter).
TEST_F(AdmServer, AUsersCzechNamesReachTheServerAsTyped)
{
    AdministratorSession session;
    ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
    TAdmDlgAdministration* window = session.OpenAdministration();
    ASSERT_NE(window, nullptr);
    OpenNode(*window, QStringLiteral("Uživatelé"));
    const auto type = [](QWidget* dialog, const char* edit, const QString& text) {
        auto* field = dialog->findChild<QLineEdit*>(QLatin1String(edit));
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        for (const QChar letter : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(letter));
            QCoreApplication::sendEvent(field, &press);
        }
    };
    WhenModal([&type](QWidget* dialog) {
        type(dialog, "edUzivatel", QStringLiteral("jiri"));
        type(dialog, "edHeslo1", QStringLiteral("HesloJiri1"));
        type(dialog, "edHeslo2", QStringLiteral("HesloJiri1"));
        type(dialog, "edJmeno", QStringLiteral("Jiří"));
        type(dialog, "edPrijmeni", QStringLiteral("Dvořák"));
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    });
    NodeAction(*window, QStringLiteral("Přidat uživatele..."))->trigger();
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
    const QString names = QStringLiteral("SELECT TRIM(SEC$FIRST_NAME) || ' ' || TRIM(SEC$LAST_NAME) FROM "
                                         "SEC$USERS WHERE SEC$USER_NAME = 'JIRI'");
    EXPECT_EQ(ServerValue(Settings, names).AsString(), QStringLiteral("Jiří Dvořák"));

    QApplication::setActiveWindow(window);
    ClickGridRow(*window, QStringLiteral("JIRI"));
    QAbstractItemView* users = window->findChild<kis::ui::Grid*>(QStringLiteral("gridObjects"))->View();
    EXPECT_EQ(users->model()
                  ->match(users->model()->index(0, 3), Qt::DisplayRole, QStringLiteral("Jiří Dvořák"))
                  .size(),
              1);
    WhenModal([&type](QWidget* dialog) {
        type(dialog, "edPrijmeni", QStringLiteral("Šťastný"));
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    });
    ClickLink(*window, QStringLiteral("Vlastnosti uživatele..."));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(ServerValue(Settings, names).AsString(), QStringLiteral("Jiří Šťastný"));
}

namespace {

// The administrator at his workstation: the program started on the server, logged in as SPRAVA
// into the company database the settings register, the main window filling the screen.
class AdministratorAtTheProgram
{
public:
    explicit AdministratorAtTheProgram(const ServerStart& start)
        : host({ProgramDir(), start.DataFolder(), start.IniFile()})
    {
        WhenLoginAsks(QStringLiteral("SPRAVA"), AdminPassword);
        started = host.Start();
        if (!started)
            return;
        main = host.MainWindow();
        main->showMaximized();
        main->activateWindow();
        started = QTest::qWaitForWindowActive(main);
    }
    ~AdministratorAtTheProgram()
    {
        if (main)
            main->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The administration as its item of the menu "Administrace" opens it; none when it did not open.
    TAdmDlgAdministration* OpenFromMenu(const char* item) const
    {
        main->findChild<QAction*>(QLatin1String(item))->trigger();
        QCoreApplication::processEvents();
        QMdiSubWindow* sub = main->MdiArea()->activeSubWindow();
        return sub ? qobject_cast<TAdmDlgAdministration*>(sub->widget()) : nullptr;
    }

    kestrovan::TKestrovanHost host;
    TfrmMain* main = nullptr;
    bool started = false;
};

// Double clicks the row of the view whose column shows the text, as the user opens what it names.
void DoubleClickRow(QAbstractItemView* view, int column, const QString& text)
{
    const QModelIndexList found =
        view->model()->match(view->model()->index(0, column), Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    const QPoint point = view->visualRect(found.front()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, point);
    QCoreApplication::processEvents();
}

// How much of a node's caption the tree shows, in pixels, as long as nobody scrolls it sideways.
int ShownCaptionWidth(const QTreeWidget* tree, QTreeWidgetItem* item)
{
    return tree->viewport()->width() - tree->visualItemRect(item).left() - tree->iconSize().width();
}

// Clicks the row of a frame's grid whose column shows the text.
void ClickRow(kis::ui::Grid* grid, const QString& field, const QString& text)
{
    QAbstractItemView* view = grid->View();
    const QModelIndexList found = view->model()->match(view->model()->index(0, grid->ColumnOfField(field)),
                                                       Qt::DisplayRole, text, 1, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    view->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found.front()).center());
    QCoreApplication::processEvents();
}

} // namespace

// A workstation that does not know the server administrator's password: "Administrace serveru..."
// says what it lacks and where it goes, in a plain message, and opens nothing; under the company
// database the administrator gives persons their logins all the same, and the buttons follow the
// person he clicks.
TEST_F(AdmServer, WithoutTheSystemPasswordLoginsAreGivenUnderTheCompanyDatabase)
{
    {
        AdministratorSession session;
        ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
        session.AddCompanyDatabase(QStringLiteral("Firma"), QStringLiteral("firma"));
    }
    const ServerStart start(FirebirdServer::Shared());
    AdministratorAtTheProgram program(start);
    ASSERT_TRUE(program.started) << shown.texts.join(u'\n').toStdString();
    {
        DialogAnswers answers;
        EXPECT_EQ(program.OpenFromMenu("actServerAdministration"), nullptr);
        const QString file = kis::fb::SystemPasswordFileName();
        EXPECT_EQ(
            answers.texts,
            QStringList{QStringLiteral(
                            "Administrace serveru se k databázovému serveru přihlašuje jako jeho správce "
                            "SYSDBA, ale jeho heslo tento počítač nezná. Zadejte ho do proměnné prostředí "
                            "KIS_SYSTEM_PASSWORD, nebo do souboru \"%1\", který smí číst jen jeho vlastník.")
                            .arg(file)});
        EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
    }

    TAdmDlgAdministration* window = program.OpenFromMenu("actDatabaseAdministration");
    ASSERT_NE(window, nullptr) << shown.texts.join(u'\n').toStdString();
    TAdmFraOsobyUzivatele* frame = OpenPersonsOfUsers(*window);
    ASSERT_NE(frame, nullptr) << shown.texts.join(u'\n').toStdString();
    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    EXPECT_GE(ShownCaptionWidth(tree, TreeItem(tree, QStringLiteral("Přiřazení osob a uživatelů"))), 100);
    // The members of USERS without a person; the administrator has his.
    EXPECT_EQ(frame->FreeUsers(), (QStringList{"HOST", "NOVAK"}));
    GiveNewPersonTheUser(*frame, QStringLiteral("Novák"), QStringLiteral("Petr"), QStringLiteral("NOVAK"));
    EXPECT_EQ(ServerValue(QStringLiteral("firma"),
                          QStringLiteral("SELECT USER_NAME FROM GLO_OSOBY WHERE PRIJMENI = 'Novák'"))
                  .AsString(),
              QStringLiteral("NOVAK"));
    EXPECT_EQ(frame->FreeUsers(), QStringList{QStringLiteral("HOST")});

    // A person without a login may take the free one; Novák has his.
    AddPerson(*frame, QStringLiteral("Dvořák"), QStringLiteral("Jan"));
    auto* persons = frame->findChild<kis::ui::Grid*>(QStringLiteral("grOsoby"));
    auto* assign = frame->findChild<QAbstractButton*>(QStringLiteral("btnPriradit"));
    auto* unassign = frame->findChild<QAbstractButton*>(QStringLiteral("btnVyradit"));
    ASSERT_TRUE(persons && assign && unassign);
    for (const auto& [person, assignable] :
         {std::pair{"Dvořák Jan", true}, std::pair{"Novák Petr", false}, std::pair{"Dvořák Jan", true}}) {
        SCOPED_TRACE(person);
        ClickRow(persons, QStringLiteral("PLNE_JMENO"), QString::fromUtf8(person));
        EXPECT_EQ(assign->isEnabled(), assignable);
        EXPECT_EQ(unassign->isEnabled(), !assignable);
    }
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    SaveArtifact(*window, QStringLiteral("administrace-database-persons-of-users.png"));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

// The server's administration from the main menu on a workstation that knows the server
// administrator's password: the company database's objects have their captions in the tree, a
// double click in the middle list opens what its row names, and a group whose name has a blank
// reaches the company database, where it can be given rights.
TEST_F(AdmServer, TheServerTreeShowsItsObjectsAndAGroupWithABlankReachesTheCompanyDatabase)
{
    {
        AdministratorSession session;
        ASSERT_TRUE(session.connected) << shown.texts.join(u'\n').toStdString();
        session.AddCompanyDatabase(QStringLiteral("Strom"), QStringLiteral("strom"));
    }
    const ServerStart start(FirebirdServer::Shared());
    qputenv("KIS_SYSTEM_PASSWORD", FirebirdServer::Shared().AdminPassword().toUtf8());
    const auto forget = qScopeGuard([] { qunsetenv("KIS_SYSTEM_PASSWORD"); });
    AdministratorAtTheProgram program(start);
    ASSERT_TRUE(program.started) << shown.texts.join(u'\n').toStdString();
    TAdmDlgAdministration* window = program.OpenFromMenu("actServerAdministration");
    ASSERT_NE(window, nullptr) << shown.texts.join(u'\n').toStdString();

    auto* tree = window->findChild<QTreeWidget*>(QStringLiteral("treeObjects"));
    tree->expandAll();
    QTreeWidgetItem* database = TreeItem(tree, QStringLiteral("strom"));
    ASSERT_NE(database, nullptr);
    QStringList captions;
    for (int i = 0; i < database->childCount(); ++i)
        captions << database->child(i)->text(0);
    EXPECT_EQ(captions,
              (QStringList{"Informace o společnosti", "Přiřazení osob a uživatelů", "Protokol změn"}));
    for (int i = 0; i < database->childCount(); ++i)
        EXPECT_GE(ShownCaptionWidth(tree, database->child(i)), 100) << captions[i].toStdString();

    // The company's databases listed in the middle: a double click opens one, and in it the persons.
    OpenNode(*window, QStringLiteral("Databáze"));
    QAbstractItemView* middle = window->findChild<kis::ui::Grid*>(QStringLiteral("gridObjects"))->View();
    DoubleClickRow(middle, 2, QStringLiteral("strom"));
    ASSERT_NE(window->GetOpenedAdminObject(), nullptr);
    EXPECT_EQ(window->GetOpenedAdminObject()->NodeCaption(), QStringLiteral("strom"));
    DoubleClickRow(middle, 2, QStringLiteral("Přiřazení osob a uživatelů"));
    EXPECT_NE(qobject_cast<TAdmFraOsobyUzivatele*>(window->CurrentFrame()), nullptr);
    for (int i = 0; i < database->childCount(); ++i)
        EXPECT_GE(ShownCaptionWidth(tree, database->child(i)), 100) << captions[i].toStdString();
    window->resize(1366, 768);
    QCoreApplication::processEvents();
    SaveArtifact(*window, QStringLiteral("administrace-server-tree.png"));

    OpenNode(*window, QStringLiteral("Skupiny"));
    WhenModal([](QWidget* dialog) {
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("edGroupName"));
        QTest::keyClicks(name, QStringLiteral("uctarna 2_x"));
        dialog->findChild<QAbstractButton*>(QStringLiteral("Button1"))->click();
    });
    NodeAction(*window, QStringLiteral("Přidat skupinu..."))->trigger();
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(
        ServerValue(QStringLiteral("strom"),
                    QStringLiteral("SELECT COUNT(*) FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'UCTARNA 2_X'"))
            .AsInt(),
        1);
    // The rights on units offer the group.
    EXPECT_EQ(ServerValue(QStringLiteral("strom"),
                          QStringLiteral("SELECT COUNT(*) FROM P_SYS$USER_GROUP_NAME_SORTED(NULL, 0) "
                                         "WHERE RELATION_NAME = 'UCTARNA 2_X' AND PARAM = 1"))
                  .AsInt(),
              1);
}
