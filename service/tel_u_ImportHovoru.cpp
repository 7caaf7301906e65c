#include "tel_u_ImportHovoru.h"

#include "RawDataFile.h"

#include "telefony/core/tel_u_formatsettings.h"
#include "telefony/import/tel_u_callwriter.h"
#include "telefony/import/tel_u_importerrors.h"
#include "telefony/import/tel_u_importresult.h"
#include "telefony/import/tel_u_pbximport.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryFile>

#include <functional>

namespace isservice {

namespace {

// Whether the database knows the exception that reports a stored call; an import into a database
// without it could not tell a stored call from a failure.
bool KnowsStoredCalls(kis::fb::Attachment& database, kis::fb::Transaction& transaction)
{
    if (!transaction.IsActive())
        transaction.Start();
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
    if (result.Status == telefony::TTelImportStatus::NothingToRead)
        return {};
    return Report(result);
}

} // namespace

QString ImportPbx(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId,
                  const QString& fileName, qint64 completeLength)
{
    return Import(database, transaction, pbxId, [&](telefony::TTelPbxImport& import) {
        // The readers take a file: they get the complete lines alone, so a line whose rest has not
        // come yet is never read as a call of its own.
        QTemporaryFile lines(
            QDir(QDir::tempPath()).filePath(QStringLiteral("KestrovanISService-XXXXXX.dat")));
        const QByteArray complete = ReadCompleteLines(fileName, completeLength);
        if (!lines.open() || lines.write(complete) != complete.size() || !lines.flush())
            throw telefony::ETelImportError(telefony::TTelImportFailure::FileNotRead,
                                            QStringLiteral("Data souboru %1 nelze připravit k importu: %2")
                                                .arg(fileName, lines.errorString()));
        return import.ImportFile(lines.fileName());
    });
}

QString ImportPbxDB(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId)
{
    return Import(database, transaction, pbxId,
                  [](telefony::TTelPbxImport& import) { return import.ImportDatabase(); });
}

} // namespace isservice
