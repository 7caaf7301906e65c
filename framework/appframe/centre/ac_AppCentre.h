#pragma once

#include "ac_CentreLink.h"

#include <QDateTime>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class TacAppCentre;
class TacBooks;
class TacCompanies;
class TacCompanyInfos;
class TacDatabase;
class TacDBExceptions;
class TacDBSettings;
class TacFormInfo;
class TacHelpWindow;
class TacImageList;
class TacLogger;
class TacMessages;
class TacModuleCentre;
class TacPackageInfo;
class TacPeriods;
class TacProgressAction;
class TacProgressManager;
class TacReports;
class TacResources;
class TacSettings;
class TacStates;
class TacTransaction;
class TacUnits;
class TacUserSettings;
class TFocusHighLighter;

// The one application centre; none before its constructor and after its destructor.
extern TacAppCentre* AppCentre;
// Whether a centre made from now on highlights the focused edit field (on by default).
extern bool UseFocusHighLighting;

// The centre's two connections.
struct TacCentreDatabases
{
    TacDatabase* Base = nullptr;
    TacDatabase* Settings = nullptr;
};

enum TDatabaseType
{
    dbtSettings,
    dbtBase
};

enum TUpdateDatabaseResult
{
    udrNoUpdate = 0,
    udrDatabaseUpdated = 1,
    udrError = 2
};

using TNotifyEvent = std::function<void(QObject* sender)>;
using TCloseModuleEvent = std::function<void(TacModuleCentre* module)>;
using TSplashScreenTextEvent = std::function<void(const QString& text)>;
using TSplashScreenDBVersionEvent = std::function<void(const QString& text)>;

// The application object: connections to the settings and company databases, message texts by
// key and the models all agendas share, with the state other packages read. Models of the
// company database that are not connected are none.
class TacAppCentre : public QObject, public TacCentreLink
{
    Q_OBJECT
public:
    // `programPath` stands for the program's folder (tests); empty means the folder of the
    // program file. A missing "messages.xml" there is reported and ends the application.
    explicit TacAppCentre(QObject* owner = nullptr, const QString& programPath = {});
    ~TacAppCentre() override;

    TacLogger* DefaultLogger() const;
    // Also the global default logger.
    void SetDefaultLogger(TacLogger* logger);
    // The program folder with a trailing "/".
    const QString& ProgramPath() const;
    // The updater program beside this one; its name is lower-case because the update folder
    // "Update" lies beside it too.
    QString UpdaterPath() const;
    // Where new program files wait for the updater.
    QString UpdateFolder() const;
    // Left by the updater while it replaces program files; found at a start, the copy was cut short.
    QString UpdateJournalPath() const;
    // A copy of program files cut short (its journal found at a start) is handed to the updater to
    // finish or undo before the program runs from a mix of versions, but one journal only once: a
    // journal that is still there after the updater had it cannot be worked off, and the user is told
    // what to do by hand. True when the program may go on (no journal); false when it must end.
    bool HandOverUnfinishedCopy();
    // The help pages beside the program: "<context>.html" for each help context and the contents
    // "index.html"; with a trailing "/".
    QString HelpFolder() const;
    // Whether the help's contents page was there at the start.
    bool HelpFileExists() const;

    // Message texts of "messages.xml" in the program folder.
    QString GetMessage(const QString& key) override;
    TacMessages& Messages();

    // Log line and error box.
    void ShowErrorMessage(const QString& text) override;
    // Ends the application once: the message texts close, the form hooks are cleared and the
    // event loop is told to quit (also one that only starts later).
    virtual void Terminate();
    // Whether Terminate has run.
    bool Terminated() const;

