// The program on a Firebird server with real logins: passwords, role memberships that reach the
// company database from the settings database, and the windows of the shared registers as an
// ordinary user opens them. No workstation here knows the server administrator's password.
#include "ServerStart.h"

#include "../appframe/CentreTestSupport.h"
#include "Artifacts.h"
#include "MenuCaptions.h"
#include "TestEnvironment.h"

#include "Host.h"
#include "MainWindow.h"
#include "appframe/models/ac_CompanyDatabaseFile.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/lists/rps_GridForm.h"

#include "../appframe/CentreFixture.h"
#include "data/DataSet.h"
#include "ui/Grid.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_IniFiles.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSpinBox>
#include <QSplashScreen>

#include <algorithm>

#include <gtest/gtest.h>

using namespace kis::test;

namespace {

const QString Settings = QStringLiteral("Settings");
const QString Company = QStringLiteral("Demo");

// A login of the server who is a person of the company and a member of roles in the settings
// database only: nothing is copied into the company database.
void AddUser(const QString& user, const QString& password, const QStringList& roles)
{
    AddServerUser(Settings, Company, user, password, roles);
}

// Whether the company database counts the connected user an administrator, asked on the program's
// own connection.
bool CompanyDatabaseSaysAdministrator(TacAppCentre& centre)
{
    TacStoredProc test;
    TacTransaction* transaction = centre.BaseDatabase()->DefaultTransaction();
    test.SetTransaction(transaction);
    test.SetStoredProcName(QStringLiteral("P_SYS$IS_ADMINISTRATOR"));
    test.ParamByName(QStringLiteral("AUSER_NAME")).SetValue(centre.User());
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    test.ExecProc();
    transaction->Commit();
    return test.ParamByName(QStringLiteral("ARESULT")).Value().AsInt() == 1;
}

// The engine's answer to a login on the company database, empty when it lets the user in.
QString CompanyLoginRefusal(const QString& user, const QString& password)
{
    try {
        kis::fb::Attachment company;
        company.Attach(FirebirdServer::Shared().Params(Company, user, password, QStringLiteral("USERS")));
        kis::fb::Transaction transaction(company);
        transaction.Start();
        // In as a member of USERS: the role's rights hold.
        kis::fb::Statement read(company, transaction,
                                QStringLiteral("EXECUTE PROCEDURE P_GLO_OSOBY_CHECK(CURRENT_USER)"));
        read.Execute();
        return {};
    } catch (const kis::fb::Error& error) {
        return error.ExceptionName().isEmpty() ? error.Text() : error.ExceptionName();
    }
}

// What a statement giving one integer answers in database `into` on a connection the server opens
// for a user: `login` logs in to database `from` over the network with the role USERS and runs it
// there with EXECUTE STATEMENT ... ON EXTERNAL, under his own login or, with `asUser`, under that
// login and its password. The integer, or the engine's refusal.
QString ThroughTheServer(const QString& from, const QString& login, const QString& into, const QString& sql,
                         const QString& asUser = {})
{
    const QString loginAs =
        asUser.isEmpty() ? QString() : QStringLiteral(" AS USER '%1' PASSWORD 'Heslo-%1'").arg(asUser);
    try {
        kis::fb::Attachment database;
        database.Attach(FirebirdServer::Shared().Params(from, login, QStringLiteral("Heslo-") + login,
                                                        QStringLiteral("USERS")));
        kis::fb::Transaction transaction(database);
        transaction.Start();
        kis::fb::Statement block(database, transaction,
                                 QStringLiteral("EXECUTE BLOCK RETURNS (R INTEGER) AS BEGIN "
                                                "EXECUTE STATEMENT '%1' ON EXTERNAL '%2'%3 ROLE 'USERS' "
                                                "INTO :R; SUSPEND; END")
                                     .arg(QString(sql).replace(u'\'', QStringLiteral("''")), into, loginAs),
                                 kis::fb::Statement::Parameters::Positional);
        block.Execute();
        return block.Fetch() ? QString::number(block.Value(0).AsInt()) : QString();
    } catch (const kis::fb::Error& error) {
        return error.Text();
    }
}

// An editor as the list of its register opens it.
TrpsEditForm* OpenEditor(const QString& className, int mode, const kis::Variant& record)
{
    TrpsClassCreator creator;
    EXPECT_TRUE(creator.SetClassName(className, true)) << className.toStdString();
    creator.InternalParameters().PutValue(QLatin1String(csEditMode), mode);
    creator.InternalParameters().PutValue(
        QLatin1String(csCallClassName),
        QString(className).replace(QLatin1String("TGloEdit"), QLatin1String("TGloGrid")));
    if (!record.IsEmpty())
        creator.InternalParameters().PutValue(QLatin1String(csEditedRecords), record);
    auto* editor = qobject_cast<TrpsEditForm*>(creator.CreateClass());
    if (editor && !editor->CloseForm()) {
        editor->ShowForm();
        QCoreApplication::processEvents();
    }
    return editor;
}

int RegionID(const QString& name)
{
    kis::fb::Attachment company;
    company.Attach(FirebirdServer::Shared().Params(QStringLiteral("Demo")));
    kis::fb::Transaction transaction(company);
    transaction.Start();
    kis::fb::Statement id(company, transaction, QStringLiteral("SELECT ID FROM GLO_KRAJE WHERE NAZEV = :N"));
    id.SetParam(QStringLiteral("N"), name);
    id.Execute();
    return id.Fetch() ? id.Value(0).AsInt() : 0;
}

class ServerLogins : public ::testing::Test
{
protected:
    // The databases of a firm on the server, as the program's set-up leaves them, shared by the
    // cases (each has users of its own).
    static void SetUpTestSuite() { EnsureDemoFirm(Settings, Company, QStringLiteral("Demo")); }

