/*
 * Holds the books, their types and their details for each period in memory and keeps them in line
 * with the database. SetActive loads books and types, DBEventAlert and Refresh merge later changes
 * into the same objects, and a book reads its details when they are first needed or have gone
 * stale. All but the additional properties share the transaction of TacBooks, and a read ends it.
 * The Update methods and AddBook write to the database only; held values follow with the next
 * read. ChangeProc tells the listeners, and m_destroying silences it during destruction.
 */
#include "ac_Books.h"

#include "ac_Listeners.h"
#include "ac_ModelLists.h"
#include "ac_Periods.h"
#include "appframe/appframeStrings.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_ModelProc.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "data/Field.h"
#include "fb/Error.h"
#include "fb/Events.h"

#include <QMetaObject>

#include <set>

using appframeStrings::Text;
using kis::Variant;

namespace {

const QString BooksTable = QStringLiteral("SYS$BOOKS");
const QString DetailsTable = QStringLiteral("SYS$BOOKS_DETAILS");
const QString TypesTable = QStringLiteral("SYS$BOOKS_TYPES");

QStringList EventNames()
{
    QStringList names;
    // Three tables with three suffixes give nine names, such as SYS$BOOKS_I. The database must
    // post its events under exactly these names for DBEventAlert to hear them.
    for (const QString& table : {BooksTable, DetailsTable, TypesTable})
        for (const char* suffix : {"_I", "_U", "_D"})
            names << table + QLatin1String(suffix);
    return names;
}

QString TextColumn(const TacSelectProc& row, const char* name)
{
    return row.FieldByName(QString::fromLatin1(name)).AsString();
}

int IntColumn(const TacSelectProc& row, const char* name)
{
    return row.FieldByName(QString::fromLatin1(name)).AsInteger();
}

// A stored series kind outside 0..2 leaves the one held.
TNextNumberType NumberType(const Variant& value, TNextNumberType held)
{
    if (value.IsEmptyOrNull())
        return held;
    // The range is tested before the cast, since a cast alone would accept a number that is no
    // member of the enumeration.
    const int stored = value.AsInt();
    return stored >= nnUninterruptSeries && stored <= nnNotNumbering ? static_cast<TNextNumberType>(stored)
                                                                     : held;
}

// The settings of a detail row, or with `prefix` "DEF_" the defaults of a type row.
TacBookTypeDefaults SettingsColumns(const TacSelectProc& row, const QString& prefix, TNextNumberType held)
{
    // With the prefix DEF_ the name CODE reads the column DEF_CODE, with an empty prefix CODE
    // itself.
    const auto column = [&](const char* name) {
        return row.FieldByName(prefix + QLatin1String(name)).Value();
    };
    TacBookTypeDefaults settings;
    // Flags are stored as numbers, any but 0 meaning true. CheckDoubleCounting is kept as a
    // number, not reduced to a flag.
    settings.Active = column("ACTIVE").AsInt() != 0;
    settings.AutoNumbering = column("AUTO_NUMBERING").AsInt() != 0;
    settings.Code = column("CODE").IsEmptyOrNull() ? QString() : column("CODE").AsString();
    settings.DocNoMask = column("DOC_NO_MASK").IsEmptyOrNull() ? QString() : column("DOC_NO_MASK").AsString();
    settings.CheckDoubleCounting = column("CHECK_DOUBLE_COUNTING").AsInt();
    settings.CheckSequence = column("CHECK_SEQUENCE").AsInt() != 0;
    settings.NextNumberType = NumberType(column("NEXT_NUMBER_TYPE"), held);
    settings.StartNumber = column("START_NUMBER").AsInt();
    return settings;
}

// Reads exactly one row of the procedure; EBooksException with the read text otherwise.
void ReadOneRow(QObject* owner, TacTransaction* transaction, const QString& readerName,
                const QString& procName, const TacProcParams& params, const QString& readError,
                const std::function<void(const TacSelectProc&)>& take)
{
    TacSelectProc reader(owner);
    reader.setObjectName(readerName);
    int rows = 0;
    // Only the first row is passed on, but all are counted, so that no row and more than one both
    // end in the error below.
    ReadProcRows(reader, transaction, procName, params, [&](const TacSelectProc& row) {
        if (++rows == 1)
            take(row);
    });
    if (rows != 1)
        throw EBooksException(readError, owner);
}

// Starts the transaction when none runs.
TacTransaction* Started(TacTransaction* transaction)
{
    // A transaction already running is joined, not restarted.
    if (!transaction->InTransaction())
        transaction->StartTransaction();
    return transaction;
}

// One read of the books' transaction, after the transaction test with the read text; the
// transaction is committed after it (rolled back with `rollback`). An error is rolled back and
// shown; the answer is whether the read went through.
bool ReadInBooksTransaction(TacBooks* books, const QString& readError,
                            const std::function<void(TacTransaction*)>& read, bool rollback = false)
{
    TacTransaction* transaction = books ? books->Transaction() : nullptr;
    if (!IsTransactionActive(books, transaction, readError, false))
        return false;
    // Both scopes last until the function returns, so they also cover the display of an error.
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    TacSQLWaitCursor cursor;
    try {
        // Starting inside the try shows a failed start like a failed read. A transaction that was
        // already running is joined and ended below, and with it whatever a caller had open in it.
        read(Started(transaction));
        if (rollback)
            transaction->Rollback();
        else
            transaction->Commit();
        return true;
    } catch (const std::exception& error) {
        RollbackQuietly(transaction);
        acShowDatabaseException(error, {}, books);
        return false;
    }
}

} // namespace

