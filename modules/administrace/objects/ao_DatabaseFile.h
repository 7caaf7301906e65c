#pragma once

#include <QString>

class TaoServer;

// After a company database has left its company's list: asks a second time whether its file is to
// go as well, and removes it only once a backup of it lies in the server's backup folder. The file
// stays whenever the backup or the removal fails; the user is told where the backup is.
void OfferDatabaseFileRemoval(TaoServer& server, const QString& databaseName);

// The backup file a company database's removal writes: "<name>_<yyyyMMdd-HHmmss>.fbk" in the
// folder, numbered on when such a file exists already (embedded).
QString DatabaseRemovalBackupFile(const QString& folder, const QString& databaseName, bool embedded);
