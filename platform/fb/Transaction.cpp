/*
 * Runs an engine transaction from start to commit or rollback, with its options given as a list of
 * names. Start turns the names into a parameter block and obtains the handle; a non-null handle is
 * what marks the transaction as active, and the ending methods require it. Engine calls go through
 * RunBeside, so the main thread keeps answering while a stoppable call occupies the connection.
 * Observers hear of a final commit or rollback before the engine does, and of the destruction
 * last.
 */
#include "Transaction.h"

#include "Attachment.h"
#include "Status.h"
#include "StoppableCall.h"

#include <ibase.h>

#include <algorithm>
#include <map>

namespace kis::fb {

namespace {

// Options that go into the block as a bare tag without a value. The keys are lower case because
// BuildParameterBlock lowers each name before the lookup.
const std::map<QString, unsigned char>& SimpleTags()
{
    static const std::map<QString, unsigned char> tags = {
        {QStringLiteral("consistency"), isc_tpb_consistency},
        {QStringLiteral("concurrency"), isc_tpb_concurrency},
        {QStringLiteral("shared"), isc_tpb_shared},
        {QStringLiteral("protected"), isc_tpb_protected},
        {QStringLiteral("exclusive"), isc_tpb_exclusive},
        {QStringLiteral("wait"), isc_tpb_wait},
        {QStringLiteral("nowait"), isc_tpb_nowait},
        {QStringLiteral("read"), isc_tpb_read},
        {QStringLiteral("write"), isc_tpb_write},
        {QStringLiteral("ignore_limbo"), isc_tpb_ignore_limbo},
        {QStringLiteral("read_committed"), isc_tpb_read_committed},
        {QStringLiteral("autocommit"), isc_tpb_autocommit},
        {QStringLiteral("rec_version"), isc_tpb_rec_version},
        {QStringLiteral("no_rec_version"), isc_tpb_no_rec_version},
        {QStringLiteral("restart_requests"), isc_tpb_restart_requests},
        {QStringLiteral("no_auto_undo"), isc_tpb_no_auto_undo},
    };
    return tags;
}

void RequireActive(const Transaction& transaction)
{
    if (!transaction.IsActive())
        throw Error(QStringLiteral("Transakce není spuštěna."));
}

} // namespace

Transaction::Transaction(Attachment* database, QStringList params)
    : m_database(database), m_params(std::move(params))
{}

Transaction::~Transaction()
{
    if (m_handle) {
        try {
            // Rollback tells the observers that the transaction is ending, so they get that call
            // before TransactionDestroyed. Nothing may be thrown out of a destructor, hence the
            // catch of everything.
            Rollback();
        } catch (...) {
            // A failed rollback may have let go of the handle already.
            if (m_handle)
                m_handle->release();
        }
    }
    // Data sets destroyed after their transaction (siblings in one window) must not reach it.
    const std::vector<TransactionObserver*> observers = std::move(m_observers);
    // The list was moved out of the member, so an observer that calls RemoveObserver from here
    // does not disturb this loop.
    for (TransactionObserver* observer : observers)
        observer->TransactionDestroyed(*this);
}

// Works in two passes: the first splits the names from their values and notes whether "write"
// occurs anywhere, the second fills the block. One pass would not do, since "read" may come before
// the "write" that overrides it.
std::vector<unsigned char> Transaction::BuildParameterBlock(const QStringList& params)
{
    struct Item
    {
        QString name;
        QString value;
    };
    std::vector<Item> items;
    bool hasWrite = false;
    for (const QString& raw : params) {
        QString name = raw.trimmed().toLower();
        if (name.isEmpty())
            continue;
        if (name.startsWith(QLatin1String("isc_tpb_")))
            name = name.mid(8);
        QString value;
        if (const auto eq = name.indexOf(u'='); eq >= 0) {
            // The value is cut from the raw text, not from the lowered name, so a table name keeps
            // its case: "isc_tpb_LOCK_READ=Firma" gives the name "lock_read" and the value
            // "Firma".
            value = raw.trimmed().mid(raw.trimmed().indexOf(u'=') + 1).trimmed();
            name = name.left(eq).trimmed();
        }
        hasWrite = hasWrite || name == QLatin1String("write");
        items.push_back({name, value});
    }

    Status status;
    Ref<Firebird::IXpbBuilder> tpb(
        Client::Util()->getXpbBuilder(&status, Firebird::IXpbBuilder::TPB, nullptr, 0));
    for (const Item& item : items) {
        if (item.name == QLatin1String("read") && hasWrite)
            continue;
        if (item.name == QLatin1String("lock_timeout")) {
            bool ok = false;
            const int seconds = item.value.toInt(&ok);
            // "lock_timeout" without a value fails the conversion and is refused like a negative
            // number; 0 is accepted.
            if (!ok || seconds < 0)
                throw Error(QStringLiteral("Neplatná hodnota parametru transakce lock_timeout: \"%1\".")
                                .arg(item.value));
            tpb->insertInt(&status, isc_tpb_lock_timeout, seconds);
        } else if (item.name == QLatin1String("lock_read") || item.name == QLatin1String("lock_write")) {
            if (item.value.isEmpty())
                throw Error(QStringLiteral("Parametr transakce %1 nemá jméno tabulky.").arg(item.name));
            tpb->insertString(
                &status, item.name == QLatin1String("lock_read") ? isc_tpb_lock_read : isc_tpb_lock_write,
                item.value.toUtf8().constData());
        } else if (const auto it = SimpleTags().find(item.name); it != SimpleTags().end()) {
            tpb->insertTag(&status, it->second);
        } else {
            throw Error(QStringLiteral("Neznámý parametr transakce: \"%1\".").arg(item.name));
        }
    }
    const unsigned char* buffer = tpb->getBuffer(&status);
    // The bytes are copied into the vector here, because the buffer belongs to the builder, which
    // is disposed on return.
    return {buffer, buffer + tpb->getBufferLength(&status)};
}

void Transaction::SetDatabase(Attachment* database)
{
    // The handle belongs to the attachment it was started on, and every later call is made through
    // m_database, so the two must not part while it is active.
    if (m_handle)
        throw Error(QStringLiteral("Transakce je spuštěna, databázi nelze změnit."));
    m_database = database;
}

void Transaction::Start()
{
    if (m_handle)
        throw Error(QStringLiteral("Transakce je již spuštěna."));
    if (!m_database || !m_database->IsConnected())
        throw Error(QStringLiteral("Databáze není připojena."));
    const std::vector<unsigned char> tpb = BuildParameterBlock(m_params);
    Status status;
    // RunBeside returns only when the call has ended, so capturing the locals by reference holds.
    // If the start throws, m_handle stays null and Start may be called again.
    RunBeside(*m_database, [&] {
        m_handle =
            m_database->Handle()->startTransaction(&status, static_cast<unsigned>(tpb.size()), tpb.data());
    });
}

void Transaction::AddObserver(TransactionObserver* observer)
{
    if (std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void Transaction::RemoveObserver(TransactionObserver* observer)
{
    std::erase(m_observers, observer);
}

void Transaction::NotifyEnding()
{
    const auto observers = m_observers; // an observer may remove itself
    for (TransactionObserver* observer : observers)
        observer->TransactionEnding(*this);
}

void Transaction::Commit()
{
    RequireActive(*this);
    // Observers are told while the handle is still valid, so they can still read or close their
    // cursors.
    NotifyEnding();
    Status status;
    RunBeside(*m_database, [&] { m_handle->commit(&status); }); // releases the handle on success
    // Not reached when the commit throws: the handle stays, IsActive remains true and the caller
    // can still roll back.
    m_handle = nullptr;
}

// The handle stays valid and the transaction goes on under it, so observers are not notified and
// m_handle is not cleared.
void Transaction::CommitRetaining()
{
    RequireActive(*this);
    Status status;
    RunBeside(*m_database, [&] { m_handle->commitRetaining(&status); });
}

void Transaction::Rollback()
{
    RequireActive(*this);
    NotifyEnding();
    Status status;
    try {
        RunBeside(*m_database, [&] { m_handle->rollback(&status); });
    } catch (...) {
        // Its connection is gone: the transaction ended with it, and the handle is let go.
        m_handle->release();
        // Cleared before the rethrow so that the destructor, which releases a handle it still
        // finds, does not release this one a second time.
        m_handle = nullptr;
        throw;
    }
    m_handle = nullptr;
}

// As with CommitRetaining, the work is undone but the transaction stays active and its observers
// hear nothing.
void Transaction::RollbackRetaining()
{
    RequireActive(*this);
    Status status;
    RunBeside(*m_database, [&] { m_handle->rollbackRetaining(&status); });
}

} // namespace kis::fb