// --- TacBookType ---

TacBookType::TacBookType(TacBookTypes* owner, int id) : m_owner(owner), m_id(id) {}

bool TacBookType::Refresh()
{
    const QString readError = Text(appframeStrings::EBookTypesReadError);
    return ReadInBooksTransaction(m_owner->Books(), readError, [&](TacTransaction* transaction) {
        // The row is asked for by id; all fields but the id are replaced.
        ReadOneRow(m_owner->Books(), transaction, QStringLiteral("spBookTypeRefresh"),
                   QStringLiteral("P_SYS$BOOKS_TYPES_READ"), {{"AID", m_id}}, readError,
                   [&](const TacSelectProc& row) {
                       m_name = TextColumn(row, "NAME");
                       m_description = TextColumn(row, "DESCRIPTION");
                       m_tableName = TextColumn(row, "TABLE_NAME");
                       m_extSettingsTableName = TextColumn(row, "EXT_SETTINGS_TABLE_NAME");
                       m_presetExtSettingsTableName = TextColumn(row, "PRESET_EXT_SETTINGS_TABLE_NAME");
                       // The kind held now is passed along, so that a null or unknown stored kind
                       // leaves it as it is.
                       m_defaults = SettingsColumns(row, QStringLiteral("DEF_"), m_defaults.NextNumberType);
                   });
    });
}

bool TacBookType::Update(const QString& name, const QString& description, const QString& tableName)
{
    TacBooks* books = m_owner->Books();
    const QString failure = Text(appframeStrings::EBookTypesUpdateError);
    // Neither a refusal nor a success changes the fields held here; the new values arrive with the
    // next Refresh or merge.
    if (!CanWrite(books, failure))
        return false;
    try {
        ExecuteModelProc(
            books, books->Transaction(), QStringLiteral("P_SYS$BOOKS_TYPES_UPDATE"),
            {{"AID", m_id}, {"ANAME", name}, {"ADESCRIPTION", description}, {"ATABLE_NAME", tableName}});
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, failure, books);
        return false;
    }
}

bool TacBookType::UpdateDefaults(const TacBookTypeDefaults& defaults)
{
    TacBooks* books = m_owner->Books();
    const QString failure = Text(appframeStrings::EBookTypesUpdateError);
    if (!CanWrite(books, failure))
        return false;
    try {
        // The same procedure writes name and defaults, so the held name, description and table
        // name are sent along. They should be current, because older ones would be written back.
        ExecuteModelProc(books, books->Transaction(), QStringLiteral("P_SYS$BOOKS_TYPES_UPDATE"),
                         {{"AID", m_id},
                          {"ANAME", m_name},
                          {"ADESCRIPTION", m_description},
                          {"ATABLE_NAME", m_tableName},
                          {"ADEF_CODE", defaults.Code},
                          {"ADEF_ACTIVE", defaults.Active ? 1 : 0},
                          {"ADEF_DOC_NO_MASK", defaults.DocNoMask},
                          {"ADEF_AUTO_NUMBERING", defaults.AutoNumbering ? 1 : 0},
                          {"ADEF_START_NUMBER", defaults.StartNumber},
                          {"ADEF_CHECK_SEQUENCE", defaults.CheckSequence ? 1 : 0},
                          {"ADEF_CHECK_DOUBLE_COUNTING", defaults.CheckDoubleCounting},
                          {"ADEF_NEXT_NUMBER_TYPE", static_cast<int>(defaults.NextNumberType)},
                          {"AEXT_SETTINGS_TABLE_NAME", Variant::Null()},
                          {"APRESET_EXT_SETTINGS_TABLE_NAME", Variant::Null()}});
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, failure, books);
        return false;
    }
}

// --- TacBookTypes ---

TacBookTypes::TacBookTypes(TacBooks* books) : m_books(books) {}

TacBookTypes::~TacBookTypes() = default;

TacTransaction* TacBookTypes::Transaction() const
{
    return m_books->Transaction();
}

TacBookType* TacBookTypes::GetItem(int index) const
{
    // An error for a bad index is shown and becomes nullptr, so callers must test the result;
    // TacBooks::GetItem lets the exception out instead.
    try {
        return ItemAt(m_types, index);
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {}, m_books);
        return nullptr;
    }
}

