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

#include <utility>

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

    struct Row
    {
        QString Name;
        QString Hash;
        QByteArray Content; // what the list hands out for the name
        qint64 Size = -2;   // -2: the content's size
    };
    // Makes the list hand out exactly these rows, whatever its table holds: names, digests and
    // sizes from the list, contents by name.
    void ListRows(const QList<Row>& rows)
    {
        QString list;
        QString contents;
        for (const Row& row : rows) {
            list += QStringLiteral("FILE_NAME = '%1'; HASH = '%2'; FILE_SIZE = %3; SUSPEND;\n")
                        .arg(row.Name, row.Hash)
                        .arg(row.Size == -2 ? row.Content.size() : row.Size);
            contents +=
                QStringLiteral("IF (AFILE_NAME = '%1') THEN BEGIN FILE_CONTENT = '%2'; SUSPEND; END\n")
                    .arg(row.Name, QString::fromLatin1(row.Content));
        }
        Execute(
            QStringLiteral("Settings.fdb"),
            QStringLiteral("ALTER PROCEDURE P_CLIENT_BINARIES (ARETURN_CONTENT SMALLINT) RETURNS "
                           "(FILE_NAME VARCHAR(255), HASH VARCHAR(32), FILE_CONTENT BLOB SUB_TYPE BINARY, "
                           "FILE_SIZE BIGINT) AS BEGIN\n%1END")
                .arg(list));
        Execute(QStringLiteral("Settings.fdb"),
                QStringLiteral("ALTER PROCEDURE P_CLIENT_BINARY_CONTENT (AFILE_NAME VARCHAR(255)) RETURNS "
                               "(FILE_CONTENT BLOB SUB_TYPE BINARY) AS BEGIN\n%1END")
                    .arg(contents));
    }

    // Runs the check and expects it refused with the reason, nothing left to apply.
    void ExpectRefused(const QString& reason)
    {
        Connect();
        DialogAnswers answers;
        EXPECT_EQ(centre->CheckProgramVersion(), -1);
        ASSERT_EQ(answers.texts.size(), 2) << answers.texts.join(u'\n').toStdString();
        EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("Nastala chyba při kontrole verze aplikace!")))
            << answers.texts[0].toStdString();
        EXPECT_TRUE(answers.texts[0].contains(reason)) << answers.texts[0].toStdString();
        EXPECT_EQ(answers.texts[1], QStringLiteral("Nepodařilo se aktualizovat aplikaci!"));
        EXPECT_EQ(UpdateFiles(), QStringList()) << "a failed check leaves nothing the updater could copy";
    }

    // Runs kestrovan-publish on the settings database from the working folder; its exit code and what
    // it said on its error output.
    std::pair<int, QString> Publish(const QString& folder, const QString& workingFolder = {})
    {
        QProcess publish;
        publish.setWorkingDirectory(workingFolder);
        publish.start(QDir(ProgramDir()).filePath(QStringLiteral("kestrovan-publish")),
                      {SettingsFile(), folder});
        EXPECT_TRUE(publish.waitForFinished(60000));
        return {publish.exitCode(), QString::fromUtf8(publish.readAllStandardError())};
    }
    QString PublishedNames()
    {
        return Query(QStringLiteral("SELECT LIST(FILE_NAME, ',') FROM (SELECT FILE_NAME FROM CLIENT_BINARIES "
                                    "ORDER BY FILE_NAME)"))
            .AsString();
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
    // Given as a relative folder, as an administrator types it.
    const auto [exitCode, said] = Publish(QStringLiteral("./") + QFileInfo(build.path()).fileName(),
                                          QFileInfo(build.path()).absolutePath());
    ASSERT_EQ(exitCode, 0) << said.toStdString();
    EXPECT_EQ(PublishedNames(), QStringLiteral("kestrovan,libappframe.so,modules/telefony.so"));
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

// A check leaves no view of the list behind: files published while the program runs are found by
// its next check (as a change of company database makes it).
TEST_F(ProgramUpdateTest, FilesPublishedAfterACheckAreFoundByTheNextOne)
{
    Connect();
    DialogAnswers answers;
    EXPECT_EQ(centre->CheckProgramVersion(), 0);
    QTemporaryDir build;
    WriteFile(QDir(build.path()).filePath(QStringLiteral("a.so")), "new a");
    ASSERT_EQ(Publish(build.path()).first, 0);
    EXPECT_EQ(centre->CheckProgramVersion(), 1);
    EXPECT_EQ(UpdateFiles(), QStringList{QStringLiteral("a.so")});
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'\n').toStdString();
}

