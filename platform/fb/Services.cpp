#include "Services.h"

#include "Attachment.h"
#include "Status.h"

#include <ibase.h>

namespace kis::fb {

namespace {

class ServiceConnection
{
public:
    explicit ServiceConnection(const ServiceParams& params)
    {
        if (params.Server.trimmed().isEmpty())
            Client::RequireEmbeddedEngine();
        Status status;
        Ref<Firebird::IXpbBuilder> spb(
            Client::Util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0));
        if (!params.User.isEmpty())
            spb->insertString(&status, isc_spb_user_name, params.User.toUtf8().constData());
        if (!params.Password.isEmpty())
            spb->insertString(&status, isc_spb_password, params.Password.toUtf8().constData());
        const QByteArray name =
            Attachment::ConnectionString(params.Server, params.Port, QStringLiteral("service_mgr")).toUtf8();
        m_service = Client::Provider()->attachServiceManager(
            &status, name.constData(), spb->getBufferLength(&status), spb->getBuffer(&status));
    }
    ~ServiceConnection()
    {
        try {
            Status status;
            m_service->detach(&status);
        } catch (const Error&) {
            m_service->release();
        }
    }
    ServiceConnection(const ServiceConnection&) = delete;
    ServiceConnection& operator=(const ServiceConnection&) = delete;

    // Starts the action and reads its output to the end; the engine reports a failure there.
    void Run(Firebird::IXpbBuilder* action, const Services::LineHandler& lines)
    {
        Status status;
        m_service->start(&status, action->getBufferLength(&status), action->getBuffer(&status));
        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(32000); // the engine answers with a 16-bit length
        for (;;) {
            m_service->query(&status, 0, nullptr, sizeof items, items, static_cast<unsigned>(buffer.size()),
                             buffer.data());
            if (buffer[0] != isc_info_svc_line)
                break;
            const unsigned length = buffer[1] | (buffer[2] << 8);
            if (length == 0)
                break;
            if (lines)
                lines(QString::fromUtf8(reinterpret_cast<const char*>(&buffer[3]),
                                        static_cast<qsizetype>(length)));
        }
    }

private:
    Firebird::IService* m_service = nullptr;
};

Ref<Firebird::IXpbBuilder> StartBlock(Status& status, unsigned char action)
{
    Ref<Firebird::IXpbBuilder> spb(
        Client::Util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_START, nullptr, 0));
    spb->insertTag(&status, action);
    return spb;
}

} // namespace

void Services::Backup(const QString& database, const QString& backupFile, const LineHandler& lines) const
{
    Status status;
    auto spb = StartBlock(status, isc_action_svc_backup);
    spb->insertString(&status, isc_spb_dbname, database.toUtf8().constData());
    spb->insertString(&status, isc_spb_bkp_file, backupFile.toUtf8().constData());
    if (lines)
        spb->insertTag(&status, isc_spb_verbose);
    ServiceConnection(m_params).Run(spb.get(), lines);
}

void Services::Restore(const QString& backupFile, const QString& database, bool replace,
                       const LineHandler& lines, int pageSize) const
{
    Status status;
    auto spb = StartBlock(status, isc_action_svc_restore);
    spb->insertString(&status, isc_spb_bkp_file, backupFile.toUtf8().constData());
    spb->insertString(&status, isc_spb_dbname, database.toUtf8().constData());
    spb->insertInt(&status, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    if (pageSize > 0)
        spb->insertInt(&status, isc_spb_res_page_size, pageSize);
    if (lines)
        spb->insertTag(&status, isc_spb_verbose);
    ServiceConnection(m_params).Run(spb.get(), lines);
}

void Services::Shutdown(const QString& database, ShutdownMethod method, int waitSeconds,
                        ShutdownMode mode) const
{
    Status status;
    auto spb = StartBlock(status, isc_action_svc_properties);
    spb->insertString(&status, isc_spb_dbname, database.toUtf8().constData());
    const char modeByte = mode == ShutdownMode::Multi    ? isc_spb_prp_sm_multi
                          : mode == ShutdownMode::Single ? isc_spb_prp_sm_single
                                                         : isc_spb_prp_sm_full;
    spb->insertBytes(&status, isc_spb_prp_shutdown_mode, &modeByte, 1);
    const unsigned char tag = method == ShutdownMethod::Forced            ? isc_spb_prp_force_shutdown
                              : method == ShutdownMethod::DenyAttachments ? isc_spb_prp_attachments_shutdown
                                                                          : isc_spb_prp_transactions_shutdown;
    spb->insertInt(&status, tag, std::max(0, waitSeconds));
    ServiceConnection(m_params).Run(spb.get(), {});
}

void Services::BringOnline(const QString& database) const
{
    Status status;
    auto spb = StartBlock(status, isc_action_svc_properties);
    spb->insertString(&status, isc_spb_dbname, database.toUtf8().constData());
    spb->insertBytes(&status, isc_spb_prp_online_mode, "\x00", 1); // isc_spb_prp_sm_normal
    ServiceConnection(m_params).Run(spb.get(), {});
}

QStringList Services::AttachedUsers(const QString& database) const
{
    Attachment attachment;
    ConnectionParams params;
    params.Database = Attachment::ConnectionString(m_params.Server, m_params.Port, database);
    params.User = m_params.User;
    params.Password = m_params.Password;
    attachment.Attach(params);
    return attachment.AttachedUsers();
}

} // namespace kis::fb