int TacBookTypes::IndexOf(const QString& name) const
{
    // The case of the name counts here, unlike in BookTypeByTableName.
    for (int i = 0; i < GetCount(); ++i)
        if (m_types[i]->Name() == name)
            return i;
    return -1;
}

TacBookType* TacBookTypes::BookTypeByID(int id) const
{
    return FirstWithID(m_types, id);
}

bool TacBookTypes::Refresh()
{
    const QString readError = Text(appframeStrings::EBookTypesReadError);
    if (!IsTransactionActive(m_books, Transaction(), readError, false))
        return false;
    try {
        // Replaces all type objects, so pointers to types taken earlier are no longer valid;
        // MergeTypes keeps the objects instead. A failed read throws before the assignment and
        // leaves the old list.
        m_types = m_books->ReadTypes(QStringLiteral("spBookTypesRefresh"));
        Transaction()->Commit();
        return true;
    } catch (const std::exception& error) {
        RollbackQuietly(Transaction());
        acShowDatabaseException(error, readError, m_books);
        return false;
    }
}

// --- TacBookDetail ---

TacBookDetail::TacBookDetail(TacBook* book, int id, int periodID, const TacBookTypeDefaults& settings)
    : m_id(id), m_book(book), m_periodID(periodID), m_periods(book ? book->Owner()->Periods() : nullptr),
      m_settings(settings)
{}

TacBookDetail::~TacBookDetail()
{
    CloseAdditionalProperties();
}

TacPeriod* TacBookDetail::Period() const
{
    // Looked up by id at each call, so the detail keeps no pointer to a period. Without periods
    // the answer is nullptr.
    return m_periods ? m_periods->PeriodByID(m_periodID) : nullptr;
}

bool TacBookDetail::Refresh()
{
    // m_book becomes null when the book is destroyed or has read its details anew; a detail still
    // held elsewhere then has no books to work with.
    TacBooks* books = m_book ? m_book->Owner() : nullptr;
    const QString readError = Text(appframeStrings::EBookDetailsReadError);
    return ReadInBooksTransaction(books, readError, [&](TacTransaction* transaction) {
        // Asks by the detail's own id and leaves the other two conditions null.
        ReadOneRow(books, transaction, QStringLiteral("spBookDetailRefresh"),
                   QStringLiteral("P_SYS$BOOKS_DETAILS_READ"),
                   {{"AID", m_id}, {"AID_BOOK", Variant::Null()}, {"AID_PERIOD", Variant::Null()}}, readError,
                   [&](const TacSelectProc& row) {
                       // Only the settings are replaced; id, book and period stay as constructed.
                       m_settings = SettingsColumns(row, {}, m_settings.NextNumberType);
                   });
    });
}

bool TacBookDetail::Update(const TacBookTypeDefaults& settings)
{
    const QString failure = Text(appframeStrings::EBookDetailsUpdateError);
    TacBooks* books = m_book ? m_book->Owner() : nullptr;
    // A detail without its book has no books either, so the test stops before the uses of m_book
    // further down. A period that is not known blocks the write too.
    if (!books || !Period()) {
        acShowDatabaseException(EBooksException(failure, books), {}, books);
        return false;
    }
    if (!CanWrite(books, failure))
        return false;
    try {
        ExecuteModelProc(books, books->Transaction(), QStringLiteral("P_SYS$BOOKS_DETAILS_UPDATE"),
                         {{"AID", m_id},
                          {"AID_BOOK", m_book->ID()},
                          {"AID_PERIOD", m_periodID},
                          {"AACTIVE", settings.Active ? 1 : 0},
                          {"AAUTO_NUMBERING", settings.AutoNumbering ? 1 : 0},
                          {"ACODE", settings.Code},
                          {"ADOC_NO_MASK", settings.DocNoMask},
                          {"ASTART_NUMBER", settings.StartNumber},
                          {"ACHECK_SEQUENCE", settings.CheckSequence ? 1 : 0},
                          {"ACHECK_DOUBLE_COUNTING", settings.CheckDoubleCounting},
                          {"ANEXT_NUMBER_TYPE", static_cast<int>(settings.NextNumberType)}});
        return true;
    } catch (const std::exception& error) {
        acShowDatabaseException(error, {}, books);
        return false;
    }
}