    // --- start-up, connections and shutdown ---
    bool ConnectSettings(const QString& server, const QString& user, const QString& password, int port,
                         bool reconnect);
    bool ConnectBase(const QString& server, int companyDatabaseID, const QString& user,
                     const QString& password, int port, bool reconnect);
    bool Reconnect(int companyDatabaseID, bool connectSettingsFirst);
    bool ChangeCompanyDatabase(int companyDatabaseID, bool reconnectSettings);
    bool DisconnectSettings(bool keep);
    bool DisconnectBase(bool keep);
    bool Logout();
    void LoadUserRoles();
    void TestUsersRole();
    bool UserIsAdministrator() const;
    bool CheckConnectedUser(const QString& user);
    void SetUser(const QString& user);
    // Makes the roles and memberships of a company database those of the settings database.
    bool SynchronizeDBRoles(const QString& baseDatabaseName);
    void SaveSettings();
    void LoadSettingsBelongsToSettings();
    void LoadSettingsBelongsToBase();
    // The company database's name, a "." and the name; the name alone without a company database.
    QString SettingDependOnDatabase(const QString& name) const;
    // The connection string of a database on the centre's server: "server/port:name", or for the
    // embedded engine (no server) the file of that name in the data folder.
    QString DatabaseConnectionString(const QString& server, int port, const QString& name) const;
    // Where the embedded engine's databases live: the user's data folder unless set.
    QString DataFolder() const;
    void SetDataFolder(const QString& folder);
    TacSettings* Settings() const;
    TacUserSettings* UserSettings() const;

    // Starts the updater in restart mode (the program's path and "-r"), then ends the application
    // when asked to. Without the updater the missing file is shown and the program goes on.
    virtual void Restart(bool terminate);
    // The program files against the settings database's: 0 current, 1 updated (the program must
    // end), -1 the check failed.
    int CheckProgramVersion();
    // The last check wrote new program files: they take effect once the program has ended and the
    // updater has copied them (a company change that gave False stopped for them).
    bool ProgramFilesUpdated() const;
    // The largest program file the check fetches, in MiB: the system setting "MaxProgramFileMB" of
    // the domain "AppCentre", 512 unless set.
    qint64 MaxProgramFileMB() const;
    // The file in the data folder where the digests of this program folder's files are remembered.
    QString ProgramDigestStore() const;
    // Shows a progress text in the centre's progress action while a company changes.
    void InfoTextToProgressAction(const QString& text);

    // --- database version ---
    TUpdateDatabaseResult TestAndUpdateDatabaseVersion(TDatabaseType databaseType);
    // True when the versions are equal; result 0 equal, 1 the database is older, -1 newer,
    // 2 not comparable.
    static bool CompareVersions(const QString& programVersion, const QString& dbVersion, int& result);
    bool GetSettingsDBVesion(QString& version, QDateTime& date);
    bool GetBaseDBVesion(QString& version, QDateTime& date);
    // The backup folder the database names, with a trailing "/"; empty on failure.
    QString GetBackupDir(TDatabaseType databaseType);
    // True when the database carries no update flag; otherwise offers the backup the flag names for
    // restoring and answers False (the application ends).
    bool UpdateFlagTest(const QString& server, const QString& databaseName, TDatabaseType databaseType,
                        int port);
    // True when this program left no unfinished update of the database, or when it has put the
    // database back as it was before that update (with the user's consent where that undoes work)
    // and online; otherwise False, after telling what to do (the application ends).
    bool UpdateJournalTest(const QString& server, const QString& databaseName, TDatabaseType databaseType,
                           int port);
    // Where an update of the database writes down where it stands: beside an embedded database's
    // file, in the data folder for a database on a server.
    QString UpdateJournalFileName(const QString& server, int port, const QString& databaseName) const;
    // The flag procedures, run as the system administrator on the database's connection string.
    bool UpdateFlagSet(const QString& connectionName, TDatabaseType databaseType,
                       const QString& backupFileName);
    bool UpdateFlagClear(const QString& connectionName, TDatabaseType databaseType, int port);
    // Runs the scripts of every version after the database's up to the program's.
    bool UpdateDatabase(TDatabaseType databaseType, const QString& programVersion, const QString& dbVersion,
                        const QString& dbName, const QString& connectionName);
    bool RemoveBackup(const QString& fileName);
    // The program's own version ("1.0.0"); tests may set another.
    QString ProgramVersion() const;
    void SetProgramVersion(const QString& version);

