#include "CentreFixture.h"

#include "appframe/centre/ac_AppCentre.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <ostream>

namespace {

// The engines of this test and of the child it kills share a lock folder of their own: a process
// killed inside the engine may leave a shared mutex there locked, which must stop no other test.
const QTemporaryDir LockFolder;
const bool PrivateLockFolder = qputenv("KIS_TEST_FIREBIRD_LOCK", QFile::encodeName(LockFolder.path()));

struct KillCase
{
    const char* step; // where the child stops and is killed
    const char* structure;
    bool failingData;
};

void PrintTo(const KillCase& c, std::ostream* out)
{
    *out << c.step;
}

const char* const NewTable = "CREATE TABLE NEW_IN_NEXT (ID INTEGER);\n";
// The child is killed before the loop runs, after the table was committed.
const char* const Looping =
    "CREATE TABLE NEW_IN_NEXT (ID INTEGER);\n"
    "COMMIT WORK;\n"
    "SET TERM ^ ;\n"
    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 100000000) DO I = I + 1; END^\n"
    "SET TERM ; ^\n";

class UpdateKillTest : public kis::test::CentreFixture, public ::testing::WithParamInterface<KillCase>
{
protected:
    // Runs the update in a child program until it stops in the step, then kills it.
    void KillUpdateAt(const char* step)
    {
        StopCentre();
        const kis::test::KilledChild child = kis::test::KillWhenStopped(
            QStringLiteral(KIS_UPDATE_CHILD),
            {program.path(), data.path(), kis::test::NextVersion(), QString::fromLatin1(step)});
        ASSERT_TRUE(child.Stopped) << child.Output.toStdString();
    }

    // The backups in the data folder by name, with the digests of their contents.
    std::map<QString, QByteArray> Backups() const
    {
        std::map<QString, QByteArray> backups;
        for (const QString& name : QDir(data.path()).entryList({QStringLiteral("*.fbk")}, QDir::Files)) {
            QFile file(QDir(data.path()).filePath(name));
            if (file.open(QIODevice::ReadOnly))
                backups[name] = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5);
        }
        return backups;
    }
};

} // namespace

TEST_P(UpdateKillTest, TheNextStartPutsTheDatabaseBackAndTheUpdateThenRunsToItsEnd)
{
    const KillCase& c = GetParam();
    const QString before = kis::test::DatabaseContent(SettingsFile());
    AddNextSettingsVersion(c.structure, c.failingData);
    ASSERT_NO_FATAL_FAILURE(KillUpdateAt(c.step));
    const QString journal = SettingsFile() + QStringLiteral(".update");
    ASSERT_TRUE(QFile::exists(journal));

    // The next start puts the database back as it was before the update and online; the update
    // it then offers again is refused.
    AddNextSettingsVersion();
    StartAgain();
    centre->SetProgramVersion(kis::test::NextVersion());
    {
        kis::test::DialogAnswers answers([](const QString& text) {
            return text.startsWith(QLatin1String("Verze programu")) ? QStringLiteral("No")
                                                                    : QStringLiteral("Yes");
        });
        EXPECT_FALSE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false));
        EXPECT_TRUE(answers.texts.filter(QStringLiteral("Databáze je opět v provozu.")).size() == 1)
            << (answers.texts + shown.texts).join(u'\n').toStdString();
        EXPECT_TRUE(
            answers.texts.filter(QStringLiteral("Verze programu %1 neodpovídá").arg(kis::test::NextVersion()))
                .size() == 1);
    }
    StopCentre();
    EXPECT_TRUE(kis::test::IsOnline(SettingsFile()));
    EXPECT_EQ(kis::test::DatabaseContent(SettingsFile()), before);
    EXPECT_FALSE(QFile::exists(journal));
    const std::map<QString, QByteArray> backups = Backups();

    // Then the update runs to its end, and a backup taken before stays as it was.
    StartAgain();
    centre->SetProgramVersion(kis::test::NextVersion());
    kis::test::DialogAnswers answers;
    ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false))
        << (answers.texts + shown.texts).join(u'\n').toStdString();
    EXPECT_EQ(centre->VersionSettingsDatabase(), kis::test::NextVersion());
    StopCentre();
    EXPECT_EQ(
        Query(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'NEW_IN_NEXT'"))
            .AsInt(),
        1);
    const std::map<QString, QByteArray> after = Backups();
    for (const auto& [name, digest] : backups)
        EXPECT_EQ(after.count(name) ? after.at(name) : QByteArray(), digest) << name.toStdString();
    EXPECT_EQ(after.size(), backups.size() + 1);
    EXPECT_FALSE(QFile::exists(journal));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, UpdateKillTest,
    ::testing::Values(KillCase{"backup", NewTable, false}, KillCase{"testrestore", NewTable, false},
                      KillCase{"replace", NewTable, false}, KillCase{"script", Looping, false},
                      KillCase{"rollback", NewTable, true}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.step); });
