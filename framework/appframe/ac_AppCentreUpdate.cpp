// The update of an older database from the script archive beside the program.
#include "ac_AppCentre.h"

#include "ac_DBUtils.h"
#include "ac_Dialogs.h"
#include "ac_ErrorDisplay.h"
#include "ac_SelectProc.h"
#include "ac_Utils.h"
#include "ac_WaitCursor.h"

#include "fb/Attachment.h"
#include "fb/ScriptRunner.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/UpdateArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace fb = kis::fb;

namespace {

// Picks the wording or procedure name for one kind of database; every kind other than dbtSettings
// gets the base variant. The bytes are read as UTF-8, which the accented texts need.
QString Of(TDatabaseType type, const char* settings, const char* base)
{
    return QString::fromUtf8(type == dbtSettings ? settings : base);
}

} // namespace

QString TacAppCentre::LogicalDatabaseName(TDatabaseType type) const
{
    return type == dbtSettings ? m_nameSettingsDatabase : m_nameBaseDatabase;
}

// Name form for the backup, restore and shutdown calls, which take the server as an argument of
// their own. With a server set, the bare name is enough; with none, the name goes through
// DatabaseConnectionString with an empty host and port 0.
QString TacAppCentre::ServiceDatabaseName(TDatabaseType type) const
{
    const QString name = LogicalDatabaseName(type);
    return m_server.trimmed().isEmpty() ? DatabaseConnectionString({}, 0, name) : name;
}

// Opens a separate connection under the administrator login, owned by the caller. It doesn't use
// the centre's own connections, so the update steps can work after those have been dropped. A
// failed attach leaves as an exception, which the callers catch.
std::unique_ptr<fb::Attachment> TacAppCentre::AdministratorAttachment(TDatabaseType type) const
{
    fb::ConnectionParams params;
    params.Database = DatabaseConnectionString(m_server, m_port, LogicalDatabaseName(type));
    params.User = SystemAdmin();
    params.Password = SystemPassword();
    auto attachment = std::make_unique<fb::Attachment>();
    attachment->Attach(params);
    return attachment;
}

// Reads the folder through the centre's open connection, so it has to be called before
// DisconnectSettings or DisconnectBase. The result is empty or ends in "/", and callers append a
// file name directly. Empty stands both for no stored folder and for a failure already shown to
// the user.
QString TacAppCentre::GetBackupDir(TDatabaseType type)
{
    try {
        TacDatabase* database = type == dbtSettings ? m_settingsDatabase.get() : m_baseDatabase.get();
        if (!database)
            throw EacException(QStringLiteral("Databáze není připojena."));
        TacSelectProc reader(this);
        reader.setObjectName(QStringLiteral("spGetBackupDir"));
        reader.SetTransaction(database->DefaultTransaction());
        reader.SetProcName(Of(type, "P_GET_BACKUP_PATH", "P_SYS$BACKUP_PATH_READ"));
        reader.Open();
        QString folder =
            reader.IsEmpty() ? QString() : reader.FieldByName(QStringLiteral("AVALUE")).AsString().trimmed();
        reader.Close();
        // "/srv/backup" becomes "/srv/backup/", while an empty value stays empty instead of
        // turning into "/", the root folder.
        if (!folder.isEmpty() && !folder.endsWith(u'/'))
            folder += u'/';
        return folder;
    } catch (const std::exception& error) {
        const QString text = QStringLiteral("Nepodařilo se zjistit umístění záloh databází!");
        if (!HandleDatabaseError(error, text))
            acShowDatabaseException(error, text);
        return {};
    }
}

// Stores the backup's file name without its folder; UpdateFlagTest puts the folder from
// GetBackupDir in front of the name it reads. False means the failure has been handled here and
// the scripts must not start.
bool TacAppCentre::UpdateFlagSet(TDatabaseType type, const QString& backupFileName)
{
    TacSQLWaitCursor cursor;
    try {
        const auto database = AdministratorAttachment(type);
        fb::Transaction transaction(*database);
        transaction.Start();
        fb::Statement set(*database, transaction,
                          QStringLiteral("EXECUTE PROCEDURE %1(:ABACKUP_COMPLETED)")
                              .arg(Of(type, "P_UPDATE_FLAGS_UPDATE", "P_SYS$UPDATE_FLAGS_UPDATE")));
        set.SetParam(0, backupFileName);
        set.Execute();
        // The flag is committed in a transaction of its own, so it stays in the database whatever
        // happens to the scripts, which run over another attachment.
        transaction.Commit();
        return true;
    } catch (const std::exception& error) {
        if (!HandleDatabaseError(error, {}))
            acShowDatabaseException(error, {});
        return false;
    }
}

