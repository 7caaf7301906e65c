/*
 * Covers the way from an archive of update scripts to a finished database. UpdateArchive orders
 * the version folders and finds files in them; DatabaseBuilder runs their scripts in turn to
 * create a database. The first tests use folder names and a small archive written on the spot, the
 * later ones build real databases in a temporary folder. An archive has to be closed by its Writer
 * before UpdateArchive opens it, hence the inner blocks.
 */
#include "TestEnvironment.h"

#include "fb/Attachment.h"
#include "fb/DatabaseBuilder.h"
#include "fb/ScriptRunner.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/UpdateArchive.h"
#include "kis/BuildInfo.h"
#include "zip/Zip.h"

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>

#include <gtest/gtest.h>

using namespace kis::fb;

TEST(UpdateArchive, SortsVersionFoldersByNumberWithUnstableLast)
{
    QStringList folders{"1_0_9", "unstable", "1_0_10", "1_0_2"};
    // Parts compare as numbers: as text, "1_0_10" would come before "1_0_2".
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return UpdateArchive::CompareFolders(a, b) < 0; });
    EXPECT_EQ(folders, (QStringList{"1_0_2", "1_0_9", "1_0_10", "unstable"}));
    // A result of 0 does not prove that two names are the same.
    EXPECT_EQ(UpdateArchive::CompareFolders("1_0_1", "1_0_1_1"), 0); // different part counts
    // An empty name sorts after a version, whichever side it stands on.
    EXPECT_EQ(UpdateArchive::CompareFolders("", "1_0_1"), 1);
    EXPECT_EQ(UpdateArchive::CompareFolders("1_0_1", ""), -1);
    bool valid = true;
    // A part that is no number also gives 0, so only the `valid` flag tells this from a real
    // match.
    EXPECT_EQ(UpdateArchive::CompareFolders("1_x_1", "1_0_1", &valid), 0);
    EXPECT_FALSE(valid);
}

TEST(UpdateArchive, IgnoresCvsAndTopLevelEntriesAndFindsFilesAtAnyDepth)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UpdateScripts.zip"));
    {
        kis::zip::Writer zip(path);
        zip.Add(QStringLiteral("readme.txt"), "top level");
        zip.Add(QStringLiteral("1_0_9/BaseStructure.sql"), "nine");
        zip.Add(QStringLiteral("1_0_10/sub/BaseStructure.sql"), "ten");
        zip.Add(QStringLiteral("1_0_10/BaseStructure.sql"), "ten again");
        zip.Add(QStringLiteral("CVS_1_0/BaseStructure.sql"), "ignored");
        zip.Add(QStringLiteral("1_0_11/CVS/Entries"), "ignored");
        zip.Add(QStringLiteral("unstable/BaseStructure.sql"), "unstable");
        zip.Add(QStringLiteral("docs/x.sql"), "not a version");
        zip.Close();
    }
    const UpdateArchive archive(path);
    // The folders come sorted by version, not in archive order. "1_0_11" is missing because its
    // only entry lies under CVS; the file at the top level and "docs" name no version.
    EXPECT_EQ(archive.VersionFolders(), (QStringList{"1_0_9", "1_0_10", "unstable"}));
    // The match lies one folder deeper, in "sub", and wins over the file directly in "1_0_10"
    // because it was added earlier.
    EXPECT_EQ(archive.File("1_0_10", "BaseStructure.sql"), QByteArray("ten")); // first in archive order
    // File names match whatever their case.
    EXPECT_EQ(archive.File("1_0_9", "basestructure.SQL"), QByteArray("nine"));
    // A missing file gives an empty optional, which a caller can tell from a file that exists with
    // no content.
    EXPECT_FALSE(archive.File("1_0_9", "BaseData.sql").has_value());
}

TEST(DatabaseBuilder, CreatedDatabasesAnswerTheirVersionProcedures)
{
    struct Case
    {
        DatabaseKind kind;
        const char* procedure;
    };
    // Each kind of database has its own version procedure, so both go through the same checks,
    // each in a new temporary folder.
    for (const Case c : {Case{DatabaseKind::Settings, "P_DB_VERSION_READ"},
                         Case{DatabaseKind::Base, "P_SYS$DB_VERSION_READ"}}) {
        const UpdateArchive archive(kis::test::UpdateArchivePath());
        QTemporaryDir dir;
        ConnectionParams params;
        params.Database = dir.filePath(QStringLiteral("new.fdb"));
        QStringList folders;
        DatabaseBuilder builder(archive, c.kind);
        // Set before Create, which reports each folder as it gets to it; the list then shows which
        // ones were used and in what order.
        builder.OnFolder = [&](const QString& folder) { folders << folder; };
        builder.Create(params);
        EXPECT_FALSE(folders.contains(QStringLiteral("unstable")));
        // The build must end at the folder of the program's own version, so that the new database
        // matches the program.
        EXPECT_EQ(folders.last(), UpdateArchive::FolderOfVersion(QStringLiteral(KIS_VERSION)));

        Attachment database;
        database.Attach(params);
        Transaction transaction(database);
        transaction.Start();
        Statement version(database, transaction,
                          QStringLiteral("SELECT DBVERSION, DBDATE FROM %1").arg(c.procedure));
        version.Execute();
        ASSERT_TRUE(version.Fetch()) << c.procedure;
        EXPECT_EQ(version.Value(QStringLiteral("DBVERSION")).AsString(), QStringLiteral(KIS_VERSION));
        EXPECT_EQ(version.Value(QStringLiteral("DBDATE")).AsDateTime().date(), QDate::currentDate());
        // Built without waiting for the disk, handed over with every write reaching it.
        Statement writes(database, transaction, QStringLiteral("SELECT MON$FORCED_WRITES FROM MON$DATABASE"));
        writes.Execute();
        ASSERT_TRUE(writes.Fetch());
        EXPECT_EQ(writes.Value(0).AsInt(), 1);
    }
}

TEST(DatabaseBuilder, AFailingScriptLeavesNoDatabaseBehind)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.zip"));
    {
        kis::zip::Writer zip(path);
        // The second CREATE TABLE repeats the first and fails, at a point where the database file
        // already exists and a statement has run. The empty data and blob files are there so that
        // the build gets as far as the script and does not stop at a missing file.
        zip.Add(QStringLiteral("1_0_0/BaseStructure.sql"),
                "CREATE TABLE A (ID INTEGER);\nCREATE TABLE A (ID INTEGER);\n");
        zip.Add(QStringLiteral("1_0_0/BaseData.sql"), "");
        zip.Add(QStringLiteral("1_0_0/BaseData.blo"), "");
        zip.Close();
    }
    const UpdateArchive archive(path);
    ConnectionParams params;
    params.Database = dir.filePath(QStringLiteral("new.fdb"));
    // ScriptError shows that the failure came from running the script, and the file check then
    // proves that the half-built database was removed.
    EXPECT_THROW(DatabaseBuilder(archive, DatabaseKind::Base).Create(params), ScriptError);
    EXPECT_FALSE(QFile::exists(params.Database));
    // A version folder without its blob file is refused.
    ConnectionParams settings;
    settings.Database = dir.filePath(QStringLiteral("settings.fdb"));
    EXPECT_THROW(DatabaseBuilder(archive, DatabaseKind::Settings).Create(settings), Error);
}
