/*
 * Reads what an import needs from the registers: the call format description of an operator or a
 * PBX type, a PBX's own settings and the connection to its database. Each reader runs one stored
 * procedure with the row's id in the caller's transaction, which it neither starts nor ends.
 * ReadPbx comes before ReadPbxTypeDescription, since it gives the type id. A missing row is an
 * error except for the connection, which then comes back empty.
 */
#include "tel_u_registers.h"

#include "tel_u_importerrors.h"

#include "telefony/core/tel_u_callformat.h"

#include "fb/Statement.h"

namespace telefony {

namespace {

// Whose call format description is read, and where it belongs, for the messages of an import that
// cannot run without it.
struct TTelDescriptionOwner
{
    // The messages need two Czech forms: Kind opens a sentence, as in "Operátor 5 neexistuje.",
    // and Of stands inside one, after "Popis formátu hovorů".
    QString Kind;   // "Operátor"
    QString Of;     // "operátora"
    QString Column; // where the description is kept
    QString Table;
};

// The description (first column) of the row, whose name is the second column. An import cannot run
// without a description that is an XML document: ConfigMissing or ConfigInvalid then names the row
// and where the description belongs.
QByteArray ReadDescription(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                           const QString& sql, int id, const TTelDescriptionOwner& owner)
{
    kis::fb::Statement statement(database, transaction, sql);
    statement.SetParam(0, id);
    statement.Execute();
    if (!statement.Fetch())
        throw ETelImportError(TTelImportFailure::ConfigMissing,
                              QStringLiteral("%1 %2 neexistuje.").arg(owner.Kind).arg(id));
    // A NULL name only leaves the quotes in the messages empty; it does not stop the import.
    const QString name = statement.IsNull(1) ? QString() : statement.Value(1).AsString();
    const QString place = QStringLiteral("sloupci %1 v tabulce %2").arg(owner.Column, owner.Table);
    const QByteArray description = statement.IsNull(0) ? QByteArray() : statement.Value(0).AsBytes();
    // Blanks alone count as no description; the trimmed copy serves just this test, and the bytes
    // are returned as read.
    if (description.trimmed().isEmpty())
        throw ETelImportError(
            TTelImportFailure::ConfigMissing,
            QStringLiteral("%1 „%2“ nemá popis formátu hovorů. Správce ho uloží jako dokument XML ve %3.")
                .arg(owner.Kind, name, place));
    // Parsed only to find a bad description while the row's name is at hand; the result is dropped
    // and the caller gets the bytes. Just ETelError becomes ConfigInvalid, other exceptions pass
    // through.
    try {
        TTelCallFormat::Parse(description);
    } catch (const ETelError& error) {
        // One arg call with all four texts fills the places in a single pass, so a "%4" inside the
        // name or the parser's message stays as it is.
        throw ETelImportError(
            TTelImportFailure::ConfigInvalid,
            QStringLiteral("Popis formátu hovorů %1 „%2“ není dokument XML (%3). Správce ho opraví ve %4.")
                .arg(owner.Of, name, error.Message(), place));
    }
    return description;
}

} // namespace

QByteArray ReadOperatorDescription(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                   int operatorId)
{
    // Column order matters: ReadDescription takes the first as the description and the second as
    // the name. The last two texts only tell the administrator where the description belongs;
    // reading goes through the procedure.
    return ReadDescription(
        database, transaction,
        QStringLiteral("SELECT CONFIG_FILE, OPERATOR_NAME FROM P_TEL_OPERATORI_READ(:AID)"), operatorId,
        {QStringLiteral("Operátor"), QStringLiteral("operátora"), QStringLiteral("CONFIG_FILE"),
         QStringLiteral("TEL_OPERATORI")});
}

TTelPbx ReadPbx(kis::fb::Attachment& database, kis::fb::Transaction& transaction, int pbxId)
{
    kis::fb::Statement statement(
        database, transaction,
        QStringLiteral(
            "SELECT ID_TYPU_USTREDNY, PREFIX, TYP_KOMUNIKACE, TYP_USTREDNY FROM P_TEL_USTREDNY_READ(:AID)"));
    statement.SetParam(0, pbxId);
    statement.Execute();
    if (!statement.Fetch())
        throw ETelImportError(TTelImportFailure::Failed,
                              QStringLiteral("Ústředna %1 neexistuje.").arg(pbxId));
    TTelPbx pbx;
    pbx.TypeId = statement.Value(0).AsInt();
    pbx.Prefixes = statement.IsNull(1) ? QString() : statement.Value(1).AsString();
    // NULL becomes 0, which is not the 2 that ReadsDatabase looks for, so such a PBX does not
    // count as having its own database.
    pbx.Communication = statement.IsNull(2) ? 0 : statement.Value(2).AsInt();
    pbx.TypeName = statement.IsNull(3) ? QString() : statement.Value(3).AsString();
    return pbx;
}

QByteArray ReadPbxTypeDescription(kis::fb::Attachment& database, kis::fb::Transaction& transaction,
                                  int typeId)
{
    return ReadDescription(database, transaction,
                           QStringLiteral("SELECT NASTAVENI, NAZEV FROM P_TEL_TYPY_USTREDEN_READ(:AID)"),
                           typeId,
                           {QStringLiteral("Typ ústředny"), QStringLiteral("typu ústředny"),
                            QStringLiteral("NASTAVENI"), QStringLiteral("TEL_TYPY_USTREDEN")});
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
    // No row is no error here: the caller gets four empty texts.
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
