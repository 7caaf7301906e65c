/*
 * Reads, searches, writes and deletes nodes of the resource tree through stored procedures. Each
 * database operation first builds a TacResourceCall, which needs the transaction given to
 * SetTransaction, then fills the parameters, runs the procedure and commits, or rolls back on
 * failure. Rows become owned TacResource objects in NodeOfRow. ReadDomain and the single-node
 * reads turn database errors into a missing or partial result, while Find, Write and Delete pass
 * them on.
 */
#include "ac_Resources.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Error.h"

namespace fb = kis::fb;
using kis::Variant;

namespace {

const char* const TransactionNotAssigned = "Transaction is not assigned!";

Variant Flag(bool value)
{
    return value ? 1 : 0;
}

// A stored 9 gives ntSecurityTag, while 10, -1 and NULL give ntUnknown. The range test relies on
// the enumerators running without gaps, so a type added after ntSecurityTag needs the upper bound
// moved too.
TacNodeType NodeTypeOf(const Variant& type)
{
    if (type.IsEmptyOrNull())
        return ntUnknown;
    const int value = type.AsInt();
    return value >= ntUnknown && value <= ntSecurityTag ? static_cast<TacNodeType>(value) : ntUnknown;
}

std::unique_ptr<TacResource> NodeOfRow(const TacSelectProc& row, bool withLevel, bool lowerCaseName)
{
    const auto value = [&](const char* column) {
        return row.FieldByName(QString::fromLatin1(column)).Value();
    };
    auto node = std::make_unique<TacResource>();
    node->Name = value("NAME").AsString();
    if (lowerCaseName)
        node->Name = node->Name.toLower();
    // Without withLevel the LEVEL column is not touched and Level keeps its default 0, which then
    // says nothing about the depth.
    if (withLevel)
        node->Level = value("LEVEL").IsEmptyOrNull() ? 0 : value("LEVEL").AsInt();
    node->IDReference = value("ID_REFERENCE").IsEmptyOrNull() ? 0 : value("ID_REFERENCE").AsInt();
    node->NodeType = NodeTypeOf(value("TYPE"));
    node->Description = value("DESCRIPTION").AsString();
    node->Rights = value("RIGHTS").IsEmptyOrNull() ? 0 : value("RIGHTS").AsInt64();
    node->Hash = value("HASH").AsString();
    // For NULL the node's value stays unset, so callers can tell it from a value of zero bytes.
    const Variant bytes = value("VALUE");
    if (!bytes.IsEmptyOrNull())
        node->SetValue(bytes.AsBytes());
    return node;
}

// Runs a read or write on the reader's transaction: the Framework log group, the SQL-wait cursor,
// the transaction started when it does not run and committed at the end, rolled back on failure.
class TacResourceCall
{
public:
    explicit TacResourceCall(TacTransaction* transaction) : m_transaction(transaction)
    {
        // Callers pass a QPointer, so this also catches a transaction destroyed since
        // SetTransaction. They construct the call before their try block, so this error and a
        // failed start go straight to their caller.
        if (!m_transaction)
            throw EResourcesError(QString::fromLatin1(TransactionNotAssigned));
        if (!m_transaction->InTransaction())
            m_transaction->StartTransaction();
    }

    // Ends the transaction even if it was already running before the call. Nothing commits or
    // rolls back when the object goes out of scope, so each operation has to reach Commit or
    // Rollback itself.
    void Commit() { m_transaction->Commit(); }
    // Swallows its own failures, so that the error being handled in the caller's catch block is
    // the one that gets reported or rethrown.
    void Rollback() noexcept
    {
        try {
            if (m_transaction->InTransaction())
                m_transaction->Rollback();
        } catch (...) {
        }
    }

private:
    TacLoggerGroupScope m_group{TacLoggerGroup::Framework};
    TacSQLWaitCursor m_cursor;
    TacTransaction* m_transaction;
};

// A read that the procedure refuses with its own exception is reported once; other database
// errors of a read are dropped.
void ReportRefusedRead(const fb::Error& error, const QString& object)
{
    // With other error codes the user sees no message, and the caller gets just the missing or
    // partial result.
    if (error.HasCode(fb::gds::Except))
        acShowDatabaseException(
            error, QStringLiteral("Objekt \"%1\" nebyl nalezen, nebo na něj nemáte právo!").arg(object));
}

} // namespace

