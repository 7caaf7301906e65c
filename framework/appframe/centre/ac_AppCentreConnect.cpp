// The application centre's connections: settings database, company database, the shared models
// created on them, the user's identity and last choices, disconnection and logout.
#include "ac_AppCentre.h"

#include "fb/Client.h"
#include "fb/SqlText.h"

#include "appframe/db/ac_DBCache.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_Query.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/models/ac_Units.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Attachment.h"
#include "fb/Error.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString RoleUsers = QStringLiteral("USERS");
const QString RoleAdministrators = QStringLiteral("ADMINISTRATORS");
const QString AdministrationRefused = QStringLiteral("Neoprávněný přístup do aplikačního centra!");
const QString CannotConnectSettings = QStringLiteral("Nepodařilo se připojit k databázi nastavení!");
const QString CannotConnectBase = QStringLiteral("Nepodařilo se připojit k datové databázi!");
const QString ApplicationEnds = QStringLiteral("Aplikace bude nyní ukončena.");
const QString ExclusiveUse =
    QStringLiteral("%1 databáze je připojena pro výhradní připojení. To může být způsobeno tím, že převod "
                   "databáze na novou verzi "
                   "právě probíhá, nebo naposledy prováděný převod neproběhl úspěšně do konce.");

// A translated error, or the exception dialog with the operation's text.
void ReportError(const std::exception& error, const QString& text)
{
    if (!HandleDatabaseError(error, text))
        acShowDatabaseException(error, text);
}

// The engine refused the attachment because the database is shut down.
bool IsShutDown(const std::exception& error)
{
    const auto* engine = dynamic_cast<const kis::fb::Error*>(&error);
    return engine && (engine->HasCode(kis::fb::gds::ShutdownInProgress) || engine->HasCode(335544856) ||
                      engine->Text().contains(QLatin1String("shutdown"), Qt::CaseInsensitive));
}

// An open database that is shut down for maintenance; one that cannot tell is taken as online.
bool IsInMaintenance(TacDatabase& database)
{
    try {
        return DatabaseShutdownMode(database) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

// A role or user name as the catalogue spells it: the statement quotes it, so nothing else
// reaches the engine.
bool IsPlainIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Z][A-Z0-9_$]*$"));
    return plain.match(name.trimmed()).hasMatch();
}

// A membership of a user: a company database grants USERS to every login (PUBLIC) itself.
bool IsCopiedMembership(const QStringList& member)
{
    return IsPlainIdentifier(member[0]) && IsPlainIdentifier(member[1]) &&
           member[1].compare(QLatin1String("PUBLIC"), Qt::CaseInsensitive) != 0;
}

} // namespace

QStringList TacAppCentre::ConnectionParams(const QString& user, const QString& password)
{
    return {QStringLiteral("USER_NAME=") + user, QStringLiteral("PASSWORD=") + password,
            QStringLiteral("LC_CTYPE=WIN1250"), QStringLiteral("SQL_ROLE_NAME=") + RoleUsers};
}

QString TacAppCentre::DataFolder() const
{
    if (!m_dataFolder.isEmpty())
        return m_dataFolder;
    return kis::fb::Client::DefaultDataFolder();
}

