#include "tel_u_registers.h"

#include "tel_u_importerrors.h"

#include "fb/Statement.h"

namespace telefony {

namespace {

ETelImportError MissingDescription()
{
    return ETelImportError(TTelImportFailure::ConfigMissing,
                           QStringLiteral("Popis formátu hovorů (konfigurační soubor) neexistuje."));
}

QByteArray ReadDescription(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                           const QString& sql, int id)
{
    kis::fb::Statement statement(database, transaction, sql);
    statement.SetParam(0, id);
    statement.Execute();
    if (!statement.Fetch() || statement.IsNull(0))
        throw MissingDescription();
    const QByteArray description = statement.Value(0).AsBytes();
    if (description.isEmpty())
        throw MissingDescription();
    return description;
}

} // namespace

QByteArray ReadOperatorDescription(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                   int operatorId)
{
    return ReadDescription(database, transaction,
                           QStringLiteral("SELECT CONFIG_FILE FROM P_TEL_OPERATORI_READ(:AID)"), operatorId);
}

TTelPbx ReadPbx(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId)
{
    kis::fb::Statement statement(
        database, transaction,
        QStringLiteral("SELECT ID_TYPU_USTREDNY, PREFIX, TYP_KOMUNIKACE FROM P_TEL_USTREDNY_READ(:AID)"));
    statement.SetParam(0, pbxId);
    statement.Execute();
    if (!statement.Fetch())
        throw ETelImportError(TTelImportFailure::Failed,
                              QStringLiteral("Ústředna %1 neexistuje.").arg(pbxId));
    TTelPbx pbx;
    pbx.TypeId = statement.Value(0).AsInt();
    pbx.Prefixes = statement.IsNull(1) ? QString() : statement.Value(1).AsString();
    pbx.Communication = statement.IsNull(2) ? 0 : statement.Value(2).AsInt();
    return pbx;
}

QByteArray ReadPbxTypeDescription(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                  int typeId)
{
    return ReadDescription(database, transaction,
                           QStringLiteral("SELECT NASTAVENI FROM P_TEL_TYPY_USTREDEN_READ(:AID)"), typeId);
}

TTelPbxConnection ReadPbxConnection(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                    int pbxId)
{
    kis::fb::Statement statement(
        database, transaction,
        QStringLiteral(
            "SELECT DB_NAME, DB_USER_NAME, DB_PASSWORD, HOSTNAME FROM P_TEL_USTREDNY_PRIPOJENI(:AID)"));
    statement.SetParam(0, pbxId);
    statement.Execute();
    TTelPbxConnection connection;
    if (!statement.Fetch())
        return connection;
    const auto text = [&](int column) {
        return statement.IsNull(column) ? QString() : statement.Value(column).AsString();
    };
    connection.DbName = text(0);
    connection.DbUserName = text(1);
    connection.DbPassword = text(2);
    connection.HostName = text(3);
    return connection;
}

} // namespace telefony
