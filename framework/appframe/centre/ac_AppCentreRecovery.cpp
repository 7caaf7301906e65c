// An update of a database that did not come to its end, found when the database is connected: the
// program's own record of where it stood, or the flag the update left in the database.
#include "ac_AppCentrePrivate.h"

#include "ac_UpdateJournal.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"

#include "fb/Attachment.h"

#include <QDir>
#include <QRegularExpression>

namespace fb = kis::fb;

namespace {

// Any type other than dbtSettings takes the second text. The texts are read as UTF-8, which their
// Czech letters need.
QString Of(TDatabaseType type, const char* settings, const char* base)
{
    return QString::fromUtf8(type == dbtSettings ? settings : base);
}

QString Native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The update changed the database, which only its backup can undo.
bool NeedsBackup(TacUpdateStep step)
{
    // After the other steps handled here, Backup, TestRestore and Online, it is enough to clear
    // leftovers and bring the database back online.
    return step == TacUpdateStep::Replace || step == TacUpdateStep::Scripts ||
           step == TacUpdateStep::Rollback;
}

} // namespace

// The journal is found again by its name alone, so whoever writes it and whoever tests it must
// pass the same server, port and database name.
QString TacAppCentre::UpdateJournalFileName(const QString& server, int port,
                                            const QString& databaseName) const
{
    if (server.trimmed().isEmpty())
        return DatabaseConnectionString({}, 0, databaseName) + QStringLiteral(".update");
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    // Characters that may not suit a file name become underscores: server "srv", port 3050 and
    // "C:\db\a.fdb" give "srv_3050_C__db_a.fdb.update" in the data folder.
    QString name = QStringLiteral("%1_%2_%3").arg(server.trimmed()).arg(port).arg(databaseName);
    return QDir(DataFolder()).filePath(name.replace(unsafe, QStringLiteral("_")) + QStringLiteral(".update"));
}

// Tries an ordinary connection first and asks the service only if that fails or the database is
// not fully online. The connection is local to the try block, so it is gone before the service is
// called.
bool TacAppCentre::EnsureOnline(const QString& server, const QString& serviceName, int port)
{
    try {
        fb::ConnectionParams params;
        params.Database = fb::Attachment::ConnectionString(server.trimmed(), port, serviceName);
        params.User = SystemAdmin();
        params.Password = SystemPassword();
        fb::Attachment database;
        database.Attach(params);
        // Mode 0 is Firebird's normal state, open to everybody.
        if (DatabaseShutdownMode(database) == 0)
            return true;
    } catch (const std::exception&) {
        // Shut down for everybody, or not there: the service tells.
    }
    return BringDatabaseOnline(server, SystemAdmin(), SystemPassword(), serviceName, port, false);
}

