/*
 * Copies the results of the SELECTs listed in SYS$CACHE into an in-memory SQLite database, one
 * table per object, and reads an object again when a database event of its name arrives.
 * SetActive(true) loads the list, fills the tables through AddDatabaseObject and then starts
 * listening. An event runs from DatabaseEvent through AddDatabaseObject to DeliverRefreshRequest,
 * which tells the forms. The object name serves as table name, event name and key of the refresh
 * requests, and is compared without regard to case.
 */
#include "ac_DBCache.h"

#include "fb/SqlText.h"

#include "ac_DBComponents.h"
#include "ac_DBEvents.h"
#include "ac_Query.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_WindowMessages.h"

#include "fb/Events.h"
#include "fb/Statement.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>

namespace data = kis::data;

namespace {

// The types must suit what SqliteValue delivers: a Boolean column is INTEGER because its values
// arrive as 1 and 0.
QString SqliteType(data::FieldType type)
{
    switch (type) {
    case data::FieldType::SmallInt:
    case data::FieldType::Integer:
    case data::FieldType::LargeInt:
    case data::FieldType::Boolean:
        return QStringLiteral("INTEGER");
    case data::FieldType::Float:
    // SQL over the cache compares and sorts amounts; a double carries a ten-thousandth exactly up
    // to hundreds of billions, so rounding to it gives the amount back.
    case data::FieldType::Currency:
        return QStringLiteral("REAL");
    case data::FieldType::Blob:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT"); // texts, and dates as ISO texts, which sort by time
    }
}

// Boolean is left out although SQLite stores it as an integer: the answer selects the columns that
// may get an index.
bool IsIntegerType(data::FieldType type)
{
    return type == data::FieldType::SmallInt || type == data::FieldType::Integer ||
           type == data::FieldType::LargeInt;
}

QVariant SqliteValue(const kis::Variant& value)
{
    switch (value.Type()) {
    case kis::VariantType::Empty:
    case kis::VariantType::Null:
        // An invalid QVariant is bound as SQL NULL, so empty and null values are the same in the
        // cache.
        return {};
    case kis::VariantType::Currency:
        return value.AsCurrency().ToDouble();
    case kis::VariantType::Bool:
        return value.AsBool() ? 1 : 0;
    case kis::VariantType::Date:
        return value.AsDate().toString(Qt::ISODate);
    case kis::VariantType::DateTime:
        // Fixed width with leading zeros makes the order of the texts the order in time: "09:05"
        // sorts before "10:00", while "9:05" would sort after it.
        return value.AsDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    case kis::VariantType::Time:
        return value.AsTime().toString(QStringLiteral("HH:mm:ss.zzz"));
    default:
        return value.ToQVariant();
    }
}

// Only a plain SELECT (or WITH ... SELECT) may fill a cached table.
bool IsSingleSelect(TacDatabase& database, TacTransaction& transaction, const QString& sql)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    // A cheap look at the first word spares the server other statements; the word boundary keeps
    // out names that merely begin with SELECT.
    if (!leading.match(sql).hasMatch())
        return false;
    kis::fb::Statement statement(database, transaction, sql, kis::fb::Statement::Parameters::Positional);
    // The first word does not prove the kind of statement, so the prepared statement is asked for
    // its type. Parameters are refused because the cache has no values to give them.
    return statement.Type() == kis::fb::StatementType::Select && statement.ParamCount() == 0;
}

} // namespace

TacDBCache::TacDBCache(TacDatabase& database) : m_database(database)
{
    // Qt keeps connections in one list for the whole program, and adding a name again replaces the
    // earlier connection, so each cache takes its own number, beginning with 1.
    static std::atomic<int> counter{0};
    m_connectionName = QStringLiteral("TacDBCache_%1").arg(++counter);
    QSqlDatabase memory = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    // Such a database lives only as long as its connection is open; closing it loses all the
    // tables.
    memory.setDatabaseName(QStringLiteral(":memory:"));
    memory.open();
    // The cache commits and rolls back after each object, so it works in a transaction of its own.
    m_transaction = std::make_unique<TacTransaction>(&database);
    m_transaction->setObjectName(QStringLiteral("traDBChache"));
    m_transaction->SetDefaultDatabase(&database);
    m_listQuery = std::make_unique<TacQuery>(&database);
    m_listQuery->setObjectName(QStringLiteral("qDBCache"));
    m_listQuery->SetTransaction(m_transaction.get());
    m_listQuery->SetSQL(QStringLiteral("SELECT * FROM SYS$CACHE"));
}