TacTable* TacBookDetail::GetAdditionalProperties()
{
    TacBooks* books = m_book ? m_book->Owner() : nullptr;
    TacTransaction* booksTransaction = books ? books->Transaction() : nullptr;
    const QString readError = Text(appframeStrings::EBooksAdditionalPropertiesReadError);
    if (!IsTransactionActive(books, booksTransaction, readError, false))
        return nullptr;
    // A table still open is handed out again with its edits. The detail owns it, so the pointer is
    // good only until CloseAdditionalProperties.
    if (m_additionalProperties && m_additionalProperties->Active())
        return m_additionalProperties.get();
    try {
        QString tableName;
        // The type is found by the book's type name, ignoring case. When none matches, the table
        // name stays empty, opening the table throws, and the caller gets nullptr after the
        // message.
        for (int i = 0; i < books->BookTypes().GetCount(); ++i) {
            const TacBookType* type = books->BookTypes().m_types[i].get();
            if (type->Name().compare(m_book->TypeName(), Qt::CaseInsensitive) == 0) {
                tableName = type->TableName();
                break;
            }
        }
        // The transaction of the table lives only while the table is open.
        m_ownTransaction = std::make_unique<TacTransaction>();
        m_ownTransaction->setObjectName(QStringLiteral("traAdditionalProperties"));
        // A row locked by another transaction gives an error at once instead of a wait.
        m_ownTransaction->SetParams({QStringLiteral("nowait")});
        // Same database as the books, but a transaction of its own: reads of the books end theirs,
        // and edits in the table must outlast that.
        m_ownTransaction->SetDefaultDatabase(booksTransaction->DefaultDatabase());
        m_ownTransaction->StartTransaction();
        m_additionalProperties = std::make_unique<TacTable>();
        m_additionalProperties->setObjectName(QStringLiteral("tblAdditionalProperties"));
        m_additionalProperties->SetDatabase(booksTransaction->DefaultDatabase());
        m_additionalProperties->SetTransaction(m_ownTransaction.get());
        m_additionalProperties->SetTableName(tableName);
        // Throwing here stops the step, so the user of the table can change rows but neither add
        // nor delete them.
        m_additionalProperties->BeforeInsert = [](kis::data::DataSet&) {
            throw EBooksException(Text(appframeStrings::EBooksCannotInsert));
        };
        m_additionalProperties->BeforeDelete = [](kis::data::DataSet&) {
            throw EBooksException(Text(appframeStrings::EBooksCannotDelete));
        };
        m_additionalProperties->Open();
        // These columns are not for the user to change; one that the table lacks is passed over.
        for (const char* name : {"ID", "ID_REFERENCE"})
            if (kis::data::Field* field = m_additionalProperties->FindField(QString::fromLatin1(name)))
                field->SetReadOnly(true);
        return m_additionalProperties.get();
    } catch (const std::exception& error) {
        // Releases a table or transaction that was only partly set up, so that the next call
        // starts anew.
        CloseAdditionalProperties();
        acShowDatabaseException(error, readError, books);
        return nullptr;
    }
}

bool TacBookDetail::UpdateAditionalProperties()
{
    TacBooks* books = m_book ? m_book->Owner() : nullptr;
    const QString failure = Text(appframeStrings::EBooksAdditionalPropertiesUpdateError);
    try {
        if (!m_additionalProperties || !m_ownTransaction)
            throw EBooksException(Text(appframeStrings::ETransactionNotAssigned), books);
        if (!m_ownTransaction->DefaultDatabase() || !m_ownTransaction->DefaultDatabase()->Connected())
            throw EBooksException(Text(appframeStrings::EDatabaseNotConnected), books);
        // Comes before the commit, which would otherwise miss an edit still open in the table.
        m_additionalProperties->CheckBrowseMode();
        m_ownTransaction->Commit();
        // The table stays in use after the commit, so a new transaction must run before the
        // refresh reads in it.
        m_ownTransaction->StartTransaction();
        m_additionalProperties->Refresh();
        return true;
    } catch (const std::exception& error) {
        // After a failure the table no longer exists, and a pointer from GetAdditionalProperties
        // must not be used any more.
        CloseAdditionalProperties();
        acShowDatabaseException(error, failure, books);
        return false;
    }
}

void TacBookDetail::CloseAdditionalProperties() noexcept
{
    // The table goes before its transaction, to which it holds a plain pointer. The rollback drops
    // edits that UpdateAditionalProperties has not committed.
    try {
        if (m_additionalProperties)
            m_additionalProperties->Close();
    } catch (...) {
    }
    m_additionalProperties.reset();
    RollbackQuietly(m_ownTransaction.get());
    m_ownTransaction.reset();
}

// --- TacBook ---

TacBook::TacBook(TacBooks* owner, int id, QString typeName, int bookTypeID, QString code, QString description)
    : m_owner(owner), m_typeName(std::move(typeName)), m_bookTypeID(bookTypeID), m_code(std::move(code)),
      m_description(std::move(description)), m_id(id)
{}

TacBook::~TacBook()
{
    // Details still held elsewhere outlive the book.
    for (const auto& detail : m_details)
        detail->m_book = nullptr;
}

bool TacBook::EnsureDetails()
{
    // Reads on first use and after the details were marked stale; otherwise no database access
    // takes place.
    return m_detailsLoaded || RefreshDetails();
}

int TacBook::GetDetailsCount()
{
    // A failed read gives 0 as well, so 0 does not prove that the book has no details.
    return EnsureDetails() ? static_cast<int>(m_details.size()) : 0;
}