// True lets the connecting go on: there was no journal, or the database is back in order. The
// journal is removed only after full success, so a refusal, a failed restore or a crash in between
// leads here again next time.
bool TacAppCentre::UpdateJournalTest(const QString& server, const QString& databaseName, TDatabaseType type,
                                     int port)
{
    const TacUpdateJournal journal(UpdateJournalFileName(server, port, databaseName));
    if (!journal.Exists())
        return true;
    const QString name = ServiceName(server, databaseName);
    const std::optional<TacUpdateState> state = journal.Read();
    // Without a readable step it is unknown whether the database was changed, so nothing is
    // touched and the user is told what to do by hand.
    if (!state) {
        ShowErrorMessage(QStringLiteral("Záznam o průběhu aktualizace databáze \"%1\" v souboru \"%2\" nelze "
                                        "přečíst!\rZkontrolujte databázi, převeďte ji do běžného provozu "
                                        "(gfix -online) a soubor smažte.")
                             .arg(Native(name), Native(journal.FileName())));
        return false;
    }
    const bool restore = NeedsBackup(state->Step);
    // Who may update a company database may also put it back.
    if (type == dbtBase && !d->userIsAdministrator) {
        ShowErrorMessage(
            QStringLiteral("Aktualizace datové databáze \"%1\" neproběhla do konce!\rKontaktujte svého "
                           "administrátora.")
                .arg(Native(name)));
        return false;
    }
    // Asked only when a restore is due; the other steps are tidied up without a question. Any
    // answer but Yes leaves the database and the journal as they are.
    if (restore &&
        acMessageDlg(
            QStringLiteral("Program nalezl informaci o tom, že naposledy prováděná aktualizace %1 "
                           "neproběhla do konce!\rChcete aby se aplikace pokusila vrátit databázi do "
                           "výchozího stavu obnovou ze zálohy?")
                .arg(Of(type, "systémové databáze", "datové databáze")),
            mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return false;

    // Starts as true so that the steps without a restore still reach EnsureOnline below.
    bool done = true;
    if (restore) {
        Announce(
            Of(type, "Obnovuji systémovou databázi ze zálohy..", "Obnovuji datovou databázi ze zálohy.."));
        done = RestoreDatabase(server, SystemAdmin(), SystemPassword(), name, state->BackupFile, port);
    } else if (state->Step == TacUpdateStep::Backup) {
        RemoveBackup(state->BackupFile); // unfinished, so unproven
    } else if (state->Step == TacUpdateStep::TestRestore) {
        // Only the trial copy is dropped; at this step the real database had not been changed yet.
        RemoveBackup(state->TestDatabase);
    }
    Announce(Of(type, "Ruším výhradní přístup k systémové databázi..",
                "Ruším výhradní přístup k datové databázi.."));
    // After a failed restore the database is not brought online, so nobody works with a
    // half-restored one.
    done = done && EnsureOnline(server, name, port);
    if (!done) {
        ShowErrorMessage(
            restore
                ? QStringLiteral(
                      "Databázi \"%1\" se nepodařilo vrátit do stavu před aktualizací.\rObnovte ji "
                      "ze zálohy \"%2\" (gbak -rep), převeďte ji do běžného provozu (gfix -online) "
                      "a smažte soubor \"%3\".")
                      .arg(Native(name), Native(state->BackupFile), Native(journal.FileName()))
                : QStringLiteral("Databázi \"%1\" se nepodařilo převést do běžného provozu.\rPřeveďte ji do "
                                 "běžného provozu (gfix -online) a smažte soubor \"%2\".")
                      .arg(Native(name), Native(journal.FileName())));
        return false;
    }
    // Comes after the database is online; removed earlier, a failure in between would leave no
    // trace of the interrupted update.
    journal.Remove();
    // Restore is tested first; of the other steps, Online means that the changes were finished and
    // just the exclusive mode remained, and the rest stopped before any change.
    const QString told =
        restore ? QStringLiteral("Databáze \"%1\" byla obnovena ze zálohy \"%2\" do stavu před aktualizací.")
                      .arg(Native(name), Native(state->BackupFile))
        : state->Step == TacUpdateStep::Online
            ? QStringLiteral("Databáze \"%1\" zůstala po poslední aktualizaci ve výhradním režimu.")
                  .arg(Native(name))
            : QStringLiteral("Aktualizace databáze \"%1\" byla přerušena dříve, než databázi změnila.")
                  .arg(Native(name));
    acMessageDlg(told + QStringLiteral(" Databáze je opět v provozu."), mtInformation, {mbOK}, 0);
    return true;
}

// Works on the open connection, unlike UpdateJournalTest, because the flag lies in the database
// itself. True means that no flag was found. With a flag the result is false whatever the user
// answers.
bool TacAppCentre::UpdateFlagTest(const QString& server, const QString& databaseName, TDatabaseType type,
                                  int port)
{
    try {
        const std::optional<QString> backup = ReadFirstValue(
            type, QStringLiteral("spUpdateFlagsRead"),
            Of(type, "P_UPDATE_FLAGS_READ", "P_SYS$UPDATE_FALGS_READ"), QStringLiteral("BACKUP_COMPLETED"));
        if (!backup)
            return true;
        const QString question =
            QStringLiteral(
                "Program nalezl informaci o tom, že naposledy prováděná aktualizace %1 neproběhla do konce!\r"
                "Chcete aby se aplikace pokusila vrátit databázi do výchozího stavu obnovou ze zálohy?")
                .arg(Of(type, "systémové databáze", "datové databáze"));
        if (acMessageDlg(question, mtConfirmation, {mbYes, mbNo}, 0) == mrYes) {
            const QString folder = GetBackupDir(type);
            const QString file = ServiceName(server, databaseName);
            // The program's own connection has to go first, as Firebird cannot replace a database
            // that is in use.
            type == dbtSettings ? DisconnectSettings(false) : DisconnectBase(false);
            Announce(Of(type, "Obnovuji systémovou databázi ze zálohy..",
                        "Obnovuji datovou databázi ze zálohy.."));
            // Folder and file name are joined as they are, so GetBackupDir has to return a path
            // ending with a separator.
            if (!RestoreDatabase(server, SystemAdmin(), SystemPassword(), file, folder + *backup, port))
                ShowErrorMessage(Of(type, "Nepodařilo se obnovit ze zálohy systémovou databázi!",
                                    "Nepodařilo se obnovit ze zálohy datovou databázi!"));
        }
        // Even after a good restore the connection is closed by now, so the caller cannot go on
        // with it; after No the database is still in its unfinished state.
        return false;
    } catch (const std::exception& error) {
        // An error that HandleDatabaseError does not take over is shown here; in both cases the
        // test counts as failed.
        if (!HandleDatabaseError(error, {}))
            acShowDatabaseException(error, {});
        return false;
    }
}