TEST_F(ProgramUpdateTest, PublishingRefusesNamesOfTheProgramsFolders)
{
    QTemporaryDir first;
    WriteFile(QDir(first.path()).filePath(QStringLiteral("a.so")), "a");
    ASSERT_EQ(Publish(first.path()).first, 0);
    // The publisher's own program folder has the folders "firebird" and "modules".
    for (const char* name : {"firebird", "modules", "Update"}) {
        SCOPED_TRACE(name);
        QTemporaryDir build;
        WriteFile(QDir(build.path()).filePath(QStringLiteral("b.so")), "b");
        WriteFile(QDir(build.path()).filePath(QLatin1String(name)), "a file");
        const auto [exitCode, said] = Publish(build.path());
        EXPECT_EQ(exitCode, 1);
        EXPECT_TRUE(
            said.contains(QStringLiteral("Soubor \"%1\" má jméno složky programu. Nic nebylo zveřejněno.")
                              .arg(QLatin1String(name))))
            << said.toStdString();
        EXPECT_EQ(PublishedNames(), QStringLiteral("a.so"));
    }
    // The updater, whose name differs from its folder's in the first letter only, is published.
    QTemporaryDir build;
    WriteFile(QDir(build.path()).filePath(QStringLiteral("update")), "updater");
    EXPECT_EQ(Publish(build.path()).first, 0);
    EXPECT_EQ(PublishedNames(), QStringLiteral("update"));
}

TEST_F(ProgramUpdateTest, LocalFilesAndEqualDigestsAreNotWritten)
{
    WriteFile(ProgramFile(QStringLiteral("libkis_fb.so")), "fb");
    // The list hands out other bytes for the unchanged file: fetched, it would fail its digest.
    ListRows({{QStringLiteral("libkis_fb.so"), Md5("fb").toUpper(), "xx"},
              {QStringLiteral("KestrovanIS.log"), Md5("log"), "log"},
              {QStringLiteral("help/kestrovanis.ini"), Md5("ini"), "ini"},
              {QStringLiteral("./logbackups/1.log"), Md5("old"), "old"}});
    Connect();
    DialogAnswers answers;
    EXPECT_EQ(centre->CheckProgramVersion(), 0);
    EXPECT_EQ(UpdateFiles(), QStringList());
}

TEST_F(ProgramUpdateTest, ABadListIsRefusedBeforeAnythingIsFetched)
{
    WriteFile(ProgramFile(QStringLiteral("firebird/firebird.conf")), "ServerMode = SuperClassic");
    const struct
    {
        const char* Name;
        const char* Content;
        qint64 Size; // -2: the content's
        const char* Said;
    } cases[] = {
        {"../evil", "evil", -2, "Soubor \"../evil\" nepatří do složky programu."},
        {"/tmp/evil", "evil", -2, "Soubor \"/tmp/evil\" nepatří do složky programu."},
        {"modules\\..\\..\\evil", "evil", -2, "nepatří do složky programu."},
        // Hidden names are the updater's: its copy journal, the files it keeps aside.
        {".update-journal", "evil", -2, "Soubor \".update-journal\" nepatří do složky programu."},
        {"sub/.b.so.update-old", "evil", -2, "nepatří do složky programu."},
        // Two spellings of one file gave alternating content at every start.
        {"./a.so", "evil", -2,
         "Soubor \"a.so\" je v seznamu programových souborů dvakrát (\"a.so\" a \"./a.so\")."},
        {"sub//b.so", "evil", -2, "dvakrát (\"sub/b.so\" a \"sub//b.so\")."},
        // A file where the program has a folder cannot be copied: every start failed.
        {"firebird", "evil", -2, "Soubor \"firebird\" má jméno složky programu."},
        {"Update/a.so", "evil", -2, "Soubor \"Update/a.so\" má jméno složky programu."},
        {"a.so/c.so", "evil", -2, "Soubor \"a.so\" má jméno složky souboru \"a.so/c.so\"."},
        {"firebird.conf/x", "evil", -2, ""},
        {"big.so", "evil", 600ll * 1024 * 1024, "Soubor \"big.so\" má 600 MB, víc než povolených 512 MB"},
        {"modules/bad.so", "evil", -2,
         "Obsah souboru \"modules/bad.so\" neodpovídá jeho kontrolnímu součtu."},
        {"modules/short.so", "evil", 5, "Obsah souboru \"modules/short.so\" neodpovídá velikosti v seznamu."},
    };
    WriteFile(ProgramFile(QStringLiteral("firebird.conf")), "a file");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        StartAgain();
        const bool wrongDigest = QByteArray(c.Name).startsWith("modules/bad");
        ListRows(
            {{QStringLiteral("a.so"), Md5("a"), "a"},
             {QStringLiteral("sub/b.so"), Md5("b"), "b"},
             {QString::fromLatin1(c.Name), wrongDigest ? Md5("other") : Md5(c.Content), c.Content, c.Size}});
        ExpectRefused(*c.Said
                          ? QString::fromUtf8(c.Said)
                          : QStringLiteral("Soubor \"firebird.conf/x\" nelze zapsat: \"firebird.conf\" ve "
                                           "složce programu není složka."));
        EXPECT_FALSE(QFileInfo::exists(ProgramFile(QStringLiteral("evil"))));
        EXPECT_FALSE(QFileInfo::exists(QDir(program.path()).filePath(QStringLiteral("../evil"))));
    }
}