std::shared_ptr<TacBookDetail> TacBook::GetDetail(int index)
{
    if (!EnsureDetails())
        return nullptr;
    if (index < 0 || index >= static_cast<int>(m_details.size())) {
        try {
            // Thrown and caught on the spot, so that a bad index is shown in the same way as a
            // database error.
            ThrowListIndexError(index);
        } catch (const std::exception& error) {
            acShowDatabaseException(error, {}, m_owner);
        }
        return nullptr;
    }
    return m_details[index];
}

std::shared_ptr<TacBookDetail> TacBook::DetailByPeriod(int periodID)
{
    if (!EnsureDetails())
        return nullptr;
    for (const auto& detail : m_details)
        if (detail->PeriodID() == periodID)
            return detail;
    return nullptr;
}

bool TacBook::RefreshDetails()
{
    // Collected apart from m_details, so that a failed read leaves the old details in place.
    std::vector<std::shared_ptr<TacBookDetail>> details;
    const bool read = ReadInBooksTransaction(
        m_owner, Text(appframeStrings::EBookDetailsReadError), [&](TacTransaction* transaction) {
            TacSelectProc reader(m_owner);
            reader.setObjectName(QStringLiteral("spBookRefreshDetails"));
            ReadProcRows(reader, transaction, QStringLiteral("P_SYS$BOOKS_DETAILS_READ"),
                         {{"AID_BOOK", m_id}, {"AID", Variant::Null()}, {"AID_PERIOD", Variant::Null()}},
                         [&](const TacSelectProc& row) {
                             // A new detail holds no earlier kind, so nnUninterruptSeries stands
                             // in when the stored one is null or unknown.
                             details.push_back(std::make_shared<TacBookDetail>(
                                 this, IntColumn(row, "ID"), IntColumn(row, "ID_PERIOD"),
                                 SettingsColumns(row, {}, nnUninterruptSeries)));
                         });
        });
    if (!read)
        return false;
    // The new list has new objects even for the same ids. Old ones that callers still hold are cut
    // off from the book, so their Refresh and Update no longer reach the database; callers must
    // fetch the detail again.
    for (const auto& detail : m_details)
        detail->m_book = nullptr;
    m_details = std::move(details);
    m_detailsLoaded = true;
    return true;
}

bool TacBook::Refresh()
{
    const QString readError = Text(appframeStrings::EBooksReadError);
    // This read is rolled back and RefreshDetails then uses a transaction of its own. When only
    // the second read fails, the answer is false although the book's own fields are already new.
    const bool read = ReadInBooksTransaction(
        m_owner, readError,
        [&](TacTransaction* transaction) {
            ReadOneRow(m_owner, transaction, QStringLiteral("spBookRefresh"),
                       QStringLiteral("P_SYS$BOOKS_READ"), {{"AID", m_id}}, readError,
                       [&](const TacSelectProc& row) {
                           m_typeName = TextColumn(row, "TYPE_NAME");
                           m_bookTypeID = IntColumn(row, "ID_BOOK_TYPE");
                           m_code = TextColumn(row, "CODE");
                           m_description = TextColumn(row, "DESCRIPTION");
                       });
        },
        true);
    return read && RefreshDetails();
}

// Errors are shown and answered with false, except the one engine exception tested below: it
// leaves the method without being shown, so callers must be ready to catch it.
bool TacBook::Update(int bookTypeID, const QString& code, const QString& description)
{
    if (!CanWrite(m_owner, Text(appframeStrings::EBooksUpdateError)))
        return false;
    try {
        ExecuteModelProc(
            m_owner, m_owner->Transaction(), QStringLiteral("P_SYS$BOOKS_UPDATE"),
            {{"AID", m_id}, {"AID_BOOK_TYPE", bookTypeID}, {"ACODE", code}, {"ADESCRIPTION", description}});
        return true;
    } catch (const std::exception& error) {
        // A code another book of the type holds is the user's to change: his dialog tells him so.
        if (const auto* engine = dynamic_cast<const kis::fb::Error*>(&error);
            engine && engine->ExceptionName() == QLatin1String("E_SYS$BOOK_NAME_NOT_UNIQUE"))
            throw;
        acShowDatabaseException(error, {}, m_owner);
        return false;
    }
}

// --- TacBooks ---

struct TacBooks::BookRow
{
    int ID;
    QString TypeName;
    int BookTypeID;
    QString Code;
    QString Description;
};

TacBooks::TacBooks(QObject* owner)
    : QObject(owner), m_logger(FindLogger(owner)), m_types(std::make_unique<TacBookTypes>(this)),
      m_booksReader(new TacSelectProc(this)), m_typesReader(new TacSelectProc(this))
{
    m_booksReader->setObjectName(QStringLiteral("spBooksRead"));
    // ReadTypes compares this name with the one it is given to decide whether this reader is used.
    m_typesReader->setObjectName(QStringLiteral("spBooksTypesRead"));
}

TacBooks::~TacBooks()
{
    // Set first, because SetActive, DBEventAlert and ChangeProc do nothing once it is true.
    m_destroying = true;
    // The callback holds a pointer to this object and must not outlive it.
    if (m_periods)
        m_periods->OnChange = nullptr;
    // Listening ends before the lists are emptied, so that no alert works on them meanwhile.
    m_events.reset();
    m_books.clear();
    m_types->Clear();
    CommitQuietly();
}