    // Starts the program and logs in; the host is running afterwards when the login succeeded.
    std::unique_ptr<kestrovan::TKestrovanHost> Start(const QString& user, const QString& password)
    {
        auto host = std::make_unique<kestrovan::TKestrovanHost>(
            kestrovan::TKestrovanHost::Options{ProgramDir(), start.DataFolder(), start.IniFile()});
        WhenLoginAsks(user, password);
        EXPECT_TRUE(host->Start()) << shown.texts.join(u'\n').toStdString();
        return host;
    }

    // Logs in; the settings database and the company database agree whether he is an administrator.
    void ExpectAdministrator(const QString& user, const QString& password, bool administrator)
    {
        const auto host = Start(user, password);
        TacAppCentre* centre = host->Centre();
        ASSERT_TRUE(centre->Connected());
        EXPECT_EQ(centre->UserIsAdministrator(), administrator);
        EXPECT_EQ(CompanyDatabaseSaysAdministrator(*centre), administrator);
        host->MainWindow()->close();
    }

    ServerStart start{FirebirdServer::Shared()};
    ShownErrors shown;
};

} // namespace

TEST_F(ServerLogins, AWrongPasswordIsRefusedWithTheLoginMessage)
{
    AddUser(QStringLiteral("KOVAR"), QStringLiteral("Kovar-1"), {QStringLiteral("USERS")});
    kestrovan::TKestrovanHost host({ProgramDir(), start.DataFolder(), start.IniFile()});
    WhenModal([](QWidget* login) {
        LogIn(login, QStringLiteral("KOVAR"), QStringLiteral("kovar-1"));
        // The login window comes back for another try.
        WhenModal(CancelLogin);
    });
    EXPECT_FALSE(host.Start());
    EXPECT_EQ(shown.texts,
              QStringList{QStringLiteral("Přihlášení se nezdařilo. Zkontrolujte jméno uživatele a heslo.")});
    EXPECT_FALSE(host.Centre()->ConnectedToSettings());
}

