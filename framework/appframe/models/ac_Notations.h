#pragma once

#include "appframe/runtime/ac_Exception.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

class TacRecordsModel;
class TacStoredProc;
class TacTransaction;

class ENotationsError : public EacException
{
public:
    explicit ENotationsError(const QString& message, QObject* sender = nullptr)
        : EacException(message, sender)
    {}
};

// The notations of one record and the notation types of its table, each in a table model that
// grids edit in place: every edit of a row is stored at once, and a row is removed only when the
// database has deleted it. Notations: ID, ID_REFERENCE, ID_RECORD_REF, ID_NOTATION_TYPE (0 or
// empty for none), VALUE ("Poznámka", editable) and CREATE_DATE_TIME (set by the database).
// Types: ID, ID_REFERENCE and TYPE (editable).
class TacNotations : public QObject
{
    Q_OBJECT
public:
    explicit TacNotations(QObject* owner = nullptr);
    ~TacNotations() override;

    bool Active() const { return m_active; }
    // True (re)reads the notation types of TableName; False empties both models.
    void SetActive(bool active);
    TacTransaction* Transaction() const { return m_transaction; }
    // None makes the component inactive; another transaction reads an active one again.
    void SetTransaction(TacTransaction* transaction);
    const QString& TableName() const { return m_tableName; }
    void SetTableName(const QString& tableName) { m_tableName = tableName; }
    int IDRecord() const { return m_idRecord; }
    // -1 for none.
    int IDReference() const { return m_idReference; }

    // Points the component at a record and reads its notations; the same record reads nothing.
    void SetReference(const QString& tableName, int recordID);
    void SetReference(int referenceID);
    // Reads the notations of the record again (failures are shown).
    void NotationsRead();

    TacRecordsModel* Notations() const { return m_notations.get(); }
    TacRecordsModel* NotationTypes() const { return m_notationTypes.get(); }
    int Count() const;
    int TypeCount() const;

    // Programmatic editing; ENotationsError while inactive, wrong indexes and a missing record
    // are shown.
    void AddNotation(const QString& value, int notationTypeID);
    void UpdateNotation(int index, const QString& value, int notationTypeID);
    void DeleteNotation(int index);
    void DeleteAllNotations();
    // Notation types carry no data type: the argument is accepted and not stored.
    void AddNotationType(const QString& typeName, int dataType);
    void UpdateNotationType(int index, const QString& typeName, int dataType);
    void DeleteNotationType(int index);
    // Empty one model without a database call.
    void ClearNotations();
    void ClearNotationTypes();

private:
    void NotationsAfterPost(int row);
    bool NotationsBeforeDelete(int row);
    void NotationTypesAfterPost(int row);
    bool NotationTypesBeforeDelete(int row);

    void CheckActive() const;
    bool HasReference() const;
    bool CanUse() const;
    bool CheckIndex(int index, int count, const char* message) const;
    void ReadNotations();
    void Prepare(TacStoredProc& proc, const QString& name) const;
    void ResolveReference(const std::function<void()>& resolve);
    void ShowError(const QString& message) const;
    void ShowError(const std::exception& error, const QString& text) const;

    bool m_active = false;
    int m_idRecord = 0;
    int m_idReference = -1;
    QString m_tableName;
    QPointer<TacTransaction> m_transaction;
    std::unique_ptr<TacRecordsModel> m_notations;
    std::unique_ptr<TacRecordsModel> m_notationTypes;
};