// Called once the scripts have all succeeded, or once the backup has been restored after they
// failed. A flag left behind makes the next UpdateFlagTest offer a restore.
bool TacAppCentre::UpdateFlagClear(TDatabaseType type)
{
    TacSQLWaitCursor cursor;
    try {
        const auto database = AdministratorAttachment(type);
        fb::Transaction transaction(*database);
        transaction.Start();
        // The statement is a temporary, destroyed at the end of this expression and so before the
        // commit.
        fb::Statement(*database, transaction,
                      QStringLiteral("EXECUTE PROCEDURE %1")
                          .arg(Of(type, "P_UPDATE_FLAGS_DELETE", "P_SYS$UPDATE_FALGS_DELETE")))
            .Execute();
        transaction.Commit();
        return true;
    } catch (const std::exception& error) {
        if (!HandleDatabaseError(error, {}))
            acShowDatabaseException(error, {});
        return false;
    }
}

// True means that no unfinished update is recorded. False covers a recorded one, whatever the user
// answers and even when the restore succeeds, as well as a failed read, so it can't be taken as a
// sign that the restore went wrong.
bool TacAppCentre::UpdateFlagTest(const QString& server, const QString& databaseName, TDatabaseType type,
                                  int port)
{
    try {
        TacDatabase* database = type == dbtSettings ? m_settingsDatabase.get() : m_baseDatabase.get();
        TacSelectProc reader(this);
        reader.setObjectName(QStringLiteral("spUpdateFlagsRead"));
        reader.SetTransaction(database->DefaultTransaction());
        reader.SetProcName(Of(type, "P_UPDATE_FLAGS_READ", "P_SYS$UPDATE_FALGS_READ"));
        reader.Open();
        if (reader.IsEmpty())
            return true;
        const QString backup = reader.FieldByName(QStringLiteral("BACKUP_COMPLETED")).AsString().trimmed();
        // The reader works on the connection that is dropped before the restore, so it is closed
        // as soon as the name has been copied.
        reader.Close();
        const QString question =
            QStringLiteral(
                "Program nalezl informaci o tom, že naposledy prováděná aktualizace %1 neproběhla do konce!\r"
                "Chcete aby se aplikace pokusila vrátit databázi do výchozího stavu obnovou ze zálohy?")
                .arg(Of(type, "systémové databáze", "datové databáze"));
        if (acMessageDlg(question, mtConfirmation, {mbYes, mbNo}, 0) == mrYes) {
            // Asked for now because the connection this reads through is dropped a few steps
            // below.
            const QString folder = GetBackupDir(type);
            // Same form as ServiceDatabaseName gives, but built from the name the caller passed.
            const QString file =
                m_server.trimmed().isEmpty() ? DatabaseConnectionString({}, 0, databaseName) : databaseName;
            // The centre's own connection must be gone before the restore replaces the database
            // under it.
            type == dbtSettings ? DisconnectSettings(false) : DisconnectBase(false);
            Announce(Of(type, "Obnovuji systémovou databázi ze zálohy..",
                        "Obnovuji datovou databázi ze zálohy.."));
            if (!RestoreDatabase(server, SystemAdmin(), SystemPassword(), file, folder + backup, port))
                ShowErrorMessage(Of(type, "Nepodařilo se obnovit ze zálohy systémovou databázi!",
                                    "Nepodařilo se obnovit ze zálohy datovou databázi!"));
        }
        return false;
    } catch (const std::exception& error) {
        if (!HandleDatabaseError(error, {}))
            acShowDatabaseException(error, {});
        return false;
    }
}

// True means nothing is left to do: a file that never existed counts as removed, and with a server
// set the answer is true although nothing is deleted. The in-place update uses it for its test
// database as well.
bool TacAppCentre::RemoveBackup(const QString& fileName)
{
    // The embedded engine's files are the program's own to remove; a server's are not reachable.
    if (m_server.trimmed().isEmpty())
        return QFile::remove(fileName) || !QFileInfo::exists(fileName);
    return true;
}

