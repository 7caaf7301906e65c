// The centre's state as callers read and set it.

#include "ac_AppCentrePrivate.h"

#include "appframe/ui/ac_ProgressManager.h"
#include "appframe/ui/ac_WaitNotice.h"
#include "core/UpdateNames.h"

// May be null: the code that writes to the log tests it first.
TacLogger* TacAppCentre::DefaultLogger() const
{
    return d->defaultLogger;
}

// Has to end with a slash, because the paths below are made by appending a name directly:
// "/opt/app/" gives "/opt/app/update" for the updater.
const QString& TacAppCentre::ProgramPath() const
{
    return d->programPath;
}

QString TacAppCentre::UpdaterPath() const
{
    return d->programPath + QStringLiteral("update");
}

// Ends with a slash, unlike UpdateJournalPath, so that file names can be appended.
QString TacAppCentre::UpdateFolder() const
{
    return d->programPath + QLatin1String(kis::update::UpdateFolderName) + u'/';
}

// As long as a file lies here, HandOverUnfinishedCopy refuses the normal start of the program.
QString TacAppCentre::UpdateJournalPath() const
{
    return d->programPath + QLatin1String(kis::update::CopyJournalName);
}

// HTMLHelp_Topic looks for its pages here, and the help window is created with this folder.
QString TacAppCentre::HelpFolder() const
{
    return d->programPath + QStringLiteral("help/");
}

// Gives the stored flag without looking at the disk; HTMLHelp_Topic tests the wanted page itself.
bool TacAppCentre::HelpFileExists() const
{
    return d->helpFileExists;
}

// Callers have to reckon with an empty text, as Restart does with its built-in replacement.
QString TacAppCentre::GetMessage(const QString& key)
{
    return d->messages.GetMessage(key);
}

TacMessages& TacAppCentre::Messages()
{
    return d->messages;
}

// Once this is true, AppException drops exceptions without showing them.
bool TacAppCentre::Terminated() const
{
    return d->terminated;
}

bool TacAppCentre::UserIsAdministrator() const
{
    return d->userIsAdministrator;
}

// Stores the text as given; the folder is neither checked nor created here.
void TacAppCentre::SetDataFolder(const QString& folder)
{
    d->dataFolder = folder;
}

// Can be null or inactive, so readers need a default of their own, as MaxProgramFileMB has.
TacSettings* TacAppCentre::Settings() const
{
    return d->settings;
}

TacUserSettings* TacAppCentre::UserSettings() const
{
    return d->userSettings;
}

void TacAppCentre::SetProgramVersion(const QString& version)
{
    d->programVersion = version;
}

// The centre keeps ownership, so callers must not delete the result. It is null while there is no
// base database, which ReadFirstValue tests for.
TacDatabase* TacAppCentre::BaseDatabase() const
{
    return d->baseDatabase.get();
}

// Owned by the centre and possibly null, under the same rules as BaseDatabase.
TacDatabase* TacAppCentre::SettingsDatabase() const
{
    return d->settingsDatabase.get();
}

bool TacAppCentre::ConnectedToSettings() const
{
    return d->connectedToSettings;
}

// Only records the state; the connection itself is neither opened nor closed here.
void TacAppCentre::SetConnectedToSettings(bool value)
{
    d->connectedToSettings = value;
}

bool TacAppCentre::ConnectedToBase() const
{
    return d->connectedToBase;
}

void TacAppCentre::SetConnectedToBase(bool value)
{
    d->connectedToBase = value;
}

// Needs both databases: a connection to the settings alone gives false.
bool TacAppCentre::GetConnected() const
{
    return d->connectedToSettings && d->connectedToBase;
}

// A blank name stands for the embedded engine, whose database files the program can reach
// directly; RemoveBackup and ServiceName decide by it.
const QString& TacAppCentre::Server() const
{
    return d->server;
}

int TacAppCentre::Port() const
{
    return d->port;
}

const QString& TacAppCentre::User() const
{
    return d->user;
}

const QString& TacAppCentre::Password() const
{
    return d->password;
}

int TacAppCentre::UserPersonID() const
{
    return d->userPersonID;
}

const QString& TacAppCentre::UserFullName() const
{
    return d->userFullName;
}

const QStringList& TacAppCentre::UserRoles() const
{
    return d->userRoles;
}

// An index outside the list, negative ones included, gives an empty string: with two roles, index
// 2 yields "" and no error.
QString TacAppCentre::GetUserRoles(int index) const
{
    return d->userRoles.value(index);
}

int TacAppCentre::GetUserRolesCount() const
{
    return static_cast<int>(d->userRoles.size());
}

int TacAppCentre::CompanyID() const
{
    return d->companyID;
}

int TacAppCentre::CompanyDatabaseID() const
{
    return d->companyDatabaseID;
}

int TacAppCentre::DefaultPeriod() const
{
    return d->defaultPeriod;
}

int TacAppCentre::DefaultPeriodSegment() const
{
    return d->defaultPeriodSegment;
}

TacCompanies* TacAppCentre::Companies() const
{
    return d->companies;
}

// Replaces the pointer without deleting the former object, which remains its owner's concern. The
// other setters here that take an object pointer work the same way.
void TacAppCentre::SetCompanies(TacCompanies* companies)
{
    d->companies = companies;
}

TacCompanyInfos* TacAppCentre::CompanyInfos() const
{
    return d->companyInfos;
}

void TacAppCentre::SetCompanyInfos(TacCompanyInfos* companyInfos)
{
    d->companyInfos = companyInfos;
}

TacDBSettings* TacAppCentre::DBSettings() const
{
    return d->dbSettings;
}