// Setting "ab" and then "cd" leaves "abcd". An empty array still creates a value, of zero bytes.
void TacResource::SetValue(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return;
    if (!m_value)
        m_value.emplace();
    m_value->append(*bytes);
}

int TacResourceList::IndexOf(const QString& name) const
{
    // Case is ignored here because lists from Find keep the names as stored, while those from
    // ReadDomain are in lower case.
    for (std::size_t i = 0; i < m_resources.size(); ++i)
        if (m_resources[i]->Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

// A node without bytes gives an empty optional, not an exception. The reference points into the
// node and is valid only while the list keeps it.
const std::optional<QByteArray>& TacResourceList::Values(const QString& name) const
{
    const int index = IndexOf(name);
    if (index < 0)
        throw EResourcesError(QStringLiteral("Resource not exists!"));
    return Resources(index).Value();
}

TacResources::TacResources(QObject* owner) : QObject(owner) {}

TacResources::~TacResources() = default;

// Both checks come before the assignment, so a refused transaction leaves the previous one in
// place. Null is refused too and cannot be used to detach.
void TacResources::SetTransaction(TacTransaction* transaction)
{
    if (!transaction)
        throw EResourcesError(QString::fromLatin1(TransactionNotAssigned));
    if (!transaction->DefaultDatabase() || !transaction->DefaultDatabase()->Connected())
        throw EResourcesError(QStringLiteral("Database not assigned!"));
    m_transaction = transaction;
}

// Expects a transaction that is set and running, which the callers ensure by constructing a
// TacResourceCall first. It neither commits nor handles errors.
void TacResources::ReadDomainRows(const QString& domain, const Variant& nodeName, const Variant& nodeType,
                                  bool readSubnodes, bool lowerCaseNames,
                                  std::unique_ptr<TacResourceList>& list)
{
    TacSelectProc proc(this);
    proc.SetTransaction(m_transaction);
    proc.SetDatabase(m_transaction->DefaultDatabase());
    proc.SetStoredProcName(QStringLiteral("P_SYS$RESOURCES_READ_DOMAIN"));
    proc.ParamByName(QStringLiteral("ADOMAIN_NAME")).SetValue(domain);
    proc.ParamByName(QStringLiteral("AREAD_VALUES")).SetValue(Flag(m_readValues));
    proc.ParamByName(QStringLiteral("AREAD_SUBNODES")).SetValue(Flag(readSubnodes));
    proc.ParamByName(QStringLiteral("AFIND_DEPTH")).SetValue(m_findDepth);
    proc.ParamByName(QStringLiteral("AFIND_NODE_NAME")).SetValue(nodeName);
    proc.ParamByName(QStringLiteral("AFIND_NODE_TYPE")).SetValue(nodeType);
    proc.ParamByName(QStringLiteral("AADMIN_MODE")).SetValue(Flag(m_adminMode));
    proc.Open();
    // A null list therefore means that the procedure did not open, an empty one that it returned
    // no rows. If Next fails after two nodes were added, ReadDomain still hands out those two.
    list = std::make_unique<TacResourceList>(domain);
    for (; !proc.Eof(); proc.Next())
        list->Add(NodeOfRow(proc, true, lowerCaseNames));
    proc.Close();
}

std::unique_ptr<TacResourceList> TacResources::ReadDomain(const QString& domain)
{
    TacResourceCall call(m_transaction);
    std::unique_ptr<TacResourceList> list;
    try {
        ReadDomainRows(domain, Variant::Null(), Variant::Null(), m_readSubnodes, true, list);
        call.Commit();
    } catch (const fb::Error& error) {
        // The rollback comes before the message, so the transaction is not kept open while the
        // message is shown.
        call.Rollback();
        ReportRefusedRead(error, domain);
    } catch (...) {
        call.Rollback();
        throw;
    }
    return list;
}

std::unique_ptr<TacResourceList> TacResources::Find(const QString& domain, const QString& nodeName,
                                                    TacNodeType nodeType)
{
    TacResourceCall call(m_transaction);
    std::unique_ptr<TacResourceList> list;
    try {
        // ntUnknown is sent as NULL and ntClass as 3. The closing true and false ask for subnodes,
        // whatever ReadSubnodes says, and for names in their stored case.
        ReadDomainRows(domain, nodeName,
                       nodeType == ntUnknown ? Variant::Null() : Variant(static_cast<int>(nodeType)), true,
                       false, list);
        call.Commit();
    } catch (...) {
        call.Rollback();
        throw;
    }
    return list;
}

// Shared by the single-node reads. Null means either that no row came back or that a database
// error was handled here; exceptions of other kinds are rethrown.
std::unique_ptr<TacResource> TacResources::ReadNode(const QString& name, bool readValues)
{
    TacResourceCall call(m_transaction);
    std::unique_ptr<TacResource> node;
    TacSelectProc proc(this);
    try {
        proc.SetTransaction(m_transaction);
        proc.SetDatabase(m_transaction->DefaultDatabase());
        proc.SetStoredProcName(QStringLiteral("P_SYS$RESOURCES_READ"));
        proc.ParamByName(QStringLiteral("ANAME")).SetValue(name);
        proc.ParamByName(QStringLiteral("AREAD_VALUES")).SetValue(Flag(readValues));
        proc.ParamByName(QStringLiteral("AADMIN_MODE")).SetValue(Flag(m_adminMode));
        proc.Open();
        // Just the first row is used; further rows would be ignored.
        if (!proc.Eof())
            node = NodeOfRow(proc, false, true);
        proc.Close();
        call.Commit();
    } catch (const fb::Error& error) {
        call.Rollback();
        ReportRefusedRead(error, name);
    } catch (...) {
        call.Rollback();
        throw;
    }
    return node;
}

std::unique_ptr<TacResource> TacResources::ReadResource(const QString& name)
{
    return ReadNode(name, m_readValues);
}

std::optional<QByteArray> TacResources::Read(const QString& name)
{
    const std::unique_ptr<TacResource> node = ReadNode(name, true);
    // The value is copied out because the node dies on return. A missing node and a node without a
    // value look the same to the caller.
    return node ? node->Value() : std::nullopt;
}

std::optional<QByteArray> TacResources::Read(const QString& name, qint64& rights)
{
    // Cleared first, so that an exception from ReadNode does not leave the caller's old rights
    // behind.
    rights = 0;
    const std::unique_ptr<TacResource> node = ReadNode(name, m_readValues);
    if (!node)
        return std::nullopt;
    rights = node->Rights;
    return node->Value();
}

void TacResources::Write(const QString& name, const QString& description,
                         const std::optional<QByteArray>& value, TacNodeType nodeType)
{
    TacResourceCall call(m_transaction);
    TacStoredProc proc(this);
    try {
        proc.SetTransaction(m_transaction);
        proc.SetStoredProcName(QStringLiteral("P_SYS$RESOURCES_WRITE"));
        proc.ParamByName(QStringLiteral("ANAME")).SetValue(name);
        // Unlike in Find, ntUnknown is sent as 0 here, not as NULL.
        proc.ParamByName(QStringLiteral("ATYPE")).SetValue(static_cast<int>(nodeType));
        proc.ParamByName(QStringLiteral("ADESCRIPTION")).SetValue(description);
        // No value is written as NULL, whereas a present but empty array is passed on as bytes.
        proc.ParamByName(QStringLiteral("AVALUE")).SetValue(value ? Variant(*value) : Variant::Null());
        proc.ExecProc();
        call.Commit();
    } catch (...) {
        call.Rollback();
        throw;
    }
}

// Follows the same steps as Write. Neither of them passes the admin flag to its procedure.
void TacResources::Delete(const QString& name)
{
    TacResourceCall call(m_transaction);
    TacStoredProc proc(this);
    try {
        proc.SetTransaction(m_transaction);
        proc.SetStoredProcName(QStringLiteral("P_SYS$RESOURCES_DELETE"));
        proc.ParamByName(QStringLiteral("ANAME")).SetValue(name);
        proc.ExecProc();
        call.Commit();
    } catch (...) {
        call.Rollback();
        throw;
    }
}