// Walks the archive's version folders one by one and runs the structure script before the data
// script in each. The first failure ends the walk with false; nothing is undone here, as
// UpdateDatabaseInPlace restores the backup instead.
bool TacAppCentre::UpdateDatabase(TDatabaseType type, const QString& programVersion, const QString& dbVersion,
                                  const QString& dbName)
{
    const QString archivePath = m_programPath + QStringLiteral("UpdateScripts.zip");
    if (!QFileInfo::exists(archivePath)) {
        ShowErrorMessage(QStringLiteral(
            "Soubor s aktualizačními skripty nebyl nalezen! Databáze nemohla být zaktualizována!"));
        return false;
    }
    try {
        const fb::UpdateArchive archive(archivePath);
        const QStringList folders = archive.VersionFolders();
        // The steps come from positions in the folder list, so its order is the order of the
        // upgrade. With folders A, B, C, D, a database at B and a program at D, from is 1 and to
        // is 3: the loop runs C (previous B), then D (previous C). The database's own version is
        // not run again.
        const qsizetype from = folders.indexOf(fb::UpdateArchive::FolderOfVersion(dbVersion));
        const qsizetype to = folders.indexOf(fb::UpdateArchive::FolderOfVersion(programVersion));
        // indexOf gives -1 for a version without a folder. That, and a database already level with
        // or ahead of the program, ends here before any script has run.
        if (from < 0 || to < 0 || from >= to)
            return false;
        const fb::DatabaseKind kind =
            type == dbtSettings ? fb::DatabaseKind::Settings : fb::DatabaseKind::Base;
        const auto database = AdministratorAttachment(type);
        for (qsizetype i = from + 1; i <= to; ++i) {
            const QString& folder = folders[i];
            const QString& previous = folders[i - 1];
            // Reports a missing script itself, so the callers only have to return. The exception
            // is built for display and not thrown, though constructing it also writes its message
            // to the log. The lambda refers to the current folder and is therefore made anew for
            // each version.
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
            const auto structure = script(fb::UpdateArchive::StructureScript(kind));
            if (!structure)
                return false;
            // One runner serves both scripts of a version; it gets a work folder only for the data
            // script, the one accompanied by a blob file.
            fb::ScriptRunner runner(*database);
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
                return false;
            }
            Announce(type == dbtSettings
                         ? QStringLiteral("Aktualizuji obsah systémové databáze na verzi %1..").arg(folder)
                         : QStringLiteral("Aktualizuji obsah datové databáze \"%1\" na verzi %2..")
                               .arg(dbName, folder));
            // Both files are fetched before either is tested, so that two missing ones are both
            // reported.
            const auto data = script(fb::UpdateArchive::DataScript(kind));
            const auto blobs = script(fb::UpdateArchive::BlobFile(kind));
            if (!data || !blobs)
                return false;
            // The blob file is unpacked under its archive name into a temporary folder that
            // becomes the runner's work folder. The folder is deleted when workDir goes out of
            // scope at the end of each pass, so workDir has to live until the data script has
            // finished.
            QTemporaryDir workDir;
            QFile blobFile(workDir.filePath(fb::UpdateArchive::BlobFile(kind)));
            if (!workDir.isValid() || !blobFile.open(QIODevice::WriteOnly) ||
                blobFile.write(*blobs) != blobs->size())
                return false;
            // Closing flushes the buffered bytes, so the complete file is on disk before the
            // script runs.
            blobFile.close();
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
        if (!HandleDatabaseError(error, {}))
            acShowDatabaseException(error, {});
        return false;
    }
}

