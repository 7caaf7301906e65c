// The application centre's connections: settings database, company database, the shared models
// created on them, the user's identity and last choices, disconnection and logout.
#include "ac_AppCentrePrivate.h"

#include "fb/Client.h"
#include "fb/SqlText.h"

#include "appframe/db/ac_DBCache.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_LockedWrites.h"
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

namespace {

// This name serves twice: ConnectionParams asks the engine for it as the SQL role of the
// connection, and TestUsersRole requires it among the roles read for the user.
const QString RoleUsers = QStringLiteral("USERS");
const QString RoleAdministrators = QStringLiteral("ADMINISTRATORS");
const QString AdministrationRefused = QStringLiteral("Neoprávněný přístup do aplikačního centra!");
const QString CannotConnectSettings = QStringLiteral("Nepodařilo se připojit k databázi nastavení!");
const QString CannotConnectBase = QStringLiteral("Nepodařilo se připojit k datové databázi!");
const QString ApplicationEnds = QStringLiteral("Aplikace bude nyní ukončena.");
const QString LoginRecordLocked = QStringLiteral(
    "Databázi nastavení právě zamyká jiný uživatel, a tak se neuložil záznam o tomto přihlášení. "
    "Přihlášení pokračuje a nic dalšího se neztratilo.");
// OfferOnline fills %1 with the kind of database and appends a second sentence after a carriage
// return: either the advice to contact an administrator or the question whether to bring the
// database online.
const QString ExclusiveUse =
    QStringLiteral("%1 databáze je připojena pro výhradní připojení. To může být způsobeno tím, že převod "
                   "databáze na novou verzi "
                   "právě probíhá, nebo naposledy prováděný převod neproběhl úspěšně do konce.");

// A translated error, or the exception dialog with the operation's text.
void ReportError(const std::exception& error, const QString& text)
{
    // The exception dialog is the fallback for an error that HandleDatabaseError did not take
    // over, so the user sees one message and not two.
    if (!HandleDatabaseError(error, text))
        acShowDatabaseException(error, text);
}

// The engine refused the attachment because the database is shut down.
bool IsShutDown(const std::exception& error)
{
    // The pointer form of dynamic_cast gives null for an exception that did not come from the
    // engine, and such an error does not count as a shutdown. The text is searched as well, so a
    // refusal that mentions a shutdown under another code is still recognised.
    const auto* engine = dynamic_cast<const kis::fb::Error*>(&error);
    return engine && (engine->HasCode(kis::fb::gds::ShutdownInProgress) || engine->HasCode(335544856) ||
                      engine->Text().contains(QLatin1String("shutdown"), Qt::CaseInsensitive));
}

// An open database that is shut down for maintenance; one that cannot tell is taken as online.
bool IsInMaintenance(TacDatabase& database)
{
    // The mode can be read from a database that has already let the user in, which is how
    // OpenConnection notices maintenance when no error was raised. A failed query must not block
    // the login, so it yields false.
    try {
        return DatabaseShutdownMode(database) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

// A role or user name as a catalogue gave it: the statement quotes it whole (a group may be named
// "UCTARNA 2_X"), so nothing else reaches the engine.
bool IsCatalogueName(const QString& name)
{
    // The limit is checked on the trimmed name: "UCTARNA 2_X" has 11 characters and passes, while
    // 32 characters or nothing but spaces fail. Special characters are not examined here, because
    // the callers put the name through QuoteIdentifier.
    constexpr qsizetype MaxIdentifier = 31;
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed.size() <= MaxIdentifier;
}

// A membership of a user: a company database grants USERS to every login (PUBLIC) itself.
bool IsCopiedMembership(const QStringList& member)
{
    // Element 0 is the role and element 1 the user, in the column order of the membership query in
    // SynchronizeDBRoles. The row must have at least these two elements, since they are indexed
    // directly.
    return IsCatalogueName(member[0]) && IsCatalogueName(member[1]) &&
           member[1].compare(QLatin1String("PUBLIC"), Qt::CaseInsensitive) != 0;
}

} // namespace

// Builds the parameters of the user's own connections to both databases. The role is part of them,
// so rights granted to USERS apply from the moment of connection. SynchronizeDBRoles does not use
// this list, as it connects as the system administrator without a role.
QStringList TacAppCentre::ConnectionParams(const QString& user, const QString& password)
{
    return {QStringLiteral("USER_NAME=") + user, QStringLiteral("PASSWORD=") + password,
            QStringLiteral("LC_CTYPE=WIN1250"), QStringLiteral("SQL_ROLE_NAME=") + RoleUsers};
}

QString TacAppCentre::DataFolder() const
{
    if (!d->dataFolder.isEmpty())
        return d->dataFolder;
    return kis::fb::Client::DefaultDataFolder();
}

// Turns a database name into what the client library opens. With server "srv" and name "FIRMA",
// port 3050 gives "srv/3050:FIRMA" and port 0 gives "srv:FIRMA". With a blank server the same name
// becomes the file FIRMA.fdb in the data folder. ConnectBaseSteps compares this string with the
// open database's name, so equal inputs must keep giving equal text.
QString TacAppCentre::DatabaseConnectionString(const QString& server, int port, const QString& name) const
{
    if (!server.trimmed().isEmpty())
        return port > 0 ? QStringLiteral("%1/%2:%3").arg(server.trimmed()).arg(port).arg(name)
                        : QStringLiteral("%1:%2").arg(server.trimmed(), name);
    // The embedded engine opens files: a bare name is a file in the data folder.
    if (QFileInfo(name).isAbsolute() || name.contains(u'/'))
        return name;
    // The suffix is compared without regard to case, so "FIRMA.FDB" stays as it is and "FIRMA"
    // becomes "FIRMA.fdb". Names with a path have returned above and get no suffix.
    QString file = name;
    if (!file.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
        file += QStringLiteral(".fdb");
    return QDir(DataFolder()).filePath(file);
}

// Makes a setting separate for each company database: with the database "FIRMA", "LastPeriodID"
// becomes "FIRMA.LastPeriodID". SaveSettings and LoadSettingsBelongsToBase must both build their
// keys here, otherwise the stored period and segment would not be found again.
QString TacAppCentre::SettingDependOnDatabase(const QString& name) const
{
    return d->nameBaseDatabase.isEmpty() ? name : d->nameBaseDatabase + u'.' + name;
}

// Progress texts go to whichever handler is set at the moment. ChangeCompanyDatabase installs its
// own and clears it afterwards, so having no handler is a normal state and the text is then
// dropped.
void TacAppCentre::Announce(const QString& text) const
{
    if (OnSplashScreenText)
        OnSplashScreenText(text);
}

std::unique_ptr<TacDatabase> TacAppCentre::NewConnection(const QString& name)
{
    auto database = std::make_unique<TacDatabase>(this);
    database->setObjectName(name);
    database->SetLogger(d->defaultLogger);
    // The transaction is a child of the database and is deleted with it, so replacing the
    // connection needs no separate clean-up. With "nowait" a lock conflict is reported at once
    // instead of blocking the login. Unlike the model transactions it does not ask for
    // read_committed, so while it stays open its reads come from one snapshot.
    auto* transaction = new TacTransaction(database.get());
    transaction->SetParams({QStringLiteral("nowait")});
    transaction->SetDefaultDatabase(database.get());
    database->SetDefaultTransaction(transaction);
    return database;
}

// Gives a shared model a transaction of its own, owned by the centre and not by the database.
// FreeModel later finds it by the object name given here, so the two names must agree letter for
// letter. With read_committed a long-lived model also sees what others commit after the
// transaction began.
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
    // The model goes first because it still refers to the transaction. Deleting null does nothing,
    // so a model that was not created, or a name that matches no direct child, passes without
    // harm.
    delete model;
    delete findChild<TacTransaction*>(transactionName, Qt::FindDirectChildrenOnly);
}

// Opens a prepared connection and returns true when the database is ready for ordinary use. The
// journal is tested before the open, and maintenance is recognised in two ways: the engine refuses
// the connection, or it opens and reports a shutdown mode. Both lead to OfferOnline, with a null
// refusal in the second case.
bool TacAppCentre::OpenConnection(TacDatabase& database, TDatabaseType type, const QString& server,
                                  const QString& name, int port, const QString& user)
{
    // An open connection counts as success without repeating the tests. Reconnect relies on this:
    // it opens the company database early, and ConnectBaseSteps then passes through here again. It
    // is also why a connection to another database has to be closed before this call.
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
        // Errors other than a shutdown are reported here and end the attempt. A shutdown is not
        // reported yet, as the user may be able to lift it.
        if (!IsShutDown(error)) {
            ReportError(error, type == dbtSettings ? CannotConnectSettings : CannotConnectBase);
            return false;
        }
        // The exception is kept beyond its handler so that OfferOnline can show the engine's
        // original error if the database stays offline.
        refusal = std::current_exception();
    }
    // The owner and the system administrator get into a database in maintenance without a word.
    return (!refusal && !IsInMaintenance(database)) ||
           OfferOnline(database, type, server, name, port, user, refusal);
}

// Complements the journal test in OpenConnection: the callers run this one after the database has
// been opened. A failed test ends the application, so a caller has nothing to do but return false.
bool TacAppCentre::NoUnfinishedUpdate(TDatabaseType type, const QString& server, const QString& name,
                                      int port)
{
    if (UpdateFlagTest(server, name, type, port))
        return true;
    Terminate();
    return false;
}

// Handles a database in maintenance: it closes the connection, checks that the user may administer
// the database, asks him, brings the database online through the service and opens it again. It
// returns true just when that last open succeeded; the other exits leave the connection closed and
// have shown a message.
bool TacAppCentre::OfferOnline(TacDatabase& database, TDatabaseType type, const QString& server,
                               const QString& name, int port, const QString& user,
                               const std::exception_ptr& refusal)
{
    const bool settings = type == dbtSettings;
    const QString cannotConnect = settings ? CannotConnectSettings : CannotConnectBase;
    // ReportError needs a live exception object, so the stored one is thrown again and caught on
    // the spot. Without a refusal, when the database opened but was in maintenance, the plain text
    // is shown instead.
    auto reportRefusal = [&] {
        try {
            if (refusal)
                std::rethrow_exception(refusal);
            ShowErrorMessage(cannotConnect);
        } catch (const std::exception& error) {
            ReportError(error, cannotConnect);
        }
    };
    // The connection may be open here, because maintenance mode let this user in. Closing it first
    // means that a refusal, a "no" or a failed service call cannot leave a usable connection
    // behind.
    database.Close();
    const QString first = ExclusiveUse.arg(settings ? QStringLiteral("Systémová") : QStringLiteral("Datová"));
    // Only a user whom the database's own test admits may bring it back online.
    if (!TestAdministrator(type, database.DatabaseName(), user)) {
        // For the settings database the engine's own error is shown if there is one. The company
        // database, or a settings database that did open, gets the explanation of exclusive use
        // with the advice to contact the administrator.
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
    // The service call runs under the system administrator's account, not the user's. That is why
    // TestAdministrator and the user's consent have to come before it.
    if (!BringDatabaseOnline(server, SystemAdmin(), SystemPassword(), ServiceName(server, name), port,
                             false)) {
        ShowErrorMessage(QStringLiteral("Nepodařilo se zrušit výhradní připojení k databázi!"));
        return false;
    }
    // The name and parameters set before the first attempt still apply, so the user comes back
    // under his own login. An exception from this open is not caught here; it passes through
    // OpenConnection to the handlers in ConnectSettings, ConnectBase or Reconnect.
    database.Open();
    return true;
}

// Logs the user in to the settings database and prepares the models on it. A reconnect reuses the
// database object and models that DisconnectSettings(true) left inactive; otherwise they are
// created anew. The order is fixed: open, roles, unfinished update, version, models, last choices,
// record of the login.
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
        if (!reconnect || !d->settingsDatabase) {
            // The assignment destroys an earlier connection object together with the default
            // transaction it owns. A reconnect that finds no object takes this path too.
            d->settingsDatabase = NewConnection(QStringLiteral("DatabaseSettings"));
        }
        d->settingsDatabase->SetDatabaseName(DatabaseConnectionString(server, port, d->nameSettingsDatabase));
        d->settingsDatabase->SetParams(ConnectionParams(user, password));
        if (!OpenConnection(*d->settingsDatabase, dbtSettings, server, d->nameSettingsDatabase, port, user))
            return false;

        // The login is remembered after the open has succeeded, so a refused password does not
        // replace the values Reconnect uses. It has to happen before LoadUserRoles, which looks
        // the roles up by d->user.
        if (!reconnect) {
            d->server = server;
            d->user = user;
            d->password = password;
            d->port = port;
        }
        Announce(QStringLiteral("Inicializuji skupiny uživatelů.."));
        LoadUserRoles();
        // This test judges the list that LoadUserRoles has just filled. It returns nothing and
        // refuses by calling Terminate, so the check of d->terminated that follows is what stops
        // the login.
        TestUsersRole();
        if (d->terminated || !NoUnfinishedUpdate(dbtSettings, server, d->nameSettingsDatabase, port))
            return false;
        switch (TestAndUpdateDatabaseVersion(dbtSettings)) {
        case udrDatabaseUpdated:
            // The flag outlives the second connection below. ConnectBaseSteps reads it and
            // restarts the application once the company database has passed its own version check.
            d->restartAfterSettingsDBUpdate = true;
            DisconnectSettings(false);
            return ConnectSettings(server, user, password, port, false);
        case udrError:
            acMessageDlg(ApplicationEnds, mtInformation, {mbOK}, 0);
            Terminate();
            return false;
        case udrNoUpdate:
            break;
        }
        // A reconnect without existing settings builds the models as a first login does. Each
        // model gets its own transaction, so one can be freed or made inactive without disturbing
        // the others.
        if (!reconnect || !d->settings) {
            Announce(QStringLiteral("Inicializuji nastavení.."));
            d->settings = new TacSettings(this);
            d->settings->setObjectName(QStringLiteral("Settings"));
            d->settings->SetTransaction(
                NewModelTransaction(QStringLiteral("traSettings"), d->settingsDatabase.get()));
            d->settings->SetDomain(QStringLiteral("AppCentre"));
            d->settings->SetActive(true);

            Announce(QStringLiteral("Inicializuji databázové výjjimky.."));
            auto* exceptions = new TacDBExceptions(this);
            exceptions->setObjectName(QStringLiteral("dbExceptionsSettingsDatabase"));
            exceptions->SetTransaction(NewModelTransaction(QStringLiteral("traDBExceptionsSettingsDatabse"),
                                                           d->settingsDatabase.get()));
            exceptions->SetActive(true);
            d->dbExceptionsSettings = exceptions;

            Announce(QStringLiteral("Načítám seznam firem.."));
            CreateCompanies(NewModelTransaction(QStringLiteral("traCompanies"), d->settingsDatabase.get()));

            Announce(QStringLiteral("Inicializuji uživatelská nastavení.."));
            d->userSettings = new TacUserSettings(this);
            d->userSettings->setObjectName(QStringLiteral("usAppCentreInfo"));
            d->userSettings->SetTransaction(
                NewModelTransaction(QStringLiteral("traUserSettings"), d->settingsDatabase.get()));
            d->userSettings->SetDomain(QStringLiteral("AppCentre"));
            d->userSettings->SetActive(true);
        } else {
            d->settings->SetActive(true);
            ActivateCompanies(true);
            if (d->userSettings)
                d->userSettings->SetActive(true);
            if (d->dbExceptionsSettings)
                d->dbExceptionsSettings->SetActive(true);
        }
        // The flag must be set before the next call, because LoadSettingsBelongsToSettings returns
        // at once while it is false.
        d->connectedToSettings = true;
        LoadSettingsBelongsToSettings();

        // The last choices are already loaded, so the record carries the company used last time;
        // -1 stands for no company and is stored as NULL. A lock held by another user costs just
        // this record: the user is told and the login goes on.
        if (!WriteUnlessLocked(*d->settingsDatabase, QStringLiteral("Záznam o přihlášení"),
                               [this](TacTransaction& transaction) {
                                   TacStoredProc log(this);
                                   log.SetTransaction(&transaction);
                                   log.SetStoredProcName(QStringLiteral("P_CONNECTIONS_INSERT"));
                                   log.ParamByName(QStringLiteral("AID_COMPANY"))
                                       .SetValue(d->companyID == -1 ? kis::Variant::Null()
                                                                    : kis::Variant(d->companyID));
                                   log.ExecProc();
                               }))
            acInformationMessage(LoginRecordLocked);
        // What the login read through the database's own transaction (the user's roles, the version)
        // must not stay a snapshot that later reads of the program list would see.
        TacTransaction* transaction = d->settingsDatabase->DefaultTransaction();
        if (transaction && transaction->InTransaction())
            transaction->Commit();
        return true;
    } catch (const std::exception& error) {
        ReportError(error, CannotConnectSettings);
        return false;
    }
}

