#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <optional>

namespace Firebird {
class IAttachment;
}

namespace kis::fb {

class Transaction;

struct ConnectionParams
{
    // An embedded path, "host:path" or "host/port:path".
    QString Database;
    QString User = QStringLiteral("SYSDBA");
    QString Password;
    QString Role;
    // Pages of the connection's own cache where the engine keeps one per connection (embedded
    // SuperClassic, Classic servers); 0: the engine's default.
    int PageBuffers = 0;
    // When set, the connection switches the database's forced writes (synchronous page writes) on
    // or off for good; only the database's owner or the system administrator may.
    std::optional<bool> ForcedWrites = std::nullopt;
    // Used when creating a database only.
    int PageSize = 8192;
    QString DefaultCharset = QStringLiteral("WIN1250");
};

// One connection to a database. Text always travels as UTF-8 (lc_ctype UTF8), SQL dialect 3.
class Attachment
{
public:
    Attachment() = default;
    virtual ~Attachment();
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    // The connection string of a database: the path alone when server is empty (embedded).
    static QString ConnectionString(const QString& server, int port, const QString& path);
    // True when the connection string names a file for the embedded engine (no server part).
    static bool IsEmbedded(const QString& database);

    void Create(const ConnectionParams& params);
    void Attach(const ConnectionParams& params);
    void Detach();
    // Drops the attached database; the attachment is closed afterwards.
    void Drop();

    bool IsConnected() const { return m_handle != nullptr; }
    // Tells one connection from the next: a statement prepared on an earlier one is stale.
    std::uint64_t Serial() const { return m_serial; }
    const ConnectionParams& Params() const { return m_params; }
    // The user names of the attachments to this database that the engine reports.
    QStringList AttachedUsers();
    // Asks the engine to stop the call that runs on this connection in another thread; that call
    // then fails with a cancelled error. Safe from any thread while the connection stays open.
    void CancelOperation();
    // A call the user waits for runs on this connection in another thread (RunStoppable).
    bool Occupied() const { return m_occupied.load() > 0; }
    // Runs one statement without parameters or results (DDL, SET GENERATOR, ...).
    void ExecuteImmediate(Transaction& transaction, const QString& sql);

    Firebird::IAttachment* Handle() const { return m_handle; }

private:
    friend class OccupiedConnection;
    void Open(const ConnectionParams& params, bool create);
    Firebird::IAttachment* m_handle = nullptr;
    ConnectionParams m_params;
    std::uint64_t m_serial = 0;
    std::atomic<int> m_occupied{0};
};

} // namespace kis::fb
