/*
 * Removes a company database's file from the server, with a backup made first.
 * OfferDatabaseFileRemoval asks the user, reads the backup folder from the settings database, has
 * DatabaseRemovalBackupFile build the file name, runs the backup and only then drops the database.
 * Each step returns on failure, so the drop is never reached without a backup reported as
 * successful. Errors in these steps are shown to the user here.
 */
#include "ao_DatabaseFile.h"

#include "ao_Server.h"

#include "administrace/adm_u_classes.h"

#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_DBUtils.h"
#include "appframe/db/ac_ErrorDisplay.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_Dialogs.h"
#include "appframe/ui/ac_WaitCursor.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

// The server's backup folder as the settings database names it.
QString BackupFolder(TacDatabase& settings)
{
    kis::fb::Transaction transaction(settings, {QStringLiteral("read"), QStringLiteral("read_committed")});
    transaction.Start();
    kis::fb::Statement folder(settings, transaction, QStringLiteral("SELECT AVALUE FROM P_GET_BACKUP_PATH"));
    folder.Execute();
    // No row gives an empty path. Trimming matters because the last character later decides
    // whether a separator is added.
    const QString path = folder.Fetch() ? folder.Value(0).AsString().trimmed() : QString();
    transaction.Commit();
    return path;
}

} // namespace

QString DatabaseRemovalBackupFile(const QString& folder, const QString& databaseName, bool embedded)
{
    // A name may be a path on the server: the backup takes its last part.
    const QString base = QFileInfo(QString(databaseName).replace(u'\\', u'/')).completeBaseName();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // An empty folder gets no separator, as "/" would turn the bare file name into a path from the
    // root.
    QString separator = folder.endsWith(u'/') || folder.endsWith(u'\\') || folder.isEmpty() ? QString() : "/";
    QString file = folder + separator + QStringLiteral("%1_%2.fbk").arg(base, stamp);
    // The check looks at this machine's disk, so it is made only for an embedded database. A
    // second backup within the same second gets _2 after the stamp, the next one _3.
    for (int n = 2; embedded && QFileInfo::exists(file); ++n)
        file = folder + separator + QStringLiteral("%1_%2_%3.fbk").arg(base, stamp).arg(n);
    return file;
}

void OfferDatabaseFileRemoval(TaoServer& server, const QString& databaseName)
{
    // In this text %2 stands for a line break; in the messages further down it takes the path of
    // the backup.
    if (acMessageDlg(AdmMessage(QStringLiteral("confirmations.DatabaseFileDelete"), databaseName)
                         .replace(QLatin1String("%2"), QStringLiteral("\n")),
                     mtConfirmation, {mbYes, mbNo}, 0) != mrYes)
        return;
    TacDatabase* settings = server.SettingsConnection();
    // An empty server name means the embedded engine.
    const bool embedded = server.ServerName().isEmpty();
    const QString connection = server.DatabaseConnection(databaseName);
    // The services name a database of a server by its name there, an embedded one by its file.
    const QString serviceName = embedded ? connection : databaseName;
    QString backupFile;
    try {
        TacSQLWaitCursor cursor;
        backupFile = DatabaseRemovalBackupFile(BackupFolder(*settings), databaseName, embedded);
    } catch (const std::exception& error) {
        acShowDatabaseException(error,
                                AdmMessage(QStringLiteral("errors.DatabaseFileBackupError"), databaseName));
        // Nothing has been backed up or dropped yet, so the file is untouched.
        return;
    }
    if (!BackupDatabase(server.ServerName(), SystemAdmin(), SystemPassword(), serviceName, backupFile,
                        server.Port())) {
        acErrorMessage(AdmMessage(QStringLiteral("errors.DatabaseFileBackupError"), databaseName));
        return;
    }
    // Only for display; the backup itself was written under the unconverted name.
    const QString shownBackup = QDir::toNativeSeparators(backupFile);
    try {
        TacSQLWaitCursor cursor;
        kis::fb::ConnectionParams params;
        params.Database = connection;
        params.User = SystemAdmin();
        params.Password = SystemPassword();
        kis::fb::Attachment database;
        // A drop works on the database one is attached to, so the connection comes first.
        database.Attach(params);
        database.Drop();
    } catch (const std::exception& error) {
        // Most often another program or user has it open: the backup and the file stay as they are.
        acErrorMessage(AdmMessage(QStringLiteral("errors.DatabaseFileDeleteError"), databaseName)
                           .replace(QLatin1String("%2"), shownBackup) +
                       QStringLiteral("\n\n") + QString::fromUtf8(error.what()));
        return;
    }
    acInformationMessage(AdmMessage(QStringLiteral("errors.DatabaseFileDeleted"), databaseName)
                             .replace(QLatin1String("%2"), shownBackup));
}