// Null until ConnectReports has run once. After DisconnectReports the object is still here, only
// inactive, so a non-null result does not mean that reports can be read.
TacReports* TacAppCentre::Reports() const
{
    return d->reports;
}

TacResources* TacAppCentre::Resources() const
{
    return d->resources;
}

TacStates* TacAppCentre::States() const
{
    return d->states;
}

void TacAppCentre::SetStates(TacStates* states)
{
    d->states = states;
}

TacDBExceptions* TacAppCentre::DBExceptionsBaseDatabase() const
{
    return d->dbExceptionsBase;
}

void TacAppCentre::SetDBExceptionsBaseDatabase(TacDBExceptions* exceptions)
{
    d->dbExceptionsBase = exceptions;
}

TacDBExceptions* TacAppCentre::DBExceptionsSettingsDatabase() const
{
    return d->dbExceptionsSettings;
}

void TacAppCentre::SetDBExceptionsSettingsDatabase(TacDBExceptions* exceptions)
{
    d->dbExceptionsSettings = exceptions;
}

// When set, CheckProgramVersion gives 0 without looking for new files.
bool TacAppCentre::TestModul() const
{
    return d->testModul;
}

void TacAppCentre::SetTestModul(bool value)
{
    d->testModul = value;
}

bool TacAppCentre::DeveloperMode() const
{
    return d->developerMode;
}

void TacAppCentre::SetDeveloperMode(bool value)
{
    d->developerMode = value;
}

// Has the same effect on CheckProgramVersion as TestModul: either one is enough to skip the check.
bool TacAppCentre::NoUpdate() const
{
    return d->noUpdate;
}

void TacAppCentre::SetNoUpdate(bool value)
{
    d->noUpdate = value;
}

bool TacAppCentre::ServiceMode() const
{
    return d->serviceMode;
}

void TacAppCentre::SetServiceMode(bool value)
{
    d->serviceMode = value;
}

bool TacAppCentre::RestartAfterSettingsDBUpdate() const
{
    return d->restartAfterSettingsDBUpdate;
}

void TacAppCentre::SetRestartAfterSettingsDBUpdate(bool value)
{
    d->restartAfterSettingsDBUpdate = value;
}

void TacAppCentre::SetIsMDIMaximized(bool value)
{
    d->isMDIMaximized = value;
}

// A reference to the centre's own value, so it follows later changes; copy it to keep the old
// time.
const QDateTime& TacAppCentre::LastConnection() const
{
    return d->lastConnection;
}

void TacAppCentre::SetLastConnection(const QDateTime& value)
{
    d->lastConnection = value;
}

const QString& TacAppCentre::VersionBaseDatabase() const
{
    return d->versionBaseDatabase;
}

const QString& TacAppCentre::VersionSettingsDatabase() const
{
    return d->versionSettingsDatabase;
}

const QDateTime& TacAppCentre::DateBaseDatabase() const
{
    return d->dateBaseDatabase;
}

void TacAppCentre::SetDateBaseDatabase(const QDateTime& value)
{
    d->dateBaseDatabase = value;
}

const QDateTime& TacAppCentre::DateSettingsDatabase() const
{
    return d->dateSettingsDatabase;
}

void TacAppCentre::SetDateSettingsDatabase(const QDateTime& value)
{
    d->dateSettingsDatabase = value;
}

// LogicalDatabaseName hands this out for the base database. It is cleared when the database is let
// go, so code that works on across a disconnect takes a copy first.
const QString& TacAppCentre::NameBaseDatabase() const
{
    return d->nameBaseDatabase;
}

void TacAppCentre::SetNameBaseDatabase(const QString& value)
{
    d->nameBaseDatabase = value;
}

// The counterpart of NameBaseDatabase for the settings database, with the same need to copy it
// before a disconnect.
const QString& TacAppCentre::NameSettingsDatabase() const
{
    return d->nameSettingsDatabase;
}

void TacAppCentre::SetNameSettingsDatabase(const QString& value)
{
    d->nameSettingsDatabase = value;
}

const QString& TacAppCentre::IniFileName() const
{
    return d->iniFileName;
}

const QString& TacAppCentre::IniFilePath() const
{
    return d->iniFilePath;
}

void TacAppCentre::SetIniFilePath(const QString& value)
{
    d->iniFilePath = value;
}

const QString& TacAppCentre::LoggFileName() const
{
    return d->loggFileName;
}

QObject* TacAppCentre::GlobalImageList() const
{
    return d->globalImageList;
}

void TacAppCentre::SetGlobalImageList(QObject* imageList)
{
    d->globalImageList = imageList;
}

TacProgressManager* TacAppCentre::ProgressManager() const
{
    return d->progressManager;
}

void TacAppCentre::SetProgressManager(TacProgressManager* manager)
{
    // With a null manager, BeginProgressAction does nothing and an empty notice maker is installed
    // below, so no later wait notice refers to a manager that is gone.
    d->progressManager = manager;
    // Queries the user waits for show in the progress window, which offers their stop.
    kis::fb::SetWaitNoticeMaker(manager ? &TacWaitNotice::InCentre : kis::fb::WaitNoticeMaker());
}

// The image lists are handed out by reference and stay the centre's, so they must not be used
// after it is gone.
const TacImageList& TacAppCentre::ModuleLargeImages() const
{
    return d->moduleLargeImages;
}

const TacImageList& TacAppCentre::ModuleSmallImages() const
{
    return d->moduleSmallImages;
}

const TacImageList& TacAppCentre::FormSmallImages() const
{
    return d->formSmallImages;
}
