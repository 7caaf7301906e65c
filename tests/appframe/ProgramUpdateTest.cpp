// The program files against the settings database's list: what the centre writes into the update
// folder, and what it refuses.
#include "CentreFixture.h"

#include "TestEnvironment.h"
#include "TestFolders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace kis::test;

namespace {

QString Md5(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
}

class ProgramUpdateTest : public CentreFixture
{
protected:
    QString ProgramFile(const QString& relative) const { return QDir(program.path()).filePath(relative); }
    QString UpdateFile(const QString& relative) const
    {
        return ProgramFile(QStringLiteral("Update/") + relative);
    }
    // Every file below the update folder, relative to it.
    QStringList UpdateFiles() const
    {
        QStringList files;
        const QDir root(ProgramFile(QStringLiteral("Update")));
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << root.relativeFilePath(it.next());
        files.sort();
        return files;
    }

    // Makes the list hand out exactly these rows (name, digest, content), whatever its table holds.
    void ListRows(const QList<std::tuple<QString, QString, QByteArray>>& rows)
    {
        QString body;
        for (const auto& [name, hash, content] : rows)
            body += QStringLiteral("FILE_NAME = '%1'; HASH = '%2'; FILE_CONTENT = '%3'; SUSPEND;\n")
                        .arg(name, hash, QString::fromLatin1(content));
        Execute(
            QStringLiteral("Settings.fdb"),
            QStringLiteral("ALTER PROCEDURE P_CLIENT_BINARIES (ARETURN_CONTENT SMALLINT) RETURNS "
                           "(FILE_NAME VARCHAR(255), HASH VARCHAR(32), FILE_CONTENT BLOB SUB_TYPE BINARY) "
                           "AS BEGIN\n%1END")
                .arg(body));
    }

    void Connect()
    {
        ASSERT_TRUE(centre->ConnectSettings({}, QStringLiteral("SYSDBA"), {}, 0, false))
            << Errors().toStdString();
    }
};

} // namespace

TEST_F(ProgramUpdateTest, PublishedFilesThatDifferAreWrittenIntoTheUpdateFolder)
{
    WriteFile(ProgramFile(QStringLiteral("kestrovan")), "#!/bin/sh\necho 1\n");
    WriteFile(ProgramFile(QStringLiteral("libappframe.so")), "same");
    // The administrator publishes a build.
    QTemporaryDir build;
    const QDir release(build.path());
    WriteFile(release.filePath(QStringLiteral("kestrovan")), "#!/bin/sh\necho 2\n");
    WriteFile(release.filePath(QStringLiteral("libappframe.so")), "same");
    WriteFile(release.filePath(QStringLiteral("modules/telefony.so")), "module");
    WriteFile(release.filePath(QStringLiteral("KestrovanIS.ini")), "[Connection]");
    WriteFile(release.filePath(QStringLiteral("Update/stale.so")), "stale");
    QProcess publish;
    publish.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    publish.start(QDir(ProgramDir()).filePath(QStringLiteral("kestrovan-publish")),
                  {SettingsFile(), build.path()});
    ASSERT_TRUE(publish.waitForFinished(60000));
    ASSERT_EQ(publish.exitCode(), 0);
    EXPECT_EQ(Query(QStringLiteral("SELECT LIST(FILE_NAME, ',') FROM (SELECT FILE_NAME FROM CLIENT_BINARIES "
                                   "ORDER BY FILE_NAME)"))
                  .AsString(),
              QStringLiteral("kestrovan,libappframe.so,modules/telefony.so"));
    // A file of an earlier check that was never applied.
    WriteFile(UpdateFile(QStringLiteral("modules/old.so")), "old");

    Connect();
    DialogAnswers answers;
    EXPECT_EQ(centre->CheckProgramVersion(), 1) << answers.texts.join(u'\n').toStdString();
    EXPECT_EQ(UpdateFiles(),
              (QStringList{QStringLiteral("kestrovan"), QStringLiteral("modules/telefony.so")}));
    EXPECT_EQ(ReadFile(UpdateFile(QStringLiteral("kestrovan"))), "#!/bin/sh\necho 2\n");
    EXPECT_TRUE(QFileInfo(UpdateFile(QStringLiteral("kestrovan"))).isExecutable());
    EXPECT_EQ(ReadFile(UpdateFile(QStringLiteral("modules/telefony.so"))), "module");
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'\n').toStdString();
}

TEST_F(ProgramUpdateTest, LocalFilesAndEqualDigestsAreNotWritten)
{
    WriteFile(ProgramFile(QStringLiteral("libkis_fb.so")), "fb");
    ListRows({{QStringLiteral("libkis_fb.so"), Md5("fb").toUpper(), "fb"},
              {QStringLiteral("KestrovanIS.log"), Md5("log"), "log"},
              {QStringLiteral("help/kestrovanis.ini"), Md5("ini"), "ini"},
              {QStringLiteral("logbackups/1.log"), Md5("old"), "old"}});
    Connect();
    DialogAnswers answers;
    EXPECT_EQ(centre->CheckProgramVersion(), 0);
    EXPECT_EQ(UpdateFiles(), QStringList());
}

TEST_F(ProgramUpdateTest, ABadRowIsRefusedAndNothingIsLeftToApply)
{
    const struct
    {
        const char* Name;
        bool RightDigest;
        const char* Said;
    } cases[] = {
        {"../evil", true, "Soubor \"../evil\" nepatří do složky programu."},
        {"/tmp/evil", true, "Soubor \"/tmp/evil\" nepatří do složky programu."},
        {"modules\\..\\..\\evil", true, "nepatří do složky programu."},
        {"modules/bad.so", false, "Obsah souboru \"modules/bad.so\" neodpovídá jeho kontrolnímu součtu."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        StartAgain();
        ListRows({{QStringLiteral("a.so"), Md5("a"), "a"},
                  {QStringLiteral("sub/b.so"), Md5("b"), "b"},
                  {QString::fromLatin1(c.Name), c.RightDigest ? Md5("evil") : Md5("other"), "evil"}});
        Connect();
        DialogAnswers answers;
        EXPECT_EQ(centre->CheckProgramVersion(), -1);
        ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join(u'\n').toStdString();
        EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("Nastala chyba při kontrole verze aplikace!")))
            << answers.texts[0].toStdString();
        EXPECT_TRUE(answers.texts[0].contains(QString::fromUtf8(c.Said))) << answers.texts[0].toStdString();
        EXPECT_EQ(answers.texts[1], QStringLiteral("Nepodařilo se aktualizovat aplikaci!"));
        EXPECT_EQ(UpdateFiles(), QStringList()) << "a failed check leaves nothing the updater could copy";
        EXPECT_FALSE(QFileInfo::exists(ProgramFile(QStringLiteral("evil"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(program.path()).filePath(QStringLiteral("../evil"))));
    }
}

TEST_F(ProgramUpdateTest, WithoutUpdatesTheDatabaseIsNotAsked)
{
    centre->SetNoUpdate(true);
    DialogAnswers answers;
    EXPECT_EQ(centre->CheckProgramVersion(), 0);
    EXPECT_TRUE(answers.texts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ProgramFile(QStringLiteral("Update"))));
}
