/*
 * Drives the server's service manager: backup, restore, shutdown, user accounts and information
 * about the server. An action is described in a parameter block, started on a service connection
 * and followed by reading its output, which is also where a failure shows. Information answers are
 * byte buffers, which a bounds-checked reader decodes into the result structures. Questions about
 * the attachments of one database go another way, through an ordinary SQL attachment with the same
 * server and login. The methods keep no connection between calls: each opens its own from the
 * stored parameters.
 */
#include "Services.h"

#include "Attachment.h"
#include "Statement.h"
#include "Status.h"
#include "Transaction.h"

#include <QDeadlineTimer>
#include <QThread>

#include <ibase.h>

#include <optional>

namespace kis::fb {

namespace {

// Owns one attachment to the service manager from construction to destruction. Copying is ruled
// out because two owners would detach the same service.
class ServiceConnection
{
public:
    explicit ServiceConnection(const ServiceParams& params)
    {
        // A blank server name means that the engine runs inside this process, so it has to be
        // there before anything is attached.
        if (params.Server.trimmed().isEmpty())
            Client::RequireEmbeddedEngine();
        Status status;
        Ref<Firebird::IXpbBuilder> spb(
            Client::Util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_ATTACH, nullptr, 0));
        // An empty name or password is left out of the block altogether, not sent as an empty
        // value.
        if (!params.User.isEmpty())
            spb->insertString(&status, isc_spb_user_name, params.User.toUtf8().constData());
        if (!params.Password.isEmpty())
            spb->insertString(&status, isc_spb_password, params.Password.toUtf8().constData());
        // Every text the requests carry (names of users, files) is UTF-8, whatever the server's
        // own locale: without this the server reads them in its system character set.
        spb->insertTag(&status, isc_spb_utf8_filename);
        // Kept in a variable because the pointer taken from it is used in a later statement. The
        // service manager is addressed like a database, with a fixed name in place of a file.
        const QByteArray name =
            Attachment::ConnectionString(params.Server, params.Port, QStringLiteral("service_mgr")).toUtf8();
        m_service = Client::Provider()->attachServiceManager(
            &status, name.constData(), spb->getBufferLength(&status), spb->getBuffer(&status));
    }
    ~ServiceConnection()
    {
        // An exception must not leave a destructor. A successful detach also gives up the
        // interface; after a failed one it still has to be released.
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
        Start(action);
        Status status;
        const unsigned char items[] = {isc_info_svc_line};
        std::vector<unsigned char> buffer(32000); // the engine answers with a 16-bit length
        // Each query brings one line: a tag, two bytes of length with the low byte first, and the
        // text. Length bytes 2C 01 mean 0x012C, or 300 characters' worth of bytes. Another tag or
        // a zero length ends the output.
        for (;;) {
            m_service->query(&status, 0, nullptr, sizeof items, items, static_cast<unsigned>(buffer.size()),
                             buffer.data());
            if (buffer[0] != isc_info_svc_line)
                break;
            const unsigned length = buffer[1] | (buffer[2] << 8);
            if (length == 0)
                break;
            // Without a handler the output is still read to its end, so the method returns only
            // after the action has finished and its failure is not missed.
            if (lines)
                lines(QString::fromUtf8(reinterpret_cast<const char*>(&buffer[3]),
                                        static_cast<qsizetype>(length)));
        }
    }

    // Only sets the action going. The caller must then query the same connection for the results,
    // as Run and UserDetails do.
    void Start(Firebird::IXpbBuilder* action)
    {
        Status status;
        m_service->start(&status, action->getBufferLength(&status), action->getBuffer(&status));
    }

    // The engine's answer to the information items.
    std::vector<unsigned char> Query(std::initializer_list<unsigned char> items)
    {
        Status status;
        const std::vector<unsigned char> asked(items);
        // The buffer is returned whole, with zeros after the answer, so its size is not the length
        // of the answer. Callers have to stop at an end tag or at a length given inside.
        std::vector<unsigned char> buffer(32000);
        m_service->query(&status, 0, nullptr, static_cast<unsigned>(asked.size()), asked.data(),
                         static_cast<unsigned>(buffer.size()), buffer.data());
        return buffer;
    }

private:
    Firebird::IService* m_service = nullptr;
};

// Reads the clumplets of an information answer; every read past the answer's end throws.
class InfoReader
{
public:
    // Only a reference to the buffer is kept, so the vector must outlive the reader; a temporary
    // must not be passed.
    InfoReader(const std::vector<unsigned char>& buffer, std::size_t position = 0)
        : m_buffer(buffer), m_position(position)
    {}