TacDBCache::~TacDBCache()
{
    try {
        FreeCache();
    } catch (...) {
    }
    // The query goes before the transaction it refers to.
    m_listQuery.reset();
    m_transaction.reset();
    {
        QSqlDatabase memory = QSqlDatabase::database(m_connectionName, false);
        memory.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase TacDBCache::MemoryDatabase() const
{
    // The second argument keeps Qt from opening a closed connection as a side effect of asking for
    // it.
    return QSqlDatabase::database(m_connectionName, false);
}

void TacDBCache::SetActive(bool active)
{
    if (active == m_active)
        return;
    // Set before CreateCache, because AddDatabaseObject refuses to work while the flag is down.
    m_active = active;
    if (active)
        CreateCache();
    else
        FreeCache();
}

int TacDBCache::RegisterRefreshRequest(const QString& objectName)
{
    // A request is good for one message, after which DeliverRefreshRequest removes it. The same
    // name may be registered several times, and each entry brings its own message.
    m_refreshRequests.append(objectName);
    return static_cast<int>(m_refreshRequests.size() - 1);
}

QString TacDBCache::GetTables(int index) const
{
    // An index out of range gives an empty name.
    return m_tables.value(index);
}

int TacDBCache::IndexOfTable(const QString& name) const
{
    // Tables are only appended until FreeCache clears the list, so an index stays valid while the
    // cache is filled, even when the object is read again.
    for (qsizetype i = 0; i < m_tables.size(); ++i)
        if (m_tables[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

bool TacDBCache::LoadCacheDataset()
{
    // A database without the table is no error: the cache just stays empty.
    if (!m_database.Routines().TableExists(QStringLiteral("SYS$CACHE")))
        return false;
    try {
        m_listQuery->Close();
        m_listQuery->Open();
        // The whole list is fetched now because the objects are read in the same transaction,
        // which ends after each of them.
        m_listQuery->FetchAll();
    } catch (const std::exception&) {
        throw EDBCache(QStringLiteral("Unable to open table SYS$CACHE."));
    }
    return true;
}

void TacDBCache::CreateCache()
{
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    if (!LoadCacheDataset())
        return;
    // Keeps AddDatabaseObject from renewing the listener for each new object; ten objects lead to
    // one registration after the loop.
    m_loading = true;
    try {
        // The rows are copied out before the first object is read. DatabaseEvent later takes the
        // SELECT from this copy as well.
        m_objects.clear();
        for (m_listQuery->First(); !m_listQuery->Eof(); m_listQuery->Next())
            m_objects.append(
                {m_listQuery->FieldByName(QStringLiteral("DATABASE_OBJECT")).AsString().trimmed(),
                 m_listQuery->FieldByName(QStringLiteral("SQL_STATEMENT")).AsString()});
        for (const auto& [name, select] : m_objects)
            AddDatabaseObject(name, select);
    } catch (const EDBCache&) {
        // Objects read before the failure are still kept current, so listening starts here too. An
        // EDBCache goes on with its own text, anything else becomes the message about the
        // structure.
        m_loading = false;
        RegisterEvents();
        throw;
    } catch (const std::exception&) {
        m_loading = false;
        RegisterEvents();
        throw EDBCache(QStringLiteral("Bad structure of dataset SYS$CACHE!"));
    }
    m_loading = false;
    RegisterEvents();
}

void TacDBCache::RegisterEvents()
{
    // The listener is rebuilt with the full list of names whenever a name is added. With no names
    // or no connection there is none.
    m_events.reset();
    if (m_eventNames.isEmpty() || !m_database.Connected())
        return;
    // Each object keeps its own pace: a flood of one object's events leaves the others current.
    m_events = ListenForRereads(m_database, m_eventNames, kis::fb::EventListener::Pacing::EachEvent, this,
                                [this](const QStringList& names) {
                                    for (const QString& name : names)
                                        DatabaseEvent(name);
                                });
}

void TacDBCache::AddDatabaseObject(const QString& objectName, const QString& select)
{
    TacLoggerGroupScope group(TacLoggerGroup::Framework);
    if (!m_active)
        throw EDBCache(QStringLiteral("Cache is not active!"));
    try {
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
        if (!IsSingleSelect(m_database, *m_transaction, select))
            throw EDBCache(QStringLiteral("Příkaz objektu není jediný příkaz SELECT."));
        TacQuery query(&m_database);
        query.setObjectName(QStringLiteral("qDBObject"));
        query.SetTransaction(m_transaction.get());
        query.SetSQL(select);
        query.Open();
        // A table read again keeps its index. The name is entered before the table is filled, so
        // FreeCache also drops one whose filling failed.
        if (IndexOfTable(objectName) < 0)
            m_tables.append(objectName);
        DatasetToMemTable(query, objectName);
        query.Close();
        // Ending the transaction here means the next reading, such as one after an event, begins a
        // new one.
        m_transaction->Commit();
        // A name is listened for only once its object has been read. On a reading caused by an
        // event the name is already there, so the listener that is delivering the event is not
        // replaced.
        if (!m_eventNames.contains(objectName, Qt::CaseInsensitive)) {
            m_eventNames.append(objectName);
            if (!m_loading)
                RegisterEvents();
        }
    } catch (const std::exception& error) {
        // The error goes no further than this. If it came before DatasetToMemTable, the table
        // keeps the rows it had.
        if (m_transaction->InTransaction())
            m_transaction->Rollback();
        // Logged when created; the other objects are still read.
        EDBCache(QStringLiteral("Can't read object %1 from database\r%2")
                     .arg(objectName, QString::fromUtf8(error.what())));
    }
}

void TacDBCache::DatasetToMemTable(TacQuery& source, const QString& table)
{
    QSqlDatabase memory = MemoryDatabase();
    QSqlQuery sql(memory);
    const QString name = kis::fb::QuoteIdentifier(table);
    // The table is made anew each time, so changed columns of the SELECT are taken over.
    sql.exec(QStringLiteral("DROP TABLE IF EXISTS ") + name);
    QStringList columns;
    QStringList markers;
    for (int i = 0; i < source.FieldCount(); ++i) {
        const data::Field& field = source.Fields(i);
        columns << kis::fb::QuoteIdentifier(field.FieldName()) + u' ' + SqliteType(field.DataType());
        // Columns and markers follow the order of the fields, which the binding by index relies
        // on: the integer ID and the text NAME give two columns, INTEGER and TEXT, and "?,?".
        markers << QStringLiteral("?");
    }
    if (!sql.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns.join(QStringLiteral(", ")))))
        throw EDBCache(sql.lastError().text());
    // One transaction around all rows spares SQLite a commit per row, and after a failed insert it
    // leaves the table empty instead of half filled.
    memory.transaction();
    QSqlQuery insert(memory);
    insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, markers.join(u',')));
    for (source.First(); !source.Eof(); source.Next()) {
        for (int i = 0; i < source.FieldCount(); ++i)
            insert.bindValue(i, SqliteValue(source.Fields(i).Value()));
        if (!insert.exec()) {
            memory.rollback();
            throw EDBCache(insert.lastError().text());
        }
    }
    memory.commit();
    // Indexes come after the rows, so they are built once and not updated with each insert. In a
    // table ORDERS the column ID gets the unique index I_ORDERS_PK and ID_USER the plain index
    // I_ORDERSID_USER. The result is not looked at: an index refused because of repeated values
    // does not fail the reading.
    for (int i = 0; i < source.FieldCount(); ++i) {
        const data::Field& field = source.Fields(i);
        if (!IsIntegerType(field.DataType()))
            continue;
        const QString column = field.FieldName();
        if (column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            sql.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                         .arg(kis::fb::QuoteIdentifier(QStringLiteral("I_%1_PK").arg(table)), name,
                              kis::fb::QuoteIdentifier(column)));
        else if (column.startsWith(QLatin1String("ID_"), Qt::CaseInsensitive))
            sql.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                         .arg(kis::fb::QuoteIdentifier(QStringLiteral("I_%1%2").arg(table, column)), name,
                              kis::fb::QuoteIdentifier(column)));
    }
    source.First();
}

