#include "ac_AppCentre.h"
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

TacAppCentre* AppCentre = nullptr;
bool UseFocusHighLighting = true;

namespace {

const char* const MessagesFileName = "messages.xml";

// The main window: the top-level window whose centre is the MDI area.
QMdiArea* MainMDIArea()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<QMainWindow*>(widget))
            if (auto* area = qobject_cast<QMdiArea*>(window->centralWidget()))
                return area;
    return nullptr;
}

} // namespace

TacAppCentre::TacAppCentre(QObject* owner, const QString& programPath) : QObject(owner)
{
    setObjectName(QStringLiteral("AppCentre"));
    AppCentre = this;
    m_programPath =
        QDir(programPath.isEmpty() ? QCoreApplication::applicationDirPath() : programPath).absolutePath() +
        u'/';
    m_developerMode = AppInfo().RunningInIDE();
    m_noUpdate = AppInfo().NoUpdateSwitch();
    m_serviceMode = AppInfo().ServiceModeSwitch() || m_developerMode;
    m_helpFileExists = QFileInfo::exists(HelpFolder() + QStringLiteral("index.html"));

    m_ownLogger = new TacLogger(this);
    m_ownLogger->setObjectName(QStringLiteral("DefaultLogger"));
    const QString logFile = m_programPath + QStringLiteral("KestrovanIS.log");
    m_ownLogger->SetFileName(QFileInfo(m_programPath).isWritable() ? logFile : DefaultLogFileName());
    m_ownLogger->SetEnabled(true);
    SetDefaultLogger(m_ownLogger);
    SetCentreLink(this);

    const QString messagesFile = m_programPath + QString::fromLatin1(MessagesFileName);
    if (!QFileInfo::exists(messagesFile)) {
        ShowErrorMessage(
            QStringLiteral("Nebyl nalezen soubor \"%1\"!").arg(QDir::toNativeSeparators(messagesFile)));
        Terminate();
    } else if (!m_messages.Load(messagesFile)) {
        // Without its texts the program would show empty messages everywhere.
        ShowErrorMessage(
            QStringLiteral("Soubor \"%1\" nelze načíst!").arg(QDir::toNativeSeparators(messagesFile)));
        Terminate();
    }
    // The packages of the form framework and the administration, once installed beside the modules.
    for (const char* package : {"repository", "administrace"}) {
        if (m_terminated)
            break;
        const QString file = m_programPath + QStringLiteral("modules/%1.so").arg(QLatin1String(package));
        if (!QFileInfo::exists(file))
            continue;
        QLibrary library(file);
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (!library.load()) {
            ShowErrorMessage(QStringLiteral("Nepodařilo se načíst balíček %1! Program bude ukončen!")
                                 .arg(QLatin1String(package)));
            Terminate();
        }
    }
    if (UseFocusHighLighting && qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_focusHook =
            connect(qApp, &QApplication::focusChanged, this, [this] { ScreenActiveControlChanged(); });
}

TacAppCentre::~TacAppCentre()
{
    disconnect(m_focusHook);
    OnFormClose = nullptr;
    OnFormLockChange = nullptr;
    OnNextFormActivated = nullptr;
    OnSplashScreenText = nullptr;
    OnSplashScreenVersionBaseDatabase = nullptr;
    OnSplashScreenVersionSystemDatabase = nullptr;
    m_progressManager = nullptr;
    if (m_connectedToSettings)
        SaveSettings();
    ClearModules();
    // The models go before the connections they read through.
    for (QObject* model : std::initializer_list<QObject*>{
             m_userSettings, m_books, m_periods, m_units, m_dbSettings, m_settings, m_states, m_resources,
             m_dbExceptionsBase, m_dbExceptionsSettings, m_reports})
        delete model;
    FreeCompanies();
    for (TacTransaction* transaction : findChildren<TacTransaction*>(Qt::FindDirectChildrenOnly))
        delete transaction;
    m_baseDatabase.reset();
    m_settingsDatabase.reset();
    m_messages.Close();
    if (CentreLink() == this)
        SetCentreLink(nullptr);
    if (m_defaultLogger && ::DefaultLogger() == m_defaultLogger)
        ::SetDefaultLogger(nullptr);
    if (m_ownLogger) {
        m_ownLogger->SetEnabled(false);
        delete m_ownLogger.data();
    }
    if (AppCentre == this)
        AppCentre = nullptr;
}

void TacAppCentre::SetDefaultLogger(TacLogger* logger)
{
    m_defaultLogger = logger;
    ::SetDefaultLogger(logger);
}

void TacAppCentre::ShowErrorMessage(const QString& text)
{
    acShowDatabaseErrorBox(text);
}

void TacAppCentre::Terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    m_messages.Close();
    OnFormClose = nullptr;
    OnFormLockChange = nullptr;
    OnNextFormActivated = nullptr;
    m_progressManager = nullptr;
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
    m_baseDatabase = std::move(database);
}

void TacAppCentre::SetSettingsDatabase(std::unique_ptr<TacDatabase> database)
{
    m_settingsDatabase = std::move(database);
}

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
        kis::fb::Transaction transaction(database,
                                         {QStringLiteral("nowait"), QStringLiteral("read_committed")});
        transaction.Start();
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
    return {BaseDatabase(), SettingsDatabase()};
}

