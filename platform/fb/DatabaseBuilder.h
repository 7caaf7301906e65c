#pragma once

#include "Attachment.h"
#include "UpdateArchive.h"

#include <QString>

#include <functional>

namespace kis::fb {

// Creation and update are one path: a new database is created empty and then every version
// folder of the archive runs on it, structure script first, then the data script with the
// folder's blob file at hand.
class DatabaseBuilder
{
public:
    DatabaseBuilder(const UpdateArchive& archive, DatabaseKind kind) : m_archive(archive), m_kind(kind) {}

    // Called with the folder name before its scripts run.
    std::function<void(const QString& folder)> OnFolder;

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