void TacDBCache::DatabaseEvent(const QString& eventName)
{
    // The list query is open only while the cache is filled, so an event arriving after FreeCache
    // is ignored.
    if (!m_listQuery->Active())
        return;
    for (const auto& [name, select] : m_objects) {
        if (name.compare(eventName, Qt::CaseInsensitive) != 0)
            continue;
        AddDatabaseObject(name, select);
        // Sent even when the reading failed, because AddDatabaseObject keeps its errors to itself.
        DeliverRefreshRequest(name);
        return;
    }
}

void TacDBCache::DeliverRefreshRequest(const QString& objectName)
{
    // Each pass looks for one matching request from the start of the list, sends its message and
    // removes it, until none is left. The message carries the index of the table, or -1 for a name
    // that has none.
    for (;;) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < m_refreshRequests.size() && at < 0; ++i)
            if (m_refreshRequests[i].compare(objectName, Qt::CaseInsensitive) == 0)
                at = i;
        if (at < 0)
            return;
        SendMessageToAllForms(WM_DBCACHE_REFRESH, IndexOfTable(objectName), 0);
        m_refreshRequests.removeAt(at);
    }
}

void TacDBCache::FreeCache()
{
    m_listQuery->Close();
    if (m_transaction->InTransaction())
        m_transaction->Rollback();
    // Listening ends before the tables are dropped. Refresh requests are not cleared and stay
    // registered for the next activation.
    m_events.reset();
    m_eventNames.clear();
    QSqlQuery sql(MemoryDatabase());
    for (qsizetype i = m_tables.size() - 1; i >= 0; --i)
        sql.exec(QStringLiteral("DROP TABLE IF EXISTS ") + kis::fb::QuoteIdentifier(m_tables[i]));
    m_tables.clear();
    m_objects.clear();
}
