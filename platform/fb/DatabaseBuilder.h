#pragma once

#include "Attachment.h"
#include "UpdateArchive.h"

#include <QString>

#include <functional>

namespace kis::fb {

// Creation and update are one path: a new database is created empty and then every version
// folder of the archive runs on it, structure script first, then the data script with the
// folder's blob file at hand. A new database is built without forced writes (a crash meanwhile
// leaves nothing worth keeping, and each statement's own disk wait made a build take minutes); they
// are switched on before it is handed over.
class DatabaseBuilder
{
public:
    DatabaseBuilder(const UpdateArchive& archive, DatabaseKind kind) : m_archive(archive), m_kind(kind) {}

    // Called with the folder name before its scripts run.
    std::function<void(const QString& folder)> OnFolder;
    // Called on a new database once the folders have run, before it is handed over: content the
    // caller adds to every database it makes comes in at the building's pace.
    std::function<void(Attachment& database)> OnBuilt;

    // Creates the database (WIN1250, dialect 3) and runs every version folder up to and including
    // `upToFolder` ("unstable" only when named). Throws Error (ScriptError for a failed statement).
    void Create(const ConnectionParams& params, const QString& upToFolder = {});
    // Runs the folders after `fromFolder` up to and including `upToFolder` on an attached database.
    void Update(Attachment& database, const QString& fromFolder, const QString& upToFolder);

private:
    void RunFolder(Attachment& database, const QString& folder);

    const UpdateArchive& m_archive;
    DatabaseKind m_kind;
};

} // namespace kis::fb
