/*
 * Creates and drops company databases next to the settings database. The connection string borrows
 * the server part of the settings connection, and the login is copied from it, so the caller
 * supplies only a name. Creation lets errors through, while dropping, meant for cleaning up, logs
 * them.
 */
#include "ac_CompanyDatabaseFile.h"

#include "ac_Logger.h"
#include "ac_Utils.h"

#include "fb/DatabaseBuilder.h"
#include "fb/UpdateArchive.h"

namespace fb = kis::fb;

namespace {

fb::ConnectionParams CompanyDatabaseParams(const fb::ConnectionParams& settings, const QString& name)
{
    fb::ConnectionParams params;
    params.Database = CompanyDatabaseConnectionString(settings.Database, name);
    params.User = settings.User;
    params.Password = settings.Password;
    return params;
}

} // namespace

QString CompanyDatabaseConnectionString(const QString& settingsDatabase, const QString& name)
{
    // "srv:/d/s.fdb" has its colon at 3, so "srv:" is put before the name. "C:/d/s.fdb" has it at
    // 1 after a letter, and a path without a colon gives -1; both return the name alone.
    const qsizetype colon = settingsDatabase.indexOf(u':');
    // A single letter before the colon is a drive, not a server.
    const bool remote = colon > 1 || (colon == 1 && !settingsDatabase.front().isLetter());
    return remote ? settingsDatabase.left(colon + 1) + name : name;
}

void CreateCompanyDatabaseFile(const fb::ConnectionParams& settings, const QString& name,
                               const QString& archiveFile)
{
    const fb::UpdateArchive archive(archiveFile);
    const fb::ConnectionParams params = CompanyDatabaseParams(settings, name);
    fb::DatabaseBuilder(archive, fb::DatabaseKind::Base).Create(params);
    // A file of the embedded engine is the program's own: its owner's alone.
    if (params.Database == name)
        RestrictFileAccess(name);
}

void DropCompanyDatabaseFile(const fb::ConnectionParams& settings, const QString& name) noexcept
{
    try {
        // The engine itself deletes the database, which also works for one on a server.
        fb::Attachment database;
        database.Attach(CompanyDatabaseParams(settings, name));
        database.Drop();
    } catch (const std::exception& error) {
        if (TacLogger* logger = DefaultLogger())
            logger->Writeln(QStringLiteral("Nepodařilo se odstranit nově vytvořenou databázi %1: %2")
                                .arg(name, QString::fromUtf8(error.what())));
    }
}