// Updates one database under exclusive access. Whatever needs the centre's connection (backup
// folder, user count) comes first; then the connection is dropped, the database shut down, backed
// up, rebuilt from that backup, flagged, updated by the scripts, unflagged and brought online. The
// result is udrDatabaseUpdated only if the scripts, the clearing of the flag and the return online
// all succeed.
TUpdateDatabaseResult TacAppCentre::UpdateDatabaseInPlace(TDatabaseType type, const QString& programVersion,
                                                          const QString& dbVersion)
{
    const QString server = m_server;
    const int port = m_port;
    const QString folder = GetBackupDir(type);
    Announce(Of(type, "Aktualizuji systémovou databázi..", "Aktualizuji datovou databázi.."));
    const QString logicalName = LogicalDatabaseName(type);
    const QString name = ServiceDatabaseName(type);

    Announce(QStringLiteral("Ověřuji počet přihlášených uživatelů.."));
    // The centre is still connected and accounts for one user itself, so the question appears from
    // two users up. Any answer but Yes leaves before the database or the connection has been
    // touched.
    const int users =
        CheckDatabaseUsers(type == dbtSettings ? m_settingsDatabase.get() : m_baseDatabase.get());
    if (users > 1 && acMessageDlg(QStringLiteral("K databázi je připojeno %1 uživatelů. Chcete přihlášené "
                                                 "uživatele odpojit a pokračovat v aktualizaci?")
                                      .arg(users),
                                  mtInformation, {mbYes, mbNo}, -1) != mrYes)
        return udrError;

    // The program's own connection would stand in the way of the exclusive access requested next.
    type == dbtSettings ? DisconnectSettings(false) : DisconnectBase(false);
    Announce(Of(type, "Nastavuji systémovou databázi pro výhradní přístup..",
                "Nastavuji datovou databázi pro výhradní přístup.."));
    const QString admin = SystemAdmin();
    const QString password = SystemPassword();
    if (!ShutDownDatabase(server, admin, password, name, port, false)) {
        ShowErrorMessage(QStringLiteral("Nepodařilo se odpojit databázi pro výhradní přístup!"));
        return udrError;
    }
    // A restored database comes back online; it stays in maintenance until the update is over.
    auto restoreOver = [&](const QString& backupPath) {
        return RestoreDatabase(server, admin, password, name, backupPath, port) &&
               ShutDownDatabase(server, admin, password, name, port, false);
    };
    // Starts as an error, so each early return below reports failure without having to set it.
    TUpdateDatabaseResult result = udrError;
    // From the shutdown on, the database must be brought online again. The steps therefore run in
    // a lambda: its returns end only the lambda, and control still reaches BringDatabaseOnline.
    [&] {
        Announce(Of(type, "Zálohuji systémovou databázi..", "Zálohuji datovou databázi.."));
        // With folder "/bak/", logical name "data" and version "2.1", the backup is
        // "/bak/data_2.1.fbk" and the trial copy "/bak/TestDB(data_2.1).fdb". The flag later
        // stores just "data_2.1.fbk".
        const QString backupFile = QStringLiteral("%1_%2.fbk").arg(logicalName, dbVersion);
        const QString backupPath = folder + backupFile;
        const QString testDatabase =
            QStringLiteral("%1%2(%3_%4).fdb").arg(folder, QStringLiteral("TestDB"), logicalName, dbVersion);
        // The backup is proven by restoring it under another name while the original is still
        // untouched. If the backup itself fails, the trial restore is skipped.
        if (!BackupDatabase(server, admin, password, name, backupPath, port) ||
            !RestoreDatabase(server, admin, password, testDatabase, backupPath, port)) {
            ShowErrorMessage(QStringLiteral("Nepodařilo se zazálohovat databázi, nebude provedena "
                                            "restrukturalizace a program bude ukončen!"));
            return;
        }
        // The trial copy has served its purpose; the result is ignored because a leftover copy is
        // no reason to stop the update.
        RemoveBackup(testDatabase);
        Announce(Of(type, "Optimalizuji systémovou databázi..", "Optimalizuji datovou databázi.."));
        // The optimisation is a restore of the fresh backup over the database, which writes its
        // contents anew.
        if (!restoreOver(backupPath)) {
            ShowErrorMessage(Of(type, "Nepodařilo se optimalizovat systémovou databázi!",
                                "Nepodařilo se optimalizovat datovou databázi!"));
            return;
        }
        // The flag can be set only after the restore above: the backup was taken without it, so
        // restoring later would wipe it out.
        if (!UpdateFlagSet(type, backupFile)) {
            ShowErrorMessage(
                QStringLiteral("Nepodařilo se nastavit aktualizační příznak do databáze: \"%1\"!")
                    .arg(logicalName));
            return;
        }
        if (UpdateDatabase(type, programVersion, dbVersion, logicalName)) {
            // An updated database whose flag can't be cleared still counts as an error, because
            // the next UpdateFlagTest would take the update for unfinished.
            if (UpdateFlagClear(type)) {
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
        // Goes back to the state before the scripts. The result stays udrError even when this
        // works, since the database is still at its old version.
        if (restoreOver(backupPath)) {
            if (!UpdateFlagClear(type))
                ShowErrorMessage(
                    QStringLiteral("Nepodařilo se smazat aktualizační příznak do databáze: \"%1\"!")
                        .arg(logicalName));
        } else {
            ShowErrorMessage(Of(type, "Nepodařilo se obnovit ze zálohy systémovou databázi!",
                                "Nepodařilo se obnovit ze zálohy datovou databázi!"));
        }
    }();
    Announce(Of(type, "Ruším výhradní přístup k systémové databázi..",
                "Ruším výhradní přístup k datové databázi.."));
    // Reached on every return from the lambda. A failure here overrides even a successful update,
    // as the database would remain closed to ordinary connections.
    if (!BringDatabaseOnline(server, admin, password, name, port, false)) {
        ShowErrorMessage(QStringLiteral("Nepodařilo se zrušit výhradní připojení k databázi!"));
        result = udrError;
    }
    return result;
}