TacBooks* TacAppCentre::GetBooks() const
{
    return RefusedByAdministration() ? nullptr : m_books;
}

TacPeriods* TacAppCentre::GetPeriods() const
{
    return RefusedByAdministration() ? nullptr : m_periods;
}

// Lookups in the companies and periods models: until the centre holds them no company, database,
// period or segment ID is known.
bool TacAppCentre::CompanyExists(int id) const
{
    return m_companies && m_companies->CompanyByID(id);
}

std::optional<QString> TacAppCentre::CompanyDatabaseName(int databaseID) const
{
    if (!m_companies)
        return std::nullopt;
    if (const TacCompanyDatabase* database = m_companies->DatabaseByID(databaseID))
        return database->Name();
    return std::nullopt;
}

std::optional<int> TacAppCentre::CompanyOfDatabase(int databaseID) const
{
    if (!m_companies)
        return std::nullopt;
    const int company = m_companies->CompanyIDByDatabaseID(databaseID);
    return company == -1 ? std::nullopt : std::optional(company);
}

TacUnits* TacAppCentre::Units() const
{
    return m_units;
}

bool TacAppCentre::PeriodExists(int id) const
{
    return m_periods && m_periods->PeriodExist(id);
}

std::optional<int> TacAppCentre::PeriodOfSegment(int segmentID) const
{
    const TacPeriodsSegments* segments = m_periods ? m_periods->GetPeriodsSegments() : nullptr;
    const int period = segments ? segments->PeriodIDBySegmentID(segmentID) : -1;
    return period == -1 ? std::nullopt : std::optional(period);
}

void TacAppCentre::SetCompanyID(int id)
{
    if (id == m_companyID || !m_companies)
        return;
    if (CompanyExists(id)) {
        m_companyID = id;
        if (m_resources)
            m_resources->SetCompanyID(id);
    } else if (id == -1) {
        m_companyID = -1;
    }
}

void TacAppCentre::SetCompanyDatabaseID(int id)
{
    if (id == m_companyDatabaseID)
        return;
    if (const std::optional<QString> name = CompanyDatabaseName(id)) {
        m_companyDatabaseID = id;
        m_nameBaseDatabase = *name;
        FreeModel(m_companyInfos, QStringLiteral("traCompanyInfos"));
        auto* infos = new TacCompanyInfos(this, id);
        infos->setObjectName(QStringLiteral("CompanyInfos"));
        infos->SetTransaction(
            NewModelTransaction(QStringLiteral("traCompanyInfos"), m_settingsDatabase.get()));
        m_companyInfos = infos;
        infos->SetActive(true);
    } else if (id == -1) {
        FreeModel(m_companyInfos, QStringLiteral("traCompanyInfos"));
        m_companyDatabaseID = -1;
        m_nameBaseDatabase.clear();
    }
}

bool TacAppCentre::IsNewCompany(int companyDatabaseID) const
{
    if (companyDatabaseID == m_companyDatabaseID)
        return false;
    const std::optional<int> company = CompanyOfDatabase(companyDatabaseID);
    return company ? *company != m_companyID : m_companyID != -1;
}

void TacAppCentre::SetDefaultPeriod(int id)
{
    if (!GetPeriods() || id == m_defaultPeriod)
        return;
    m_defaultPeriod = PeriodExists(id) ? id : -1;
    m_defaultPeriodSegment = -1;
}

void TacAppCentre::SetDefaultPeriodSegment(int id)
{
    if (id == m_defaultPeriodSegment)
        return;
    if (const std::optional<int> period = PeriodOfSegment(id)) {
        m_defaultPeriodSegment = id;
        m_defaultPeriod = *period;
    } else {
        m_defaultPeriodSegment = -1;
        m_defaultPeriod = -1;
    }
}

bool TacAppCentre::IsMDIMaximized()
{
    if (m_firstMDIStateRead) {
        m_firstMDIStateRead = false;
        return m_isMDIMaximized;
    }
    const QMdiArea* area = MainMDIArea();
    const QMdiSubWindow* child = area ? area->currentSubWindow() : nullptr;
    if (!child)
        return false;
    m_isMDIMaximized = child->isMaximized();
    return m_isMDIMaximized;
}

void TacAppCentre::SetVersionBaseDatabase(const QString& text)
{
    m_versionBaseDatabase = text;
    if (OnSplashScreenVersionBaseDatabase)
        OnSplashScreenVersionBaseDatabase(text);
}

void TacAppCentre::SetVersionSettingsDatabase(const QString& text)
{
    m_versionSettingsDatabase = text;
    if (OnSplashScreenVersionSystemDatabase)
        OnSplashScreenVersionSystemDatabase(text);
}

void TacAppCentre::SetIniFileName(const QString& value)
{
    m_iniFileName = value;
    m_iniFilePath = m_programPath + value;
}

void TacAppCentre::SetLoggFileName(const QString& value)
{
    m_loggFileName = value;
    if (m_defaultLogger)
        m_defaultLogger->SetFileName(value);
}
