#pragma once

#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_Exception.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class TacContactTypes;

class EContactTypeException : public EacException
{
public:
    explicit EContactTypeException(const QString& message) : EacException(message) {}
};

// A kind of contact of the company information (a department or a person). Contacts share it
// with the list, so a type the list drops stays valid for the contacts read with it.
class TacContactType : public std::enable_shared_from_this<TacContactType>
{
public:
    TacContactType(TacContactTypes* owner, int id, QString typeName, QString personName);

    // None once the list has dropped the type.
    TacContactTypes* Owner() const { return m_owner; }
    int ID() const { return m_id; }
    const QString& TypeName() const { return m_typeName; }
    const QString& PersonName() const { return m_personName; }

    // False when the transaction is not usable (shown); EContactTypeException when the database
    // refuses.
    bool Update(const QString& typeName, const QString& personName);

private:
    friend class TacContactTypes;

    TacContactTypes* m_owner;
    int m_id;
    QString m_typeName;
    QString m_personName;
};

// The contact types shared by all companies, loaded whole when activated.
class TacContactTypes : public QObject
{
    Q_OBJECT
public:
    explicit TacContactTypes(QObject* owner = nullptr);
    ~TacContactTypes() override;

    bool Active() const { return m_active; }
    // True loads the list (nothing but the error dialog when the transaction is not usable;
    // EContactTypeException when reading fails); False empties it.
    void SetActive(bool active);
    TacTransaction* Transaction() const { return m_transaction; }
    void SetTransaction(TacTransaction* transaction) { m_transaction = transaction; }

    int GetCount() const { return static_cast<int>(m_types.size()); }
    // EContactTypeException outside the list.
    TacContactType* GetContactType(int index) const;
    TacContactType* ContactTypeByID(int id) const;
    // Each False when the transaction is not usable (shown); EContactTypeException when the
    // database refuses.
    bool NewContactType(const QString& typeName, const QString& personName);
    bool DeleteContactType(int id);
    int AddContactType(std::shared_ptr<TacContactType> type);
    void Clear();

private:
    void Remove(std::vector<std::shared_ptr<TacContactType>>::iterator at);

    bool m_active = false;
    QPointer<TacTransaction> m_transaction;
    std::vector<std::shared_ptr<TacContactType>> m_types;
};
