/*
 * Imports the calls of one PBX, from an output file or over ODBC from the PBX's own database. The
 * constructor starts the transaction if needed and reads the PBX, then the description of its
 * type, which tells how to read the calls. Both imports run inside Guarded and hand StoreBackwards
 * a count and a function giving the call at an index, so a call is converted only when its turn to
 * be stored comes. StoreBackwards commits, Guarded rolls back after an error, and only the
 * constructor starts the transaction.
 */
#include "tel_u_pbximport.h"

#include "tel_u_callwriter.h"
#include "tel_u_importerrors.h"
#include "tel_u_importtransaction.h"
#include "tel_u_pbxdatabase.h"

#include "telefony/core/tel_u_callconvert.h"
#include "telefony/core/tel_u_calllist.h"

#include "fb/Transaction.h"

namespace telefony {

TTelPbxCallValues PbxCallValues(const TCall& call)
{
    TTelPbxCallValues values;
    values.DateTime = call.DateTime;
    values.Length = call.Length;
    values.CallTypeId = idTypeFromString(call.CallType);
    values.Direction = call.Direction;
    values.SourceNumber = call.SourceNumber.ToString();
    values.DestNumber = call.DestNumber.ToString();
    // A call without a called number was answered by the branch.
    (call.DestNumber.isEmpty() ? values.BranchTo : values.Branch) = call.InternalBranch;
    values.Line = call.ExternalLine;
    values.Impulses = call.Impulses;
    values.Prefix = call.Prefix;
    return values;
}

TTelPbxImport::TTelPbxImport(kis::fb::Attachment& database, int pbxId, const TTelFormatSettings& settings)
    : TTelPbxImport(
          database,
          std::make_unique<kis::fb::Transaction>(database, ImportTransactionParams(PbxImportTables)), nullptr,
          pbxId, settings)
{}

TTelPbxImport::TTelPbxImport(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId,
                             const TTelFormatSettings& settings)
    : TTelPbxImport(database, nullptr, &transaction, pbxId, settings)
{}

// Just one of own and given is set. The reference binds through m_ownTransaction because own has
// been moved from by then, which needs m_ownTransaction declared before m_transaction in the
// class.
TTelPbxImport::TTelPbxImport(kis::fb::Attachment& database, std::unique_ptr<kis::fb::Transaction> own,
                             kis::fb::Transaction* given, int pbxId, const TTelFormatSettings& settings)
    : m_database(database), m_ownTransaction(std::move(own)),
      m_transaction(given ? *given : *m_ownTransaction), m_pbxId(pbxId), m_settings(settings)
{
    if (!m_transaction.IsActive())
        StartImportTransaction(m_transaction);
    try {
        m_pbx = ReadPbx(m_database, m_transaction, m_pbxId);
        m_description = ReadPbxTypeDescription(m_database, m_transaction, m_pbx.TypeId);
    } catch (const std::exception& error) {
        throw ETelImportError::From(error);
    }
}

// Defined here because deleting the owned Transaction needs the complete type, which the header
// only declares.
TTelPbxImport::~TTelPbxImport() = default;

QString TTelPbxImport::FileTypeName() const
{
    return TTelPbxCallList(m_description).Name();
}

QString TTelPbxImport::FileExtension() const
{
    return TTelPbxCallList(m_description).Extension();
}

TTelImportResult TTelPbxImport::Guarded(const std::function<TTelImportResult()>& work)
{
    try {
        return work();
    } catch (const std::exception& error) {
        // A partial import must not stay: with calls 4 and 3 of 0 to 4 stored and 2 failing, a
        // commit would make the next run stop at 4 and leave 0 to 2 out for good.
        if (m_transaction.IsActive())
            m_transaction.Rollback();
        throw ETelImportError::From(error);
    }
}

TTelImportResult TTelPbxImport::ImportFile(const QString& fileName)
{
    return Guarded([&] {
        TTelPbxCallList calls(m_description, m_settings);
        calls.SetPrefixes(m_pbx.Prefixes);
        // What ended the reading, when it ended early: a file refused unread, a reader that failed.
        QString lastError;
        calls.OnReadError = [&lastError](const QString& message) { lastError = message; };
        kis::BadLines setAside;
        calls.OnLineSkipped = [&setAside](qint64 line, const QString& reason) {
            setAside.Add(line + 1, reason);
        };
        if (!calls.ImportFromFile(fileName)) {
            QString message = QStringLiteral("Soubor „%1“ neodpovídá popisu formátu ústředny.").arg(fileName);
            if (!lastError.isEmpty())
                message += u'\n' + lastError;
            throw ETelImportError(TTelImportFailure::FileNotRead, message);
        }
        // Comes before GetCount, so the count and the indexes belong to the list as this step
        // leaves it.
        calls.FixDoubleCalls();
        TTelImportResult result =
            StoreBackwards(calls.GetCount(), [&](int index) { return PbxCallValues(calls.GetCall(index)); });
        result.SetAside = setAside;
        return result;
    });
}

TTelImportResult TTelPbxImport::ImportDatabase()
{
    return Guarded([&] {
        const auto format = TTelCallFormat::Parse(m_description);
        const TTelFormatNode& node = format->PbxNode();
        const QString pattern = node.ConnectionString();
        const QString query = node.QueryText();
        // One blank value is enough, so a connection without a query ends here too.
        if (pattern.trimmed().isEmpty() || query.trimmed().isEmpty()) {
            TTelImportResult nothing;
            nothing.Status = TTelImportStatus::NothingToRead;
            return nothing;
        }
        const QString connection =
            FillConnectionString(pattern, ReadPbxConnection(m_database, m_transaction, m_pbxId));
        const TTelPbxDatabaseRows rows(connection, query, node);
        if (rows.Count() == 0)
            throw ETelImportError(TTelImportFailure::FileNotRead,
                                  QStringLiteral("Databáze ústředny nevrátila žádný hovor."));
        const TTelPbxDatabaseCalls calls(node, m_pbx.Prefixes, m_settings);
        return StoreBackwards(rows.Count(), [&](int row) { return calls.CallOf(rows, row); });
    });
}

QString TTelPbxImport::DatabaseSource() const
{
    const QString pattern = TTelCallFormat::Parse(m_description)->PbxNode().ConnectionString();
    if (pattern.trimmed().isEmpty())
        return {};
    TTelPbxConnection connection = ReadPbxConnection(m_database, m_transaction, m_pbxId);
    // Emptied in the local copy before the placeholders are filled, so the login cannot make the
    // texts for one database differ.
    connection.DbUserName.clear();
    connection.DbPassword.clear();
    return FillConnectionString(pattern, connection);
}

// Expects the oldest call at index 0. With 5 calls of which 0 to 2 are known, it stores 4 and 3,
// stops at 2 and returns Read 5 and Stored 2; a count of 0 skips the loop and commits.
TTelImportResult TTelPbxImport::StoreBackwards(int count, const std::function<TTelPbxCallValues(int)>& callAt)
{
    TTelImportResult result;
    result.Read = count;
    TTelPbxCallWriter writer(m_database, m_transaction, m_pbxId);
    for (int index = count - 1; index >= 0; --index) {
        if (!writer.Store(callAt(index))) {
            result.Status = TTelImportStatus::StoppedAtKnownCall;
            break;
        }
        ++result.Stored;
        // How many calls are new is unknown until a known one turns up, so the second argument
        // just runs one ahead of the first.
        if (OnSaveProgress && IsProgressDue(result.Stored))
            OnSaveProgress(result.Stored, result.Stored + 1);
    }
    m_transaction.Commit();
    return result;
}

} // namespace telefony