TacPeriods* TacBooks::Periods() const
{
    return m_periods;
}

void TacBooks::SetPeriods(TacPeriods* periods)
{
    // OnChange holds a single function, so a TacPeriods can serve only one TacBooks at a time.
    if (m_periods)
        m_periods->OnChange = nullptr;
    m_periods = periods;
    if (periods)
        periods->OnChange = [this](QObject* sender) { PeriodsChange(sender); };
}

void TacBooks::SetTransaction(TacTransaction* transaction)
{
    if (transaction == m_transaction)
        return;
    m_transaction = transaction;
    // While active, the listening has to follow to the new transaction; otherwise Activate sets it
    // up later.
    if (m_active)
        ListenToEvents();
}

void TacBooks::ListenToEvents()
{
    // Ends the old listener before the new one is made; the assignment alone would have both alive
    // for a moment.
    m_events.reset();
    m_events = ListenToDatabaseEvents(m_transaction, EventNames(), this,
                                      [this](const QStringList& names) { DBEventAlert(names); });
}

TacTransaction* TacBooks::StartedTransaction()
{
    return Started(m_transaction);
}

void TacBooks::SetActive(bool active)
{
    if (active == m_active || m_destroying)
        return;
    TacSQLWaitCursor cursor;
    const QString failure = Text(appframeStrings::EBooksActivationError);
    if (!IsTransactionActive(this, m_transaction, failure, false))
        return;
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    try {
        if (active) {
            Activate();
        } else {
            m_events.reset();
            m_books.clear();
            m_types->Clear();
            if (m_transaction->InTransaction())
                m_transaction->Commit();
            m_active = false;
        }
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        acShowDatabaseException(error, failure, this);
    }
    // Reached after a failure too, so listeners should look at the present state and not assume
    // that the switch worked.
    ChangeProc();
}

void TacBooks::Activate()
{
    StartedTransaction();
    // Listening starts before reading, so that no change committed meanwhile goes unheard.
    ListenToEvents();
    std::vector<BookRow> books;
    std::vector<std::unique_ptr<TacBookType>> types;
    // Shows the error with the text of its step and answers false. Activate then returns normally,
    // and SetActive does not show the same error again.
    const auto read = [&](const QString& text, const std::function<void()>& step) {
        try {
            step();
            return true;
        } catch (const std::exception& error) {
            acShowDatabaseException(error, text, this);
            return false;
        }
    };
    // When the books cannot be read, the types are not tried.
    if (!read(Text(appframeStrings::EBooksReadError), [&] { books = ReadBooks(); }) ||
        !read(Text(appframeStrings::EBookTypesReadError),
              [&] { types = ReadTypes(QStringLiteral("spBooksTypesRead")); })) {
        // m_active has not been set yet, so stopping the listener and ending the transaction is
        // enough to stay inactive.
        m_events.reset();
        CommitQuietly();
        return;
    }
    // The held lists are touched only now that both reads have succeeded. With m_books empty, the
    // merge adds each row as a new book.
    m_books.clear();
    MergeBooks(books);
    m_types->m_types = std::move(types);
    m_transaction->Commit();
    // Set last, so that a failing commit leaves the object inactive.
    m_active = true;
}

std::vector<TacBooks::BookRow> TacBooks::ReadBooks()
{
    std::vector<BookRow> rows;
    // A null id asks for all books; TacBook::Refresh calls the same procedure with one id.
    ReadProcRows(*m_booksReader, StartedTransaction(), QStringLiteral("P_SYS$BOOKS_READ"),
                 {{"AID", Variant::Null()}}, [&](const TacSelectProc& row) {
                     rows.push_back({IntColumn(row, "ID"), TextColumn(row, "TYPE_NAME"),
                                     IntColumn(row, "ID_BOOK_TYPE"), TextColumn(row, "CODE"),
                                     TextColumn(row, "DESCRIPTION")});
                 });
    return rows;
}

std::vector<std::unique_ptr<TacBookType>> TacBooks::ReadTypes(const QString& readerName)
{
    std::vector<std::unique_ptr<TacBookType>> types;
    TacSelectProc* reader = m_typesReader;
    std::unique_ptr<TacSelectProc> own;
    // Any other name gets a reader of its own, which lives only for this call.
    if (readerName != m_typesReader->objectName()) {
        own = std::make_unique<TacSelectProc>(this);
        own->setObjectName(readerName);
        reader = own.get();
    }
    ReadProcRows(*reader, StartedTransaction(), QStringLiteral("P_SYS$BOOKS_TYPES_READ"),
                 {{"AID", Variant::Null()}}, [&](const TacSelectProc& row) {
                     // The two names of settings tables are not read here; only
                     // TacBookType::Refresh fills them.
                     auto type = std::make_unique<TacBookType>(m_types.get(), IntColumn(row, "ID"));
                     type->m_name = TextColumn(row, "NAME");
                     type->m_description = TextColumn(row, "DESCRIPTION");
                     type->m_tableName = TextColumn(row, "TABLE_NAME");
                     type->m_defaults = SettingsColumns(row, QStringLiteral("DEF_"), nnUninterruptSeries);
                     types.push_back(std::move(type));
                 });
    return types;
}

