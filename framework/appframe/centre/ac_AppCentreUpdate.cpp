// The update of an older database from the script archive beside the program.
#include "ac_AppCentrePrivate.h"

#include "ac_UpdateJournal.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/db/ac_SelectProc.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Attachment.h"
#include "fb/ScriptRunner.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/UpdateArchive.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace fb = kis::fb;

namespace {

// Chooses between two texts by database type; anything other than dbtSettings gets the base
// variant. The literals are read as UTF-8, which the Czech messages need.
QString Of(TDatabaseType type, const char* settings, const char* base)
{
    return QString::fromUtf8(type == dbtSettings ? settings : base);
}

// HandleDatabaseError is offered the error first, and the general dialog shows only what it
// declines.
void ReportUnhandled(const std::exception& error, const QString& text = {})
{
    if (!HandleDatabaseError(error, text))
        acShowDatabaseException(error, text);
}

// A connection as the system administrator, who still gets into a database shut down for the update.
std::unique_ptr<fb::Attachment> AdministratorAttachment(const QString& connectionName)
{
    fb::ConnectionParams params;
    params.Database = connectionName;
    params.User = SystemAdmin();
    params.Password = SystemPassword();
    auto attachment = std::make_unique<fb::Attachment>();
    attachment->Attach(params);
    return attachment;
}

// The part of a database's name that a file name can carry: "Settings", "Firma" for "/data/Firma.fdb".
QString FileNamePart(const QString& databaseName)
{
    // Cuts after the last slash, then backslash, then colon, which covers paths with a server or a
    // drive: "srv:C:\data\Firma.FDB" becomes "Firma.FDB" and, without its extension, "Firma". An
    // alias such as "Settings" passes unchanged.
    QString name = databaseName.section(u'/', -1).section(u'\\', -1).section(u':', -1);
    if (name.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

} // namespace

QString TacAppCentre::LogicalDatabaseName(TDatabaseType type) const
{
    return type == dbtSettings ? d->nameSettingsDatabase : d->nameBaseDatabase;
}

// Service calls get the server separately, so with a server the plain database name is enough. For
// a blank server the name is built by DatabaseConnectionString with no server and port 0.
QString TacAppCentre::ServiceName(const QString& server, const QString& databaseName) const
{
    return server.trimmed().isEmpty() ? DatabaseConnectionString({}, 0, databaseName) : databaseName;
}

// Gives the trimmed column of the first row, or no value when the procedure returns no rows. An
// empty text is a value of its own. Errors, a missing database among them, are thrown to the
// caller.
std::optional<QString> TacAppCentre::ReadFirstValue(TDatabaseType type, const QString& readerName,
                                                    const QString& procedure, const QString& column)
{
    TacDatabase* database = type == dbtSettings ? d->settingsDatabase.get() : d->baseDatabase.get();
    if (!database)
        throw EacException(QStringLiteral("Databáze není připojena."));
    // Lives on the stack although the centre is its parent: it is destroyed at the end of this
    // method and thereby leaves the centre's children.
    TacSelectProc reader(this);
    reader.setObjectName(readerName);
    reader.SetTransaction(database->DefaultTransaction());
    reader.SetProcName(procedure);
    reader.Open();
    std::optional<QString> value;
    if (!reader.IsEmpty())
        value = reader.FieldByName(column).AsString().trimmed();
    reader.Close();
    return value;
}

// Needs the database still connected. A folder "/zalohy" comes back as "/zalohy/", so a file name
// can be appended directly. An empty result means that the folder is unknown, and
// UpdateDatabaseInPlace then gives up before changing anything.
QString TacAppCentre::GetBackupDir(TDatabaseType type)
{
    try {
        QString folder =
            ReadFirstValue(type, QStringLiteral("spGetBackupDir"),
                           Of(type, "P_GET_BACKUP_PATH", "P_SYS$BACKUP_PATH_READ"), QStringLiteral("AVALUE"))
                .value_or(QString());
        if (!folder.isEmpty() && !folder.endsWith(u'/'))
            folder += u'/';
        return folder;
    } catch (const std::exception& error) {
        ReportUnhandled(error, QStringLiteral("Nepodařilo se zjistit umístění záloh databází!"));
        return {};
    }
}

// Writes the backup's file name into the database through its own administrator connection,
// because the centre's connection is already closed and the database is shut down at this point of
// the update. False comes after the error has been shown.
bool TacAppCentre::UpdateFlagSet(const QString& connectionName, TDatabaseType type,
                                 const QString& backupFileName)
{
    TacSQLWaitCursor cursor;
    try {
        const auto database = AdministratorAttachment(connectionName);
        fb::Transaction transaction(*database);
        transaction.Start();
        fb::Statement set(*database, transaction,
                          QStringLiteral("EXECUTE PROCEDURE %1(:ABACKUP_COMPLETED)")
                              .arg(Of(type, "P_UPDATE_FLAGS_UPDATE", "P_SYS$UPDATE_FLAGS_UPDATE")));
        set.SetParam(0, backupFileName);
        set.Execute();
        // The flag has to be committed before the update scripts start on a connection of their
        // own.
        transaction.Commit();
        return true;
    } catch (const std::exception& error) {
        ReportUnhandled(error);
        return false;
    }
}

// The counterpart of UpdateFlagSet, again over its own administrator connection. It is called
// after the scripts have succeeded and also after a rollback; until it succeeds, the caller does
// not regard the database as whole.
bool TacAppCentre::UpdateFlagClear(const QString& connectionName, TDatabaseType type, int)
{
    TacSQLWaitCursor cursor;
    try {
        const auto database = AdministratorAttachment(connectionName);
        fb::Transaction transaction(*database);
        transaction.Start();
        fb::Statement(*database, transaction,
                      QStringLiteral("EXECUTE PROCEDURE %1")
                          .arg(Of(type, "P_UPDATE_FLAGS_DELETE", "P_SYS$UPDATE_FALGS_DELETE")))
            .Execute();
        transaction.Commit();
        return true;
    } catch (const std::exception& error) {
        ReportUnhandled(error);
        return false;
    }
}

// The result tells whether the file is gone, so a file that never existed counts as removed. With
// a server nothing is deleted and the answer is true, so true is no proof there.
bool TacAppCentre::RemoveBackup(const QString& fileName)
{
    // The embedded engine's files are the program's own to remove; a server's are not reachable.
    if (d->server.trimmed().isEmpty())
        return QFile::remove(fileName) || !QFileInfo::exists(fileName);
    return true;
}

// Takes the database through every version folder after its own, up to and including the
// program's. With folders 1.0, 1.1, 1.2 and 1.3, going from 1.1 to 1.3 runs 1.2 and then 1.3.
// Nothing is undone on failure: the caller restores the backup.
bool TacAppCentre::UpdateDatabase(TDatabaseType type, const QString& programVersion, const QString& dbVersion,
                                  const QString& dbName, const QString& connectionName)
{
    const QString archivePath = d->programPath + QStringLiteral("UpdateScripts.zip");
    if (!QFileInfo::exists(archivePath)) {
        ShowErrorMessage(QStringLiteral(
            "Soubor s aktualizačními skripty nebyl nalezen! Databáze nemohla být zaktualizována!"));
        return false;
    }
    try {
        const fb::UpdateArchive archive(archivePath);
        const QStringList folders = archive.VersionFolders();
        const qsizetype from = folders.indexOf(fb::UpdateArchive::FolderOfVersion(dbVersion));
        const qsizetype to = folders.indexOf(fb::UpdateArchive::FolderOfVersion(programVersion));
        // indexOf gives -1 for a version without a folder. An equal or newer database is refused
        // as well, and the caller treats that like a failed update, so this is to be called only
        // for an older database.
        if (from < 0 || to < 0 || from >= to)
            return false;
        const fb::DatabaseKind kind =
            type == dbtSettings ? fb::DatabaseKind::Settings : fb::DatabaseKind::Base;
        // One connection serves all the versions, made as the administrator because the database
        // is shut down for everyone else.
        const auto database = AdministratorAttachment(connectionName);
        for (qsizetype i = from + 1; i <= to; ++i) {
            const QString& folder = folders[i];
            const QString& previous = folders[i - 1];
            // Reports a missing file by name before giving back nothing, so the callers below can
            // simply return false.
            auto script = [&](const QString& file) -> std::optional<QByteArray> {
                const auto content = archive.File(folder, file);
                if (!content)
                    acShowDatabaseException(
                        EacException(
                            QStringLiteral(
                                "Nepodařilo se načíst skript %1, který slouží pro aktualizaci databáze!")
                                .arg(file)),
                        {});
                return content;
            };
            Announce(
                type == dbtSettings
                    ? QStringLiteral("Aktualizuji strukturu systémové databáze na verzi %1..").arg(folder)
                    : QStringLiteral("Aktualizuji strukturu datové databáze \"%1\" na verzi %2..")
                          .arg(dbName, folder));
            // The structure script goes before the data script, which may fill tables and columns
            // that the new structure brings.
            const auto structure = script(fb::UpdateArchive::StructureScript(kind));
            if (!structure)
                return false;
            fb::ScriptRunner runner(*database);
            // Sends the text of each statement to the log, where the last one helps to find the
            // place of a failure.
            runner.OnStatement = [this](const fb::ScriptStatement& statement) {
                if (d->defaultLogger)
                    d->defaultLogger->Writeln(statement.Text);
            };
            // Script errors are caught here to name the two versions of the failed step; other
            // exceptions go to the handler around the whole loop.
            try {
                runner.Run(QString::fromUtf8(*structure));
            } catch (const fb::Error& error) {
                acShowDatabaseException(
                    error,
                    type == dbtSettings
                        ? QStringLiteral("Nepodařilo se aktualizovat  strukturu systémové databáze z verze "
                                         "%1 na vezi %2!")
                              .arg(previous, folder)
                        : QStringLiteral(
                              "Nepodařilo se aktualizovat strukturu databáze \"%1\" z verze %2 na vezi %3!")
                              .arg(dbName, previous, folder));
                // Earlier versions of this run may already be applied, so after a false result the
                // database is not to be used before a restore.
                return false;
            }
            Announce(type == dbtSettings
                         ? QStringLiteral("Aktualizuji obsah systémové databáze na verzi %1..").arg(folder)
                         : QStringLiteral("Aktualizuji obsah datové databáze \"%1\" na verzi %2..")
                               .arg(dbName, folder));
            // Both files are fetched before the test, so that when both are missing, both are
            // reported.
            const auto data = script(fb::UpdateArchive::DataScript(kind));
            const auto blobs = script(fb::UpdateArchive::BlobFile(kind));
            if (!data || !blobs)
                return false;
            // Made anew for each version and deleted with its contents at the end of the pass, so
            // the blobs of one version do not mix with those of another.
            QTemporaryDir workDir;
            QFile blobFile(workDir.filePath(fb::UpdateArchive::BlobFile(kind)));
            // A short write counts as a failure too, since the data script would otherwise load
            // cut-off blobs.
            if (!workDir.isValid() || !blobFile.open(QIODevice::WriteOnly) ||
                blobFile.write(*blobs) != blobs->size())
                return false;
            // Closing flushes the buffered bytes, so the runner reads the complete file.
            blobFile.close();
            // The data script finds the blob file here, under the name it has in the archive.
            runner.SetWorkDir(workDir.path());
            try {
                runner.Run(QString::fromUtf8(*data));
            } catch (const fb::Error& error) {
                acShowDatabaseException(
                    error,
                    type == dbtSettings
                        ? QStringLiteral(
                              "Nepodařilo se aktualizovat data systémové databáze z verze %1 na vezi %2!")
                              .arg(previous, folder)
                        : QStringLiteral(
                              "Nepodařilo se aktualizovat data databáze \"%1\" z verze %2 na vezi %3!")
                              .arg(dbName, previous, folder));
                return false;
            }
        }
        return true;
    } catch (const std::exception& error) {
        ReportUnhandled(error);
        return false;
    }
}

// Shuts the database down, backs it up, proves the backup by a test restore, restores it over the
// original and runs the scripts; when the scripts fail, the backup is restored again. Each step is
// written to the journal before it starts. udrDatabaseUpdated is given only when everything
// succeeded, the return online included. The centre is left disconnected from this database.
TUpdateDatabaseResult TacAppCentre::UpdateDatabaseInPlace(TDatabaseType type, const QString& programVersion,
                                                          const QString& dbVersion)
{
    // Letting go of the database below clears the centre's names: the update keeps its own.
    const QString server = d->server;
    const int port = d->port;
    const QString logicalName = LogicalDatabaseName(type);
    // Two forms of the same database: this one for the service calls (backup, restore, shutdown),
    // the connection string below for ordinary attachments.
    const QString name = ServiceName(server, logicalName);
    const QString connection = DatabaseConnectionString(server, port, logicalName);
    const bool embedded = server.trimmed().isEmpty();
    // Read now, because it queries the database, which is disconnected further below.
    const QString folder = GetBackupDir(type);
    if (folder.isEmpty())
        return udrError;
    Announce(Of(type, "Aktualizuji systémovou databázi..", "Aktualizuji datovou databázi.."));

    Announce(QStringLiteral("Ověřuji počet přihlášených uživatelů.."));
    const int users =
        CheckDatabaseUsers(type == dbtSettings ? d->settingsDatabase.get() : d->baseDatabase.get());
    // A count of one passes without a question. With more, anything but an explicit yes ends the
    // update while nothing has been changed.
    if (users > 1 && acMessageDlg(QStringLiteral("K databázi je připojeno %1 uživatelů. Chcete přihlášené "
                                                 "uživatele odpojit a pokračovat v aktualizaci?")
                                      .arg(users),
                                  mtInformation, {mbYes, mbNo}, -1) != mrYes)
        return udrError;

    // Every backup keeps its version and time: none ever replaces an earlier one.
    TacUpdateState state;
    state.Database = name;
    state.FromVersion = dbVersion;
    state.ToVersion = programVersion;
    state.Started = QDateTime::currentDateTime();
    // For "/data/Firma.fdb" at version 2.1 this is "Firma_2.1"; the backup adds the date and time
    // and ".fbk", and the test database is called "TestDB(Firma_2.1).fdb".
    const QString base = QStringLiteral("%1_%2").arg(FileNamePart(logicalName), dbVersion);
    QString backupFile =
        QStringLiteral("%1_%2.fbk").arg(base, state.Started.toString(QStringLiteral("yyyyMMdd-HHmmss")));
    // A second backup within the same second gets "_2", the next "_3". The test works only with
    // the embedded engine, as a server's folder cannot be seen from here.
    for (int n = 2; embedded && QFileInfo::exists(folder + backupFile); ++n)
        backupFile = QStringLiteral("%1_%2_%3.fbk")
                         .arg(base, state.Started.toString(QStringLiteral("yyyyMMdd-HHmmss")))
                         .arg(n);
    state.BackupFile = folder + backupFile;
    state.TestDatabase = QStringLiteral("%1%2(%3).fdb").arg(folder, QStringLiteral("TestDB"), base);
    const TacUpdateJournal journal(UpdateJournalFileName(server, port, logicalName));
    // Records a step before its work begins, so that an interrupted update can be recognised by
    // the step it had reached. A false result means that the user has been told and the step must
    // not begin.
    auto writeDown = [&](TacUpdateStep step) {
        state.Step = step;
        if (journal.Write(state))
            return true;
        ShowErrorMessage(QStringLiteral("Nepodařilo se zapsat průběh aktualizace do souboru \"%1\"!")
                             .arg(QDir::toNativeSeparators(journal.FileName())));
        return false;
    };
    if (!writeDown(TacUpdateStep::Shutdown))
        return udrError;

    // The centre's own connection has to go before exclusive access is asked for.
    type == dbtSettings ? DisconnectSettings(false) : DisconnectBase(false);
    Announce(Of(type, "Nastavuji systémovou databázi pro výhradní přístup..",
                "Nastavuji datovou databázi pro výhradní přístup.."));
    const QString admin = SystemAdmin();
    const QString password = SystemPassword();
    if (!ShutDownDatabase(server, admin, password, name, port, false)) {
        ShowErrorMessage(QStringLiteral("Nepodařilo se odpojit databázi pro výhradní přístup!"));
        // Nothing has been changed yet, so there is nothing for the next start to recover.
        journal.Remove();
        return udrError;
    }
    // A restored database comes back online; it stays in maintenance until the update is over.
    auto restoreOver = [&] {
        // The second call runs only after a successful restore; a database that is not back in
        // maintenance counts as a failure as well.
        return RestoreDatabase(server, admin, password, name, state.BackupFile, port) &&
               ShutDownDatabase(server, admin, password, name, port, false);
    };
    // Stays an error unless the one successful path below changes it.
    TUpdateDatabaseResult result = udrError;
    // Whether the database is known to be whole (as before the update, or updated) at the end.
    bool whole = true;
    // Called on the spot, so that each return inside leads to the common ending, which brings the
    // database online and settles the journal. Leaving the outer method from here would skip both.
    [&] {
        Announce(Of(type, "Zálohuji systémovou databázi..", "Zálohuji datovou databázi.."));
        if (!writeDown(TacUpdateStep::Backup))
            return;
        const bool backedUp = BackupDatabase(server, admin, password, name, state.BackupFile, port);
        // The backup is trusted only once it has been restored into a separate test database; the
        // original is not overwritten before that. The chain stops at the first failure.
        const bool proven =
            backedUp && writeDown(TacUpdateStep::TestRestore) &&
            RestoreDatabase(server, admin, password, state.TestDatabase, state.BackupFile, port);
        RemoveBackup(state.TestDatabase);
        if (!proven) {
            // A failed backup is worthless and is removed; one that was completed but failed the
            // test restore is kept.
            if (!backedUp)
                RemoveBackup(state.BackupFile);
            ShowErrorMessage(QStringLiteral("Nepodařilo se zazálohovat databázi, nebude provedena "
                                            "restrukturalizace a program bude ukončen!"));
            return;
        }
        Announce(Of(type, "Optimalizuji systémovou databázi..", "Optimalizuji datovou databázi.."));
        if (!writeDown(TacUpdateStep::Replace))
            return;
        // From here the original is being overwritten, so until the restore has succeeded only the
        // backup is sure to be complete.
        whole = false;
        if (!restoreOver()) {
            ShowErrorMessage(Of(type, "Nepodařilo se optimalizovat systémovou databázi!",
                                "Nepodařilo se optimalizovat datovou databázi!"));
            return;
        }
        whole = true;
        if (!writeDown(TacUpdateStep::Scripts))
            return;
        // On failure the scripts have not run, so the database still counts as whole and goes back
        // online in its old version.
        if (!UpdateFlagSet(connection, type, backupFile)) {
            ShowErrorMessage(
                QStringLiteral("Nepodařilo se nastavit aktualizační příznak do databáze: \"%1\"!")
                    .arg(logicalName));
            return;
        }
        // The scripts may stop halfway, so the doubt lasts until the flag has been cleared, after
        // either the update or the rollback.
        whole = false;
        if (UpdateDatabase(type, programVersion, dbVersion, logicalName, connection)) {
            // If only the clearing fails, the scripts are done but the flag remains: the result is
            // an error, and the journal is kept.
            if (UpdateFlagClear(connection, type, port)) {
                whole = true;
                acMessageDlg(Of(type, "Přechod na novou verzi systémové databáze proběhl bez chyb.",
                                "Přechod na novou verzi datové databáze proběhl bez chyb."),
                             mtInformation, {mbOK}, -1);
                result = udrDatabaseUpdated;
            } else {
                ShowErrorMessage(
                    QStringLiteral("Nepodařilo se smazat aktualizační příznak do databáze: \"%1\"!")
                        .arg(logicalName));
            }
            return;
        }
        acMessageDlg(
            QStringLiteral(
                "Při aktualizaci %1 nastaly chyby!\rNyní se aplikace pokusí vrátit databázi do výchozího "
                "stavu "
                "obnovou ze zálohy!\rPoté se můžete pokusit provést aktualizaci znovu, nebo zavolejte na "
                "linku podpory.")
                .arg(Of(type, "systémové databáze", "datové databáze")),
            mtInformation, {mbOK}, -1);
        Announce(
            Of(type, "Obnovuji systémovou databázi ze zálohy..", "Obnovuji datovou databázi ze zálohy.."));
        // The result is deliberately not tested: the restore has to be tried even if the journal
        // cannot be written.
        writeDown(TacUpdateStep::Rollback);
        if (!restoreOver()) {
            ShowErrorMessage(Of(type, "Nepodařilo se obnovit ze zálohy systémovou databázi!",
                                "Nepodařilo se obnovit ze zálohy datovou databázi!"));
            return;
        }
        if (UpdateFlagClear(connection, type, port))
            whole = true;
        else
            ShowErrorMessage(QStringLiteral("Nepodařilo se smazat aktualizační příznak do databáze: \"%1\"!")
                                 .arg(logicalName));
    }();
    // An update that left the database in doubt stays written down: the next start restores the backup.
    if (whole)
        writeDown(TacUpdateStep::Online);
    Announce(Of(type, "Ruším výhradní přístup k systémové databázi..",
                "Ruším výhradní přístup k datové databázi.."));
    // Tried whatever the outcome was. A failure here turns even a finished update into an error
    // and leaves the journal in place.
    if (!BringDatabaseOnline(server, admin, password, name, port, false)) {
        ShowErrorMessage(QStringLiteral("Nepodařilo se zrušit výhradní připojení k databázi!"));
        return udrError;
    }
    // Removed last, after the database is online, so an interruption at any earlier point still
    // leaves a trace for the next start.
    if (whole)
        journal.Remove();
    return result;
}
