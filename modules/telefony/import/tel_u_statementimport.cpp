/*
 * Imports one operator statement file, whole or not at all. The constructor starts the transaction
 * and builds the call list from the operator's description. Import reads the file into that list,
 * asks for a calling number when the first call has none, looks whether the first call is stored
 * already and then lets Store write the calls. The transaction ends with the import, by a commit
 * or a rollback, and only the constructor starts it, so an object serves one import.
 */
#include "tel_u_statementimport.h"

#include "tel_u_callwriter.h"
#include "tel_u_importerrors.h"
#include "tel_u_importtransaction.h"
#include "tel_u_registers.h"

#include "telefony/core/tel_u_callconvert.h"
#include "telefony/core/tel_u_calllist.h"

#include <QScopeGuard>

namespace telefony {

TTelStatementImport::TTelStatementImport(kis::fb::Attachment& database, int operatorId,
                                         const TTelFormatSettings& settings)
    : m_database(database), m_operatorId(operatorId),
      m_transaction(database, ImportTransactionParams(StatementImportTables))
{
    StartImportTransaction(m_transaction);
    try {
        m_calls = std::make_unique<TTelOperatorCallList>(
            ReadOperatorDescription(m_database, m_transaction, m_operatorId), settings);
    } catch (const std::exception& error) {
        throw ETelImportError::From(error);
    }
}

TTelStatementImport::~TTelStatementImport() = default;

QString TTelStatementImport::FileTypeName() const
{
    return m_calls->Name();
}

QString TTelStatementImport::FileExtension() const
{
    return m_calls->Extension();
}

void TTelStatementImport::SetSheetReader(const TTelSheetReaderOptions& options)
{
    // Reaches only m_calls, so it must be called before Import reads the file.
    m_calls->SetSheetReader(options);
}

TTelImportResult TTelStatementImport::Import(const QString& fileName, const TTelStatementTarget& target)
{
    try {
        // Why each format node failed is what tells the user what is wrong with the file: a
        // workbook that crashed or outran the spreadsheet reader, a line that did not convert.
        QStringList reasons;
        m_calls->OnReadError = [&reasons](const QString& reason) { reasons.append(reason); };
        // The callback refers to the local reasons while m_calls lives on, so it is removed on
        // every way out, exceptions included.
        const auto forget = qScopeGuard([this] { m_calls->OnReadError = nullptr; });
        if (!m_calls->ImportFromFile(fileName)) {
            reasons.prepend(QStringLiteral("Soubor „%1“ neodpovídá popisu formátu operátora.").arg(fileName));
            throw ETelImportError(TTelImportFailure::FileNotRead, reasons.join(u'\n'));
        }
        // A statement that gives no calling number is the statement of one number, asked for. It is
        // stored as every other number, normalised.
        QString number;
        // The first call speaks for the whole file; the count is tested first because GetCall(0)
        // needs a call to exist.
        if (m_calls->GetCount() > 0 && m_calls->GetCall(0).SourceNumber.isEmpty()) {
            // An unset AskNumber counts as a refusal, and so does an answer that normalises to
            // nothing.
            const std::optional<QString> given = AskNumber ? AskNumber() : std::nullopt;
            number = given ? FormatTelephoneNumber(*given) : QString();
            if (number.isEmpty()) {
                m_transaction.Rollback();
                TTelImportResult cancelled;
                cancelled.Status = TTelImportStatus::Cancelled;
                cancelled.Read = m_calls->GetCount();
                return cancelled;
            }
        }
        if (m_calls->GetCount() > 0 && FirstCallStored(m_calls->GetCall(0))) {
            m_transaction.Rollback();
            TTelImportResult known;
            known.Status = TTelImportStatus::AlreadyImported;
            known.Read = m_calls->GetCount();
            return known;
        }
        return Store(target, number);
    } catch (const std::exception& error) {
        if (m_transaction.IsActive())
            m_transaction.Rollback();
        throw ETelImportError::From(error);
    }
}

bool TTelStatementImport::FirstCallStored(const TCall& first)
{
    try {
        kis::fb::Statement check(
            m_database, m_transaction,
            QStringLiteral("SELECT ID FROM P_TEL_HOVORY_IMPORTOVAN(:AVOLANO_Z_CISLA, :ADATUM_CAS, :ADELKA)"));
        check.SetParam(0, first.SourceNumber.ToString());
        check.SetParam(1, CallTimeParam(first.DateTime));
        check.SetParam(2, first.Length);
        check.Execute();
        return check.Fetch();
    } catch (const kis::fb::Error& error) {
        // The import can go on without this check because the writer may still refuse a call,
        // which Store answers with a rollback. Only database errors are forgiven here; other
        // exceptions go to Import's handler and end the import.
        if (OnCheckFailed)
            OnCheckFailed(error);
        return false;
    }
}

TTelImportResult TTelStatementImport::Store(const TTelStatementTarget& target, const QString& number)
{
    TTelImportResult result;
    result.Read = m_calls->GetCount();
    result.StatementId = target.Id;
    // The default Id of -1 asks for a new statement; 0 and above is used as it is.
    if (result.StatementId < 0) {
        kis::fb::Statement statement(m_database, m_transaction,
                                     QStringLiteral("EXECUTE PROCEDURE P_TEL_DATOVE_VYUCTOVANI_INS_IMP("
                                                    ":ACISLO, :AID_OPERATORA, :APOPIS, :ADATUM)"));
        statement.SetParam(0, target.Number);
        statement.SetParam(1, m_operatorId);
        statement.SetParam(2, target.Description.isEmpty() ? kis::Variant::Null()
                                                           : kis::Variant(target.Description));
        statement.SetParam(3, target.Date);
        statement.Execute();
        // The procedure hands back the new id as its result, read right after Execute without a
        // Fetch.
        result.StatementId = statement.Value(0).AsInt();
    }
    TTelStatementCallWriter writer(m_database, m_transaction);
    for (int i = 0; i < m_calls->GetCount(); ++i) {
        if (!writer.Store(m_calls->GetCall(i), result.StatementId, number)) {
            // A statement is stored whole or not at all.
            m_transaction.Rollback();
            // A fresh result, since the rollback also takes back a statement inserted above: with
            // the fourth of 10 calls refused it says Read 10 and carries neither the 3 counted
            // calls nor the statement's id.
            TTelImportResult refused;
            refused.Status = TTelImportStatus::AlreadyStored;
            refused.Read = result.Read;
            return refused;
        }
        ++result.Stored;
        if (OnSaveProgress && IsProgressDue(result.Stored))
            OnSaveProgress(i, result.Stored);
    }
    // With no calls the loop is skipped and a new statement is still committed, empty.
    m_transaction.Commit();
    return result;
}

} // namespace telefony
