/*
 * Builds a database by running the archive's version folders on it in order, or brings an attached
 * one forward by running just the folders it lacks. Create and Update differ in how they choose
 * the folders and then share RunFolder for the scripts. Create also owns the life of the new
 * database: it drops it on failure and leaves it detached on success.
 */
#include "DatabaseBuilder.h"

#include "Error.h"
#include "ScriptRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kis::fb {

namespace {

QString Unstable()
{
    return QStringLiteral("unstable");
}

// Also covers a failure after Create has detached, when it must attach again to drop. Error is
// swallowed so that the caller can rethrow the exception that caused the cleanup.
void DropQuietly(Attachment& database, const ConnectionParams& params) noexcept
{
    try {
        if (!database.IsConnected())
            database.Attach(params);
        database.Drop();
    } catch (const Error&) {
    }
}

} // namespace

void DatabaseBuilder::Create(const ConnectionParams& params, const QString& upToFolder)
{
    QStringList folders = m_archive.VersionFolders();
    if (upToFolder.isEmpty()) {
        folders.removeIf([](const QString& f) { return f.compare(Unstable(), Qt::CaseInsensitive) == 0; });
    } else {
        // With folders A, B, C and upToFolder B, the index is 1 and the first 2 remain. An unknown
        // name throws before any database is created.
        const qsizetype last = folders.indexOf(upToFolder);
        if (last < 0)
            throw Error(QStringLiteral("Archiv skriptů neobsahuje verzi %1.").arg(upToFolder));
        folders = folders.first(last + 1);
    }
    ConnectionParams building = params;
    building.ForcedWrites = false;
    Attachment database;
    // Stays outside the try: if creation fails, for instance because the database exists already,
    // DropQuietly must not attach to that one and drop it.
    database.Create(building);
    try {
        for (const QString& folder : folders)
            RunFolder(database, folder);
        if (OnBuilt)
            OnBuilt(database);
        // Forced writes are given with the connection parameters, so switching them on takes a
        // fresh attach; the caller's own ForcedWrites value is overridden in both phases.
        database.Detach();
        ConnectionParams handOver = params;
        handOver.ForcedWrites = true;
        database.Attach(handOver);
        database.Detach();
    } catch (...) {
        DropQuietly(database, params); // a half-built database is worth nothing
        throw;
    }
}

void DatabaseBuilder::Update(Attachment& database, const QString& fromFolder, const QString& upToFolder)
{
    const QStringList& folders = m_archive.VersionFolders();
    const qsizetype from = folders.indexOf(fromFolder, 0);
    const qsizetype to = folders.indexOf(upToFolder, 0);
    if (from < 0 || to < 0 || from >= to)
        throw Error(QStringLiteral("Archiv skriptů neobsahuje přechod z verze %1 na verzi %2.")
                        .arg(fromFolder, upToFolder));
    // Starts after fromFolder, whose scripts the database already has: going from A to C in A, B,
    // C runs B and C. An exception stops the run and nothing is dropped here.
    for (qsizetype i = from + 1; i <= to; ++i)
        RunFolder(database, folders[i]);
}

void DatabaseBuilder::RunFolder(Attachment& database, const QString& folder)
{
    if (OnFolder)
        OnFolder(folder);
    auto required = [&](const QString& name) {
        const auto content = m_archive.File(folder, name);
        if (!content)
            throw Error(QStringLiteral("Ve složce %1 archivu skriptů chybí soubor %2.").arg(folder, name));
        return *content;
    };
    // All three files are fetched before the first script runs, so a folder lacking one fails
    // without having changed the database.
    const QByteArray structure = required(UpdateArchive::StructureScript(m_kind));
    const QByteArray data = required(UpdateArchive::DataScript(m_kind));
    const QByteArray blobs = required(UpdateArchive::BlobFile(m_kind));

    ScriptRunner runner(database);
    runner.Run(QString::fromUtf8(structure));

    QTemporaryDir workDir;
    if (!workDir.isValid())
        throw Error(QStringLiteral("Nelze vytvořit dočasnou složku."));
    QFile blobFile(workDir.filePath(UpdateArchive::BlobFile(m_kind)));
    if (!blobFile.open(QIODevice::WriteOnly) || blobFile.write(blobs) != blobs.size())
        throw Error(QStringLiteral("Nelze zapsat soubor %1.").arg(blobFile.fileName()));
    // Closing writes out what QFile still buffers, so the data script finds the complete file. The
    // temporary folder goes away when this method returns.
    blobFile.close();
    runner.SetWorkDir(workDir.path());
    runner.Run(QString::fromUtf8(data));
}

} // namespace kis::fb