    // --- services for windows and the host ---
    void AppException(QObject* sender, const std::exception& exception) override;
    // Shows the page of the help context ("<context>.html") in the help window, the contents when
    // the context has no page; nothing without help pages.
    void ShowHelp(int helpContext) override;
    // Shows a page of the help folder in the help window, the contents for an empty topic; False
    // when the page is no file of the folder.
    bool HTMLHelp_Topic(const QString& topic);
    // The help window once help was shown; none before.
    TacHelpWindow* HelpWindow() const;
    // The class of the focus highlighter, made when first needed.
    virtual const QMetaObject& GetFocusHighLighterClass() const;
    TFocusHighLighter* FocusHighLighter();
    // Highlights the control that has just got the focus.
    virtual void ScreenActiveControlChanged();
    void FormCloseNotification(TacForm* form) override;
    void FormLockChanged(TacForm* form) override;
    void FormClosed(const QObject* sender) override;
    void NextFormActivated(TacForm* form) override;
    // Sends (synchronously) or posts the message to every open form of the class (letter case
    // ignored); True when at least one form received it.
    bool SendMessageToFormClass(const QString& className, QEvent::Type message, std::intptr_t wParam,
                                std::intptr_t lParam);
    bool PostMessageToFormClass(const QString& className, QEvent::Type message, std::intptr_t wParam,
                                std::intptr_t lParam);
    // A window other than the main window, the splash screen and windows tagged 1000 is open.
    bool GetFormsRunnig() const;
    // Logs an action the user started.
    void AppOnActionExecute(const QAction* action) const;

    // --- connections ---
    TacDatabase* BaseDatabase() const;
    TacDatabase* SettingsDatabase() const;
    // Takes over a connection (the connecting steps create them).
    void SetBaseDatabase(std::unique_ptr<TacDatabase> database);
    void SetSettingsDatabase(std::unique_ptr<TacDatabase> database);
    // Both connections; none of them while the administration window works in its own mode.
    TacCentreDatabases GetDatabases() const;
    // Whether the user may bring a shut-down database back online: the database's own test
    // (P_TEST_ADMINISTRATOR, P_SYS$TEST_ADMINISTRATOR) run as the system administrator, with the
    // user name as a bound value. False when the test refuses the user or cannot run.
    static bool TestAdministrator(TDatabaseType databaseType, const QString& databaseName,
                                  const QString& user);
    // True while a window named "TfrmAdministration" exists whose "Mode" is above 0 or which has
    // no such property; the connection steps and the database getters refuse to work meanwhile.
    bool TestAdministration() const;

    bool ConnectedToSettings() const;
    void SetConnectedToSettings(bool value);
    bool ConnectedToBase() const;
    void SetConnectedToBase(bool value);
    bool Connected() const { return GetConnected(); }
    bool GetConnected() const;

    const QString& Server() const;
    int Port() const;
    const QString& User() const;
    const QString& Password() const;
    int UserPersonID() const;
    const QString& UserFullName() const;
    const QStringList& UserRoles() const;
    // The role at the index; empty outside the list.
    QString GetUserRoles(int index) const;
    int GetUserRolesCount() const;

    // --- company and period chosen ---
    int CompanyID() const;
    // Accepts a company the companies hold, or -1; anything else leaves the value.
    void SetCompanyID(int id);
    int CompanyDatabaseID() const;
    // Accepts a database the companies hold (its name and company information follow), or -1.
    void SetCompanyDatabaseID(int id);
    // Whether the database belongs to another company than the current one.
    bool IsNewCompany(int companyDatabaseID) const;
    int DefaultPeriod() const;
    // A period the periods hold, else -1; clears the segment.
    void SetDefaultPeriod(int id);
    int DefaultPeriodSegment() const;
    // A segment the periods hold, with its period; else both -1.
    void SetDefaultPeriodSegment(int id);

    // --- shared models ---
    TacBooks* GetBooks() const;
    TacPeriods* GetPeriods() const;
    TacCompanies* Companies() const;
    void SetCompanies(TacCompanies* companies);
    TacCompanyInfos* CompanyInfos() const;
    void SetCompanyInfos(TacCompanyInfos* companyInfos);
    TacDBSettings* DBSettings() const;
    TacReports* Reports() const;
    TacResources* Resources() const;
    TacStates* States() const;
    void SetStates(TacStates* states);
    TacUnits* Units() const;
    TacDBExceptions* DBExceptionsBaseDatabase() const;
    void SetDBExceptionsBaseDatabase(TacDBExceptions* exceptions);
    TacDBExceptions* DBExceptionsSettingsDatabase() const;
    void SetDBExceptionsSettingsDatabase(TacDBExceptions* exceptions);

