#pragma once

#include <QStringList>

#include <vector>

namespace Firebird {
class ITransaction;
}

namespace kis::fb {

class Attachment;
class Transaction;

// Told before a transaction ends for good (commit or rollback, not the retaining forms), while
// its cursors can still be read.
class TransactionObserver
{
public:
    virtual void TransactionEnding(Transaction& transaction) = 0;
    // The transaction is being destroyed: an observer that outlives it forgets it.
    virtual void TransactionDestroyed(Transaction& transaction) { Q_UNUSED(transaction); }

protected:
    ~TransactionObserver() = default;
};

// A transaction on one attachment, described by the parameter names the system's forms use:
// "read", "write", "nowait", "wait", "read_committed", "rec_version", "no_rec_version",
// "concurrency", "consistency", "lock_timeout=N", "lock_read=TABLE", "lock_write=TABLE",
// "shared", "protected", "exclusive" (an "isc_tpb_" prefix is accepted too).
class Transaction
{
public:
    explicit Transaction(Attachment* database = nullptr, QStringList params = {});
    explicit Transaction(Attachment& database, QStringList params = {})
        : Transaction(&database, std::move(params))
    {}
    virtual ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // The parameter block for the names; "read" together with "write" means write, because
    // the engine refuses both. Throws Error for an unknown name.
    static std::vector<unsigned char> BuildParameterBlock(const QStringList& params);

    Attachment* Database() const { return m_database; }
    void SetDatabase(Attachment* database);
    const QStringList& Params() const { return m_params; }
    void SetParams(QStringList params) { m_params = std::move(params); }

    void Start();
    void Commit();
    void CommitRetaining();
    void Rollback();
    void RollbackRetaining();
    bool IsActive() const { return m_handle != nullptr; }

    void AddObserver(TransactionObserver* observer);
    void RemoveObserver(TransactionObserver* observer);

    Firebird::ITransaction* Handle() const { return m_handle; }

private:
    Attachment* m_database = nullptr;
    QStringList m_params;
    Firebird::ITransaction* m_handle = nullptr;
    std::vector<TransactionObserver*> m_observers;

    void NotifyEnding();
};

} // namespace kis::fb
