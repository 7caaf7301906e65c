#pragma once

#include "ao_Server.h"

#include "repository/admin/rps_AdminObject.h"

#include <QPointer>

class TacCompanies;
class TacCompany;
class TacTransaction;
class TaoCompanies;
class TaoCompany;
class TaoDatabases;

// The companies of the settings database, read and written through the server's administrator
// connection.
class TaoCompanies : public TrpsAdminObject,
                     public IaoRefresh,
                     public IaoIcon,
                     public IaoActions,
                     public IaoGridView
{
    Q_OBJECT
public:
    // Throws when the settings database cannot be connected: the administration cannot start.
    Q_INVOKABLE explicit TaoCompanies(TrpsAdminObject* parent = nullptr);
    ~TaoCompanies() override;

    int GetImageIndex() const override { return -1; }
    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    TaoServer* Server() const { return m_server; }
    TacCompanies* Companies() const { return m_companies; }

private:
    QPointer<TaoServer> m_server;
    TacCompanies* m_companies;
    TacTransaction* m_transaction;
};

// One company: its short name names the node.
class TaoCompany : public TrpsAdminObject, public IaoRefresh, public IaoIcon, public IaoActions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoCompany(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 26; }
    void Refresh() override;

    int ID() const { return m_id; }
    const QString& Name() const { return m_name; }
    const QString& ShortName() const { return m_shortName; }
    void SetCompany(int id, const QString& name, const QString& shortName);
    TaoCompanies* CompaniesNode() const;
    // The company of the model; none when the node's companies do not hold it.
    TacCompany* Company() const;

private:
    void Delete();

    int m_id = -1;
    QString m_name;
    QString m_shortName;
};

// The databases of one company, as the companies model holds them.
class TaoDatabases : public TrpsAdminObject,
                     public IaoRefresh,
                     public IaoIcon,
                     public IaoActions,
                     public IaoGridView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoDatabases(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 108; }
    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    TaoCompany* CompanyNode() const;
    TaoCompanies* CompaniesNode() const;
};

// One company database: its name names the node and the database on the server.
class TaoDatabase : public TrpsAdminObject, public IaoRefresh, public IaoIcon, public IaoActions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoDatabase(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 107; }

    int ID() const { return m_id; }
    const QString& Name() const { return m_name; }
    const QString& Description() const { return m_description; }
    void SetDatabase(int id, const QString& name, const QString& description);
    TaoDatabases* DatabasesNode() const;
    TaoCompany* CompanyNode() const;
    TaoCompanies* CompaniesNode() const;
    TaoServer* ServerNode() const;

private:
    // The company database the program is connected to now.
    bool IsOpenInProgram() const;
    void Delete();

    int m_id = -1;
    QString m_name;
    QString m_description;
};