    // --- modes and switches ---
    bool TestModul() const;
    void SetTestModul(bool value);
    bool DeveloperMode() const;
    void SetDeveloperMode(bool value);
    bool NoUpdate() const;
    void SetNoUpdate(bool value);
    bool ServiceMode() const;
    void SetServiceMode(bool value);
    bool RestartAfterSettingsDBUpdate() const;
    void SetRestartAfterSettingsDBUpdate(bool value);
    // The first read after start gives the restored flag; later reads ask the main window whether
    // its current MDI child is maximised.
    bool IsMDIMaximized();
    void SetIsMDIMaximized(bool value);

    // --- databases and files ---
    const QDateTime& LastConnection() const;
    void SetLastConnection(const QDateTime& value);
    const QString& VersionBaseDatabase() const;
    // Also raises OnSplashScreenVersionBaseDatabase.
    void SetVersionBaseDatabase(const QString& text);
    const QString& VersionSettingsDatabase() const;
    // Also raises OnSplashScreenVersionSystemDatabase.
    void SetVersionSettingsDatabase(const QString& text);
    const QDateTime& DateBaseDatabase() const;
    void SetDateBaseDatabase(const QDateTime& value);
    const QDateTime& DateSettingsDatabase() const;
    void SetDateSettingsDatabase(const QDateTime& value);
    const QString& NameBaseDatabase() const;
    void SetNameBaseDatabase(const QString& value);
    const QString& NameSettingsDatabase() const;
    void SetNameSettingsDatabase(const QString& value);
    const QString& IniFileName() const;
    // Also sets the path: the program folder and the name.
    void SetIniFileName(const QString& value);
    const QString& IniFilePath() const;
    void SetIniFilePath(const QString& value);
    const QString& LoggFileName() const;
    // Also the default logger's file.
    void SetLoggFileName(const QString& value);

    // --- what a host hands in ---
    QObject* GlobalImageList() const;
    void SetGlobalImageList(QObject* imageList);
    TacProgressManager* ProgressManager() const;
    void SetProgressManager(TacProgressManager* manager);

    // Raised by the base form's destructor with the form as sender.
    TNotifyEvent OnFormClose;
    // Raised by the base form when it is locked or unlocked.
    TNotifyEvent OnFormLockChange;
    TCloseModuleEvent OnModuleClose;
    TNotifyEvent OnNextFormActivated;
    // Progress texts of connections, version tests, updates and module loading.
    TSplashScreenTextEvent OnSplashScreenText;
    TSplashScreenDBVersionEvent OnSplashScreenVersionBaseDatabase;
    TSplashScreenDBVersionEvent OnSplashScreenVersionSystemDatabase;