TEST_F(ServerLogins, AnOrdinaryUserLogsInWithAPasswordAndOpensEverySharedRegister)
{
    AddUser(QStringLiteral("NOVAK"), QStringLiteral("Heslo-Novak"), {QStringLiteral("USERS")});
    const auto host = Start(QStringLiteral("NOVAK"), QStringLiteral("Heslo-Novak"));
    TacAppCentre* centre = host->Centre();
    ASSERT_TRUE(centre->Connected());
    EXPECT_FALSE(centre->UserIsAdministrator());
    EXPECT_FALSE(CompanyDatabaseSaysAdministrator(*centre));
    EXPECT_EQ(centre->UserFullName(), QStringLiteral("NOVAK Test"));

    TfrmMain* window = host->MainWindow();
    auto* registers = window->findChild<QMenu*>(QStringLiteral("mnuglobalni"));
    ASSERT_NE(registers, nullptr);
    QStringList refused;
    int opened = 0;
    for (QAction* item : registers->actions()) {
        // The items of a unit open from the unit's editor, never on their own.
        if (item->isSeparator() || item->menu() ||
            kis::test::PlainCaption(*item) == QStringLiteral("Položky útvaru"))
            continue;
        shown.texts.clear();
        item->trigger();
        QMdiSubWindow* sub = window->MdiArea()->activeSubWindow();
        const QPointer<TrpsGridForm> list = sub ? qobject_cast<TrpsGridForm*>(sub->widget()) : nullptr;
        if (!list || !shown.texts.isEmpty()) {
            refused << item->text() + QStringLiteral(": ") + shown.texts.join(u' ');
        } else {
            ++opened;
            if (kis::test::PlainCaption(*item) == QStringLiteral("Osoby")) {
                list->FetchAllRows();
                EXPECT_GT(list->RecordCount(), 5);
                window->resize(1366, 768);
                QCoreApplication::processEvents();
                SaveArtifact(*window, QStringLiteral("server-ordinary-user-persons.png"));
            }
        }
        if (list)
            list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(opened, 10);
    EXPECT_EQ(refused, QStringList());
    window->close();
}

// Granted in the settings database only, the administrator is one in the company database too; a
// revocation there holds at his next login, whatever a copy left in the company database.
TEST_F(ServerLogins, AnAdministratorWhoIsNotSysdbaIsOneInTheCompanyDatabaseUntilRevoked)
{
    AddUser(QStringLiteral("SPRAVCE"), QStringLiteral("Heslo-Spravce"),
            {QStringLiteral("USERS"), QStringLiteral("ADMINISTRATORS")});
    ExpectAdministrator(QStringLiteral("SPRAVCE"), QStringLiteral("Heslo-Spravce"), true);
    FirebirdServer::Shared().Execute(Company, {QStringLiteral("GRANT ADMINISTRATORS TO SPRAVCE")});
    FirebirdServer::Shared().Execute(Settings, {QStringLiteral("REVOKE ADMINISTRATORS FROM SPRAVCE")});
    ExpectAdministrator(QStringLiteral("SPRAVCE"), QStringLiteral("Heslo-Spravce"), false);
}

// The company database asks the settings database who may come in with the role USERS, and lets in
// its own persons and the administrators alone.
TEST_F(ServerLogins, ACompanyDatabaseLetsInTheMembersOfUsersOfTheSettingsDatabaseOnly)
{
    FirebirdServer& server = FirebirdServer::Shared();
    server.CreateUser(QStringLiteral("HOST"), QStringLiteral("Heslo-Host"));
    AddUser(QStringLiteral("CLEN"), QStringLiteral("Heslo-Clen"), {QStringLiteral("USERS")});
    // The settings database turns away who is outside USERS, so the company database reads no roles
    // of his.
    EXPECT_EQ(CompanyLoginRefusal(QStringLiteral("HOST"), QStringLiteral("Heslo-Host")),
              QStringLiteral("E_SYS$ROLES_UNREADABLE"));
    EXPECT_EQ(CompanyLoginRefusal(QStringLiteral("CLEN"), QStringLiteral("Heslo-Clen")), QString());
    // Revoked in the settings database: out of the company database at the next login.
    server.Execute(Settings, {QStringLiteral("REVOKE USERS FROM CLEN")});
    EXPECT_EQ(CompanyLoginRefusal(QStringLiteral("CLEN"), QStringLiteral("Heslo-Clen")),
              QStringLiteral("E_SYS$ROLES_UNREADABLE"));
}

// A user of the firm's server who is no person of the company database (a worker of another firm
// whose database lies on the same server) is turned away as he connects, and the program says why;
// an administrator who is no person comes in.
TEST_F(ServerLogins, ACompanyDatabaseTurnsAwayWhoIsNoPersonOfIt)
{
    FirebirdServer& server = FirebirdServer::Shared();
    for (const auto& [user, roles] :
         {std::pair{QStringLiteral("CIZI"), QStringLiteral("USERS")},
          std::pair{QStringLiteral("SPRAVCE2"), QStringLiteral("USERS, ADMINISTRATORS")}}) {
        server.CreateUser(user, QStringLiteral("Heslo-") + user);
        server.Execute(Settings, {QStringLiteral("GRANT %1 TO %2").arg(roles, user)});
    }
    EXPECT_EQ(CompanyLoginRefusal(QStringLiteral("CIZI"), QStringLiteral("Heslo-CIZI")),
              QStringLiteral("E_SYS$NOT_PERSON"));
    EXPECT_EQ(CompanyLoginRefusal(QStringLiteral("SPRAVCE2"), QStringLiteral("Heslo-SPRAVCE2")), QString());

    kestrovan::TKestrovanHost host({ProgramDir(), start.DataFolder(), start.IniFile()});
    WhenLoginAsks(QStringLiteral("CIZI"), QStringLiteral("Heslo-CIZI"));
    EXPECT_FALSE(host.Start());
    EXPECT_TRUE(shown.texts.contains(QStringLiteral("Uživatel CIZI není osobou této datové databáze, a proto "
                                                    "se k ní nemůže připojit. Požádejte správce, aby ho "
                                                    "přiřadil osobě.")))
        << shown.texts.join(u'\n').toStdString();
}

// A connection the server opens for a user in another database of the server (EXECUTE STATEMENT ...
// ON EXTERNAL, from her own company database or from the settings database) passes the same door as
// a login over the network: ALICE, a person of the firm's database, is no person of Firma2; CAROL,
// a person of Firma2, is outside USERS; BOB is a person of both, and an administrator's membership
// left in Firma2 itself makes him none there. The settings database turns CAROL away too.
TEST_F(ServerLogins, ConnectionsTheServerOpensForAUserPassTheSameDoorAsALogin)
{
    FirebirdServer& server = FirebirdServer::Shared();
    const QString other = QStringLiteral("Firma2");
    server.AddDatabase(kis::fb::DatabaseKind::Base, other);
    AddUser(QStringLiteral("ALICE"), QStringLiteral("Heslo-ALICE"), {QStringLiteral("USERS")});
    AddUser(QStringLiteral("BOB"), QStringLiteral("Heslo-BOB"), {QStringLiteral("USERS")});
    server.CreateUser(QStringLiteral("CAROL"), QStringLiteral("Heslo-CAROL"));
    server.Execute(other,
                   {QStringLiteral("INSERT INTO GLO_OSOBY (PRIJMENI, USER_NAME) VALUES ('Bob', 'BOB')"),
                    QStringLiteral("INSERT INTO GLO_OSOBY (PRIJMENI, USER_NAME) VALUES ('Carol', 'CAROL')"),
                    QStringLiteral("GRANT ADMINISTRATORS TO BOB")});

    const QString persons = QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY");
    const QString ownPerson = QStringLiteral("SELECT COUNT(*) FROM GLO_OSOBY WHERE USER_NAME = CURRENT_USER");
    const QString administrator = QStringLiteral("EXECUTE PROCEDURE P_SYS$IS_ADMINISTRATOR(CURRENT_USER)");
    const struct
    {
        QString From;
        QString Login;
        QString AsUser;
        QString Into;
        QString Sql;
        QString Answer; // the integer, or a part of the refusal
    } cases[] = {
        {Company, QStringLiteral("ALICE"), {}, other, persons, QStringLiteral("E_SYS$NOT_PERSON")},
        {Settings, QStringLiteral("ALICE"), {}, other, persons, QStringLiteral("E_SYS$NOT_PERSON")},
        {Settings, QStringLiteral("ALICE"), QStringLiteral("CAROL"), other, persons,
         QStringLiteral("E_SYS$ROLES_UNREADABLE")},
        {Company, QStringLiteral("ALICE"), QStringLiteral("CAROL"), Settings,
         QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"), QStringLiteral("E_NOT_USER")},
        {Settings, QStringLiteral("BOB"), {}, other, administrator, QStringLiteral("0")},
        {Settings, QStringLiteral("BOB"), {}, other, ownPerson, QStringLiteral("1")},
        {Company, QStringLiteral("ALICE"), {}, Company, ownPerson, QStringLiteral("1")},
    };
    for (const auto& road : cases) {
        SCOPED_TRACE((road.Login + u'@' + road.From + QStringLiteral(" as ") + road.AsUser + u'@' +
                      road.Into + QStringLiteral(": ") + road.Sql)
                         .toStdString());
        const QString answer = ThroughTheServer(road.From, road.Login, road.Into, road.Sql, road.AsUser);
        if (road.Answer.front().isDigit())
            EXPECT_EQ(answer, road.Answer);
        else
            EXPECT_TRUE(answer.contains(road.Answer)) << answer.toStdString();
    }

    // Her own login over the network: the settings database turns her away as the program starts,
    // and the login window comes back for another user.
    kestrovan::TKestrovanHost host({ProgramDir(), start.DataFolder(), start.IniFile()});
    WhenModal([](QWidget* login) {
        LogIn(login, QStringLiteral("CAROL"), QStringLiteral("Heslo-CAROL"));
        WhenModal(CancelLogin);
    });
    EXPECT_FALSE(host.Start());
    EXPECT_TRUE(shown.texts.contains(QStringLiteral("Uživatel CAROL není členem skupiny \"USERS\"!")))
        << shown.texts.join(u'\n').toStdString();
    EXPECT_FALSE(host.Centre()->ConnectedToSettings());
}

// The parts of an ordinary user's work on a register that the company database grants him: a new
// record through the editor, deleted again in its editor.
TEST_F(ServerLogins, AnOrdinaryUserAddsARegionAndDeletesItInItsEditor)
{
    AddUser(QStringLiteral("CESTA"), QStringLiteral("Heslo-Cesta"), {QStringLiteral("USERS")});
    const auto host = Start(QStringLiteral("CESTA"), QStringLiteral("Heslo-Cesta"));
    ASSERT_TRUE(host->Centre()->Connected());
    ASSERT_NE(host->MainWindow()->OpenFormClass(QStringLiteral("TGloGridKraje")), nullptr);

    TrpsEditForm* created = OpenEditor(QStringLiteral("TGloEditKraje"), emNew, {});
    ASSERT_NE(created, nullptr);
    auto* name = created->findChild<QLineEdit*>(QStringLiteral("edNazev"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    QTest::keyClicks(name, QStringLiteral("Kraj Na Ceste"));
    created->actSaveRecord()->trigger();
    EXPECT_EQ(shown.texts, QStringList());
    created->close();
    const int id = RegionID(QStringLiteral("Kraj Na Ceste"));
    ASSERT_GT(id, 0);

    TrpsEditForm* opened = OpenEditor(QStringLiteral("TGloEditKraje"), emOpen, kis::Variant(id));
    ASSERT_NE(opened, nullptr);
    {
        DialogAnswers answers;
        opened->actDeleteRecord()->trigger();
        EXPECT_EQ(answers.texts, QStringList{QStringLiteral("Smazat záznam?")});
    }
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(RegionID(QStringLiteral("Kraj Na Ceste")), 0);
    host->MainWindow()->close();
}

// An ordinary user's everyday changes of records others created: an existing region retyped in its
// editor, and one deleted from the list, both through the rights the company database gives USERS.
TEST_F(ServerLogins, AnOrdinaryUserRetypesARegionInItsEditorAndDeletesOneFromTheList)
{
    FirebirdServer::Shared().Execute(
        Company, {QStringLiteral("INSERT INTO GLO_KRAJE (NAZEV) VALUES ('Kraj K Oprave')"),
                  QStringLiteral("INSERT INTO GLO_KRAJE (NAZEV) VALUES ('Kraj Ke Smazani')")});
    AddUser(QStringLiteral("UPRAVA"), QStringLiteral("Heslo-Uprava"), {QStringLiteral("USERS")});
    const auto host = Start(QStringLiteral("UPRAVA"), QStringLiteral("Heslo-Uprava"));
    ASSERT_TRUE(host->Centre()->Connected());
    auto* list =
        qobject_cast<TrpsGridForm*>(host->MainWindow()->OpenFormClass(QStringLiteral("TGloGridKraje")));
    ASSERT_NE(list, nullptr);

    const int fixed = RegionID(QStringLiteral("Kraj K Oprave"));
    TrpsEditForm* editor = OpenEditor(QStringLiteral("TGloEditKraje"), emOpen, kis::Variant(fixed));
    ASSERT_NE(editor, nullptr);
    auto* name = editor->findChild<QLineEdit*>(QStringLiteral("edNazev"));
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Kraj Opraveny"));
    QTest::keyClick(name, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(RegionID(QStringLiteral("Kraj Opraveny")), fixed);
    editor->close();

    list->RefreshData();
    list->FetchAllRows();
    const kis::data::DataSet* rows = list->GetCurrentDataSet();
    const int nameField = rows->FieldByName(QStringLiteral("NAZEV")).FieldNo();
    int doomed = -1;
    for (int row = 0; row < rows->RecordCount(); ++row)
        if (rows->ValueAt(row, nameField).AsString() == QStringLiteral("Kraj Ke Smazani"))
            doomed = row;
    ASSERT_GE(doomed, 0);
    list->Grid()->SetFocusedSourceRow(doomed);
    list->Grid()->SelectSourceRows({doomed});
    list->UpdateActions();
    {
        DialogAnswers answers;
        list->DeleteRecord();
        EXPECT_EQ(answers.texts.size(), 1);
    }
    EXPECT_EQ(shown.texts, QStringList());
    EXPECT_EQ(RegionID(QStringLiteral("Kraj Ke Smazani")), 0);
    host->MainWindow()->close();
}

// Logged out and in again from the main window, the user gets the main window back without the
// start's splash standing over it.
TEST_F(ServerLogins, LoggingOutAndInAgainLeavesNoSplashOverTheMainWindow)
{
    AddUser(QStringLiteral("ZPET"), QStringLiteral("Heslo-Zpet"), {QStringLiteral("USERS")});
    const auto host = Start(QStringLiteral("ZPET"), QStringLiteral("Heslo-Zpet"));
    ASSERT_TRUE(host->Centre()->Connected());
    const auto splashShown = [] {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
            return qobject_cast<const QSplashScreen*>(window) && window->isVisible();
        });
    };
    EXPECT_FALSE(splashShown());
    WhenLoginAsks(QStringLiteral("ZPET"), QStringLiteral("Heslo-Zpet"));
    host->MainWindow()->findChild<QAction*>(QStringLiteral("actLogout"))->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(host->Centre()->Connected());
    EXPECT_TRUE(host->MainWindow()->isVisible());
    EXPECT_FALSE(splashShown());
    EXPECT_EQ(shown.texts, QStringList());
    host->MainWindow()->close();
}

// The user's own KestrovanIS.ini under his configuration folder names the server and wins over the
// file beside the program, which an installed program folder keeps for every user.
TEST_F(ServerLogins, TheUsersOwnIniFileWinsOverTheOneBesideTheProgram)
{
    AddUser(QStringLiteral("VLASTNI"), QStringLiteral("Heslo-Vlastni"), {QStringLiteral("USERS")});
    const FirebirdServer& server = FirebirdServer::Shared();
    const QString ownFile = TacIniFiles::UserFileOf(QStringLiteral("KestrovanIS.ini"));
    // The cases after this one start from the file beside the program alone.
    const auto removeOwnFile = qScopeGuard([&] { QFile::remove(ownFile); });
    {
        QSettings program(start.IniFile(), QSettings::IniFormat);
        program.setValue(QStringLiteral("Connection/Server"), QStringLiteral("nikde.invalid"));
        program.setValue(QStringLiteral("Connection/Port"), 1);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ownFile).path()));
        QSettings own(ownFile, QSettings::IniFormat);
        own.setValue(QStringLiteral("Connection/Server"), server.Host());
        own.setValue(QStringLiteral("Connection/Port"), server.Port());
    }
    QString shownServer;
    int shownPort = 0;
    kestrovan::TKestrovanHost host({ProgramDir(), start.DataFolder(), start.IniFile()});
    WhenModal([&](QWidget* login) {
        shownServer = login->findChild<QLineEdit*>(QStringLiteral("edServer"))->text();
        shownPort = login->findChild<QSpinBox*>(QStringLiteral("edPort"))->value();
        LogIn(login, QStringLiteral("VLASTNI"), QStringLiteral("Heslo-Vlastni"));
    });
    EXPECT_TRUE(host.Start()) << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(shownServer, server.Host());
    EXPECT_EQ(shownPort, server.Port());
    EXPECT_TRUE(host.Centre()->Connected());
    host.MainWindow()->close();
}