    bool AtEnd() const { return m_position >= m_buffer.size(); }
    unsigned char Tag() { return Byte(); }
    // Looks at the next tag without moving. At the end of the buffer it gives isc_info_end instead
    // of throwing, so a loop waiting for that tag stops there too.
    unsigned char Peek() const { return AtEnd() ? isc_info_end : m_buffer[m_position]; }
    int Int32()
    {
        Need(4);
        // The bytes come lowest first on every platform: 2C 01 00 00 is 300.
        const int value = static_cast<int>(isc_portable_integer(&m_buffer[m_position], 4));
        m_position += 4;
        return value;
    }
    int Length16()
    {
        Need(2);
        const int value = m_buffer[m_position] | (m_buffer[m_position + 1] << 8);
        m_position += 2;
        return value;
    }
    QString Text()
    {
        // The text is preceded by its length in bytes, not characters. The length is checked
        // against the buffer before the text is touched, and the position then moves past both.
        const int length = Length16();
        Need(static_cast<std::size_t>(length));
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(&m_buffer[m_position]), length);
        m_position += static_cast<std::size_t>(length);
        return text;
    }
    std::size_t Position() const { return m_position; }

private:
    unsigned char Byte()
    {
        Need(1);
        return m_buffer[m_position++];
    }
    void Need(std::size_t count) const
    {
        // Every read goes through this check before it uses or moves the position, so a failed
        // read leaves the position where it was.
        if (m_position + count > m_buffer.size())
            throw Error(QStringLiteral("Odpověď služby serveru je neúplná."));
    }

    const std::vector<unsigned char>& m_buffer;
    std::size_t m_position;
};

// Being noreturn, it can close a switch or follow a failed test without a return or break after
// it.
[[noreturn]] void UnexpectedAnswer(unsigned char tag)
{
    throw Error(QStringLiteral("Služba serveru odpověděla neočekávanou položkou %1.").arg(tag));
}

// Begins the block of an action. The action's tag has to come first, because the server reads the
// items after it as that action's arguments. The caller's Status is used so that one object serves
// the whole building of the block.
Ref<Firebird::IXpbBuilder> StartBlock(Status& status, unsigned char action)
{
    Ref<Firebird::IXpbBuilder> spb(
        Client::Util()->getXpbBuilder(&status, Firebird::IXpbBuilder::SPB_START, nullptr, 0));
    spb->insertTag(&status, action);
    return spb;
}

} // namespace

// Both paths are opened by the server, so they name files on its machine, not on the client's. The
// method returns when the output has ended.
void Services::Backup(const QString& database, const QString& backupFile, const LineHandler& lines) const
{
    Status status;
    auto spb = StartBlock(status, isc_action_svc_backup);
    spb->insertString(&status, isc_spb_dbname, database.toUtf8().constData());
    spb->insertString(&status, isc_spb_bkp_file, backupFile.toUtf8().constData());
    // Progress lines are requested only when there is somebody to receive them.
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
    // Creating refuses a database file that already exists, while replacing overwrites it.
    spb->insertInt(&status, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
    // Zero or less sends no size, and the database then keeps the page size recorded in the
    // backup.
    if (pageSize > 0)
        spb->insertInt(&status, isc_spb_res_page_size, pageSize);
    if (lines)
        spb->insertTag(&status, isc_spb_verbose);
    ServiceConnection(m_params).Run(spb.get(), lines);
}

// Sends two separate choices: the mode says who may still connect afterwards, the method says how
// present connections are dealt with during the wait.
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
    // The method has no value of its own: it picks the tag under which the waiting time is sent.
    // Forced with 30 seconds becomes the force tag with the value 30.
    const unsigned char tag = method == ShutdownMethod::Forced            ? isc_spb_prp_force_shutdown
                              : method == ShutdownMethod::DenyAttachments ? isc_spb_prp_attachments_shutdown
                                                                          : isc_spb_prp_transactions_shutdown;
    // A negative wait is sent as 0.
    spb->insertInt(&status, tag, std::max(0, waitSeconds));
    ServiceConnection(m_params).Run(spb.get(), {});
}

