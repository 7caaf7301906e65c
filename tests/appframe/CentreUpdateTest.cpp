/*
 * Takes databases through a version update at connection time and checks the files afterwards.
 * Usually a test puts scripts for the next version into the program's archive, raises the centre's
 * program version and connects; the centre finds the older database, backs it up and runs the
 * scripts. Message boxes are answered by DialogAnswers, whose texts show which way the update
 * went. The centre is stopped before the database files are queried directly. The last test starts
 * instead from a hand-made interrupted update and expects the backup to be restored.
 */
#include "CentreFixture.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/centre/ac_UpdateJournal.h"
#include "appframe/db/ac_DBUtils.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace fb = kis::fb;

namespace {

// Adds a view of the backups to the common fixture. The data folder is new for each test, so the
// counts start from nothing.
class CentreUpdateTest : public kis::test::CentreFixture
{
protected:
    // The backups in the data folder.
    QStringList Backups() const
    {
        // Gives bare file names, hence the DataFile() around them below. Backups of the settings
        // and of company databases lie here together, so a test with both has to filter by name.
        return QDir(data.path()).entryList({QStringLiteral("*.fbk")}, QDir::Files, QDir::Name);
    }
};

} // namespace

TEST_F(CentreUpdateTest, AnOlderSettingsDatabaseIsUpdatedFromTheScriptArchive)
{
    // The database says 1.0.1 while the archive and the program are at 1.0.2; this difference is
    // what sets off the update.
    AddNextSettingsVersion();
    centre->SetProgramVersion(kis::test::NextVersion());
    // Has to live across the connection: the update opens message boxes that would otherwise wait
    // for a user.
    kis::test::DialogAnswers answers;
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false))
        << (shown.texts + answers.texts).join(u'\n').toStdString();
    EXPECT_TRUE(centre->RestartAfterSettingsDBUpdate());
    EXPECT_EQ(centre->VersionSettingsDatabase(), kis::test::NextVersion());
    EXPECT_TRUE(answers.texts.contains(
        QStringLiteral("Přechod na novou verzi systémové databáze proběhl bez chyb.")));
    StopCentre();
    // Looks for the table itself, because the version number alone wouldn't show that the
    // structure script ran.
    EXPECT_EQ(
        Query(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NEW_IN_NEXT'"))
            .AsInt(),
        1);
    // No flag may outlast a finished update.
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM UPDATE_FLAGS")).AsInt(), 0);
    EXPECT_TRUE(kis::test::IsOnline(SettingsFile()));
    // The backup carries the version and the time; nobody but the owner reads it or the database.
    const QStringList backups = Backups();
    // Stops the test here if there is no backup, since backups[0] is read next.
    ASSERT_EQ(backups.size(), 1);
    // The name carries the version the database had before the update, for example
    // Settings_1.0.1_20240102-030405.fbk. The version is escaped so that its dots match only dots.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Settings_%1_\\d{8}-\\d{6}\\.fbk$")
                                       .arg(QRegularExpression::escape(kis::test::ProgramVersion())))
                    .match(backups[0])
                    .hasMatch())
        << backups[0].toStdString();
    EXPECT_EQ(kis::test::FileMode(DataFile(backups[0])), 0600);
    EXPECT_EQ(kis::test::FileMode(SettingsFile()), 0600);
    EXPECT_FALSE(
        QFile::exists(DataFile(QStringLiteral("TestDB(Settings_%1).fdb").arg(kis::test::ProgramVersion()))));
    EXPECT_EQ(QDir(data.path()).entryList({QStringLiteral("*.update")}, QDir::Files).size(), 0);
}

