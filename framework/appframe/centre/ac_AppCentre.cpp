/*
 * Builds and takes down the application's central object, which holds the databases, the models,
 * the logger, the message texts and the current company and period. The constructor publishes the
 * object, then loads the messages and the packages, and calls Terminate when one of them fails.
 * The setters check a new company, database or period against the models, so that IDs which belong
 * together change together. The destructor first cuts the callbacks, then saves the settings and
 * frees modules, models, transactions, databases and finally its own logger.
 */
#include "ac_AppCentrePrivate.h"
#include "appframe/ui/ac_HelpWindow.h"

#include "appframe/models/ac_Books.h"
#include "appframe/models/ac_Companies.h"
#include "appframe/models/ac_CompanyInfos.h"

#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/models/ac_Periods.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/models/ac_Units.h"
#include "appframe/runtime/ac_SystemInfo.h"
#include "appframe/runtime/ac_Utils.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

// Set early in the constructor; the destructor clears it only if it still points to the object
// being destroyed.
TacAppCentre* AppCentre = nullptr;
// The constructor reads this when it decides whether to follow the focus; clearing it later does
// not drop that connection.
bool UseFocusHighLighting = true;

namespace {

const char* const MessagesFileName = "messages.xml";

// The main window: the top-level window whose centre is the MDI area.
QMdiArea* MainMDIArea()
{
    // A console application has no widgets to search.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            if (auto* area = qobject_cast<QMdiArea*>(window->centralWidget()))
                return area;
    return nullptr;
}

} // namespace

TacAppCentre::TacAppCentre(QObject* owner, const QString& programPath)
    : QObject(owner), d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("AppCentre"));
    AppCentre = this;
    // The path ends with a slash, so names are simply appended: /opt/app becomes /opt/app/ and the
    // log /opt/app/KestrovanIS.log.
    d->programPath =
        QDir(programPath.isEmpty() ? QCoreApplication::applicationDirPath() : programPath).absolutePath() +
        u'/';
    d->developerMode = AppInfo().RunningInIDE();
    d->noUpdate = AppInfo().NoUpdateSwitch();
    // Running in the IDE turns service mode on even without the switch.
    d->serviceMode = AppInfo().ServiceModeSwitch() || d->developerMode;
    d->helpFileExists = QFileInfo::exists(HelpFolder() + QStringLiteral("index.html"));

    d->ownLogger = new TacLogger(this);
    d->ownLogger->setObjectName(QStringLiteral("DefaultLogger"));
    const QString logFile = d->programPath + QStringLiteral("KestrovanIS.log");
    // When the user may not write to the program folder, the log goes to the default place
    // instead.
    d->ownLogger->SetFileName(QFileInfo(d->programPath).isWritable() ? logFile : DefaultLogFileName());
    d->ownLogger->SetEnabled(true);
    // This calls the member function, not the global one, so the centre also remembers the logger.
    SetDefaultLogger(d->ownLogger);
    SetCentreLink(this);
    d->actionHook =
        std::make_unique<TacActionHook>([this](const QAction* action) { AppOnActionExecute(action); });

    const QString messagesFile = d->programPath + QString::fromLatin1(MessagesFileName);
    if (!QFileInfo::exists(messagesFile)) {
        ShowErrorMessage(
            QStringLiteral("Nebyl nalezen soubor \"%1\"!").arg(QDir::toNativeSeparators(messagesFile)));
        // Terminate does not leave the constructor. The code runs on, and the package loop below
        // looks at the flag it has set.
        Terminate();
    } else if (!d->messages.Load(messagesFile)) {
        // Without its texts the program would show empty messages everywhere.
        ShowErrorMessage(
            QStringLiteral("Soubor \"%1\" nelze načíst!").arg(QDir::toNativeSeparators(messagesFile)));
        Terminate();
    }
    // The packages of the form framework and the administration, once installed beside the modules.
    for (const char* package : {"repository", "administrace"}) {
        // After a failure, in the messages file or in an earlier package, no further package is
        // loaded.
        if (d->terminated)
            break;
        const QString file = d->programPath + QStringLiteral("modules/%1.so").arg(QLatin1String(package));
        // A package that is not installed is passed over; only one that exists and cannot be
        // loaded ends the program.
        if (!QFileInfo::exists(file))
            continue;
        QLibrary library(file);
        // The package's code stays mapped until the process ends, so pointers into it remain
        // valid.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            ShowErrorMessage(QStringLiteral("Nepodařilo se načíst balíček %1! Program bude ukončen!")
                                 .arg(QLatin1String(package)));
            Terminate();
        }
    }
    if (UseFocusHighLighting && qobject_cast<QApplication*>(QCoreApplication::instance()))
        d->focusHook =
            connect(qApp, &QApplication::focusChanged, this, [this] { ScreenActiveControlChanged(); });
}