// Keeps the wait cursor up for the whole connection and turns an exception from a step into a
// message and false. A step that returns false itself passes through without a further message
// here.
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

// Connects one company database, from its identifier to the user's checked identity. Apart from
// errors, it returns false for an unknown database, a requested restart, a termination or a user
// missing from the list of persons, so false does not imply that an error was shown.
bool TacAppCentre::ConnectBaseSteps(const QString& server, int companyDatabaseID, const QString& user,
                                    const QString& password, int port, bool reconnect)
{
    const std::optional<QString> databaseName = CompanyDatabaseName(companyDatabaseID);
    if (!databaseName)
        return false;
    SetCompanyDatabaseID(companyDatabaseID);
    // A database that belongs to no company leaves the company at -1, the same value
    // DisconnectBase sets.
    SetCompanyID(CompanyOfDatabase(companyDatabaseID).value_or(-1));
    Announce(QStringLiteral("Připojuji se k datové databázi \"%1\"..").arg(*databaseName));

    const QString connection = DatabaseConnectionString(server, port, *databaseName);
    // OpenConnection takes a connected database for the right one, so a connection to another
    // company's database must be closed before the new name is set.
    if (d->baseDatabase && d->baseDatabase->Connected() && d->baseDatabase->DatabaseName() != connection)
        d->baseDatabase->Close(); // another company database
    if (!reconnect || !d->baseDatabase) {
        // Models of an earlier connection would read through the one that goes now.
        FreeBaseModels();
        d->baseDatabase = NewConnection(QStringLiteral("dbBase"));
    }
    d->baseDatabase->SetDatabaseName(connection);
    d->baseDatabase->SetParams(ConnectionParams(user, password));

    // A company database on a server reads the user's roles from the settings database itself as he
    // connects; only the embedded engine's databases need the memberships copied.
    if (kis::fb::Attachment::IsEmbedded(connection)) {
        Announce(QStringLiteral("Synchronizuji databázové role.."));
        // The synchronisation works through connections of its own and needs just the connection
        // string. Its failure is logged and does not stop the login, since the roles may already
        // be in order from an earlier run.
        if (!SynchronizeDBRoles(connection) && d->defaultLogger)
            d->defaultLogger->Writeln(QStringLiteral("Nepodařilo se synchronizovat databázové role!"));
    }

    // The evaluation stops at the first failure, so the test for an unfinished update does not run
    // on a database that did not open.
    if (!OpenConnection(*d->baseDatabase, dbtBase, server, *databaseName, port, user) ||
        !NoUnfinishedUpdate(dbtBase, server, *databaseName, port))
        return false;

    switch (TestAndUpdateDatabaseVersion(dbtBase)) {
    case udrDatabaseUpdated:
        Announce(QStringLiteral("Aplikace bude nyní restartována.."));
        d->restartAfterSettingsDBUpdate = true;
        break;
    case udrError:
        acMessageDlg(ApplicationEnds, mtInformation, {mbOK}, 0);
        Terminate();
        return false;
    case udrNoUpdate:
        break;
    }
    // The flag may come from the update of the company database just above or from the settings
    // database updated earlier in ConnectSettings. Testing it here lets both updates finish under
    // a single restart. The result is false because this run of the application does not go on to
    // use the connection.
    if (d->restartAfterSettingsDBUpdate) {
        Announce(QStringLiteral("Aplikace bude nyní restartována.."));
        Restart(true);
        return false;
    }
    if (d->terminated)
        return false;

    Announce(QStringLiteral("Načítám data.."));
    d->baseDatabase->Cache().SetActive(true);

    // The settings model stands for the whole group: if it exists, the models of the previous
    // connection were kept and need just to be activated. A reconnect without it builds the group
    // from the start.
    if (reconnect && d->dbSettings) {
        for (TacCustomSettings* model : std::initializer_list<TacCustomSettings*>{d->dbSettings})
            model->SetActive(true);
        // Periods come back before the books that follow them, the reverse of the order in
        // DisconnectBase.
        if (d->periods)
            d->periods->SetActive(true);
        if (d->books)
            d->books->SetActive(true);
        if (d->units)
            d->units->SetActive(true);
        if (d->states)
            d->states->SetActive(true);
        if (d->dbExceptionsBase)
            d->dbExceptionsBase->SetActive(true);
    } else {
        // Resources have a test of their own, so an existing instance is kept. They are also
        // configured without being activated here, and the reconnect branch leaves them alone.
        if (!d->resources) {
            Announce(QStringLiteral("Inicializuji zdroje.."));
            d->resources = new TacResources(this);
            d->resources->setObjectName(QStringLiteral("Resources"));
            d->resources->SetTransaction(
                NewModelTransaction(QStringLiteral("traResources"), d->baseDatabase.get()));
            d->resources->SetReadValues(false);
            d->resources->SetReadSubnodes(false);
        }
        Announce(QStringLiteral("Inicializuji databázová nastavení.."));
        d->dbSettings = new TacDBSettings(this);
        d->dbSettings->setObjectName(QStringLiteral("DBSettings"));
        d->dbSettings->SetTransaction(
            NewModelTransaction(QStringLiteral("traDBSettings"), d->baseDatabase.get()));
        d->dbSettings->SetActive(true);

        Announce(QStringLiteral("Inicializuji období.."));
        d->periods = new TacPeriods(this);
        d->periods->setObjectName(QStringLiteral("Periods"));
        d->periods->SetTransaction(NewModelTransaction(QStringLiteral("traPeriods"), d->baseDatabase.get()));
        d->periods->SetActive(true);

        Announce(QStringLiteral("Inicializuji knihy.."));
        d->books = new TacBooks(this);
        d->books->setObjectName(QStringLiteral("Books"));
        d->books->SetTransaction(NewModelTransaction(QStringLiteral("traBooks"), d->baseDatabase.get()));
        // The books must know their periods before they become active, as they follow them.
        // FreeBaseModels therefore deletes the books first.
        d->books->SetPeriods(d->periods);
        d->books->SetActive(true);

        Announce(QStringLiteral("Inicializuji útvary.."));
        d->units = new TacUnits(this);
        d->units->setObjectName(QStringLiteral("Units"));
        d->units->SetTransaction(NewModelTransaction(QStringLiteral("traUnits"), d->baseDatabase.get()));
        d->units->SetActive(true);

        Announce(QStringLiteral("Inicializuji stavy dokladů.."));
        d->states = new TacStates(this);
        d->states->setObjectName(QStringLiteral("States"));
        d->states->SetTransaction(NewModelTransaction(QStringLiteral("traStates"), d->baseDatabase.get()));
        d->states->SetActive(true);

        Announce(QStringLiteral("Inicializuji databázové výjjimky.."));
        auto* exceptions = new TacDBExceptions(this);
        exceptions->setObjectName(QStringLiteral("dbExceptionsBaseDatabase"));
        exceptions->SetTransaction(
            NewModelTransaction(QStringLiteral("traDBExceptionsBaseDatabse"), d->baseDatabase.get()));
        exceptions->SetActive(true);
        d->dbExceptionsBase = exceptions;
    }

    ConnectReports();
    // SetUser and LoadSettingsBelongsToBase both check this flag and would skip the identity and
    // the last period if it were still false. It is set even before the user is verified;
    // DisconnectBase clears it again if he is refused.
    d->connectedToBase = true;
    Announce(QStringLiteral("Ověřuji přihlášeného uživatele.."));
    if (CheckConnectedUser(user)) {
        SetUser(user);
        LoadSettingsBelongsToBase();
        // SetUser reports a failed identity lookup by calling Terminate and returns nothing, so
        // the outcome is read from the flag.
        return !d->terminated;
    }
    ShowErrorMessage(QStringLiteral("Uživatel \"%1\" není členem číselníku osob!").arg(user));
    CloseAllModules();
    DisconnectBase(true);
    return false; // the user was not let in, whatever the disconnection did
}

