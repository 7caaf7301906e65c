/*
 * Wraps the telephony importer for the service's threads. Both imports run through Import, which
 * checks that the database can report a stored call, builds the importer with the system's locale
 * formats, calls the step passed as run and turns its result into the report text. The transaction
 * belongs to the caller, so the check and the import share it.
 */
#include "tel_u_ImportHovoru.h"

#include "telefony/core/tel_u_formatsettings.h"
#include "telefony/import/tel_u_callwriter.h"
#include "telefony/import/tel_u_importerrors.h"
#include "telefony/import/tel_u_importresult.h"
#include "telefony/import/tel_u_pbximport.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QLocale>

#include <functional>

namespace isservice {

namespace {

// Whether the database knows the exception that reports a stored call; an import into a database
// without it could not tell a stored call from a failure.
bool KnowsStoredCalls(kis::fb::Attachment& database, kis::fb::Transaction& transaction)
{
    // Starts the transaction only if the caller has not; a second start is avoided.
    if (!transaction.IsActive())
        transaction.Start();
    // System tables may pad names with blanks to a fixed length, hence the TRIM before comparing.
    kis::fb::Statement statement(
        database, transaction,
        QStringLiteral(
            "SELECT RDB$EXCEPTION_NUMBER FROM RDB$EXCEPTIONS WHERE TRIM(RDB$EXCEPTION_NAME) = :NAME"));
    statement.SetParam(0, QString::fromLatin1(telefony::CallStoredAlreadyException));
    statement.Execute();
    return statement.Fetch();
}

QString Report(const telefony::TTelImportResult& result)
{
    return QStringLiteral("Bylo naimportovano: %1 hovorů\n\r").arg(result.Stored);
}

QString Import(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId,
               const std::function<telefony::TTelImportResult(telefony::TTelPbxImport&)>& run)
{
    if (!KnowsStoredCalls(database, transaction))
        return {};
    telefony::TTelPbxImport import(database, transaction, pbxId,
                                   telefony::TTelFormatSettings::FromLocale(QLocale::system()));
    const telefony::TTelImportResult result = run(import);
    // Nothing to read gives an empty text; any other status gives a report, even with a count of
    // 0.
    if (result.Status == telefony::TTelImportStatus::NothingToRead)
        return {};
    return Report(result);
}

} // namespace

QString ImportPbx(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId,
                  const TRawDataExtent& raw, const QString& databaseName, const TImportLog& log)
{
    return Import(database, transaction, pbxId, [&](telefony::TTelPbxImport& import) {
        telefony::TTelImportResult result;
        try {
            // Run yields only the number of stored calls, so Status keeps its initial value.
            result.Stored =
                TPbxStreamImport(database, transaction, import, pbxId, raw, databaseName, log).Run();
        } catch (const std::exception& error) {
            // Converts only errors of the run itself; one from the check in Import comes out
            // unchanged.
            throw telefony::ETelImportError::From(error);
        }
        return result;
    });
}

QString ImportPbxDB(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId)
{
    return Import(database, transaction, pbxId,
                  [](telefony::TTelPbxImport& import) { return import.ImportDatabase(); });
}

QString PbxDatabaseSource(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId)
{
    try {
        // Only asks for the source: no check for the exception and no locale formats are needed.
        return telefony::TTelPbxImport(database, transaction, pbxId).DatabaseSource();
    } catch (const std::exception& error) {
        throw telefony::ETelImportError::From(error);
    }
}

} // namespace isservice