// The failing data script runs after the structure script, so the restore has real changes to
// undo. The connection fails even when the restore succeeds, and the program ends; only the next
// start tries again.
TEST_F(CentreUpdateTest, AFailingScriptRestoresTheBackupAndEndsTheProgram)
{
    // Compares content and not bytes: a restored file differs in its layout and in the order of
    // its objects even when it holds the same data.
    const QString before = kis::test::DatabaseContent(SettingsFile());
    AddNextSettingsVersion("CREATE TABLE NEW_IN_NEXT (ID INTEGER);\n", true);
    centre->SetProgramVersion(kis::test::NextVersion());
    {
        // The block ends these answers before the second run creates its own, so two sets never
        // wait for the same boxes.
        kis::test::DialogAnswers answers;
        EXPECT_FALSE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
        EXPECT_TRUE(answers.texts.contains(QStringLiteral(
            "Při aktualizaci systémové databáze nastaly chyby!\nNyní se aplikace pokusí vrátit "
            "databázi do výchozího stavu obnovou ze zálohy!\nPoté se můžete pokusit provést "
            "aktualizaci znovu, nebo zavolejte na linku podpory.")))
            << answers.texts.join(u'\n').toStdString();
    }
    EXPECT_TRUE(centre->Terminated());
    StopCentre();
    EXPECT_EQ(kis::test::DatabaseContent(SettingsFile()), before);
    EXPECT_TRUE(kis::test::IsOnline(SettingsFile()));
    EXPECT_EQ(Backups().size(), 1);

    // The mended script runs to its end, and the first backup stays as it was.
    const QString firstBackup = Backups().value(0);
    QFile first(DataFile(firstBackup));
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    const QByteArray firstContent = first.readAll();
    // Fills the same version folder again, this time without the failing statement.
    AddNextSettingsVersion();
    // The old centre has terminated. The new one knows nothing of the raised version, so that is
    // set again on the next line.
    StartAgain();
    centre->SetProgramVersion(kis::test::NextVersion());
    // Drops the errors of the first run, so a failure message below shows only those of the
    // second.
    shown.texts.clear();
    kis::test::DialogAnswers answers;
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false))
        << (shown.texts + answers.texts).join(u'\n').toStdString();
    EXPECT_EQ(centre->VersionSettingsDatabase(), kis::test::NextVersion());
    QFile again(DataFile(firstBackup));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Compared inside EXPECT_TRUE so that a difference doesn't print two whole backups.
    EXPECT_TRUE(again.readAll() == firstContent);
}

TEST_F(CentreUpdateTest, ACompanyDatabaseIsUpdatedAndARestartWithoutTheUpdaterGoesOn)
{
    const int database = AddCompanyDatabase();
    // Puts the settings database at the program's version beforehand. It then needs no update, and
    // the archive needs scripts only for the company database.
    SetDatabaseVersion(QStringLiteral("Settings.fdb"), kis::test::NextVersion());
    // The data script itself writes the new version into the database, so the version changes only
    // if the scripts get that far.
    AddVersion(fb::UpdateArchive::FolderOfVersion(kis::test::NextVersion()), fb::DatabaseKind::Base,
               "CREATE TABLE NEW_IN_BASE_NEXT (ID INTEGER);\n",
               "UPDATE SYS$DB_VERSION SET DBVERSION = '" + kis::test::NextVersion().toLatin1() +
                   "';\nCOMMIT WORK;\n");
    centre->SetProgramVersion(kis::test::NextVersion());
    kis::test::DialogAnswers answers;
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false))
        << Errors().toStdString();
    // False although the update succeeded: the program is to be restarted before it works with the
    // updated database. The success shows in the message checked next.
    EXPECT_FALSE(centre->ConnectBase({}, database, QStringLiteral("SYSDBA"), {}, 0, false));
    EXPECT_TRUE(
        answers.texts.contains(QStringLiteral("Přechod na novou verzi datové databáze proběhl bez chyb.")))
        << (answers.texts + shown.texts).join(u'\n').toStdString();
    // The program asks for a restart; without the updater it says so and goes on.
    EXPECT_TRUE(centre->RestartAfterSettingsDBUpdate());
    EXPECT_TRUE(shown.texts.contains(QStringLiteral("Nebyl nalezen soubor \"%1\"!")
                                         .arg(QDir(program.path()).filePath(QStringLiteral("update")))))
        << Errors().toStdString();
    // A restart that can't be carried out must not end the program.
    EXPECT_FALSE(centre->Terminated());
    StopCentre();
    const QString firma = QStringLiteral("Firma.fdb");
    EXPECT_EQ(Query(QStringLiteral(
                        "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NEW_IN_BASE_NEXT'"),
                    firma)
                  .AsInt(),
              1);
    EXPECT_EQ(Query(QStringLiteral("SELECT DBVERSION FROM SYS$DB_VERSION"), firma).AsString(),
              kis::test::NextVersion());
    EXPECT_EQ(Query(QStringLiteral("SELECT COUNT(*) FROM SYS$UPDATE_FLAGS"), firma).AsInt(), 0);
    EXPECT_TRUE(kis::test::IsOnline(DataFile(firma)));
    // Filtered by name and old version, so a backup of another database in the folder wouldn't
    // disturb the count.
    EXPECT_TRUE(
        Backups()
            .filter(QRegularExpression(
                QStringLiteral("^Firma_%1_").arg(QRegularExpression::escape(kis::test::ProgramVersion()))))
            .size() == 1)
        << Backups().join(u' ').toStdString();
}

