#pragma once

#include "repository/admin/rps_AdminObject.h"

#include "fb/Services.h"

#include <QPointer>

#include <optional>

class TacDatabase;

// The database server the program is connected to, the root of the server administration. Its
// subtree works on the settings database through the server's administrator account, and the
// services of the server tell its version, attachments, databases and base location. On the
// embedded engine it stands for this computer.
class TaoServer : public TrpsAdminObject, public IaoHelp, public IaoIcon, public IaoActions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoServer(TrpsAdminObject* parent = nullptr);
    ~TaoServer() override;

    QString GetFormCaption() const override;
    int GetHelpContext() const override { return 8210; }
    int GetImageIndex() const override { return 84; }

    const QString& ServerName() const { return m_serverName; }
    int Port() const { return m_port; }
    // "server/port" as the services and connection strings name the server; empty when embedded.
    const QString& ServiceServerName() const { return m_serviceServerName; }
    // How a database of the server is reached: "server/port:name", or the embedded engine's file.
    QString DatabaseConnection(const QString& databaseName) const;
    // The settings database, connected as the server's administrator (connected when it could be).
    TacDatabase* SettingsConnection() const { return m_settings; }
    // None when the services could not be reached at creation.
    const kis::fb::Services* Services() const { return m_services ? &*m_services : nullptr; }

    // Each asked of the server once; none when it cannot tell (then never asked again).
    const kis::fb::ServerVersionInfo* GetVersionInfo();
    const kis::fb::ServerDatabaseInfo* GetDatabaseInfo();
    const QString* GetConfigParams();

    // The memberships of roles copied into every company database of the tree (after users or
    // groups changed).
    void SynchronizeDBRoles();

private:
    template <class T, class Fetch> const T* Fetched(std::optional<T>& value, bool& fetched, Fetch fetch);

    QString m_serverName;
    int m_port = 0;
    QString m_serviceServerName;
    TacDatabase* m_settings;
    std::optional<kis::fb::Services> m_services;
    bool m_versionFetched = false;
    bool m_databasesFetched = false;
    bool m_configFetched = false;
    std::optional<kis::fb::ServerVersionInfo> m_versionInfo;
    std::optional<kis::fb::ServerDatabaseInfo> m_databaseInfo;
    std::optional<QString> m_baseLocation;
};
