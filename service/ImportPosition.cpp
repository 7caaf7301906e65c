/*
 * Loads and saves a PBX's import position through two stored procedures. Both run in the caller's
 * transaction and leave the commit to the caller, so a rollback drops a written position too.
 */
#include "ImportPosition.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

namespace isservice {

std::optional<qint64> ReadImportPosition(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                         int pbxId, const QString& name)
{
    kis::fb::Statement statement(
        database, transaction, QStringLiteral("SELECT SOUBOR, POZICE FROM P_TEL_USTREDNY_IMPORT_READ(:ID)"));
    statement.SetParam(0, pbxId);
    statement.Execute();
    // Only the first row is looked at. A position saved under another name counts as none: one
    // stored for PBX_1 is not used for PBX_2.
    if (!statement.Fetch() || statement.IsNull(1) || statement.Value(0).AsString() != name)
        return std::nullopt;
    return statement.Value(1).AsInt64();
}

void WriteImportPosition(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId,
                         const QString& name, qint64 position)
{
    kis::fb::Statement statement(
        database, transaction,
        QStringLiteral("EXECUTE PROCEDURE P_TEL_USTREDNY_IMPORT_SET(:ID, :SOUBOR, :POZICE)"));
    statement.SetParam(0, pbxId);
    statement.SetParam(1, name);
    statement.SetParam(2, position);
    statement.Execute();
}

} // namespace isservice