// The firm's server goes away under a working user: the first window that needs it says that the
// connection is lost and the program ends; what still fails while it ends is not told again.
TEST(ServerGone, TheFirstWindowThatNeedsTheServerTellsTheLossAndTheProgramEnds)
{
    // A server of the case's own: the other cases go on with the shared one.
    auto server = std::make_unique<FirebirdServer>();
    server->AddDatabase(kis::fb::DatabaseKind::Settings, Settings);
    server->AddDatabase(kis::fb::DatabaseKind::Base, Company);
    server->CreateUser(QStringLiteral("ODPOJENY"), QStringLiteral("Heslo-Odpojeny"));
    server->Execute(Settings, {QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Firma')"),
                               QStringLiteral("INSERT INTO COMPANY_DATABASE (ID, ID_COMPANY, NAME) "
                                              "VALUES (1, 1, 'Demo')"),
                               QStringLiteral("GRANT USERS TO ODPOJENY")});
    server->Execute(Company,
                    {QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) VALUES "
                                    "(NEXT VALUE FOR G_GLO_OSOBY, 'Odpojený', 'Test', 'ODPOJENY')")});
    const ServerStart start(*server);
    ShownErrors shown;
    kestrovan::TKestrovanHost host({ProgramDir(), start.DataFolder(), start.IniFile()});
    WhenLoginAsks(QStringLiteral("ODPOJENY"), QStringLiteral("Heslo-Odpojeny"));
    ASSERT_TRUE(host.Start()) << shown.texts.join(u'\n').toStdString();
    ASSERT_TRUE(host.Centre()->Connected());

    server.reset();
    QMenu* menu = host.MainWindow()->findChild<QMenu*>(QStringLiteral("mnuglobalni"));
    ASSERT_NE(menu, nullptr);
    QAction* firms = nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName().compare(QStringLiteral("actTGloGridFirmy"), Qt::CaseInsensitive) == 0)
            firms = action;
    ASSERT_NE(firms, nullptr);
    firms->trigger();
    QCoreApplication::processEvents();

    EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Spojení s databázovým serverem bylo přerušeno.\r\r"
                                                      "Aplikace bude nyní ukončena.")});
    EXPECT_TRUE(host.Centre()->Terminated());
}
