#pragma once

#include "appframe/runtime/ac_Exception.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TacDocuments;
class TacSQL;
class TacTransaction;

class EDocumentsError : public EacException
{
public:
    explicit EDocumentsError(const QString& message, QObject* sender = nullptr)
        : EacException(message, sender)
    {}
};

// One file attached to a record. Its content is read from the database when first asked for and
// kept until the list is read again.
class TacDocument
{
public:
    explicit TacDocument(TacDocuments* documents) : m_documents(documents) {}

    TacDocuments* Documents() const { return m_documents; }
    int ID() const { return m_id; }
    // The document's own reference identity.
    int IDReference() const { return m_idReference; }
    const QString& Name() const { return m_name; }
    // Where the file came from when it was attached; may be empty.
    const QString& Location() const { return m_location; }
    // The database's digest of the content.
    const QString& Hash() const { return m_hash; }
    qint64 Size() const { return m_size; }
    const QDateTime& CreateTime() const { return m_createTime; }
    const QDateTime& AccessTime() const { return m_accessTime; }

    // The content, read once; none when the document has none or reading failed (shown).
    const QByteArray* Value();
    // Stores new content under the document's name, with the digest and size the database gives
    // it. False when it failed (shown).
    bool SetValue(const QByteArray& content);
    // Renames the document in the database. A name the database refuses is shown and the
    // document keeps its old name.
    bool SetName(const QString& name);
    // In memory only.
    void SetLocation(const QString& location) { m_location = location; }
    // Writes the content to the file (created or replaced); False when it failed (shown).
    bool SaveToFile(const QString& fileName);
    // Writes the content into the program's private temporary folder under a name made safe for
    // a file, and opens it with the program the desktop registers for its type; asks first when
    // the type could run as a program. False when nothing was opened.
    bool Open();

private:
    friend class TacDocuments;

    TacDocuments* m_documents;
    int m_id = 0;
    int m_idReference = 0;
    QString m_name;
    QString m_location;
    QString m_hash;
    qint64 m_size = 0;
    QDateTime m_createTime;
    QDateTime m_accessTime;
    std::optional<QByteArray> m_value;
};

// A document attached to a record (a file linked or a page scanned) holds at most this many bytes:
// a larger file is refused unread, and the database refuses a larger document.
constexpr qint64 MaxDocumentBytes = 64 * 1024 * 1024;

// The documents attached to one record of the company database, addressed by the record's table
// and ID or by its reference identity. Every operation runs in the component's transaction and
// ends it with a commit or, on failure, a rollback.
class TacDocuments : public QObject
{
    Q_OBJECT
public:
    explicit TacDocuments(QObject* owner = nullptr);
    ~TacDocuments() override;

    bool Active() const { return m_active; }
    // True (re)reads the list (EDocumentsError without a reference; a failed read is shown and
    // leaves the component inactive); False frees the documents.
    void SetActive(bool active);
    TacTransaction* Transaction() const { return m_transaction; }
    // None makes the component inactive; another transaction reads an active list again.
    void SetTransaction(TacTransaction* transaction);

    int IDRecord() const { return m_idRecord; }
    // The record's reference identity; -1 for none.
    int IDReference() const { return m_idReference; }
    const QString& TableName() const { return m_tableName; }
    // Points the component at a record and reads its documents; the same record reads nothing.
    void SetReference(const QString& tableName, int recordID);
    void SetReference(int referenceID);

    // 0 while inactive.
    int Count() const;
    // EDocumentsError while inactive or outside the list.
    TacDocument* Documents(int index) const;
    // The first document of that name in any letter case, -1 when none; EDocumentsError while
    // inactive.
    int IndexOf(const QString& name) const;

    // Stores the content as a document of the record and lists it; a name the record has already
    // replaces that document. None when it failed (shown); EDocumentsError while inactive.
    TacDocument* Add(const QString& name, const QString& location, const QByteArray& content);
    // A file attached under its own name, its folder as the location; a file over
    // MaxDocumentBytes is refused unread (shown).
    TacDocument* AddFile(const QString& fileName);
    // Deletes a document in the database and from the list; a failed delete is shown and leaves
    // it listed. EDocumentsError while inactive or for an unknown index or name.
    bool Delete(int index);
    bool Delete(const QString& name);
    // Deletes every document of the record; EDocumentsError while inactive or when it failed.
    void DeleteAll();
    // Frees the listed documents without a database call.
    void Clear();

private:
    friend class TacDocument;

    void CheckActive() const;
    void CheckIndex(int index) const;
    bool CanUse(const QString& message) const;
    void StartTransaction();
    void ResolveReference(const QString& statement, const std::function<void(TacSQL&)>& bind,
                          const std::function<void(TacSQL&)>& read);

    bool m_active = false;
    std::vector<std::unique_ptr<TacDocument>> m_documents;
    int m_idRecord = 0;
    int m_idReference = -1;
    QString m_tableName;
    QPointer<TacTransaction> m_transaction;
};
