#pragma once

#include "repository/admin/rps_AdminObject.h"

#include "fb/Services.h"

class TaoServer;

// The users' connections to the databases the server has open, below the server: one node per
// database, listing its connections with their users and start times, so that the administrator
// finds and ends the one that blocks the others. Read when opened, under the server's
// administrator account.
class TaoConnections : public TrpsAdminObject, public IaoRefresh
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoConnections(TrpsAdminObject* parent = nullptr);

    void Refresh() override;

    TaoServer* Server() const;
    // None when the server's services could not be reached.
    const kis::fb::Services* Services() const;
};

// The connections to one database of the server.
class TaoDatabaseConnections : public TrpsAdminObject, public IaoRefresh, public IaoGridView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoDatabaseConnections(TrpsAdminObject* parent = nullptr);

    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    // The database as the server names it.
    const QString& Database() const { return m_database; }
    void SetDatabase(const QString& database);
    TaoConnections* ConnectionsNode() const { return qobject_cast<TaoConnections*>(ParentObject()); }

private:
    QString m_database;
};

// One user's connection to a database; the administrator may end it.
class TaoConnection : public TrpsAdminObject, public IaoActions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoConnection(TrpsAdminObject* parent = nullptr);

    const kis::fb::ServerAttachment& Attachment() const { return m_attachment; }
    void SetAttachment(const kis::fb::ServerAttachment& attachment);
    TaoDatabaseConnections* DatabaseNode() const
    {
        return qobject_cast<TaoDatabaseConnections*>(ParentObject());
    }

private:
    void End();

    kis::fb::ServerAttachment m_attachment;
};
