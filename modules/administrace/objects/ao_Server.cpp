/*
 * Connects to the settings database and the server's services with the administrator account and
 * gives the nodes below one shared way to reach both. The constructor opens the database first and
 * creates the services after it, so without that connection there are no services and the getters
 * that ask them return null. Answers of the services are fetched on first request and kept in the
 * node. SynchronizeDBRoles walks down the tree and hands the databases it finds to AppCentre. On
 * destruction the children go first, then the services, then the connection.
 */
#include "ao_Server.h"

#include "ao_Companies.h"

#include "administrace/adm_u_classes.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/runtime/ac_Utils.h"

namespace {

const QString LocalComputer = QStringLiteral("Tento počítač");

} // namespace

// Without AppCentre the name is empty and the port 0, the same state as on the embedded engine.
TaoServer::TaoServer(TrpsAdminObject* parent)
    : TrpsAdminObject(parent), m_serverName(AppCentre ? AppCentre->Server().trimmed() : QString()),
      m_port(AppCentre ? AppCentre->Port() : 0), m_settings(new TacDatabase(this))
{
    // An empty name is shown as LocalComputer, but m_serverName itself stays empty for the
    // connection strings.
    SetNodeCaption(m_serverName.isEmpty() ? LocalComputer : m_serverName);
    SetLevelID(NodeCaption());
    // Name "srv" with port 3050 gives "srv/3050"; with port 0 it gives "srv".
    if (!m_serverName.isEmpty())
        m_serviceServerName =
            m_port > 0 ? QStringLiteral("%1/%2").arg(m_serverName).arg(m_port) : m_serverName;
    m_settings->setObjectName(QStringLiteral("dbSettings"));
    if (AppCentre)
        m_settings->SetLogger(AppCentre->DefaultLogger());
    const QString password = SystemPassword();
    m_settings->SetDatabaseName(
        DatabaseConnection(AppCentre ? AppCentre->NameSettingsDatabase() : QStringLiteral("Settings")));
    m_settings->SetParams(
        {QStringLiteral("USER_NAME=") + SystemAdmin(), QStringLiteral("PASSWORD=") + password});
    try {
        m_settings->Open();
        m_services.emplace(kis::fb::ServiceParams{m_serverName, m_port, SystemAdmin(), password});
    } catch (const std::exception& error) {
        // Without the administrator's password nothing below the server would work.
        AdmCheckSystemLogin(error);
        acShowDatabaseException(error, QString(), this);
        m_services.reset();
    }
    AddAction(AdmMessage(QStringLiteral("captions.ServerPropertiesActionCaption")), 111, [this] {
        AdmGuarded(this, [this] {
            AdmShowModal(*this, QStringLiteral("TAdmDlgServerProperties"), {{csAdminObject, ObjectID()}});
        });
    });
}

TaoServer::~TaoServer()
{
    // The companies read and write through the connection: they go first.
    FreeChildrenAdminObjects();
    m_services.reset();
    // An exception that left the destructor would end the program, so a failed close is shown
    // here.
    try {
        m_settings->Close();
    } catch (const std::exception& error) {
        acShowDatabaseException(error, QString(), this);
    }
}

QString TaoServer::GetFormCaption() const
{
    return AppCentre ? AdmMessage(QStringLiteral("captions.ServerAdministrationCaption")) : NodeCaption();
}

QString TaoServer::DatabaseConnection(const QString& databaseName) const
{
    if (AppCentre)
        return AppCentre->DatabaseConnectionString(m_serverName, m_port, databaseName);
    return kis::fb::Attachment::ConnectionString(m_serverName, m_port, databaseName);
}

// Shared by the three getters. The pointer returned leads into the node's own member, so it must
// not be used after the node is freed.
template <class T, class Fetch>
const T* TaoServer::Fetched(std::optional<T>& value, bool& fetched, Fetch fetch)
{
    if (!m_services)
        return nullptr;
    if (!fetched) {
        // Set before the call: when fetch throws, the flag stays on and later calls return null
        // without asking the server again.
        fetched = true;
        try {
            value = fetch(*m_services);
        } catch (const std::exception&) {
            value.reset();
        }
    }
    return value ? &*value : nullptr;
}

const kis::fb::ServerVersionInfo* TaoServer::GetVersionInfo()
{
    return Fetched(m_versionInfo, m_versionFetched,
                   [](const kis::fb::Services& services) { return services.VersionInfo(); });
}

const kis::fb::ServerDatabaseInfo* TaoServer::GetDatabaseInfo()
{
    return Fetched(m_databaseInfo, m_databasesFetched,
                   [](const kis::fb::Services& services) { return services.DatabaseInfo(); });
}

const QString* TaoServer::GetConfigParams()
{
    return Fetched(m_baseLocation, m_configFetched,
                   [](const kis::fb::Services& services) { return services.BaseLocation(); });
}

void TaoServer::SynchronizeDBRoles()
{
    if (!AppCentre)
        return;
    // The loops go down through companies, company, databases and database. A cast gives null for
    // a node of another class, and the loop condition then skips it. Only nodes present in the
    // tree at this moment are reached.
    for (int c = 0; c < GetItemsCount(); ++c) {
        const auto* companies = qobject_cast<TaoCompanies*>(GetItem(c));
        for (int i = 0; companies && i < companies->GetItemsCount(); ++i) {
            const TrpsAdminObject* company = qobject_cast<TaoCompany*>(companies->GetItem(i));
            for (int d = 0; company && d < company->GetItemsCount(); ++d) {
                const TrpsAdminObject* databases = qobject_cast<TaoDatabases*>(company->GetItem(d));
                for (int b = 0; databases && b < databases->GetItemsCount(); ++b)
                    if (const auto* database = qobject_cast<TaoDatabase*>(databases->GetItem(b)))
                        AppCentre->SynchronizeDBRoles(DatabaseConnection(database->Name()));
            }
        }
    }
}
