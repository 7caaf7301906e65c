/*
 * Carries the program from its start to the main window, and later through a change of database
 * and a logout. Start takes the instance lock, builds the application centre and then runs Login,
 * EnsureCompanyDatabase and ConnectCompany in that order; the first one to return false ends the
 * start. The server and port come from the ini file, are replaced by what the user enters in
 * Login, and serve the later connections. The splash must exist before Login runs, since Login
 * uses it without asking. Logout goes through Login and ConnectCompany again with the same centre
 * and main window.
 */
#include "Host.h"

#include "CompanyDatabaseDialog.h"
#include "LoginDialog.h"
#include "MainWindow.h"
#include "NewInstallation.h"

#include "repository/controls/rps_ImageList.h"
#include "repository/forms/rps_ClassCreator.h"
#include "repository/forms/rps_ProgressManager.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/runtime/ac_IniFiles.h"
#include "appframe/runtime/ac_NamedLock.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QPainter>
#include <QProcess>
#include <QSplashScreen>

namespace kestrovan {

namespace {

// A QPixmap needs the application object, so this may run only after that exists.
QPixmap SplashPicture()
{
    QPixmap picture(420, 180);
    picture.fill(QColor(36, 72, 112));
    QPainter painter(&picture);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPointSize(22);
    font.setBold(true);
    painter.setFont(font);
    // Raising only the top edge by 30 moves the centre of the text from y = 90 to y = 75, which
    // leaves the bottom free for the messages of Announce.
    painter.drawText(picture.rect().adjusted(0, -30, 0, 0), Qt::AlignCenter, QStringLiteral("Kestrovan IS"));
    return picture;
}

} // namespace

TKestrovanHost::TKestrovanHost(Options options) : m_options(std::move(options)) {}

TKestrovanHost::~TKestrovanHost()
{
    // The order matters: the window works with the centre, so it goes first. The centre then lets
    // go of its plain pointers before the objects behind them are deleted, and the progress
    // manager goes before the image list it was given. The centre is null when Start stopped at
    // the lock. The lock itself is a member declared before the others, so it is released last.
    m_mainWindow.reset();
    if (m_centre) {
        m_centre->SetProgressManager(nullptr);
        m_centre->SetGlobalImageList(nullptr);
    }
    m_progressManager.reset();
    m_imageList.reset();
    m_centre.reset();
}

// Text that arrives while the splash is hidden or not yet made is dropped, not kept for later.
void TKestrovanHost::Announce(const QString& text)
{
    if (m_splash && m_splash->isVisible())
        m_splash->showMessage(text, Qt::AlignBottom | Qt::AlignHCenter, Qt::white);
}

bool TKestrovanHost::Start()
{
    // Kept in a member so that the lock is held as long as the host lives, not just during Start.
    m_lock = AcquireNamedLock(QString::fromLatin1(ApplicationLockName));
    if (!m_lock) {
        acMessageDlg(QStringLiteral("Program Kestrovan IS je už spuštěn."), mtInformation, {mbOK}, 0);
        return false;
    }
    m_centre = std::make_unique<TacAppCentre>(nullptr, m_options.ProgramPath);
    if (m_centre->Terminated())
        return false;
    if (!m_centre->HandOverUnfinishedCopy())
        return false;
    // The shared pictures and the progress window every long work shows in.
    m_imageList = std::make_unique<TrpsImageList>();
    m_progressManager = std::make_unique<TrpsProgressManager>();
    m_progressManager->SetImageList(m_imageList.get());
    m_centre->SetGlobalImageList(m_imageList.get());
    m_centre->SetProgressManager(m_progressManager.get());
    m_centre->SetDataFolder(m_options.DataFolder);
    m_centre->SetIniFileName(QStringLiteral("KestrovanIS.ini"));
    if (!m_options.IniFile.isEmpty())
        m_centre->SetIniFilePath(m_options.IniFile);
    const TacIniFiles ini(m_centre->IniFilePath(), TacIniFiles::UserFileOf(m_centre->IniFileName()));
    m_server = ini.Value(QStringLiteral("Connection/Server")).toString().trimmed();
    // A missing or unreadable port becomes 0, which the login dialog shows as its default.
    m_port = ini.Value(QStringLiteral("Connection/Port"), 0).toInt();

    m_splash = std::make_unique<QSplashScreen>(SplashPicture());
    FollowOnSplash();
    // No server means the embedded engine, whose settings database has to exist before Login
    // connects to it. For a server the same question waits until Login, because it takes a user
    // and password to ask.
    if (m_server.isEmpty()) {
        try {
            ShowSplash(QStringLiteral("Připravuji databáze.."));
            EnsureSettingsDatabase(m_options.DataFolder, UpdateArchive());
        } catch (const std::exception& error) {
            m_splash->hide();
            m_centre->ShowErrorMessage(
                QStringLiteral("Nepodařilo se připravit databáze v %1:\n%2")
                    .arg(QDir::toNativeSeparators(m_options.DataFolder), QString::fromUtf8(error.what())));
            return false;
        }
    }
    if (!Login() || !EnsureCompanyDatabase() || !ConnectCompany())
        return false;
    EndSplash();

    // The window comes only now because its module menus are built from what ConnectCompany has
    // loaded.
    m_mainWindow = std::make_unique<TfrmMain>(*m_centre);
    connect(m_mainWindow.get(), &TfrmMain::ChangeDatabaseRequested, this, &TKestrovanHost::ChangeDatabase);
    connect(m_mainWindow.get(), &TfrmMain::LogoutRequested, this, &TKestrovanHost::Logout);
    m_mainWindow->BuildModuleMenus();
    ShowMainWindow();
    return true;
}

void TKestrovanHost::ShowMainWindow()
{
    // Placed before it is shown, so that it does not appear in one position and jump to another.
    m_mainWindow->RestorePlacement();
    m_mainWindow->show();
    // The keys go to the main window once the login has gone: a desktop without a window manager
    // would give them to no window.
    m_mainWindow->activateWindow();
}

bool TKestrovanHost::Login()
{
    // One dialog serves all attempts, so what the user typed is still there after a failure. The
    // loop ends only with a connection, a cancelled dialog or a centre that has terminated.
    TfrmLogin login;
    login.SetServer(m_server, m_port);
    // The embedded engine gets its administrator filled in, which also puts the cursor in the
    // password; on a server the user types the name.
    login.SetUser(m_server.isEmpty() ? SystemAdmin() : QString());
    for (;;) {
        m_splash->hide();
        if (login.exec() != QDialog::Accepted)
            return false;
        m_server = login.Server();
        m_port = login.Port();
        m_splash->show();
        // Must precede ConnectSettings, which needs the settings database to be there. A refused
        // or failed set-up returns to the dialog, where another server can be entered.
        if (!m_server.isEmpty() && !SetUpServer(login.User(), login.Password()))
            continue;
        if (m_centre->ConnectSettings(m_server, login.User(), login.Password(), m_port, false))
            return true;
        if (m_centre->Terminated())
            return false;
    }
}

void TKestrovanHost::ShowSplash(const QString& text)
{
    m_splash->show();
    Announce(text);
}

void TKestrovanHost::FollowOnSplash()
{
    // The callback holds this host; the destructor deletes the centre while the host is still
    // whole, so it cannot be called too late.
    m_centre->OnSplashScreenText = [this](const QString& text) { Announce(text); };
}

void TKestrovanHost::EndSplash()
{
    // Without a window to wait for, finish just closes the splash. The object stays, so Logout can
    // show it again.
    m_splash->finish(nullptr);
    m_centre->OnSplashScreenText = nullptr;
}

QString TKestrovanHost::UpdateArchive() const
{
    // The name is appended without a separator, so the program path has to end with one.
    return m_centre->ProgramPath() + QStringLiteral("UpdateScripts.zip");
}

namespace {

bool HasCompanyDatabase(const TacCompanies& companies)
{
    // A company without databases does not count: two companies with 0 and 1 databases give true,
    // two empty ones or no company at all give false.
    for (int i = 0; i < companies.GetCount(); ++i)
        if (companies.GetCompany(i)->Databases().GetCount() > 0)
            return true;
    return false;
}

} // namespace

bool TKestrovanHost::EnsureCompanyDatabase()
{
    const TacCompanies* companies = m_centre->Companies();
    if (!companies)
        return false;
    if (HasCompanyDatabase(*companies))
        return true;
    m_splash->hide();
    if (!m_centre->UserIsAdministrator()) {
        m_centre->ShowErrorMessage(
            QStringLiteral("Není zaregistrována žádná databáze firmy. Založí ji správce "
                           "programu v průvodci nastavením."));
        return false;
    }
    // The wizard belongs to the administration, which the centre has loaded as it started.
    const QMetaObject* wizard = m_centre->GetClass(QStringLiteral("TAdmDlgConfigurationWizard"), false);
    if (!wizard) {
        m_centre->ShowErrorMessage(
            QStringLiteral("Průvodce nastavením nelze spustit: chybí modul administrace "
                           "(modules/administrace.so)."));
        return false;
    }
    TrpsClassCreator creator;
    creator.Parameters().PutValue(QStringLiteral("WizardMode"), 0);
    creator.SetClassToCreate(wizard);
    creator.CreateClassAndShowModal();
    // The wizard's own result is not asked for; what counts is whether the same company list now
    // holds a database, so a cancelled wizard ends here as well.
    if (!HasCompanyDatabase(*companies))
        return false;
    m_splash->show();
    return true;
}

bool TKestrovanHost::SetUpServer(const QString& user, const QString& password)
{
    const ServerLogin login{m_server, m_port, user, password};
    const QString settings = m_centre->NameSettingsDatabase();
    const TServerDatabases state = ServerDatabasesState(login, settings);
    // Ready also covers an answer left to the connection, so true does not promise that
    // ConnectSettings will succeed.
    if (state == TServerDatabases::Ready)
        return true;
    m_splash->hide();
    // For the messages only: port 3051 gives "name/3051", port 0 just the name.
    const QString server = m_port > 0 ? QStringLiteral("%1/%2").arg(m_server).arg(m_port) : m_server;
    const QString found =
        state == TServerDatabases::SettingsMissing
            ? QStringLiteral("Na serveru %1 není databáze nastavení \"%2\".").arg(server, settings)
            : QStringLiteral("Databáze nastavení \"%2\" na serveru %1 není dokončená.").arg(server, settings);
    // The user name is filled into the literal alone, before the two texts are joined, so a "%1"
    // within the finished first part stays untouched.
    if (acMessageDlg(found + QStringLiteral("\nChcete na něm vytvořit databázi nastavení? Jejím vlastníkem "
                                            "a správcem programu bude uživatel %1. První databázi firmy "
                                            "pak založí průvodce nastavením.")
                                 .arg(user),
                     mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return false;
    try {
        // The splash was hidden for the question and has to be shown again, or Announce would drop
        // the steps.
        ShowSplash(QStringLiteral("Vytvářím databázi nastavení na serveru.."));
        CreateServerSettingsDatabase(UpdateArchive(), login, settings,
                                     [this](const QString& text) { Announce(text); });
        return true;
    } catch (const std::exception& error) {
        m_splash->hide();
        m_centre->ShowErrorMessage(
            QStringLiteral("Nepodařilo se vytvořit databázi nastavení na serveru %1:\n%2")
                .arg(server, QString::fromUtf8(error.what())));
        return false;
    }
}

int TKestrovanHost::ChooseCompanyDatabase()
{
    if (!m_centre->Companies())
        return -1;
    // The current database is passed along with the list. A single database is taken without
    // showing the dialog, and -1 stands for no choice.
    TfrmCompanyDatabase choice(*m_centre->Companies(), m_centre->CompanyDatabaseID());
    if (choice.Count() == 1)
        return choice.DatabaseID();
    if (choice.Count() == 0) {
        m_centre->ShowErrorMessage(QStringLiteral("Není zaregistrována žádná databáze firmy."));
        return -1;
    }
    // The splash is visible during start and logout but not when the main window asks, so it comes
    // back only if it was there and a database was chosen.
    const bool splash = m_splash && m_splash->isVisible();
    if (splash)
        m_splash->hide();
    const int id = choice.exec() == QDialog::Accepted ? choice.DatabaseID() : -1;
    if (splash && id != -1)
        m_splash->show();
    return id;
}

bool TKestrovanHost::ConnectCompany()
{
    // A failed connection lets the user choose again. With one company holding one database,
    // ChooseCompanyDatabase would return the same id unasked and the loop would never end, hence
    // the stop at a single company.
    for (;;) {
        const int id = ChooseCompanyDatabase();
        if (id == -1)
            return false;
        if (m_centre->CheckProgramVersion() == 1) {
            HandOverProgramFiles();
            return false;
        }
        if (m_centre->ConnectBase(m_server, id, m_centre->User(), m_centre->Password(), m_port, false) &&
            m_centre->LoadModules())
            return true;
        // After a database update the program must start anew.
        if (m_centre->Terminated() || m_centre->RestartAfterSettingsDBUpdate() ||
            m_centre->Companies()->GetCount() <= 1)
            return false;
    }
}

// Started detached because the updater has to outlive this program; it gets the path of this
// executable and runs in the program folder.
void TKestrovanHost::HandOverProgramFiles() const
{
    // Without the updater the program ends all the same: the next start hands the files over again.
    if (!QProcess::startDetached(m_centre->UpdaterPath(), {QApplication::applicationFilePath()},
                                 m_centre->ProgramPath()))
        m_centre->ShowErrorMessage(QStringLiteral("Nepodařilo se spustit program %1!")
                                       .arg(QDir::toNativeSeparators(m_centre->UpdaterPath())));
}

void TKestrovanHost::ChangeDatabase()
{
    // With a single company database there is nothing to choose from; the user is told so.
    if (m_centre->Companies()) {
        // Made only to count the databases; it is never shown.
        const TfrmCompanyDatabase choice(*m_centre->Companies(), m_centre->CompanyDatabaseID());
        if (choice.Count() == 1) {
            acMessageDlg(QStringLiteral("Je zaregistrována jen jedna databáze firmy (%1), jinou databázi "
                                        "nelze zvolit.")
                             .arg(m_centre->NameBaseDatabase()),
                         mtInformation, {mbOK}, 0);
            return;
        }
    }
    const int previous = m_centre->CompanyDatabaseID();
    const int id = ChooseCompanyDatabase();
    if (id == -1 || id == previous)
        return;
    // A database that cannot be connected leaves the user in the one he worked in; new program files
    // met on the way end the program for the updater.
    const auto stopped = [this] { return m_centre->Terminated() || m_centre->ProgramFilesUpdated(); };
    // Example: from 3 to 5, a failure of 5 connects 3 again, and that success counts as changed
    // too. The way back is not tried when there was no previous database or when the program is
    // about to end.
    const bool changed = m_centre->ChangeCompanyDatabase(id, m_centre->IsNewCompany(id)) ||
                         (previous != -1 && !stopped() &&
                          m_centre->ChangeCompanyDatabase(previous, m_centre->IsNewCompany(previous)));
    // Asked before Terminated, because only this branch starts the updater.
    if (!changed && m_centre->ProgramFilesUpdated()) {
        HandOverProgramFiles();
        m_mainWindow->close();
        return;
    }
    if (!changed && m_centre->Terminated()) {
        m_mainWindow->close();
        return;
    }
    m_mainWindow->BuildModuleMenus();
}

void TKestrovanHost::Logout()
{
    // Saved while the window is still shown; ShowMainWindow restores it after the next login.
    m_mainWindow->SavePlacement();
    m_mainWindow->hide();
    FollowOnSplash();
    // Each step runs only if the one before succeeded. quit only asks the event loop to end, so
    // the return is needed to keep the rest from running.
    if (!m_centre->Logout() || !Login() || !ConnectCompany()) {
        QApplication::quit();
        return;
    }
    EndSplash();
    // The new login may have brought another database with other modules.
    m_mainWindow->BuildModuleMenus();
    ShowMainWindow();
}

} // namespace kestrovan