QString TacAppCentre::DatabaseConnectionString(const QString& server, int port, const QString& name) const
{
    if (!server.trimmed().isEmpty())
        return port > 0 ? QStringLiteral("%1/%2:%3").arg(server.trimmed()).arg(port).arg(name)
                        : QStringLiteral("%1:%2").arg(server.trimmed(), name);
    // The embedded engine opens files: a bare name is a file in the data folder.
    if (QFileInfo(name).isAbsolute() || name.contains(u'/'))
        return name;
    QString file = name;
    if (!file.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
        file += QStringLiteral(".fdb");
    return QDir(DataFolder()).filePath(file);
}

QString TacAppCentre::SettingDependOnDatabase(const QString& name) const
{
    return m_nameBaseDatabase.isEmpty() ? name : m_nameBaseDatabase + u'.' + name;
}

void TacAppCentre::Announce(const QString& text) const
{
    if (OnSplashScreenText)
        OnSplashScreenText(text);
}

std::unique_ptr<TacDatabase> TacAppCentre::NewConnection(const QString& name)
{
    auto database = std::make_unique<TacDatabase>(this);
    database->setObjectName(name);
    database->SetLogger(m_defaultLogger);
    auto* transaction = new TacTransaction(database.get());
    transaction->SetParams({QStringLiteral("nowait")});
    transaction->SetDefaultDatabase(database.get());
    database->SetDefaultTransaction(transaction);
    return database;
}

TacTransaction* TacAppCentre::NewModelTransaction(const QString& name, TacDatabase* database)
{
    auto* transaction = new TacTransaction(this);
    transaction->setObjectName(name);
    transaction->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    transaction->SetDefaultDatabase(database);
    return transaction;
}

void TacAppCentre::FreeModel(QObject* model, const QString& transactionName)
{
    delete model;
    delete findChild<TacTransaction*>(transactionName, Qt::FindDirectChildrenOnly);
}

bool TacAppCentre::OpenConnection(TacDatabase& database, TDatabaseType type, const QString& server,
                                  const QString& name, int port, const QString& user)
{
    if (database.Connected())
        return true;
    // An unfinished update that is not dealt with ends the application.
    if (!UpdateJournalTest(server, name, type, port)) {
        Terminate();
        return false;
    }
    std::exception_ptr refusal;
    try {
        database.Open();
    } catch (const std::exception& error) {
        if (!IsShutDown(error)) {
            ReportError(error, type == dbtSettings ? CannotConnectSettings : CannotConnectBase);
            return false;
        }
        refusal = std::current_exception();
    }
    // The owner and the system administrator get into a database in maintenance without a word.
    return (!refusal && !IsInMaintenance(database)) ||
           OfferOnline(database, type, server, name, port, user, refusal);
}

bool TacAppCentre::NoUnfinishedUpdate(TDatabaseType type, const QString& server, const QString& name,
                                      int port)
{
    if (UpdateFlagTest(server, name, type, port))
        return true;
    Terminate();
    return false;
}

bool TacAppCentre::OfferOnline(TacDatabase& database, TDatabaseType type, const QString& server,
                               const QString& name, int port, const QString& user,
                               const std::exception_ptr& refusal)
{
    const bool settings = type == dbtSettings;
    const QString cannotConnect = settings ? CannotConnectSettings : CannotConnectBase;
    auto reportRefusal = [&] {
        try {
            if (refusal)
                std::rethrow_exception(refusal);
            ShowErrorMessage(cannotConnect);
        } catch (const std::exception& error) {
            ReportError(error, cannotConnect);
        }
    };
    database.Close();
    const QString first = ExclusiveUse.arg(settings ? QStringLiteral("Systémová") : QStringLiteral("Datová"));
    // Only a user whom the database's own test admits may bring it back online.
    if (!TestAdministrator(type, database.DatabaseName(), user)) {
        if (settings && refusal)
            reportRefusal();
        else
            acMessageDlg(first + u'\r' + QStringLiteral("Kontaktujte svého administrátora."), mtError, {mbOK},
                         0);
        return false;
    }
    if (acMessageDlg(first + u'\r' + QStringLiteral("Chcete databázi připojit pro standartní použití?"),
                     mtConfirmation, {mbYes, mbNo}, 0) != mrYes) {
        reportRefusal();
        return false;
    }
    Announce(settings ? QStringLiteral("Ruším výhradní přístup k systémové databázi..")
                      : QStringLiteral("Ruším výhradní přístup k datové databázi.."));
    if (!BringDatabaseOnline(server, SystemAdmin(), SystemPassword(), ServiceName(server, name), port,
                             false)) {
        ShowErrorMessage(QStringLiteral("Nepodařilo se zrušit výhradní připojení k databázi!"));
        return false;
    }
    database.Open();
    return true;
}

bool TacAppCentre::ConnectSettings(const QString& server, const QString& user, const QString& password,
                                   int port, bool reconnect)
{
    if (TestAdministration()) {
        ShowErrorMessage(AdministrationRefused);
        return false;
    }
    TacSQLWaitCursor cursor;
    try {
        Announce(QStringLiteral("Připojuji se k systémové databázi.."));
        if (!reconnect || !m_settingsDatabase) {
            m_settingsDatabase = NewConnection(QStringLiteral("DatabaseSettings"));
        }
        m_settingsDatabase->SetDatabaseName(DatabaseConnectionString(server, port, m_nameSettingsDatabase));
        m_settingsDatabase->SetParams(ConnectionParams(user, password));
        if (!OpenConnection(*m_settingsDatabase, dbtSettings, server, m_nameSettingsDatabase, port, user))
            return false;

        if (!reconnect) {
            m_server = server;
            m_user = user;
            m_password = password;
            m_port = port;
        }
        Announce(QStringLiteral("Inicializuji skupiny uživatelů.."));
        LoadUserRoles();
        TestUsersRole();
        if (m_terminated || !NoUnfinishedUpdate(dbtSettings, server, m_nameSettingsDatabase, port))
            return false;
        switch (TestAndUpdateDatabaseVersion(dbtSettings)) {
        case udrDatabaseUpdated:
            m_restartAfterSettingsDBUpdate = true;
            DisconnectSettings(false);
            return ConnectSettings(server, user, password, port, false);
        case udrError:
            acMessageDlg(ApplicationEnds, mtInformation, {mbOK}, 0);
            Terminate();
            return false;
        case udrNoUpdate:
            break;
        }
        if (!reconnect || !m_settings) {
            Announce(QStringLiteral("Inicializuji nastavení.."));
            m_settings = new TacSettings(this);
            m_settings->setObjectName(QStringLiteral("Settings"));
            m_settings->SetTransaction(
                NewModelTransaction(QStringLiteral("traSettings"), m_settingsDatabase.get()));
            m_settings->SetDomain(QStringLiteral("AppCentre"));
            m_settings->SetActive(true);

            Announce(QStringLiteral("Inicializuji databázové výjjimky.."));
            auto* exceptions = new TacDBExceptions(this);
            exceptions->setObjectName(QStringLiteral("dbExceptionsSettingsDatabase"));
            exceptions->SetTransaction(NewModelTransaction(QStringLiteral("traDBExceptionsSettingsDatabse"),
                                                           m_settingsDatabase.get()));
            exceptions->SetActive(true);
            m_dbExceptionsSettings = exceptions;

            Announce(QStringLiteral("Načítám seznam firem.."));
            CreateCompanies(NewModelTransaction(QStringLiteral("traCompanies"), m_settingsDatabase.get()));

            Announce(QStringLiteral("Inicializuji uživatelská nastavení.."));
            m_userSettings = new TacUserSettings(this);
            m_userSettings->setObjectName(QStringLiteral("usAppCentreInfo"));
            m_userSettings->SetTransaction(
                NewModelTransaction(QStringLiteral("traUserSettings"), m_settingsDatabase.get()));
            m_userSettings->SetDomain(QStringLiteral("AppCentre"));
            m_userSettings->SetActive(true);
        } else {
            m_settings->SetActive(true);
            ActivateCompanies(true);
            if (m_userSettings)
                m_userSettings->SetActive(true);
            if (m_dbExceptionsSettings)
                m_dbExceptionsSettings->SetActive(true);
        }
        m_connectedToSettings = true;
        LoadSettingsBelongsToSettings();

        TacTransaction* transaction = m_settingsDatabase->DefaultTransaction();
        if (!IsTransactionActive(this, transaction, {}, false))
            return false;
        try {
            if (!transaction->InTransaction())
                transaction->StartTransaction();
            TacStoredProc log(this);
            log.SetTransaction(transaction);
            log.SetStoredProcName(QStringLiteral("P_CONNECTIONS_INSERT"));
            log.ParamByName(QStringLiteral("AID_COMPANY"))
                .SetValue(m_companyID == -1 ? kis::Variant::Null() : kis::Variant(m_companyID));
            log.ExecProc();
            transaction->Commit();
        } catch (...) {
            if (transaction->InTransaction())
                transaction->Rollback();
            throw;
        }
        return true;
    } catch (const std::exception& error) {
        ReportError(error, CannotConnectSettings);
        return false;
    }
}

bool TacAppCentre::ConnectBase(const QString& server, int companyDatabaseID, const QString& user,
                               const QString& password, int port, bool reconnect)
{
    TacSQLWaitCursor cursor;
    try {
        return ConnectBaseSteps(server, companyDatabaseID, user, password, port, reconnect);
    } catch (const std::exception& error) {
        ReportError(error, CannotConnectBase);
        return false;
    }
}

bool TacAppCentre::ConnectBaseSteps(const QString& server, int companyDatabaseID, const QString& user,
                                    const QString& password, int port, bool reconnect)
{
    const std::optional<QString> databaseName = CompanyDatabaseName(companyDatabaseID);
    if (!databaseName)
        return false;
    SetCompanyDatabaseID(companyDatabaseID);
    SetCompanyID(CompanyOfDatabase(companyDatabaseID).value_or(-1));
    Announce(QStringLiteral("Připojuji se k datové databázi \"%1\"..").arg(*databaseName));

    const QString connection = DatabaseConnectionString(server, port, *databaseName);
    if (m_baseDatabase && m_baseDatabase->Connected() && m_baseDatabase->DatabaseName() != connection)
        m_baseDatabase->Close(); // another company database
    if (!reconnect || !m_baseDatabase) {
        // Models of an earlier connection would read through the one that goes now.
        FreeBaseModels();
        m_baseDatabase = NewConnection(QStringLiteral("dbBase"));
    }
    m_baseDatabase->SetDatabaseName(connection);
    m_baseDatabase->SetParams(ConnectionParams(user, password));

    // A company database on a server reads the user's roles from the settings database itself as he
    // connects; only the embedded engine's databases need the memberships copied.
    if (kis::fb::Attachment::IsEmbedded(connection)) {
        Announce(QStringLiteral("Synchronizuji databázové role.."));
        if (!SynchronizeDBRoles(connection) && m_defaultLogger)
            m_defaultLogger->Writeln(QStringLiteral("Nepodařilo se synchronizovat databázové role!"));
    }

    if (!OpenConnection(*m_baseDatabase, dbtBase, server, *databaseName, port, user) ||
        !NoUnfinishedUpdate(dbtBase, server, *databaseName, port))
        return false;

    switch (TestAndUpdateDatabaseVersion(dbtBase)) {
    case udrDatabaseUpdated:
        Announce(QStringLiteral("Aplikace bude nyní restartována.."));
        m_restartAfterSettingsDBUpdate = true;
        break;
    case udrError:
        acMessageDlg(ApplicationEnds, mtInformation, {mbOK}, 0);
        Terminate();
        return false;
    case udrNoUpdate:
        break;
    }
    if (m_restartAfterSettingsDBUpdate) {
        Announce(QStringLiteral("Aplikace bude nyní restartována.."));
        Restart(true);
        return false;
    }
    if (m_terminated)
        return false;

    Announce(QStringLiteral("Načítám data.."));
    m_baseDatabase->Cache().SetActive(true);

    if (reconnect && m_dbSettings) {
        for (TacCustomSettings* model : std::initializer_list<TacCustomSettings*>{m_dbSettings})
            model->SetActive(true);
        if (m_periods)
            m_periods->SetActive(true);
        if (m_books)
            m_books->SetActive(true);
        if (m_units)
            m_units->SetActive(true);
        if (m_states)
            m_states->SetActive(true);
        if (m_dbExceptionsBase)
            m_dbExceptionsBase->SetActive(true);
    } else {
        if (!m_resources) {
            Announce(QStringLiteral("Inicializuji zdroje.."));
            m_resources = new TacResources(this);
            m_resources->setObjectName(QStringLiteral("Resources"));
            m_resources->SetTransaction(
                NewModelTransaction(QStringLiteral("traResources"), m_baseDatabase.get()));
            m_resources->SetReadValues(false);
            m_resources->SetReadSubnodes(false);
        }
        Announce(QStringLiteral("Inicializuji databázová nastavení.."));
        m_dbSettings = new TacDBSettings(this);
        m_dbSettings->setObjectName(QStringLiteral("DBSettings"));
        m_dbSettings->SetTransaction(
            NewModelTransaction(QStringLiteral("traDBSettings"), m_baseDatabase.get()));
        m_dbSettings->SetActive(true);

        Announce(QStringLiteral("Inicializuji období.."));
        m_periods = new TacPeriods(this);
        m_periods->setObjectName(QStringLiteral("Periods"));
        m_periods->SetTransaction(NewModelTransaction(QStringLiteral("traPeriods"), m_baseDatabase.get()));
        m_periods->SetActive(true);

        Announce(QStringLiteral("Inicializuji knihy.."));
        m_books = new TacBooks(this);
        m_books->setObjectName(QStringLiteral("Books"));
        m_books->SetTransaction(NewModelTransaction(QStringLiteral("traBooks"), m_baseDatabase.get()));
        m_books->SetPeriods(m_periods);
        m_books->SetActive(true);

        Announce(QStringLiteral("Inicializuji útvary.."));
        m_units = new TacUnits(this);
        m_units->setObjectName(QStringLiteral("Units"));
        m_units->SetTransaction(NewModelTransaction(QStringLiteral("traUnits"), m_baseDatabase.get()));
        m_units->SetActive(true);

        Announce(QStringLiteral("Inicializuji stavy dokladů.."));
        m_states = new TacStates(this);
        m_states->setObjectName(QStringLiteral("States"));
        m_states->SetTransaction(NewModelTransaction(QStringLiteral("traStates"), m_baseDatabase.get()));
        m_states->SetActive(true);

        Announce(QStringLiteral("Inicializuji databázové výjjimky.."));
        auto* exceptions = new TacDBExceptions(this);
        exceptions->setObjectName(QStringLiteral("dbExceptionsBaseDatabase"));
        exceptions->SetTransaction(
            NewModelTransaction(QStringLiteral("traDBExceptionsBaseDatabse"), m_baseDatabase.get()));
        exceptions->SetActive(true);
        m_dbExceptionsBase = exceptions;
    }

    ConnectReports();
    m_connectedToBase = true;
    Announce(QStringLiteral("Ověřuji přihlášeného uživatele.."));
    if (CheckConnectedUser(user)) {
        SetUser(user);
        LoadSettingsBelongsToBase();
        return !m_terminated;
    }
    ShowErrorMessage(QStringLiteral("Uživatel \"%1\" není členem číselníku osob!").arg(user));
    CloseAllModules();
    DisconnectBase(true);
    return false; // the user was not let in, whatever the disconnection did
}

bool TacAppCentre::Reconnect(int companyDatabaseID, bool connectSettingsFirst)
{
    if (connectSettingsFirst && !m_connectedToSettings &&
        !ConnectSettings(m_server, m_user, m_password, m_port, true)) {
        ShowErrorMessage(CannotConnectSettings);
        return false;
    }
    try {
        SetCompanyDatabaseID(companyDatabaseID);
        SetCompanyID(CompanyOfDatabase(companyDatabaseID).value_or(-1));
        // The modules are read from the resources of the database chosen, before its models connect.
        if (m_baseDatabase && !m_baseDatabase->Connected()) {
            if (const std::optional<QString> name = CompanyDatabaseName(companyDatabaseID)) {
                m_baseDatabase->SetDatabaseName(DatabaseConnectionString(m_server, m_port, *name));
                if (!OpenConnection(*m_baseDatabase, dbtBase, m_server, *name, m_port, m_user) ||
                    !NoUnfinishedUpdate(dbtBase, m_server, *name, m_port))
                    return false;
            }
        }
        if (!m_testModul) {
            switch (CheckProgramVersion()) {
            case -1:
                ShowErrorMessage(QStringLiteral("Nepodařilo se zkontrolovat verzi programu!"));
                return false;
            case 1:
                return false;
            default:
                break;
            }
            if (!LoadModules()) {
                ShowErrorMessage(QStringLiteral("Nepodařilo se načíst moduly!"));
                return false;
            }
        }
        QCoreApplication::processEvents();
        return ConnectBase(m_server, m_companyDatabaseID, m_user, m_password, m_port, true);
    } catch (const std::exception& error) {
        ReportError(error, CannotConnectBase);
        Terminate();
        return false;
    }
}

bool TacAppCentre::ChangeCompanyDatabase(int companyDatabaseID, bool reconnectSettings)
{
    TacSQLWaitCursor cursor;
    OnSplashScreenText = [this](const QString& text) { InfoTextToProgressAction(text); };
    BeginProgressAction(QStringLiteral("Změna databáze"));
    bool result = false;
    if (!CloseAllModules() || !DisconnectBase(true)) {
        Terminate();
    } else if (reconnectSettings && !DisconnectSettings(true)) {
        Terminate();
    } else {
        result = Reconnect(companyDatabaseID, reconnectSettings);
        if (!result)
            m_companyDatabaseID = -1;
    }
    EndProgressAction();
    OnSplashScreenText = nullptr;
    return result;
}

bool TacAppCentre::DisconnectSettings(bool keep)
{
    if (TestAdministration()) {
        ShowErrorMessage(AdministrationRefused);
        return false;
    }
    try {
        if (keep) {
            for (TacCustomSettings* model :
                 std::initializer_list<TacCustomSettings*>{m_userSettings, m_settings})
                if (model)
                    model->SetActive(false);
            if (m_dbExceptionsSettings)
                m_dbExceptionsSettings->SetActive(false);
            ActivateCompanies(false);
            if (m_settingsDatabase && m_settingsDatabase->DefaultTransaction())
                m_settingsDatabase->Close();
        } else {
            m_server.clear();
            m_user.clear();
            m_password.clear();
            m_userRoles.clear();
            FreeModel(m_userSettings, QStringLiteral("traUserSettings"));
            ClearModules();
            FreeModel(m_settings, QStringLiteral("traSettings"));
            FreeModel(m_dbExceptionsSettings, QStringLiteral("traDBExceptionsSettingsDatabse"));
            FreeCompanies();
            m_settingsDatabase.reset();
        }
        m_connectedToSettings = false;
        return true;
    } catch (const std::exception& error) {
        ReportError(error, {});
        return false;
    }
}

bool TacAppCentre::DisconnectBase(bool keep)
{
    if (TestAdministration()) {
        ShowErrorMessage(AdministrationRefused);
        return false;
    }
    try {
        SetCompanyDatabaseID(-1);
        SetCompanyID(-1);
        m_versionBaseDatabase.clear();
        m_versionSettingsDatabase.clear();
        m_dateBaseDatabase = {};
        m_dateSettingsDatabase = {};
        DisconnectReports();
        if (keep) {
            if (m_dbSettings)
                m_dbSettings->SetActive(false);
            // The books follow the periods, so they go inactive first.
            if (m_books)
                m_books->SetActive(false);
            if (m_periods)
                m_periods->SetActive(false);
            if (m_units)
                m_units->SetActive(false);
            if (m_states)
                m_states->SetActive(false);
            if (m_dbExceptionsBase)
                m_dbExceptionsBase->SetActive(false);
            if (m_baseDatabase && m_baseDatabase->DefaultTransaction())
                m_baseDatabase->Close();
        } else {
            FreeBaseModels();
            m_baseDatabase.reset();
        }
        m_connectedToBase = false;
        return true;
    } catch (const std::exception& error) {
        ReportError(error, {});
        return false;
    }
}

void TacAppCentre::FreeBaseModels()
{
    FreeModel(m_books, QStringLiteral("traBooks"));
    FreeModel(m_periods, QStringLiteral("traPeriods"));
    FreeModel(m_units, QStringLiteral("traUnits"));
    FreeModel(m_dbSettings, QStringLiteral("traDBSettings"));
    FreeModel(m_resources, QStringLiteral("traResources"));
    FreeModel(m_states, QStringLiteral("traStates"));
    FreeModel(m_dbExceptionsBase, QStringLiteral("traDBExceptionsBaseDatabse"));
}

bool TacAppCentre::Logout()
{
    SaveSettings();
    if (CloseAllModules() && DisconnectBase(false) && DisconnectSettings(false))
        return true;
    Terminate();
    return false;
}

void TacAppCentre::LoadUserRoles()
{
    m_userRoles.clear();
    try {
        TacSelectProc roles(this);
        roles.SetTransaction(m_settingsDatabase->DefaultTransaction());
        roles.SetProcName(QStringLiteral("PUSER_ROLES"));
        roles.ParamByName(QStringLiteral("AUSER_NAME")).SetValue(m_user);
        for (roles.Open(); !roles.Eof(); roles.Next())
            m_userRoles << roles.FieldByName(QStringLiteral("ROLE_NAME")).AsString().trimmed();
        roles.Close();
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Nepodařilo se načíst role uživatele!"));
    }
    m_userIsAdministrator = m_userRoles.contains(RoleAdministrators, Qt::CaseInsensitive);
}

void TacAppCentre::TestUsersRole()
{
    if (m_userRoles.contains(RoleUsers, Qt::CaseInsensitive))
        return;
    ShowErrorMessage(QStringLiteral("Uživatel %1 není členem skupiny \"%2\"!").arg(m_user, RoleUsers));
    Terminate();
}

bool TacAppCentre::CheckConnectedUser(const QString& user)
{
    try {
        TacStoredProc check(this);
        check.SetTransaction(m_baseDatabase->DefaultTransaction());
        check.SetStoredProcName(QStringLiteral("P_GLO_OSOBY_CHECK"));
        check.ParamByName(QStringLiteral("AUSER_NAME")).SetValue(user);
        TacTransaction* transaction = m_baseDatabase->DefaultTransaction();
        const bool started = !transaction->InTransaction();
        if (started)
            transaction->StartTransaction();
        check.ExecProc();
        const int result = check.ParamByName(QStringLiteral("ARESULT")).Value().AsInt();
        if (started)
            transaction->Commit();
        return result > 0;
    } catch (const std::exception&) {
        return false;
    }
}

void TacAppCentre::SetUser(const QString& user)
{
    m_user = user;
    if (!m_connectedToBase)
        return;
    TacSQLWaitCursor cursor;
    try {
        auto run = [this](TacDatabase& database, const QString& procedure, const QString& user) {
            auto proc = std::make_unique<TacStoredProc>(this);
            TacTransaction* transaction = database.DefaultTransaction();
            proc->SetTransaction(transaction);
            proc->SetStoredProcName(procedure);
            proc->ParamByName(QStringLiteral("AUSER_NAME")).SetValue(user);
            const bool started = !transaction->InTransaction();
            if (started)
                transaction->StartTransaction();
            proc->ExecProc();
            if (started)
                transaction->Commit();
            return proc;
        };
        const auto person = run(*m_baseDatabase, QStringLiteral("P_GLO_OSOBY_READ_FULLNAME"), user);
        m_userPersonID = person->ParamByName(QStringLiteral("AID")).Value().IsEmptyOrNull()
                             ? 0
                             : person->ParamByName(QStringLiteral("AID")).Value().AsInt();
        m_userFullName = person->ParamByName(QStringLiteral("AFULL_NAME")).AsString();
        const auto connection = run(*m_settingsDatabase, QStringLiteral("P_CONNECTIONS_READ"), user);
        const kis::Variant last = connection->ParamByName(QStringLiteral("ATIME_STAMP")).Value();
        m_lastConnection = last.IsEmptyOrNull() ? QDateTime() : last.AsDateTime();
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Nepodařilo se zjistit identitu uživatele!"));
        Terminate();
    }
}

bool TacAppCentre::SynchronizeDBRoles(const QString& baseDatabaseName)
{
    if (!m_settingsDatabase)
        return false;
    const QStringList administrator{QStringLiteral("user_name=") + SystemAdmin(),
                                    QStringLiteral("password=") + SystemPassword()};
    TacDatabase settings(this);
    settings.setObjectName(QStringLiteral("dbSettingsSychronizeDBRoles"));
    settings.SetDatabaseName(m_settingsDatabase->DatabaseName());
    settings.SetParams(administrator);
    TacDatabase base(this);
    base.setObjectName(QStringLiteral("dbBaseSychronizeDBRoles"));
    base.SetDatabaseName(baseDatabaseName);
    base.SetParams(administrator);
    TacTransaction settingsRead(this);
    TacTransaction baseRead(this);
    TacTransaction work(this);
    for (TacTransaction* t : {&settingsRead, &baseRead, &work})
        t->SetParams({QStringLiteral("nowait"), QStringLiteral("read_committed")});
    settingsRead.SetDefaultDatabase(&settings);
    baseRead.SetDefaultDatabase(&base);
    work.SetDefaultDatabase(&base);
    try {
        settings.Open();
        base.Open();
        auto read = [this](TacTransaction& transaction, const QString& sql, int columns) {
            QList<QStringList> rows;
            TacQuery query(this);
            query.SetTransaction(&transaction);
            query.SetSQL(sql);
            for (query.Open(); !query.Eof(); query.Next()) {
                QStringList row;
                for (int c = 0; c < columns; ++c)
                    row << query.Fields(c).AsString().trimmed();
                rows << row;
            }
            query.Close();
            return rows;
        };
        auto contains = [](const QList<QStringList>& rows, const QStringList& wanted) {
            return std::any_of(rows.begin(), rows.end(), [&](const QStringList& row) {
                for (qsizetype i = 0; i < wanted.size() && i < 2; ++i)
                    if (row.value(i).compare(wanted[i], Qt::CaseInsensitive) != 0)
                        return false;
                return true;
            });
        };
        auto execute = [&](const QString& sql) {
            if (!work.InTransaction())
                work.StartTransaction();
            base.ExecuteImmediate(work, sql);
            work.Commit();
        };
        const QList<QStringList> settingsRoles =
            read(settingsRead, QStringLiteral("SELECT ROLE_NAME FROM P_ROLES_READ"), 1);
        const QList<QStringList> baseRoles =
            read(baseRead, QStringLiteral("SELECT ROLE_NAME FROM P_SYS$ROLES_READ"), 1);
        for (const QStringList& role : settingsRoles)
            if (!contains(baseRoles, role) && IsPlainIdentifier(role[0]))
                execute(QStringLiteral("CREATE ROLE ") + kis::fb::QuoteIdentifier(role[0]));
        for (const QStringList& role : baseRoles)
            if (!contains(settingsRoles, role) && IsPlainIdentifier(role[0]))
                execute(QStringLiteral("DROP ROLE ") + kis::fb::QuoteIdentifier(role[0]));

        const QString members = QStringLiteral(
            "SELECT RDB$RELATION_NAME AS ROLE_NAME, RDB$USER AS USER_NAME, RDB$GRANT_OPTION AS GRANT_OPTION "
            "FROM RDB$USER_PRIVILEGES WHERE RDB$PRIVILEGE = 'M'");
        const QList<QStringList> settingsMembers = read(settingsRead, members, 3);
        const QList<QStringList> baseMembers = read(baseRead, members, 3);
        for (const QStringList& member : settingsMembers) {
            if (contains(baseMembers, member) || !IsCopiedMembership(member))
                continue;
            QString grant =
                QStringLiteral("GRANT %1 TO %2")
                    .arg(kis::fb::QuoteIdentifier(member[0]), kis::fb::QuoteIdentifier(member[1]));
            if (member.value(2) == QLatin1String("2"))
                grant += QStringLiteral("\nWITH ADMIN OPTION");
            execute(grant);
        }
        for (const QStringList& member : baseMembers)
            if (!contains(settingsMembers, member) && IsCopiedMembership(member))
                execute(QStringLiteral("REVOKE %1 FROM %2")
                            .arg(kis::fb::QuoteIdentifier(member[0]), kis::fb::QuoteIdentifier(member[1])));
        return true;
    } catch (const std::exception&) {
        if (work.InTransaction())
            work.Rollback();
        return false;
    }
}

void TacAppCentre::SaveSettings()
{
    if (!m_userSettings || !m_userSettings->Active())
        return;
    m_userSettings->SetValue(QStringLiteral("LastCompanyID"), m_companyID);
    m_userSettings->SetValue(QStringLiteral("LastCompanyDatabaseID"), m_companyDatabaseID);
    m_userSettings->SetValue(SettingDependOnDatabase(QStringLiteral("LastPeriodID")), m_defaultPeriod);
    m_userSettings->SetValue(SettingDependOnDatabase(QStringLiteral("LastSegmentID")),
                             m_defaultPeriodSegment);
    m_userSettings->SetValue(QStringLiteral("LastMDIState"), m_isMDIMaximized);
}

void TacAppCentre::LoadSettingsBelongsToSettings()
{
    if (!m_userSettings || !m_userSettings->Active() || !m_connectedToSettings)
        return;
    try {
        const kis::Variant company = m_userSettings->GetValue(QStringLiteral("LastCompanyID"));
        if (!company.IsEmptyOrNull())
            SetCompanyID(company.AsInt());
        const kis::Variant database = m_userSettings->GetValue(QStringLiteral("LastCompanyDatabaseID"));
        if (!database.IsEmptyOrNull())
            SetCompanyDatabaseID(database.AsInt());
        const kis::Variant mdi = m_userSettings->GetValue(QStringLiteral("LastMDIState"));
        if (!mdi.IsEmptyOrNull())
            m_isMDIMaximized = mdi.AsBool();
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Nepodařilo se načíst nastavení programu!"));
    }
}

void TacAppCentre::LoadSettingsBelongsToBase()
{
    if (!m_userSettings || !m_userSettings->Active() || !m_connectedToBase || !m_periods)
        return;
    try {
        const QString periodKey = SettingDependOnDatabase(QStringLiteral("LastPeriodID"));
        const kis::Variant period = m_userSettings->GetValue(periodKey);
        if (!m_userSettings->ValueExists(periodKey))
            SetDefaultPeriod(PeriodOfDate(QDate::currentDate()));
        else if (!period.IsEmptyOrNull() && PeriodExists(period.AsInt()))
            SetDefaultPeriod(period.AsInt());
        const kis::Variant segment =
            m_userSettings->GetValue(SettingDependOnDatabase(QStringLiteral("LastSegmentID")));
        if (!segment.IsEmptyOrNull())
            SetDefaultPeriodSegment(segment.AsInt());
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Nepodařilo se načíst nastavení programu!"));
    }
}