// Brings the list in line and keeps the objects of books that remain, so pointers to them stay
// valid. With books 1 and 2 held and rows 2 and 3 read, 2 is compared and updated, 3 added and 1
// removed. The answer is true when anything differed.
bool TacBooks::MergeBooks(const std::vector<BookRow>& rows)
{
    bool changed = false;
    std::set<int> read;
    for (const BookRow& row : rows) {
        read.insert(row.ID);
        TacBook* book = BookByID(row.ID);
        if (!book) {
            m_books.push_back(std::make_unique<TacBook>(this, row.ID, row.TypeName, row.BookTypeID, row.Code,
                                                        row.Description));
            changed = true;
        } else if (book->m_bookTypeID != row.BookTypeID || book->m_typeName != row.TypeName ||
                   book->m_code != row.Code || book->m_description != row.Description) {
            book->m_bookTypeID = row.BookTypeID;
            book->m_typeName = row.TypeName;
            book->m_code = row.Code;
            book->m_description = row.Description;
            changed = true;
        }
    }
    // The removal stands left of the ||, because after a true changed it would be skipped and
    // vanished books would stay.
    changed = std::erase_if(m_books, [&read](const auto& book) { return !read.contains(book->ID()); }) > 0 ||
              changed;
    return changed;
}

// Works like MergeBooks, but takes the rows as ready type objects and moves new ones into the
// list.
bool TacBooks::MergeTypes(std::vector<std::unique_ptr<TacBookType>> read)
{
    auto& types = m_types->m_types;
    bool changed = false;
    std::set<int> ids;
    for (auto& row : read) {
        // The id is taken before the row may be moved away, which leaves an empty pointer behind.
        ids.insert(row->ID());
        TacBookType* type = m_types->BookTypeByID(row->ID());
        if (!type) {
            types.push_back(std::move(row));
            changed = true;
        } else if (type->m_name != row->m_name || type->m_description != row->m_description ||
                   type->m_tableName != row->m_tableName || type->m_defaults != row->m_defaults) {
            type->m_name = row->m_name;
            type->m_description = row->m_description;
            type->m_tableName = row->m_tableName;
            type->m_defaults = row->m_defaults;
            changed = true;
        }
    }
    return std::erase_if(types, [&ids](const auto& type) { return !ids.contains(type->ID()); }) > 0 ||
           changed;
}

void TacBooks::DBEventAlert(const QStringList& eventNames)
{
    if (m_destroying || !m_active)
        return;
    QStringList tables;
    // The part before the suffix tells the table; whether it was an insert, update or delete makes
    // no difference below.
    for (const QString& eventName : eventNames)
        tables << GetIBEventRecord(eventName).TableName;
    if (tables.contains(DetailsTable)) {
        // Details are read again when next needed; nobody is told.
        for (const auto& book : m_books)
            book->MarkDetailsStale();
    }
    const bool books = tables.contains(BooksTable);
    const bool types = tables.contains(TypesTable);
    // A change of details alone ends here, without any database access.
    if (!books && !types)
        return;
    if (!IsTransactionActive(this, m_transaction, Text(appframeStrings::EBooksReadError), false))
        return;
    TacHourGlassCursor cursor;
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    bool changed = false;
    try {
        // An older transaction could still show the state from before the change, so the read gets
        // a new one.
        if (m_transaction->InTransaction())
            m_transaction->Commit();
        m_transaction->StartTransaction();
        // Whatever the kind of change, the table is read and brought in line.
        if (books)
            changed = MergeBooks(ReadBooks());
        // The merge stands left of the ||, so it runs even when the books have already changed.
        if (types)
            changed = MergeTypes(ReadTypes(m_typesReader->objectName())) || changed;
        m_transaction->Commit();
    } catch (const std::exception& error) {
        RollbackQuietly(m_transaction);
        acShowDatabaseException(error, {}, this);
        // The books may have been merged before the error came, so the listeners are told in any
        // case.
        changed = true;
    }
    if (changed)
        ChangeProc();
}

// Merges into the held objects without telling the listeners. Unlike SetActive it passes errors
// on, so callers must catch them.
void TacBooks::Refresh()
{
    if (!IsTransactionActive(this, m_transaction, Text(appframeStrings::EBooksActivationError), false))
        return;
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    try {
        // Whatever the running transaction has not committed is dropped, so that the read starts
        // from the present state.
        RollbackQuietly(m_transaction);
        m_transaction->StartTransaction();
        MergeBooks(ReadBooks());
        MergeTypes(ReadTypes(m_typesReader->objectName()));
        m_transaction->Rollback();
    } catch (...) {
        RollbackQuietly(m_transaction);
        // After a failure nothing is heard any more and the object counts as inactive; the lists
        // stay as they are until SetActive(true) loads them anew.
        m_events.reset();
        m_active = false;
        throw;
    }
}

