/*
 * Exercises the upkeep procedures of the settings database: the update flag, the backup folder,
 * the connection log and the stored program files. Each test gets its own fixture with an ordinary
 * user and an administrator. One session typically changes and commits something, and another
 * reads it back, so the tests cover both the result and who may cause it. They rely on a session's
 * later reads seeing what others have committed meanwhile.
 */
#include "DbSession.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace kis;
using namespace kis::test;

namespace {

class SettingsMaintenanceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GrantRoles(db, "NOVAK", {"USERS"});
        GrantRoles(db, "SPRAVCE", {"USERS", "ADMINISTRATORS"});
    }

    TestDatabase db{fb::DatabaseKind::Settings};
};

} // namespace

TEST_F(SettingsMaintenanceTest, UpdateFlagIsSetAndClearedByAdministrators)
{
    DbSession admin(db, "SPRAVCE");
    DbSession novak(db, "NOVAK");
    const QString flagRead = QStringLiteral("SELECT BACKUP_COMPLETED FROM P_UPDATE_FLAGS_READ");
    // An unset flag is the absence of a row, not a row with an empty value.
    EXPECT_TRUE(novak.Select(flagRead).empty());

    admin.Execute("EXECUTE PROCEDURE P_UPDATE_FLAGS_UPDATE(:FILE)", {{"FILE", "Settings_1.0.0.fbk"}});
    admin.Commit();
    const std::vector<Row> pending = novak.Select(flagRead);
    // An assertion rather than an expectation, since the next line indexes the row.
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0]["BACKUP_COMPLETED"].AsString(), "Settings_1.0.0.fbk");

    EXPECT_EQ(ErrorOf([&] { novak.Execute("EXECUTE PROCEDURE P_UPDATE_FLAGS_DELETE"); }).ExceptionName(),
              "E_NOT_ADMINISTRATOR");
    // Ends the transaction of the refused call before the session is used again.
    novak.Rollback();
    admin.Execute("EXECUTE PROCEDURE P_UPDATE_FLAGS_DELETE");
    admin.Commit();
    EXPECT_TRUE(novak.Select(flagRead).empty());
}

TEST_F(SettingsMaintenanceTest, BackupFolderDefaultsToTheDatabaseFolderAndRemovalIsLeftToTheProgram)
{
    DbSession novak(db, "NOVAK");
    const QString folder = novak.Select("SELECT AVALUE FROM P_GET_BACKUP_PATH").at(0)["AVALUE"].AsString();
    // Canonical paths are compared so that a symbolic link or another spelling of the same folder
    // makes no difference.
    EXPECT_EQ(QFileInfo(folder).canonicalFilePath(), QFileInfo(db.Dir()).canonicalFilePath());

    // The folder is an administrator's setting.
    DbSession sysdba(db, "SYSDBA", {});
    sysdba.Execute("EXECUTE PROCEDURE PSETTINGS_WRITE(:N, :V, NULL)",
                   {{"N", "AppCentre.BackupPath"}, {"V", "/srv/zalohy"}});
    sysdba.Commit();
    EXPECT_EQ(novak.Select("SELECT AVALUE FROM P_GET_BACKUP_PATH").at(0)["AVALUE"].AsString(), "/srv/zalohy");
    EXPECT_NE(novak.Select("SELECT ARESULT FROM P_REMOVE_BACKUP").at(0)["ARESULT"].AsInt(), 0);
}