// The update folder is made only when files must be written into it. A program folder where it cannot
// be made (installed where its users may not write; here a file stands in its place, which stops the
// administrator too) starts without a word while its files are current, and names the folder when
// they are not.
TEST_F(ProgramUpdateTest, TheUpdateFolderIsNeededOnlyForFilesToWrite)
{
    WriteFile(ProgramFile(QStringLiteral("a.so")), "a");
    WriteFile(ProgramFile(QStringLiteral("Update")), "not a folder");
    ListRows({{QStringLiteral("a.so"), Md5("a"), "a"}});
    Connect();
    {
        DialogAnswers answers;
        EXPECT_EQ(centre->CheckProgramVersion(), 0);
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'\n').toStdString();
    }
    StartAgain();
    ListRows({{QStringLiteral("a.so"), Md5("a"), "a"}, {QStringLiteral("b.so"), Md5("b"), "b"}});
    ExpectRefused(QStringLiteral("Složku %1 nelze vytvořit.").arg(ProgramFile(QStringLiteral("Update"))));
}

TEST_F(ProgramUpdateTest, FilesTheUpdaterCouldNotCopyAreNotHandedOverAgain)
{
    WriteFile(ProgramFile(QStringLiteral("a.so")), "old a");
    ListRows({{QStringLiteral("a.so"), Md5("new a"), "new a"}, {QStringLiteral("b.so"), Md5("b"), "b"}});
    const QString failed = UpdateFile(QStringLiteral(".failed-copy"));
    Connect();
    {
        // The updater could not copy exactly these files: the program goes on as it is.
        WriteFile(failed,
                  (Md5("b") + QStringLiteral(" b.so\n") + Md5("new a") + QStringLiteral(" a.so\n")).toUtf8());
        DialogAnswers answers;
        EXPECT_EQ(centre->CheckProgramVersion(), 0);
        EXPECT_EQ(UpdateFiles(), QStringList({QStringLiteral(".failed-copy")}));
        EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'\n').toStdString();
    }
    {
        // A new release is handed over.
        WriteFile(failed, (Md5("new a") + QStringLiteral(" a.so\n")).toUtf8());
        DialogAnswers answers;
        EXPECT_EQ(centre->CheckProgramVersion(), 1);
        EXPECT_EQ(UpdateFiles(), QStringList({QStringLiteral("a.so"), QStringLiteral("b.so")}));
    }
}

TEST_F(ProgramUpdateTest, ACopyCutShortIsHandedToTheUpdaterOncePerJournal)
{
    // The updater beside the program notes how it was started.
    const QString updater = ProgramFile(QStringLiteral("update"));
    const QString started = ProgramFile(QStringLiteral("updater-started"));
    WriteFile(updater, QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(started).toUtf8());
    QFile::setPermissions(updater, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString journal = ProgramFile(QStringLiteral(".update-journal"));
    const auto starts = [&] { return ReadFile(started).count('\n'); };

    EXPECT_TRUE(centre->HandOverUnfinishedCopy()) << "no journal, nothing to hand over";
    WriteFile(journal, "unreadable");
    {
        DialogAnswers answers;
        EXPECT_FALSE(centre->HandOverUnfinishedCopy());
        EXPECT_TRUE(centre->Terminated());
        StopCentre();
        ASSERT_TRUE(WaitFor([&] { return starts() == 1; })) << Errors().toStdString();
        EXPECT_TRUE(ReadFile(started).endsWith(" -r\n")) << ReadFile(started).toStdString();
        EXPECT_TRUE(answers.texts.isEmpty());
    }
    // The updater could not work the journal off and the program is started again (by the user).
    StartAgain();
    shown.texts.clear();
    EXPECT_FALSE(centre->HandOverUnfinishedCopy());
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("nedokázal dokončit ani vrátit")));
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("smažte soubor %1").arg(journal)))
        << shown.texts[0].toStdString();
    EXPECT_EQ(starts(), 1) << "handed over once";

    // Another journal is handed over; once it is worked off, the program runs.
    QFile::remove(journal);
    WriteFile(journal, "another copy cut short");
    StartAgain();
    EXPECT_FALSE(centre->HandOverUnfinishedCopy());
    StopCentre();
    ASSERT_TRUE(WaitFor([&] { return starts() == 2; }));
    QFile::remove(journal);
    StartAgain();
    EXPECT_TRUE(centre->HandOverUnfinishedCopy());
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Hidden | QDir::Files).filter(QStringLiteral("journal")),
              QStringList());
}

TEST_F(ProgramUpdateTest, WithoutUpdatesTheDatabaseIsNotAsked)
{
    centre->SetNoUpdate(true);
    DialogAnswers answers;
    EXPECT_EQ(centre->CheckProgramVersion(), 0);
    EXPECT_TRUE(answers.texts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ProgramFile(QStringLiteral("Update"))));
}