// Connects again with the login remembered in d after the connections were closed but kept. The
// company database is opened first, then the program version is checked and the modules are
// loaded, and after that ConnectBase activates the models.
bool TacAppCentre::Reconnect(int companyDatabaseID, bool connectSettingsFirst)
{
    if (connectSettingsFirst && !d->connectedToSettings &&
        !ConnectSettings(d->server, d->user, d->password, d->port, true)) {
        ShowErrorMessage(CannotConnectSettings);
        return false;
    }
    try {
        // The identifiers are set after the settings are connected, because ConnectSettings loads
        // the last used company and database and would overwrite the choice. DisconnectBase has
        // also reset them to -1, and the ConnectBase call below reads the database from d.
        SetCompanyDatabaseID(companyDatabaseID);
        SetCompanyID(CompanyOfDatabase(companyDatabaseID).value_or(-1));
        // The modules are read from the resources of the database chosen, before its models connect.
        if (d->baseDatabase && !d->baseDatabase->Connected()) {
            // A database without a known name is passed over here; ConnectBaseSteps looks the name
            // up again and returns false for it.
            if (const std::optional<QString> name = CompanyDatabaseName(companyDatabaseID)) {
                d->baseDatabase->SetDatabaseName(DatabaseConnectionString(d->server, d->port, *name));
                if (!OpenConnection(*d->baseDatabase, dbtBase, d->server, *name, d->port, d->user) ||
                    !NoUnfinishedUpdate(dbtBase, d->server, *name, d->port))
                    return false;
            }
        }
        // With testModul set, neither the version nor the modules are examined. Otherwise -1 stops
        // with a message, 1 stops without one from here, and other results go on to load the
        // modules.
        if (!d->testModul) {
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
        return ConnectBase(d->server, d->companyDatabaseID, d->user, d->password, d->port, true);
    } catch (const std::exception& error) {
        ReportError(error, CannotConnectBase);
        Terminate();
        return false;
    }
}

// Switches to another company database while the application runs: modules are closed, the
// connections are put to rest with their objects kept, and Reconnect brings them up for the new
// choice. A failure to close or disconnect ends the application, while a failed Reconnect is
// returned to the caller as false.
bool TacAppCentre::ChangeCompanyDatabase(int companyDatabaseID, bool reconnectSettings)
{
    TacSQLWaitCursor cursor;
    OnSplashScreenText = [this](const QString& text) { InfoTextToProgressAction(text); };
    BeginProgressAction(QStringLiteral("Změna databáze"));
    bool result = false;
    // The order matters: modules go before the database they work on, and if they refuse to close,
    // DisconnectBase is not called at all.
    if (!CloseAllModules() || !DisconnectBase(true)) {
        Terminate();
    } else if (reconnectSettings && !DisconnectSettings(true)) {
        Terminate();
    } else {
        result = Reconnect(companyDatabaseID, reconnectSettings);
        // The choice is withdrawn so that the identifier does not point to a database that was not
        // connected.
        if (!result)
            d->companyDatabaseID = -1;
    }
    EndProgressAction();
    OnSplashScreenText = nullptr;
    return result;
}

// With keep the models become inactive and the database closes, but the objects and the remembered
// login stay for Reconnect. Without keep the login, roles, modules, models and the connection
// itself are discarded, and a new ConnectSettings has to start with fresh values.
bool TacAppCentre::DisconnectSettings(bool keep)
{
    if (TestAdministration()) {
        ShowErrorMessage(AdministrationRefused);
        return false;
    }
    try {
        if (keep) {
            for (TacCustomSettings* model :
                 std::initializer_list<TacCustomSettings*>{d->userSettings, d->settings})
                if (model)
                    model->SetActive(false);
            if (d->dbExceptionsSettings)
                d->dbExceptionsSettings->SetActive(false);
            ActivateCompanies(false);
            if (d->settingsDatabase && d->settingsDatabase->DefaultTransaction())
                d->settingsDatabase->Close();
        } else {
            d->server.clear();
            d->user.clear();
            d->password.clear();
            d->userRoles.clear();
            FreeModel(d->userSettings, QStringLiteral("traUserSettings"));
            ClearModules();
            FreeModel(d->settings, QStringLiteral("traSettings"));
            FreeModel(d->dbExceptionsSettings, QStringLiteral("traDBExceptionsSettingsDatabse"));
            FreeCompanies();
            // The connection goes last because the model transactions freed above use it as their
            // default database.
            d->settingsDatabase.reset();
        }
        d->connectedToSettings = false;
        return true;
    } catch (const std::exception& error) {
        ReportError(error, {});
        return false;
    }
}

// Ends the work with the company database, either keeping the inactive models for a reconnect or
// deleting them. In both cases the chosen company and database are reset to -1, so whoever needs
// these identifiers must read or save them beforehand.
bool TacAppCentre::DisconnectBase(bool keep)
{
    if (TestAdministration()) {
        ShowErrorMessage(AdministrationRefused);
        return false;
    }
    try {
        SetCompanyDatabaseID(-1);
        SetCompanyID(-1);
        d->versionBaseDatabase.clear();
        d->versionSettingsDatabase.clear();
        d->dateBaseDatabase = {};
        d->dateSettingsDatabase = {};
        DisconnectReports();
        if (keep) {
            if (d->dbSettings)
                d->dbSettings->SetActive(false);
            // The books follow the periods, so they go inactive first.
            if (d->books)
                d->books->SetActive(false);
            if (d->periods)
                d->periods->SetActive(false);
            if (d->units)
                d->units->SetActive(false);
            if (d->states)
                d->states->SetActive(false);
            if (d->dbExceptionsBase)
                d->dbExceptionsBase->SetActive(false);
            if (d->baseDatabase && d->baseDatabase->DefaultTransaction())
                d->baseDatabase->Close();
        } else {
            // Models and their transactions refer to the connection and so must be gone before it
            // is destroyed.
            FreeBaseModels();
            d->baseDatabase.reset();
        }
        d->connectedToBase = false;
        return true;
    } catch (const std::exception& error) {
        ReportError(error, {});
        return false;
    }
}

// Deletes the models built by ConnectBaseSteps together with their transactions. The transaction
// names must repeat those given there exactly, including the spelling
// "traDBExceptionsBaseDatabse"; a differing name would leave the transaction alive.
void TacAppCentre::FreeBaseModels()
{
    FreeModel(d->books, QStringLiteral("traBooks"));
    FreeModel(d->periods, QStringLiteral("traPeriods"));
    FreeModel(d->units, QStringLiteral("traUnits"));
    FreeModel(d->dbSettings, QStringLiteral("traDBSettings"));
    FreeModel(d->resources, QStringLiteral("traResources"));
    FreeModel(d->states, QStringLiteral("traStates"));
    FreeModel(d->dbExceptionsBase, QStringLiteral("traDBExceptionsBaseDatabse"));
}

bool TacAppCentre::Logout()
{
    // The choices are saved first, because DisconnectBase resets the company and database to -1
    // and DisconnectSettings deletes the model they are written to.
    SaveSettings();
    // The steps run from the modules down to the settings database and stop at the first refusal.
    // A partly closed application is not left running: the failure ends it.
    if (CloseAllModules() && DisconnectBase(false) && DisconnectSettings(false))
        return true;
    Terminate();
    return false;
}

void TacAppCentre::LoadUserRoles()
{
    // Clearing the list first makes a failed read strict: unless USERS was already read before the
    // error, TestUsersRole refuses the user, and without ADMINISTRATORS in the list he is not an
    // administrator.
    d->userRoles.clear();
    try {
        TacSelectProc roles(this);
        roles.SetTransaction(d->settingsDatabase->DefaultTransaction());
        roles.SetProcName(QStringLiteral("PUSER_ROLES"));
        roles.ParamByName(QStringLiteral("AUSER_NAME")).SetValue(d->user);
        // The names are trimmed because role names may come padded with spaces, and the later
        // comparisons need the bare text.
        for (roles.Open(); !roles.Eof(); roles.Next())
            d->userRoles << roles.FieldByName(QStringLiteral("ROLE_NAME")).AsString().trimmed();
        roles.Close();
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Nepodařilo se načíst role uživatele!"));
    }
    d->userIsAdministrator = d->userRoles.contains(RoleAdministrators, Qt::CaseInsensitive);
}

void TacAppCentre::TestUsersRole()
{
    if (d->userRoles.contains(RoleUsers, Qt::CaseInsensitive))
        return;
    ShowErrorMessage(QStringLiteral("Uživatel %1 není členem skupiny \"%2\"!").arg(d->user, RoleUsers));
    Terminate();
}

// Asks the company database whether the user is among its persons; a positive ARESULT means yes.
// An exception counts as no, so a check that cannot be made does not let the user in.
bool TacAppCentre::CheckConnectedUser(const QString& user)
{
    try {
        TacStoredProc check(this);
        check.SetTransaction(d->baseDatabase->DefaultTransaction());
        check.SetStoredProcName(QStringLiteral("P_GLO_OSOBY_CHECK"));
        check.ParamByName(QStringLiteral("AUSER_NAME")).SetValue(user);
        TacTransaction* transaction = d->baseDatabase->DefaultTransaction();
        // The default transaction may already be running for somebody else. Just the one started
        // here is committed, so the other work is not ended by this check.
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

// Remembers the user and, once the company database is connected, reads his person and name from
// it and his last connection from the settings database. Without that connection just the name is
// stored. A failed lookup ends the application.
void TacAppCentre::SetUser(const QString& user)
{
    d->user = user;
    if (!d->connectedToBase)
        return;
    TacSQLWaitCursor cursor;
    try {
        // Runs one procedure with the user's name and hands the object back, so that its output
        // parameters can still be read after the commit. As in CheckConnectedUser, a transaction
        // that was already running is left open.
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
        const auto person = run(*d->baseDatabase, QStringLiteral("P_GLO_OSOBY_READ_FULLNAME"), user);
        // A user without a person gets the identifier 0. In the same way a missing time stamp
        // below gives an invalid QDateTime, meaning no known earlier connection.
        d->userPersonID = person->ParamByName(QStringLiteral("AID")).Value().IsEmptyOrNull()
                              ? 0
                              : person->ParamByName(QStringLiteral("AID")).Value().AsInt();
        d->userFullName = person->ParamByName(QStringLiteral("AFULL_NAME")).AsString();
        const auto connection = run(*d->settingsDatabase, QStringLiteral("P_CONNECTIONS_READ"), user);
        const kis::Variant last = connection->ParamByName(QStringLiteral("ATIME_STAMP")).Value();
        d->lastConnection = last.IsEmptyOrNull() ? QDateTime() : last.AsDateTime();
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Nepodařilo se zjistit identitu uživatele!"));
        Terminate();
    }
}

// Makes the roles and memberships of an embedded company database match the settings database,
// which is the model. Both are read, the differences are worked out here, and missing entries are
// created or granted while extra ones are dropped or revoked. It returns false on failure and
// leaves the reporting to the caller.
bool TacAppCentre::SynchronizeDBRoles(const QString& baseDatabaseName)
{
    if (!d->settingsDatabase)
        return false;
    const QStringList administrator{QStringLiteral("user_name=") + SystemAdmin(),
                                    QStringLiteral("password=") + SystemPassword()};
    // These are separate connections under the system administrator, independent of the user's
    // login. Locals are destroyed in reverse order, so the transactions declared below go before
    // the databases they use.
    TacDatabase settings(this);
    settings.setObjectName(QStringLiteral("dbSettingsSychronizeDBRoles"));
    settings.SetDatabaseName(d->settingsDatabase->DatabaseName());
    settings.SetParams(administrator);
    TacDatabase base(this);
    base.setObjectName(QStringLiteral("dbBaseSychronizeDBRoles"));
    base.SetDatabaseName(baseDatabaseName);
    base.SetParams(administrator);
    TacTransaction settingsRead(this);
    TacTransaction baseRead(this);
    TacTransaction work(this);
    // Changes have a transaction of their own, so committing them does not end the reading ones.
    // With read_committed, baseRead sees the roles that work has created or dropped by the time
    // the memberships are read.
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
                // System tables pad names with spaces, so the values are trimmed before they are
                // compared or quoted.
                for (int c = 0; c < columns; ++c)
                    row << query.Fields(c).AsString().trimmed();
                rows << row;
            }
            query.Close();
            return rows;
        };
        // Compares at most the first two columns, without regard to case. A role row has one
        // column; for a membership the role and the user decide and the grant option does not, so
        // {"USERS", "USER1", "0"} matches {"users", "user1", "2"}.
        auto contains = [](const QList<QStringList>& rows, const QStringList& wanted) {
            return std::any_of(rows.begin(), rows.end(), [&](const QStringList& row) {
                for (qsizetype i = 0; i < wanted.size() && i < 2; ++i)
                    if (row.value(i).compare(wanted[i], Qt::CaseInsensitive) != 0)
                        return false;
                return true;
            });
        };
        // Each statement is committed separately. If a later one fails, the earlier changes stay,
        // and the next run works out the remaining differences from the new state.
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
        // Roles are created before the memberships are handled, since a GRANT needs its role to
        // exist in the company database.
        for (const QStringList& role : settingsRoles)
            if (!contains(baseRoles, role) && IsCatalogueName(role[0]))
                execute(QStringLiteral("CREATE ROLE ") + kis::fb::QuoteIdentifier(role[0]));
        for (const QStringList& role : baseRoles)
            if (!contains(settingsRoles, role) && IsCatalogueName(role[0]))
                execute(QStringLiteral("DROP ROLE ") + kis::fb::QuoteIdentifier(role[0]));

        // Privilege 'M' marks membership in a role; in such rows the relation name column holds
        // the role. The same query runs on both databases, so their rows can be compared column by
        // column.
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
            // The value 2 marks a member who may pass the role on, and the copied grant keeps that
            // right.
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

// Stores the choices offered at the next start. The company, the database and the window state are
// kept once per user settings, while the period and segment are kept for each company database,
// since their identifiers have meaning just within it. Without active user settings nothing is
// written.
void TacAppCentre::SaveSettings()
{
    if (!d->userSettings || !d->userSettings->Active())
        return;
    d->userSettings->SetValue(QStringLiteral("LastCompanyID"), d->companyID);
    d->userSettings->SetValue(QStringLiteral("LastCompanyDatabaseID"), d->companyDatabaseID);
    d->userSettings->SetValue(SettingDependOnDatabase(QStringLiteral("LastPeriodID")), d->defaultPeriod);
    d->userSettings->SetValue(SettingDependOnDatabase(QStringLiteral("LastSegmentID")),
                              d->defaultPeriodSegment);
    d->userSettings->SetValue(QStringLiteral("LastMDIState"), d->isMDIMaximized);
}

// Restores the last company, database and window state. A value that was not stored leaves the
// current one unchanged, and an error is reported without stopping the login.
void TacAppCentre::LoadSettingsBelongsToSettings()
{
    if (!d->userSettings || !d->userSettings->Active() || !d->connectedToSettings)
        return;
    try {
        const kis::Variant company = d->userSettings->GetValue(QStringLiteral("LastCompanyID"));
        if (!company.IsEmptyOrNull())
            SetCompanyID(company.AsInt());
        const kis::Variant database = d->userSettings->GetValue(QStringLiteral("LastCompanyDatabaseID"));
        if (!database.IsEmptyOrNull())
            SetCompanyDatabaseID(database.AsInt());
        const kis::Variant mdi = d->userSettings->GetValue(QStringLiteral("LastMDIState"));
        if (!mdi.IsEmptyOrNull())
            d->isMDIMaximized = mdi.AsBool();
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Nepodařilo se načíst nastavení programu!"));
    }
}

void TacAppCentre::LoadSettingsBelongsToBase()
{
    if (!d->userSettings || !d->userSettings->Active() || !d->connectedToBase || !d->periods)
        return;
    try {
        const QString periodKey = SettingDependOnDatabase(QStringLiteral("LastPeriodID"));
        const kis::Variant period = d->userSettings->GetValue(periodKey);
        // Three cases are told apart. A key not yet stored for this database selects the period
        // containing today's date. A stored period is used if it still exists. A stored value that
        // is empty or refers to a period that is gone leaves the default period untouched.
        if (!d->userSettings->ValueExists(periodKey))
            SetDefaultPeriod(PeriodOfDate(QDate::currentDate()));
        else if (!period.IsEmptyOrNull() && PeriodExists(period.AsInt()))
            SetDefaultPeriod(period.AsInt());
        const kis::Variant segment =
            d->userSettings->GetValue(SettingDependOnDatabase(QStringLiteral("LastSegmentID")));
        if (!segment.IsEmptyOrNull())
            SetDefaultPeriodSegment(segment.AsInt());
    } catch (const std::exception& error) {
        ReportError(error, QStringLiteral("Nepodařilo se načíst nastavení programu!"));
    }
}