    // --- modules and form classes ---
    // Builds the module list from the company database's resource domain "modules"; an existing
    // list is extended (CloseAllModules or ClearModules empty it). False without a company
    // database's resources or when the domain could not be read, which the user is shown.
    virtual bool LoadModules();
    // The same over a resource reader and company-database settings (none: no unit modes).
    bool LoadModulesFrom(TacResources* resources, TacDBSettings* dbSettings);
    // The form class registered under the name; a class not registered yet is looked for in the
    // modules and its package loaded once. With checkRights (and not TestModul) a class comes only
    // when its form information grants bit 0.
    const QMetaObject* GetClass(const QString& className, bool checkRights) override;
    // Modules in list order, their form classes in order; names compare without regard to case.
    TacFormInfo* FindFormInfo(const QString& formClassName) const;
    TacModuleCentre* FindModuleCentre(const QString& formClassName) const;
    TacPackageInfo* FindPackageInfo(const QString& formClassName) const;
    // None outside the list or without one.
    TacModuleCentre* GetModule(int index) const;
    TacModuleCentre* GetModuleByName(const QString& name) const;
    // -1 when none.
    int IndexOfModule(const QString& name) const;
    int IndexOfModule(const TacModuleCentre* module) const;
    int IndexOfModuleByCaption(const QString& caption) const;
    // The number of modules: 0, or -1 from GetModulesCount, before the first LoadModules.
    int GetCount() const;
    int GetModulesCount() const;
    // Closes the module's windows and frees it; False for an index or name not in the list.
    bool CloseModule(int index);
    bool CloseModule(const QString& name);
    // Frees every module with its windows and empties the list and the image lists, then closes
    // every other visible window but the main window, the splash screen and the host's windows
    // (acHostWindowTag). An error is shown and gives False.
    bool CloseAllModules();
    // Frees every module and the list itself and empties the image lists.
    void ClearModules();
    // Module pictures (32 by 32 and small) and form pictures (small).
    const TacImageList& ModuleLargeImages() const;
    const TacImageList& ModuleSmallImages() const;
    const TacImageList& FormSmallImages() const;

private:
    // The settings connection's or a company connection's parameter lines.
    static QStringList ConnectionParams(const QString& user, const QString& password);
    // A connection of the centre with its default transaction ("nowait").
    std::unique_ptr<TacDatabase> NewConnection(const QString& name);
    // A new transaction of the centre on a connection ("nowait", "read_committed").
    TacTransaction* NewModelTransaction(const QString& name, TacDatabase* database);
    // The stored reports of the company database: made at the first connection, activated at
    // every connection with a new queries transaction, deactivated on disconnection.
    void ConnectReports();
    void DisconnectReports();
    // Frees a model and the centre's transaction of that name.
    void FreeModel(QObject* model, const QString& transactionName);
    void Announce(const QString& text) const;
    // Opens a database after an unfinished update of it has been dealt with; a database shut down
    // for an update goes online when the user may and wants it so. False when the database is not
    // open: reported, and with an unfinished update the application ends.
    bool OpenConnection(TacDatabase& database, TDatabaseType type, const QString& server, const QString& name,
                        int port, const QString& user);
    // Asks to bring a shut-down database online and reopens it; False when refused or failed (shown).
    bool OfferOnline(TacDatabase& database, TDatabaseType type, const QString& server, const QString& name,
                     int port, const QString& user, const std::exception_ptr& refusal);
    // The update flag test; an update flag found ends the application.
    bool NoUnfinishedUpdate(TDatabaseType type, const QString& server, const QString& name, int port);
    // Frees the models of the company database with their transactions.
    void FreeBaseModels();
    bool ConnectBaseSteps(const QString& server, int companyDatabaseID, const QString& user,
                          const QString& password, int port, bool reconnect);
    // The update of an older database: exclusive use, backup proven by a test restore, restore over
    // the database, scripts, and back online in every case.
    TUpdateDatabaseResult UpdateDatabaseInPlace(TDatabaseType databaseType, const QString& programVersion,
                                                const QString& dbVersion);
    // The column of the first row of a selectable procedure on the centre's connection of that type;
    // none without rows. Raises when the procedure cannot be read.
    std::optional<QString> ReadFirstValue(TDatabaseType databaseType, const QString& readerName,
                                          const QString& procedure, const QString& column);
    // The name under which the services reach a database: its file for the embedded engine.
    QString ServiceName(const QString& server, const QString& databaseName) const;
    // The logical name of a database ("Settings" or the company database's name).
    QString LogicalDatabaseName(TDatabaseType databaseType) const;
    // Brings the database online unless it is.
    static bool EnsureOnline(const QString& server, const QString& serviceName, int port);
    void BeginProgressAction(const QString& caption);
    void EndProgressAction();
    // The companies model of the settings database.
    void CreateCompanies(TacTransaction* transaction);
    void ActivateCompanies(bool active);
    void FreeCompanies();
    // The period that contains the date, else the last period; -1 without periods.
    int PeriodOfDate(QDate date) const;
    // The refusal of the getters while the administration works in its own mode.
    bool RefusedByAdministration() const;
    // Lookups in the companies and periods models; nothing is found while they are not connected.
    bool CompanyExists(int id) const;
    // The name of the company database, none when no company holds it.
    std::optional<QString> CompanyDatabaseName(int databaseID) const;
    std::optional<int> CompanyOfDatabase(int databaseID) const;
    bool PeriodExists(int id) const;
    std::optional<int> PeriodOfSegment(int segmentID) const;
    friend class TacModuleCentre;
    // Frees a module and takes it off the list.
    void ReleaseModule(TacModuleCentre* module);
    // Frees the modules, the last first; the list stays.
    void FreeModules();
    void ClearImageLists();

    struct Private;
    std::unique_ptr<Private> d;
};