TacAppCentre::~TacAppCentre()
{
    // The hook's callback uses this object, so the hook goes before the members it could reach.
    d->actionHook.reset();
    disconnect(d->focusHook);
    OnFormClose = nullptr;
    OnFormLockChange = nullptr;
    OnNextFormActivated = nullptr;
    OnSplashScreenText = nullptr;
    OnSplashScreenVersionBaseDatabase = nullptr;
    OnSplashScreenVersionSystemDatabase = nullptr;
    SetProgressManager(nullptr);
    // Saving has to come while the models and both databases still exist.
    if (d->connectedToSettings)
        SaveSettings();
    ClearModules();
    // The models go before the connections they read through.
    for (QObject* model : std::initializer_list<QObject*>{
             d->userSettings, d->books, d->periods, d->units, d->dbSettings, d->settings, d->states,
             d->resources, d->dbExceptionsBase, d->dbExceptionsSettings, d->reports})
        delete model;
    FreeCompanies();
    // The transactions go before the databases they run in. findChildren returns a list of its
    // own, so deleting children inside the loop does not disturb it.
    for (TacTransaction* transaction : findChildren<TacTransaction*>(Qt::FindDirectChildrenOnly))
        delete transaction;
    d->baseDatabase.reset();
    d->settingsDatabase.reset();
    d->messages.Close();
    // Another object may have taken over the link in the meantime; then it is left alone.
    if (CentreLink() == this)
        SetCentreLink(nullptr);
    if (d->defaultLogger && ::DefaultLogger() == d->defaultLogger)
        ::SetDefaultLogger(nullptr);
    if (d->ownLogger) {
        // What was written while the program ran reaches the file before the logger is off.
        d->ownLogger->SaveLog();
        d->ownLogger->SetEnabled(false);
        delete d->ownLogger.data();
    }
    if (AppCentre == this)
        AppCentre = nullptr;
}

void TacAppCentre::SetDefaultLogger(TacLogger* logger)
{
    // Remembered beside the global setting, so that the destructor can tell whether the global
    // logger is still this one and SetLoggFileName knows which logger to change.
    d->defaultLogger = logger;
    ::SetDefaultLogger(logger);
}

void TacAppCentre::ShowErrorMessage(const QString& text)
{
    acShowDatabaseErrorBox(text);
}