TEST_F(SettingsMaintenanceTest, LastConnectionIsTheOneBeforeThisAttachment)
{
    {
        // The inner block closes this attachment before the next one opens, which is what makes it
        // an earlier connection.
        DbSession earlier(db, "NOVAK");
        earlier.Execute("EXECUTE PROCEDURE P_CONNECTIONS_INSERT(NULL)");
        earlier.Commit();
        // Even an attachment that logged itself sees no earlier connection.
        EXPECT_TRUE(earlier.Execute("EXECUTE PROCEDURE P_CONNECTIONS_READ('novak')")["ATIME_STAMP"].IsNull());
    }
    DbSession now(db, "NOVAK");
    // The session logs itself before asking, so the read has its own entry to skip and must return
    // the one from the closed attachment.
    now.Execute("EXECUTE PROCEDURE P_CONNECTIONS_INSERT(:C)", {{"C", 42}});
    now.Commit();
    const Variant last =
        now.Execute("EXECUTE PROCEDURE P_CONNECTIONS_READ(:U)", {{"U", "novak"}})["ATIME_STAMP"];
    ASSERT_FALSE(last.IsNull());
    EXPECT_LE(last.AsDateTime(), QDateTime::currentDateTime());
    // A user with no logged connection yields a row with a NULL time, not an error.
    EXPECT_TRUE(now.Execute("EXECUTE PROCEDURE P_CONNECTIONS_READ('SVOBODA')")["ATIME_STAMP"].IsNull());
}

TEST_F(SettingsMaintenanceTest, ProgramFilesStayInsideTheProgramFolderUnderOneNameEach)
{
    DbSession sysdba(db, "SYSDBA", {});
    const QString insert = QStringLiteral(
        "INSERT INTO CLIENT_BINARIES (FILE_NAME, HASH, FILE_CONTENT) VALUES (:NAME, :HASH, :CONTENT)");
    // Letter case is mixed on purpose of the comparison below, which expects the hash back exactly
    // as written.
    const QString hash = QStringLiteral("0123456789abcdef0123456789ABCDEF");
    sysdba.Execute(
        insert,
        {{"NAME", "Images/Modules/Large/telefony.bmp"}, {"HASH", hash}, {"CONTENT", QByteArray("BM")}});
    sysdba.Commit();
    // Every file has one spelling only: "./a.so" or "a//b.so" would be a second row for one file.
    for (const QString name : {"../kestrovan", "Images/../../etc/x", "/etc/passwd", "C:\\Windows\\x.dll",
                               "a\\..\\b", "", "./telefony.bmp", "Images//Modules/x.bmp", "Images/./x.bmp",
                               "Images/", "Images\\x.bmp", ".update-journal", "modules/.x.so.update-old"}) {
        // The hash and content are valid in every attempt, so only the name can break the rule.
        // Checking for the constraint's own code keeps an unrelated failure from passing as a
        // refusal.
        EXPECT_TRUE(
            ErrorOf([&] {
                sysdba.Execute(insert, {{"NAME", name}, {"HASH", hash}, {"CONTENT", QByteArray("x")}});
            }).HasCode(fb::gds::CheckConstraint))
            << name.toStdString();
        // Gives the next name a fresh transaction and removes a row that was wrongly accepted.
        sysdba.Rollback();
    }

    DbSession novak(db, "NOVAK");
    // With 1 the listing carries the file contents; with 0, as used below, FILE_CONTENT is NULL.
    // Just one row may be listed, the one committed before the loop.
    const std::vector<Row> listed = novak.Select("SELECT * FROM P_CLIENT_BINARIES(:C)", {{"C", 1}});
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["FILE_NAME"].AsString(), "Images/Modules/Large/telefony.bmp");
    EXPECT_EQ(listed[0]["HASH"].AsString(), hash);
    EXPECT_EQ(listed[0]["FILE_CONTENT"].AsBytes(), QByteArray("BM"));
    EXPECT_EQ(listed[0]["FILE_SIZE"].AsInt64(), 2);
    EXPECT_TRUE(novak.Select("SELECT * FROM P_CLIENT_BINARIES(0)").at(0)["FILE_CONTENT"].IsNull());
    const std::vector<Row> one = novak.Select("SELECT * FROM P_CLIENT_BINARY_CONTENT(:N)",
                                              {{"N", "Images/Modules/Large/telefony.bmp"}});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["FILE_CONTENT"].AsBytes(), QByteArray("BM"));
    // The full relative path is the key: a bare file name finds nothing, and that gives no rows
    // instead of an error.
    EXPECT_TRUE(novak.Select("SELECT * FROM P_CLIENT_BINARY_CONTENT('telefony.bmp')").empty());
}