int TacBooks::AddBook(int bookTypeID, const QString& code, const QString& description)
{
    if (!CanWrite(this, Text(appframeStrings::EBooksUpdateError)))
        return -1;
    // Errors of the procedure go to the caller. The new book is not put into m_books here; it
    // comes in with the next merge.
    const int id =
        ExecuteModelProc(this, m_transaction, QStringLiteral("P_SYS$BOOKS_INSERT"),
                         {{"AID_BOOK_TYPE", bookTypeID}, {"ACODE", code}, {"ADESCRIPTION", description}})
            .AsInt();
    // Only an id of 0 or more is announced, so a negative answer changes nothing for the
    // listeners.
    if (id >= 0)
        ChangeProc();
    return id;
}

bool TacBooks::DeleteBookByID(int id)
{
    if (!CanWrite(this, Text(appframeStrings::EBooksUpdateError)))
        return false;
    {
        // The inner block ends the procedure object, and destroys the removed book, before the
        // listeners are told.
        TacModelProc proc(this, m_transaction, QStringLiteral("P_SYS$BOOKS_DELETE"));
        proc.Param(QStringLiteral("AID"), id);
        proc.Execute();
        const int index = IndexOf(id);
        // The book leaves the list before the commit but is kept here, so that a failed commit can
        // put the same object back at its old place. A book not held in the list is still deleted
        // in the database.
        std::unique_ptr<TacBook> removed;
        if (index >= 0) {
            removed = std::move(m_books[index]);
            m_books.erase(m_books.begin() + index);
        }
        try {
            proc.Commit();
        } catch (...) {
            if (removed)
                m_books.insert(m_books.begin() + index, std::move(removed));
            throw;
        }
    }
    ChangeProc();
    return true;
}

bool TacBooks::DeleteBook(int index)
{
    return DeleteBookByID(GetItem(index)->ID());
}

TacBook* TacBooks::GetItem(int index) const
{
    return ItemAt(m_books, index);
}

int TacBooks::IndexOf(int id) const
{
    return IndexOfID(m_books, id);
}

TacBook* TacBooks::BookByID(int id) const
{
    return FirstWithID(m_books, id);
}

QString TacBooks::BookNameByID(int id) const
{
    // A negative id stands for all books and gives their common text; an unknown id gives an empty
    // string.
    if (id < 0)
        return Text(appframeStrings::EBooksAll);
    const TacBook* book = BookByID(id);
    return book ? book->Code() : QString();
}

std::shared_ptr<TacBookDetail> TacBooks::BookDetailByID(int id)
{
    for (const auto& book : m_books) {
        // Makes each book load its details if they are missing or stale, so a search may cost one
        // read for each book. A book whose read fails counts 0 and is passed over.
        const int count = book->GetDetailsCount();
        for (int i = 0; i < count; ++i)
            if (book->m_details[i]->ID() == id)
                return book->m_details[i];
    }
    return nullptr;
}

bool TacBooks::BookActive(int bookID, int periodID)
{
    TacBook* book = BookByID(bookID);
    const std::shared_ptr<TacBookDetail> detail = book ? book->DetailByPeriod(periodID) : nullptr;
    // An unknown book, a period without a detail and a failed read all count as not active.
    return detail && detail->Active();
}

int TacBooks::BookTypeByTableName(const QString& tableName) const
{
    // The first type with this table wins, ignoring case; -1 means none.
    for (const auto& type : m_types->m_types)
        if (type->TableName().compare(tableName, Qt::CaseInsensitive) == 0)
            return type->ID();
    return -1;
}

bool TacBooks::BookTypeExist(int id) const
{
    return m_types->BookTypeByID(id) != nullptr;
}

void TacBooks::PeriodsChange(QObject*)
{
    // No read happens here; each book reads its details again when they are next asked for.
    for (const auto& book : m_books)
        book->MarkDetailsStale();
}

void TacBooks::ChangeProc()
{
    if (m_destroying)
        return;
    m_listeners.ForEach("BooksChange(QObject*)", [&](QObject* listener) {
        try {
            // The listener needs a slot or invokable method BooksChange taking a QObject pointer.
            // The direct connection runs it before this call returns, so it finds the state that
            // was just reached.
            QMetaObject::invokeMethod(listener, "BooksChange", Qt::DirectConnection, Q_ARG(QObject*, this));
            return true;
        } catch (const std::exception& error) {
            acShowDatabaseException(error, {}, this);
            return false;
        }
    });
}

void TacBooks::CommitQuietly() noexcept
{
    // Called from the destructor and after failed reads, where a further exception has nowhere to
    // go.
    try {
        if (m_transaction && m_transaction->InTransaction())
            m_transaction->Commit();
    } catch (...) {
    }
}