// Recovery needs three things to agree: the damaged database, a backup from before the damage, and
// a record that names both. The test builds them in this order, and the snapshot and the backup
// must come before the change.
TEST_F(CentreUpdateTest, ACompanyDatabaseLeftHalfUpdatedIsPutBackAtTheNextConnection)
{
    const int database = AddCompanyDatabase();
    const QString firma = DataFile(QStringLiteral("Firma.fdb"));
    const QString before = kis::test::DatabaseContent(firma);
    const QString backup = DataFile(QStringLiteral("Firma_1.0.0_20240102-030405.fbk"));
    // A real backup under the kind of name an update gives, with a fixed time, so the exact path
    // can be expected in the message later.
    ASSERT_TRUE(BackupDatabase({}, QStringLiteral("SYSDBA"), {}, firma, backup, 0));
    // What an update killed in its scripts leaves: a changed database in maintenance, and its record.
    Execute(QStringLiteral("Firma.fdb"), QStringLiteral("CREATE TABLE NEW_IN_BASE_NEXT (ID INTEGER)"));
    ASSERT_TRUE(ShutDownDatabase({}, QStringLiteral("SYSDBA"), {}, firma, 0, true));
    TacUpdateState state;
    // Says that the update had got as far as its scripts, so the database may be changed and the
    // backup is already there to restore from.
    state.Step = TacUpdateStep::Scripts;
    state.Database = firma;
    state.FromVersion = QStringLiteral("1.0.0");
    state.ToVersion = QStringLiteral("1.0.1");
    state.BackupFile = backup;
    // The centre itself supplies the file name, so the record lies where ConnectBase() will look
    // for it.
    const TacUpdateJournal journal(centre->UpdateJournalFileName({}, 0, QStringLiteral("Firma")));
    ASSERT_TRUE(journal.Write(state));
    EXPECT_EQ(kis::test::FileMode(journal.FileName()), 0600);

    // No higher program version is set here, so what follows comes from the record and not from a
    // new update.
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
    kis::test::DialogAnswers answers;
    // Unlike after an update, the connection succeeds in the same call: the database is restored,
    // put online and opened without a restart.
    ASSERT_TRUE(centre->ConnectBase({}, database, QStringLiteral("SYSDBA"), {}, 0, false))
        << (answers.texts + shown.texts).join(u'\n').toStdString();
    // Exactly two boxes: the notice about the interrupted update, then the report on the restore.
    // The ASSERT protects the two indexes below.
    ASSERT_EQ(answers.texts.size(), 2);
    EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral(
        "Program nalezl informaci o tom, že naposledy prováděná aktualizace datové databáze")));
    EXPECT_EQ(answers.texts[1], QStringLiteral("Databáze \"%1\" byla obnovena ze zálohy \"%2\" do stavu před "
                                               "aktualizací. Databáze je opět v provozu.")
                                    .arg(firma, backup));
    // The record goes once the restore is done; left there, it would still report an interrupted
    // update.
    EXPECT_FALSE(journal.Exists());
    StopCentre();
    EXPECT_TRUE(kis::test::IsOnline(firma));
    // Equal content also means that the table created by hand above is gone.
    EXPECT_EQ(kis::test::DatabaseContent(firma), before);
    // The restored file must be as private as the one it replaces: readable and writable by its
    // owner only.
    EXPECT_EQ(kis::test::FileMode(firma), 0600);
}
