#pragma once

#include "repository/admin/rps_AdminObject.h"

#include "fb/Services.h"

#include <QPointer>

class TacTransaction;
class TaoServer;

// The server's logins and the groups of users (roles of the settings database), below the server.
class TaoUsersGroups : public TrpsAdminObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoUsersGroups(TrpsAdminObject* parent = nullptr);
    ~TaoUsersGroups() override;

    TaoServer* GetServerAdminObject() const;
    // None when the settings database was not connected.
    TacTransaction* Transaction() const { return m_transaction; }
    // The server's services; none when they could not be reached.
    const kis::fb::Services* Services() const;
    // The role names of the settings database, in name order.
    QStringList Roles() const;
    // Runs one statement on the settings database in a transaction of its own.
    void ExecuteStatement(const QString& sql) const;

private:
    TacTransaction* m_transaction = nullptr;
};

class TaoUsers : public TrpsAdminObject,
                 public IaoRefresh,
                 public IaoActions,
                 public IaoGridView,
                 public IaoIcon
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoUsers(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 120; }
    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    TaoUsersGroups* UsersGroups() const { return qobject_cast<TaoUsersGroups*>(ParentObject()); }
    // Adds a login; false after a warning when the server knows the name already, an error passes
    // to the caller.
    bool AddUser(const kis::fb::ServerUser& user, const QString& password) const;
};

class TaoUser : public TrpsAdminObject, public IaoIcon, public IaoActions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoUser(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 120; }

    const kis::fb::ServerUser& User() const { return m_user; }
    void SetUser(const kis::fb::ServerUser& user);
    TaoUsers* UsersNode() const { return qobject_cast<TaoUsers*>(ParentObject()); }
    // Writes the names and, when given, the password; an error passes to the caller.
    void Update(const QString& firstName, const QString& lastName, const QString& password);

private:
    void Delete();

    kis::fb::ServerUser m_user;
};

class TaoGroups : public TrpsAdminObject,
                  public IaoIcon,
                  public IaoActions,
                  public IaoRefresh,
                  public IaoGridView
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoGroups(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 104; }
    void Refresh() override;
    kis::Variant GetItemValue(int itemIndex, int columnIndex) override;

    TaoUsersGroups* UsersGroups() const { return qobject_cast<TaoUsersGroups*>(ParentObject()); }
};

class TaoGroup : public TrpsAdminObject, public IaoIcon, public IaoActions
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TaoGroup(TrpsAdminObject* parent = nullptr);

    int GetImageIndex() const override { return 104; }

private:
    void Delete();
};

// A name as a quoted identifier of a statement; the name is checked by its caller.
QString AdmQuotedIdentifier(const QString& name);
