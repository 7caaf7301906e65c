/*
 * Opens, closes and drops a Firebird connection and runs simple calls on it. Create and Attach
 * share Open, which packs the parameters into a parameter block and hands it to the provider; the
 * resulting handle marks the attachment as connected and is what the other methods work with.
 * Engine calls report failure by throwing through Status. Calls that may take long go through
 * RunBeside, and CancelOperation can interrupt a running one from another thread.
 */
#include "Attachment.h"

#include "Status.h"
#include "StoppableCall.h"
#include "Transaction.h"

#include <ibase.h>

#include <atomic>

namespace kis::fb {

namespace {

void RequireConnected(const Attachment& attachment)
{
    if (!attachment.IsConnected())
        throw Error(QStringLiteral("Databáze není připojena."));
}

} // namespace

Attachment::~Attachment()
{
    if (!m_handle)
        return;
    try {
        Detach();
    } catch (const Error&) {
        m_handle->release(); // transactions still open: let go of the handle anyway
        m_handle = nullptr;
    }
}

QString Attachment::ConnectionString(const QString& server, int port, const QString& path)
{
    if (server.trimmed().isEmpty())
        return path;
    // Server "srv", port 3051 and path "/db/a.fdb" give "srv/3051:/db/a.fdb"; with port 0 the
    // result is "srv:/db/a.fdb" and the default port applies.
    if (port > 0)
        return QStringLiteral("%1/%2:%3").arg(server.trimmed()).arg(port).arg(path);
    return QStringLiteral("%1:%2").arg(server.trimmed(), path);
}

bool Attachment::IsEmbedded(const QString& database)
{
    // "host:path", "host/port:path" and "inet://..." name a server; an absolute path may hold a colon.
    return !database.contains(u':') || database.startsWith(u'/');
}

void Attachment::Create(const ConnectionParams& params)
{
    Open(params, true);
}

void Attachment::Attach(const ConnectionParams& params)
{
    Open(params, false);
}

void Attachment::Open(const ConnectionParams& params, bool create)
{
    // A second open would overwrite the handle and leave the first connection without an owner.
    if (m_handle)
        throw Error(QStringLiteral("Databáze je již připojena."));
    // A database opened by path needs the engine inside this process, so its absence is reported
    // before anything is attempted.
    if (IsEmbedded(params.Database))
        Client::RequireEmbeddedEngine();
    Status status;
    Ref<Firebird::IXpbBuilder> dpb(
        Client::Util()->getXpbBuilder(&status, Firebird::IXpbBuilder::DPB, nullptr, 0));
    // Empty values are left out of the block, so the engine applies its own defaults instead of
    // receiving an empty name or role.
    if (!params.User.isEmpty())
        dpb->insertString(&status, isc_dpb_user_name, params.User.toUtf8().constData());
    if (!params.Password.isEmpty())
        dpb->insertString(&status, isc_dpb_password, params.Password.toUtf8().constData());
    if (!params.Role.isEmpty())
        dpb->insertString(&status, isc_dpb_sql_role_name, params.Role.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
    if (params.PageBuffers > 0)
        dpb->insertInt(&status, isc_dpb_num_buffers, params.PageBuffers);
    // An unset option differs from false: unset leaves the database's setting alone, false
    // switches forced writes off.
    if (params.ForcedWrites)
        dpb->insertInt(&status, isc_dpb_force_write, *params.ForcedWrites ? 1 : 0);
    // Page size and default character set are fixed when the file is made, so they are not sent on
    // attaching.
    if (create) {
        if (params.PageSize > 0)
            dpb->insertInt(&status, isc_dpb_page_size, params.PageSize);
        if (!params.DefaultCharset.isEmpty())
            dpb->insertString(&status, isc_dpb_set_db_charset, params.DefaultCharset.toUtf8().constData());
    }
    const QByteArray name = params.Database.toUtf8();
    auto* provider = Client::Provider();
    const unsigned length = dpb->getBufferLength(&status);
    const unsigned char* buffer = dpb->getBuffer(&status);
    m_handle = create ? provider->createDatabase(&status, name.constData(), length, buffer)
                      : provider->attachDatabase(&status, name.constData(), length, buffer);
    // Reached only after a successful open: a failed attempt leaves the earlier parameters and
    // serial number.
    m_params = params;
    // Shared by all attachments, so no two connections in the process get the same number. The
    // first one gets 1; 0 means never connected.
    static std::atomic<std::uint64_t> connections{0};
    m_serial = ++connections;
}

void Attachment::Detach()
{
    if (!m_handle)
        return;
    Status status;
    try {
        m_handle->detach(&status); // releases the handle on success
    } catch (...) {
        // A connection the server has cut off cannot be detached: its handle is let go all the same,
        // so that the attachment can connect again.
        m_handle->release();
        m_handle = nullptr;
        throw;
    }
    m_handle = nullptr;
}

void Attachment::Drop()
{
    RequireConnected(*this);
    Status status;
    // If the drop fails, the exception leaves the handle in place and the attachment stays
    // connected.
    m_handle->dropDatabase(&status);
    m_handle = nullptr;
}

QStringList Attachment::AttachedUsers()
{
    RequireConnected(*this);
    Status status;
    const unsigned char items[] = {isc_info_user_names, isc_info_end};
    std::vector<unsigned char> buffer(32000); // the engine answers with a 16-bit length
    RunBeside(*this, [&] {
        m_handle->getInfo(&status, sizeof items, items, static_cast<unsigned>(buffer.size()), buffer.data());
    });
    QStringList users;
    // Each entry is a tag byte, a two-byte length with the low byte first, then a name length byte
    // and the name. SYSDBA has length 7 and name length 6, so the next entry starts 10 bytes on.
    // Another tag, such as isc_info_end, stops the loop.
    for (std::size_t i = 0; i + 3 <= buffer.size() && buffer[i] == isc_info_user_names;) {
        const unsigned length = buffer[i + 1] | (buffer[i + 2] << 8);
        if (length > 0 && i + 3 + length <= buffer.size()) {
            const unsigned nameLength = buffer[i + 3];
            // The name length is capped by the entry's own length, so a name cannot run into the
            // next entry.
            users.append(QString::fromUtf8(reinterpret_cast<const char*>(&buffer[i + 4]),
                                           std::min(nameLength, length - 1)));
        }
        i += 3 + length;
    }
    return users;
}

void Attachment::CancelOperation()
{
    if (!m_handle)
        return;
    try {
        Status status;
        // fb_cancel_raise makes the running call fail with an error but leaves the connection
        // open.
        m_handle->cancelOperation(&status, fb_cancel_raise);
    } catch (const Error&) {
        // Nothing runs any more.
    }
}

void Attachment::ExecuteImmediate(Transaction& transaction, const QString& sql)
{
    RequireConnected(*this);
    if (!transaction.IsActive())
        throw Error(QStringLiteral("Transakce není spuštěna."));
    Status status;
    const QByteArray text = sql.toUtf8();
    // The length counts UTF-8 bytes, not characters: an accented Czech letter takes two. The 3 is
    // the SQL dialect, the same as in Open.
    RunBeside(*this, [&] {
        m_handle->execute(&status, transaction.Handle(), static_cast<unsigned>(text.size()), text.constData(),
                          3, nullptr, nullptr, nullptr, nullptr);
    });
}

} // namespace kis::fb
