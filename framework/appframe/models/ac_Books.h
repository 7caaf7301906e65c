#pragma once

#include "ac_Listeners.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/runtime/ac_Exception.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class TacBook;
class TacBooks;
class TacBookTypes;
class TacLogger;
class TacPeriod;
class TacPeriods;
class TacSelectProc;
class TacTable;
class TacTransaction;

namespace kis::fb {
class EventListener;
}

class EBooksException : public EacException
{
public:
    explicit EBooksException(const QString& message, QObject* sender = nullptr)
        : EacException(message, sender)
    {}
};

// How a book numbers its documents; stored as these integers.
enum TNextNumberType
{
    nnUninterruptSeries = 0, // the smallest free number
    nnContinuousSeries = 1,  // the number after the highest one given
    nnNotNumbering = 2       // numbers entered by the user
};

// The numbering settings of a book in one period, and the defaults of a book type.
struct TacBookTypeDefaults
{
    bool Active = false;
    bool AutoNumbering = false;
    QString Code;
    QString DocNoMask;
    int CheckDoubleCounting = 0;
    bool CheckSequence = false;
    TNextNumberType NextNumberType = nnUninterruptSeries;
    int StartNumber = 0;

    bool operator==(const TacBookTypeDefaults&) const = default;
};

// A book type: the document table that uses it and the settings new books start with.
class TacBookType
{
public:
    TacBookType(TacBookTypes* owner, int id);

    TacBookTypes* Owner() const { return m_owner; }
    const TacBookTypeDefaults& Defaults() const { return m_defaults; }
    const QString& Description() const { return m_description; }
    // Filled by Refresh only.
    const QString& ExtSettingsTableName() const { return m_extSettingsTableName; }
    int ID() const { return m_id; }
    const QString& Name() const { return m_name; }
    const QString& PresetExtSettingsTableName() const { return m_presetExtSettingsTableName; }
    const QString& TableName() const { return m_tableName; }

    // Reads the type anew, the extension table names included; False after an error (shown).
    bool Refresh();
    // Writes name, description and table; memory follows through the update event. False after an
    // error (shown).
    bool Update(const QString& name, const QString& description, const QString& tableName);
    // Writes the defaults; memory follows through the update event.
    bool UpdateDefaults(const TacBookTypeDefaults& defaults);

private:
    friend class TacBooks;
    friend class TacBookTypes;

    TacBookTypes* m_owner;
    TacBookTypeDefaults m_defaults;
    QString m_description;
    QString m_extSettingsTableName;
    int m_id;
    QString m_name;
    QString m_presetExtSettingsTableName;
    QString m_tableName;
};

// The book types of the books model.
class TacBookTypes
{
public:
    explicit TacBookTypes(TacBooks* books);
    ~TacBookTypes();
    TacBookTypes(const TacBookTypes&) = delete;
    TacBookTypes& operator=(const TacBookTypes&) = delete;

    TacBooks* Books() const { return m_books; }
    TacTransaction* Transaction() const;
    int GetCount() const { return static_cast<int>(m_types.size()); }
    // None (and the error shown) outside the list.
    TacBookType* GetItem(int index) const;
    // The first type of exactly that name; -1 when none.
    int IndexOf(const QString& name) const;
    TacBookType* BookTypeByID(int id) const;
    // Reads all types anew; False after an error (shown).
    bool Refresh();
    void Clear() { m_types.clear(); }

private:
    friend class TacBooks;
    friend class TacBookDetail;

    TacBooks* m_books;
    std::vector<std::unique_ptr<TacBookType>> m_types;
};

// A book's settings in one period. Details are handed out shared: a detail that a reload of its
// book's details replaces stays valid for whoever still holds it. Its additional-properties table
// has a transaction of its own only while that table is open.
class TacBookDetail
{
public:
    TacBookDetail(TacBook* book, int id, int periodID, const TacBookTypeDefaults& settings);
    ~TacBookDetail();
    TacBookDetail(const TacBookDetail&) = delete;
    TacBookDetail& operator=(const TacBookDetail&) = delete;

    int ID() const { return m_id; }
    // None once the book has left the model.
    TacBook* Book() const { return m_book; }
    // The loaded period of the detail; none when the books have no periods or it is not loaded.
    TacPeriod* Period() const;
    int PeriodID() const { return m_periodID; }
    const TacBookTypeDefaults& Settings() const { return m_settings; }
    bool Active() const { return m_settings.Active; }
    bool AutoNumbering() const { return m_settings.AutoNumbering; }
    const QString& Code() const { return m_settings.Code; }
    const QString& DocNoMask() const { return m_settings.DocNoMask; }
    int CheckDoubleCounting() const { return m_settings.CheckDoubleCounting; }
    bool CheckSequence() const { return m_settings.CheckSequence; }
    TNextNumberType NextNumberType() const { return m_settings.NextNumberType; }
    int StartNumber() const { return m_settings.StartNumber; }

    // Reads the settings anew (not the period); False after an error (shown).
    bool Refresh();
    // Writes the settings; memory follows when the details are next loaded. False after an error
    // or without book or period (shown).
    bool Update(const TacBookTypeDefaults& settings);

    // The table the book's type names for additional properties, opened with ID and ID_REFERENCE
    // read-only and rows neither inserted nor deleted; none on failure (shown).
    TacTable* GetAdditionalProperties();
    // Commits the table's changes; on failure they are undone (shown) and the result is False.
    bool UpdateAditionalProperties();

private:
    friend class TacBook;
    friend class TacBooks;

    void CloseAdditionalProperties() noexcept;