// Asks the program to end without destroying the centre. Callbacks and messages are dropped at
// once, while models and databases stay until the destructor, so code that runs on after the call
// must be ready for missing texts.
void TacAppCentre::Terminate()
{
    if (d->terminated)
        return;
    // Set before processEvents below, since an event handled there could call this method again.
    d->terminated = true;
    d->messages.Close();
    OnFormClose = nullptr;
    OnFormLockChange = nullptr;
    OnNextFormActivated = nullptr;
    d->progressManager = nullptr;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QCoreApplication::exit(0);
    QCoreApplication::processEvents();
    // A quit before the event loop runs would be lost: the loop that starts later ends at once.
    QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TacAppCentre::SetBaseDatabase(std::unique_ptr<TacDatabase> database)
{
    // Takes ownership. The database held before is destroyed here, so its transactions and models
    // must be gone by then.
    d->baseDatabase = std::move(database);
}

void TacAppCentre::SetSettingsDatabase(std::unique_ptr<TacDatabase> database)
{
    d->settingsDatabase = std::move(database);
}

// Tells whether the user is an administrator by whether a stored procedure runs without an error.
// It opens a connection of its own under the system account and passes the tested name as a
// parameter. Every standard exception gives false, including a failed connection, so false does
// not prove that the user lacks the right.
bool TacAppCentre::TestAdministrator(TDatabaseType databaseType, const QString& databaseName,
                                     const QString& user)
{
    try {
        kis::fb::ConnectionParams params;
        params.Database = databaseName;
        params.User = SystemAdmin();
        params.Password = SystemPassword();
        kis::fb::Attachment database;
        database.Attach(params);
        // With nowait a lock conflict fails at once instead of holding up the caller.
        kis::fb::Transaction transaction(database,
                                         {QStringLiteral("nowait"), QStringLiteral("read_committed")});
        transaction.Start();
        // The procedure has a different name in the settings database than in the other kind.
        kis::fb::Statement test(
            database, transaction,
            databaseType == dbtSettings
                ? QStringLiteral("EXECUTE PROCEDURE P_TEST_ADMINISTRATOR(:AUSER_NAME)")
                : QStringLiteral("EXECUTE PROCEDURE P_SYS$TEST_ADMINISTRATOR(:AUSER_NAME)"));
        test.SetParam(QStringLiteral("AUSER_NAME"), user);
        test.Execute();
        transaction.Commit();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Searches all widgets, hidden ones too, by object name, and the first match decides. Without a
// Mode property it counts as true, with one only when the value is above 0: Mode 0 gives false and
// ends the search.
bool TacAppCentre::TestAdministration() const
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    for (const QWidget* widget : QApplication::allWidgets()) {
        if (widget->objectName() != QLatin1String("TfrmAdministration"))
            continue;
        const QVariant mode = widget->property("Mode");
        return !mode.isValid() || mode.toInt() > 0;
    }
    return false;
}

// Not a silent test: each refusal also shows the message to the user.
bool TacAppCentre::RefusedByAdministration() const
{
    if (!TestAdministration())
        return false;
    acShowDatabaseErrorBox(QStringLiteral("Neoprávněný přístup do aplikačního centra!"));
    return true;
}

TacCentreDatabases TacAppCentre::GetDatabases() const
{
    if (RefusedByAdministration())
        return {};
    // The pointers are lent; the centre keeps ownership, and replacing a database makes them
    // invalid.
    return {BaseDatabase(), SettingsDatabase()};
}

TacBooks* TacAppCentre::GetBooks() const
{
    // Null can mean a refusal or a model not yet made, so callers have to test the result.
    return RefusedByAdministration() ? nullptr : d->books;
}

TacPeriods* TacAppCentre::GetPeriods() const
{
    return RefusedByAdministration() ? nullptr : d->periods;
}

// Lookups in the companies and periods models: until the centre holds them no company, database,
// period or segment ID is known.
bool TacAppCentre::CompanyExists(int id) const
{
    return d->companies && d->companies->CompanyByID(id);
}

// The optional keeps an unknown ID apart from a database whose name is empty.
std::optional<QString> TacAppCentre::CompanyDatabaseName(int databaseID) const
{
    if (!d->companies)
        return std::nullopt;
    if (const TacCompanyDatabase* database = d->companies->DatabaseByID(databaseID))
        return database->Name();
    return std::nullopt;
}

std::optional<int> TacAppCentre::CompanyOfDatabase(int databaseID) const
{
    if (!d->companies)
        return std::nullopt;
    const int company = d->companies->CompanyIDByDatabaseID(databaseID);
    // The model's -1 for "not found" becomes an empty result here.
    return company == -1 ? std::nullopt : std::optional(company);
}

TacUnits* TacAppCentre::Units() const
{
    return d->units;
}

bool TacAppCentre::PeriodExists(int id) const
{
    return d->periods && d->periods->PeriodExist(id);
}

std::optional<int> TacAppCentre::PeriodOfSegment(int segmentID) const
{
    const TacPeriodsSegments* segments = d->periods ? d->periods->GetPeriodsSegments() : nullptr;
    // No periods model, no segments and an unknown segment all end as -1, and so as an empty
    // result.
    const int period = segments ? segments->PeriodIDBySegmentID(segmentID) : -1;
    return period == -1 ? std::nullopt : std::optional(period);
}

// Takes a known company or -1 for none; another ID leaves the present one in place. Without a
// companies model nothing changes, not even for -1.
void TacAppCentre::SetCompanyID(int id)
{
    if (id == d->companyID || !d->companies)
        return;
    if (CompanyExists(id)) {
        d->companyID = id;
        if (d->resources)
            d->resources->SetCompanyID(id);
    } else if (id == -1) {
        d->companyID = -1;
    }
}

// Takes a known database or -1 for none and keeps the ID, the name and the company infos in step;
// an unknown ID changes nothing.
void TacAppCentre::SetCompanyDatabaseID(int id)
{
    if (id == d->companyDatabaseID)
        return;
    if (const std::optional<QString> name = CompanyDatabaseName(id)) {
        d->companyDatabaseID = id;
        d->nameBaseDatabase = *name;
        // The previous infos were made for another database, so they are freed before the new ones
        // take over the pointer and the transaction name.
        FreeModel(d->companyInfos, QStringLiteral("traCompanyInfos"));
        auto* infos = new TacCompanyInfos(this, id);
        infos->setObjectName(QStringLiteral("CompanyInfos"));
        infos->SetTransaction(
            NewModelTransaction(QStringLiteral("traCompanyInfos"), d->settingsDatabase.get()));
        d->companyInfos = infos;
        // Comes last, when the model has its transaction and the centre already points to it.
        infos->SetActive(true);
    } else if (id == -1) {
        FreeModel(d->companyInfos, QStringLiteral("traCompanyInfos"));
        d->companyDatabaseID = -1;
        d->nameBaseDatabase.clear();
    }
}

// Tells whether going to the given database would change the company. With company 3 current,
// another database of company 3 gives false and one of company 5 gives true. An unknown database
// gives true unless no company is chosen.
bool TacAppCentre::IsNewCompany(int companyDatabaseID) const
{
    if (companyDatabaseID == d->companyDatabaseID)
        return false;
    const std::optional<int> company = CompanyOfDatabase(companyDatabaseID);
    return company ? *company != d->companyID : d->companyID != -1;
}

// Asks through GetPeriods, so a refusal shows its message and leaves the default as it was. An
// unknown ID becomes -1.
void TacAppCentre::SetDefaultPeriod(int id)
{
    if (!GetPeriods() || id == d->defaultPeriod)
        return;
    d->defaultPeriod = PeriodExists(id) ? id : -1;
    // The segment belonged to the former period: from period 4 with segment 9, choosing period 5
    // leaves 5 and -1.
    d->defaultPeriodSegment = -1;
}

// Sets the period of the segment along with it, so the two agree; an unknown segment clears both.
// A later SetDefaultPeriod with a different period drops the segment again.
void TacAppCentre::SetDefaultPeriodSegment(int id)
{
    if (id == d->defaultPeriodSegment)
        return;
    if (const std::optional<int> period = PeriodOfSegment(id)) {
        d->defaultPeriodSegment = id;
        d->defaultPeriod = *period;
    } else {
        d->defaultPeriodSegment = -1;
        d->defaultPeriod = -1;
    }
}

// While firstMDIStateRead is set, one call returns the stored state and clears the flag. Later
// calls read the current child window and store what they find; without a child the answer is
// false and the stored state stays.
bool TacAppCentre::IsMDIMaximized()
{
    if (d->firstMDIStateRead) {
        d->firstMDIStateRead = false;
        return d->isMDIMaximized;
    }
    const QMdiArea* area = MainMDIArea();
    const QMdiSubWindow* child = area ? area->currentSubWindow() : nullptr;
    if (!child)
        return false;
    d->isMDIMaximized = child->isMaximized();
    return d->isMDIMaximized;
}

void TacAppCentre::SetVersionBaseDatabase(const QString& text)
{
    // Stored even when no callback is set, so the text is not lost without a splash screen.
    d->versionBaseDatabase = text;
    if (OnSplashScreenVersionBaseDatabase)
        OnSplashScreenVersionBaseDatabase(text);
}

void TacAppCentre::SetVersionSettingsDatabase(const QString& text)
{
    d->versionSettingsDatabase = text;
    if (OnSplashScreenVersionSystemDatabase)
        OnSplashScreenVersionSystemDatabase(text);
}

void TacAppCentre::SetIniFileName(const QString& value)
{
    d->iniFileName = value;
    // The name is taken as relative to the program folder: app.ini in /opt/app/ gives
    // /opt/app/app.ini.
    d->iniFilePath = d->programPath + value;
}

// Unlike the ini file's name, this one reaches the logger unchanged, without the program folder
// before it. If no logger is remembered, only the name is kept.
void TacAppCentre::SetLoggFileName(const QString& value)
{
    d->loggFileName = value;
    if (d->defaultLogger)
        d->defaultLogger->SetFileName(value);
}