void Services::BringOnline(const QString& database) const
{
    Status status;
    auto spb = StartBlock(status, isc_action_svc_properties);
    spb->insertString(&status, isc_spb_dbname, database.toUtf8().constData());
    // The mode is a single zero byte, so its length is given explicitly; taken as a C string it
    // would be empty.
    spb->insertBytes(&status, isc_spb_prp_online_mode, "\x00", 1); // isc_spb_prp_sm_normal
    ServiceConnection(m_params).Run(spb.get(), {});
}

// Opens the database itself with the server, port and login used for services, so both ways reach
// the same server as the same user.
void Services::AttachTo(Attachment& attachment, const QString& database) const
{
    ConnectionParams params;
    params.Database = Attachment::ConnectionString(m_params.Server, m_params.Port, database);
    params.User = m_params.User;
    params.Password = m_params.Password;
    attachment.Attach(params);
}

QStringList Services::AttachedUsers(const QString& database) const
{
    Attachment attachment;
    AttachTo(attachment, database);
    return attachment.AttachedUsers();
}

namespace {

// Each transaction reads the monitoring tables as they stand at its start.
std::vector<ServerAttachment> ReadAttachments(Attachment& attachment, std::optional<qint64> id = {})
{
    Transaction transaction(attachment, {"read", "read_committed", "rec_version", "nowait"});
    transaction.Start();
    // Leaves out the engine's own attachments and the one asking, which would otherwise be in
    // every result. The condition on the ID is added only when one is given, and its parameter is
    // set under the same test. The ID as the second sort key gives a fixed order to attachments
    // started at the same moment.
    Statement select(attachment, transaction,
                     QStringLiteral("SELECT MON$ATTACHMENT_ID, MON$USER, MON$TIMESTAMP, MON$REMOTE_ADDRESS, "
                                    "MON$REMOTE_PROCESS FROM MON$ATTACHMENTS "
                                    "WHERE MON$SYSTEM_FLAG = 0 AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION%1 "
                                    "ORDER BY MON$TIMESTAMP, MON$ATTACHMENT_ID")
                         .arg(id ? QStringLiteral(" AND MON$ATTACHMENT_ID = :ID") : QString()));
    if (id)
        select.SetParam(QStringLiteral("ID"), Variant(*id));
    select.Execute();
    std::vector<ServerAttachment> attachments;
    while (select.Fetch()) {
        ServerAttachment read;
        read.ID = select.Value(0).AsInt64();
        read.User = select.Value(1).AsString().trimmed();
        read.Started = select.Value(2).AsDateTime();
        // The address and the process may be null, for instance for a local connection, and then
        // become empty strings.
        read.RemoteAddress = select.IsNull(3) ? QString() : select.Value(3).AsString().trimmed();
        read.RemoteProcess = select.IsNull(4) ? QString() : select.Value(4).AsString().trimmed();
        attachments.push_back(std::move(read));
    }
    // The rows have been copied by now, so nothing in the result depends on the transaction.
    transaction.Commit();
    return attachments;
}

} // namespace

std::vector<ServerAttachment> Services::Attachments(const QString& database) const
{
    Attachment attachment;
    AttachTo(attachment, database);
    return ReadAttachments(attachment);
}