    int m_id;
    TacBook* m_book;
    int m_periodID;
    QPointer<TacPeriods> m_periods;
    TacBookTypeDefaults m_settings;
    std::unique_ptr<TacTransaction> m_ownTransaction;
    std::unique_ptr<TacTable> m_additionalProperties;
};

// A book of documents with its details, loaded when first needed.
class TacBook
{
public:
    TacBook(TacBooks* owner, int id, QString typeName, int bookTypeID, QString code, QString description);
    ~TacBook();
    TacBook(const TacBook&) = delete;
    TacBook& operator=(const TacBook&) = delete;

    TacBooks* Owner() const { return m_owner; }
    const QString& TypeName() const { return m_typeName; }
    int BookTypeID() const { return m_bookTypeID; }
    // The book's short name.
    const QString& Code() const { return m_code; }
    const QString& Description() const { return m_description; }
    int ID() const { return m_id; }
    bool DetailsLoaded() const { return m_detailsLoaded; }

    // The details, read first when stale: 0 after an error (shown).
    int GetDetailsCount();
    // None after an error or outside the list (shown).
    std::shared_ptr<TacBookDetail> GetDetail(int index);
    // The detail of the period; none when there is none.
    std::shared_ptr<TacBookDetail> DetailByPeriod(int periodID);
    // Reads the details anew; False after an error (shown).
    bool RefreshDetails();
    // Reads the book's own columns anew, then its details; False after an error (shown).
    bool Refresh();
    // Writes the book; memory follows through the update event. False after an error (shown).
    bool Update(int bookTypeID, const QString& code, const QString& description);
    void MarkDetailsStale() { m_detailsLoaded = false; }

private:
    friend class TacBooks;

    bool EnsureDetails();

    TacBooks* m_owner;
    QString m_typeName;
    int m_bookTypeID;
    QString m_code;
    QString m_description;
    std::vector<std::shared_ptr<TacBookDetail>> m_details;
    int m_id;
    bool m_detailsLoaded = false;
};

// The books and book types of the company database, loaded when activated; a book's details are
// read when first needed. While active the model follows the changes other clients commit through
// the nine events of the three tables. Listeners are told through their invokable method
// "BooksChange(QObject*)" with the books as the argument; a listener that raises stops the
// notification (its error is shown).
class TacBooks : public QObject
{
    Q_OBJECT
public:
    explicit TacBooks(QObject* owner = nullptr);
    ~TacBooks() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);
    TacLogger* Logger() const { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }
    TacPeriods* Periods() const;
    // The periods through which details find their period; their changes mark details stale.
    void SetPeriods(TacPeriods* periods);
    TacTransaction* Transaction() const { return m_transaction; }
    void SetTransaction(TacTransaction* transaction);
    TacBookTypes& BookTypes() const { return *m_types; }

    // Inserts a book; its ID (-1 when the transaction is not usable, shown). The book itself
    // arrives through the insert event. A database error passes to the caller.
    int AddBook(int bookTypeID, const QString& code, const QString& description);
    // Deletes the book in the database and memory; False when the transaction is not usable
    // (shown). A database error passes to the caller.
    bool DeleteBookByID(int id);
    bool DeleteBook(int index);

    int GetCount() const { return static_cast<int>(m_books.size()); }
    // The list's index error outside the list.
    TacBook* GetItem(int index) const;
    int IndexOf(int id) const;
    TacBook* BookByID(int id) const;
    bool BookExist(int id) const { return IndexOf(id) >= 0; }
    // The book's code; "Vše" for any negative ID; empty for an ID that is not loaded.
    QString BookNameByID(int id) const;
    // The detail of that ID among all books, reading stale details on the way.
    std::shared_ptr<TacBookDetail> BookDetailByID(int id);
    // Whether the book is active in the period; False without book or detail.
    bool BookActive(int bookID, int periodID);
    // The ID of the first type whose table is the name (any case); -1 when none.
    int BookTypeByTableName(const QString& tableName) const;
    bool BookTypeExist(int id) const;
    // Reads books and types anew without telling anybody; an error makes the books inactive and
    // passes to the caller.
    void Refresh();

    void RegisterForMsg(QObject* listener) { m_listeners.Add(listener); }
    void UnregisterForMsg(QObject* listener) { m_listeners.Remove(listener); }
    // Marks every book's details stale.
    void PeriodsChange(QObject* sender);

private:
    friend class TacBook;
    friend class TacBookDetail;
    friend class TacBookType;
    friend class TacBookTypes;
    struct BookRow;

    void Activate();
    void ListenToEvents();
    void DBEventAlert(const QStringList& eventNames);
    std::vector<BookRow> ReadBooks();
    // Each answers whether it changed memory.
    bool MergeBooks(const std::vector<BookRow>& rows);
    bool MergeTypes(std::vector<std::unique_ptr<TacBookType>> read);
    std::vector<std::unique_ptr<TacBookType>> ReadTypes(const QString& readerName);
    void ChangeProc();
    void CommitQuietly() noexcept;
    TacTransaction* StartedTransaction();

    bool m_active = false;
    bool m_destroying = false;
    QPointer<TacLogger> m_logger;
    QPointer<TacPeriods> m_periods;
    QPointer<TacTransaction> m_transaction;
    std::vector<std::unique_ptr<TacBook>> m_books;
    std::unique_ptr<TacBookTypes> m_types;
    std::unique_ptr<kis::fb::EventListener> m_events;
    TacListenerList m_listeners{false};
    TacSelectProc* m_booksReader;
    TacSelectProc* m_typesReader;
};