// Deleting the row from the monitoring table asks the engine to end that attachment. The method
// then waits until the row is gone and returns false if the time runs out first. An ID that is not
// there deletes nothing, and the first look already gives true.
bool Services::EndAttachment(const QString& database, qint64 id, int waitSeconds) const
{
    Attachment attachment;
    AttachTo(attachment, database);
    {
        // The inner block ends the statement and the transaction before the waiting begins. The
        // request takes effect with the commit.
        Transaction transaction(attachment, {"write", "read_committed", "rec_version", "nowait"});
        transaction.Start();
        Statement end(attachment, transaction,
                      QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = :ID"));
        end.SetParam(QStringLiteral("ID"), Variant(id));
        end.Execute();
        transaction.Commit();
    }
    // The engine ends the attachment on its own time; its locks go with it.
    const QDeadlineTimer deadline(waitSeconds * 1000);
    // Every look runs in a new transaction, since one kept open would go on showing the first
    // state. The list is read before the clock is tested, so even a wait of 0 gets one look; a
    // wait of 2 allows 2000 ms, with a pause of 50 ms between looks.
    while (!ReadAttachments(attachment, id).empty()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

// Asks for three items in one query and sorts them by their tags, so their order in the answer
// does not matter. An item that the server leaves out keeps the default value of its field.
ServerVersionInfo Services::VersionInfo() const
{
    ServiceConnection service(m_params);
    const std::vector<unsigned char> answer =
        service.Query({isc_info_svc_server_version, isc_info_svc_implementation, isc_info_svc_version});
    ServerVersionInfo info;
    for (InfoReader reader(answer); reader.Peek() != isc_info_end;) {
        const unsigned char tag = reader.Tag();
        switch (tag) {
        case isc_info_svc_server_version:
            info.ServerVersion = reader.Text();
            break;
        case isc_info_svc_implementation:
            info.Implementation = reader.Text();
            break;
        case isc_info_svc_version:
            info.ServiceVersion = reader.Int32();
            break;
        // The length of an unknown item is not known either, so it cannot be skipped and reading
        // stops with an error.
        default:
            UnexpectedAnswer(tag);
        }
    }
    return info;
}

// The answer is one outer tag followed by a list with its own end tag. Counts and names may come
// in any order, and each name is added to the list.
ServerDatabaseInfo Services::DatabaseInfo() const
{
    ServiceConnection service(m_params);
    const std::vector<unsigned char> answer = service.Query({isc_info_svc_svr_db_info});
    ServerDatabaseInfo info;
    InfoReader reader(answer);
    if (reader.Tag() != isc_info_svc_svr_db_info)
        UnexpectedAnswer(answer.front());
    // The loop stops only at the end tag; a list that breaks off runs into an unknown tag or the
    // end of the buffer, and both throw.
    for (unsigned char tag = reader.Tag(); tag != isc_info_flag_end; tag = reader.Tag()) {
        switch (tag) {
        case isc_spb_num_att:
            info.Attachments = reader.Int32();
            break;
        case isc_spb_num_db:
            info.DatabaseCount = reader.Int32();
            break;
        case isc_spb_dbname:
            info.Databases << reader.Text();
            break;
        default:
            UnexpectedAnswer(tag);
        }
    }
    return info;
}

// The answer is a single text after its tag: the server's root folder.
QString Services::BaseLocation() const
{
    ServiceConnection service(m_params);
    const std::vector<unsigned char> answer = service.Query({isc_info_svc_get_env});
    InfoReader reader(answer);
    if (reader.Tag() != isc_info_svc_get_env)
        UnexpectedAnswer(answer.front());
    return reader.Text();
}

// Fetches the full records and keeps the names, in the order in which the server gave them.
QStringList Services::Users() const
{
    QStringList users;
    for (const ServerUser& user : UserDetails())
        users << user.UserName;
    return users;
}

// Starts the listing, collects the raw bytes of all its answers on the same connection and only
// then splits them into users. Reading each answer by itself would fail where an item is cut
// between two of them.
std::vector<ServerUser> Services::UserDetails() const
{
    ServiceConnection service(m_params);
    Status status;
    auto spb = StartBlock(status, isc_action_svc_display_user);
    // Run is not used because it reads lines of text, while the users come as tagged items.
    service.Start(spb.get());
    // The list may come in several answers; its clumplets are joined before they are read.
    std::vector<unsigned char> list;
    for (;;) {
        const std::vector<unsigned char> answer = service.Query({isc_info_svc_get_users});
        InfoReader reader(answer);
        if (reader.Tag() != isc_info_svc_get_users)
            UnexpectedAnswer(answer.front());
        // With a length of 200 the tag is at 0, the length at 1 and 2, the data from 3 to 202, and
        // the byte at 203 tells whether more follows.
        const int length = reader.Length16();
        const std::size_t start = reader.Position();
        // The length comes from the server, so it is compared with the buffer before the iterators
        // are formed; they must not pass its end.
        if (start + static_cast<std::size_t>(length) > answer.size())
            throw Error(QStringLiteral("Odpověď služby serveru je neúplná."));
        list.insert(list.end(), answer.begin() + static_cast<std::ptrdiff_t>(start),
                    answer.begin() + static_cast<std::ptrdiff_t>(start) + length);
        const std::size_t next = start + static_cast<std::size_t>(length);
        // Another query is made only when the byte after the data is the truncation mark. An empty
        // part ends the loop in any case, so it cannot go round without progress.
        if (length == 0 || next >= answer.size() || answer[next] != isc_info_truncated)
            break;
    }
    std::vector<ServerUser> users;
    for (InfoReader reader(list); !reader.AtEnd();) {
        const unsigned char tag = reader.Tag();
        // A user name opens a new record and the items after it belong to that record. An item
        // before the first name would have no record to go to, as back() must not be called on an
        // empty vector.
        if (tag != isc_spb_sec_username && users.empty())
            UnexpectedAnswer(tag);
        switch (tag) {
        case isc_spb_sec_username:
            users.emplace_back();
            users.back().UserName = reader.Text();
            break;
        case isc_spb_sec_firstname:
            users.back().FirstName = reader.Text();
            break;
        case isc_spb_sec_middlename:
            users.back().MiddleName = reader.Text();
            break;
        case isc_spb_sec_lastname:
            users.back().LastName = reader.Text();
            break;
        case isc_spb_sec_userid:
            users.back().UserID = reader.Int32();
            break;
        case isc_spb_sec_groupid:
            users.back().GroupID = reader.Int32();
            break;
        case isc_spb_sec_admin:
            // The value is not kept, but it has to be read so that the next tag is found in its
            // place.
            reader.Int32();
            break;
        default:
            UnexpectedAnswer(tag);
        }
    }
    return users;
}

namespace {

// The items of a user's request: his name, his other names and IDs, and a password when given.
void PutUser(Status& status, Firebird::IXpbBuilder* spb, const ServerUser& user, const QString& password)
{
    spb->insertString(&status, isc_spb_sec_username, user.UserName.toUtf8().constData());
    // An empty password is not sent, so ModifyUser called with one leaves the present password
    // alone.
    if (!password.isEmpty())
        spb->insertString(&status, isc_spb_sec_password, password.toUtf8().constData());
    // These items are sent even when they are empty or 0. A caller of ModifyUser therefore passes
    // the whole record, not just the fields that change.
    spb->insertString(&status, isc_spb_sec_firstname, user.FirstName.toUtf8().constData());
    spb->insertString(&status, isc_spb_sec_middlename, user.MiddleName.toUtf8().constData());
    spb->insertString(&status, isc_spb_sec_lastname, user.LastName.toUtf8().constData());
    spb->insertInt(&status, isc_spb_sec_userid, user.UserID);
    spb->insertInt(&status, isc_spb_sec_groupid, user.GroupID);
}

} // namespace

// Run gets no line handler here, yet it reads the output to the end, so a refusal by the server is
// raised before the method returns.
void Services::AddUser(const ServerUser& user, const QString& password) const
{
    Status status;
    auto spb = StartBlock(status, isc_action_svc_add_user);
    PutUser(status, spb.get(), user, password);
    ServiceConnection(m_params).Run(spb.get(), {});
}

// The account is found by the name in the record, so this cannot rename a user.
void Services::ModifyUser(const ServerUser& user, const QString& password) const
{
    Status status;
    auto spb = StartBlock(status, isc_action_svc_modify_user);
    PutUser(status, spb.get(), user, password);
    ServiceConnection(m_params).Run(spb.get(), {});
}

// Only the name is sent; the other items of a user play no part in the deletion.
void Services::DeleteUser(const QString& userName) const
{
    Status status;
    auto spb = StartBlock(status, isc_action_svc_delete_user);
    spb->insertString(&status, isc_spb_sec_username, userName.toUtf8().constData());
    ServiceConnection(m_params).Run(spb.get(), {});
}

} // namespace kis::fb
