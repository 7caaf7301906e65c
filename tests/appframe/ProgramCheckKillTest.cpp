// The program-file check killed before each change it makes on the disk: the next start's check
// finds and writes the files whole, and what a killed check left never passes for a whole file.
#include "CentreFixture.h"
#include "TestFolders.h"

#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kis::test;

namespace {

QByteArray Content(const char* name)
{
    // Larger than a blob segment, so that a file is written in pieces.
    return QByteArray(name).repeated(6000);
}

QString Md5(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
}

class ProgramCheckKillTest : public CentreFixture
{
protected:
    QString UpdateFolder() const { return QDir(program.path()).filePath(QStringLiteral("Update")); }
    QString DigestStore() const { return DataFile(QStringLiteral("ProgramFiles.digests")); }

    // Every file below the update folder with its content.
    QMap<QString, QByteArray> UpdateFiles() const
    {
        QMap<QString, QByteArray> files;
        const QDir root(UpdateFolder());
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.insert(root.relativeFilePath(path), ReadFile(path));
        }
        return files;
    }

    // Runs the check in a child until it stops before the step (then kills it) or ends; what it said.
    QByteArray RunCheck(int step)
    {
        QProcess child;
        child.start(QStringLiteral(KIS_PROGRAM_CHECK_CHILD),
                    {program.path(), SettingsFile(), DigestStore(), QString::number(step)});
        EXPECT_TRUE(child.waitForStarted());
        QByteArray said;
        while (!said.contains("STOPPED") && !said.contains("DONE") && child.waitForReadyRead(60000))
            said += child.readAllStandardOutput();
        EXPECT_FALSE(said.contains("ERROR")) << said.toStdString();
        child.kill();
        child.waitForFinished();
        return said;
    }
};

} // namespace

TEST_F(ProgramCheckKillTest, EveryStepLeavesWholeFilesForTheNextStart)
{
    const std::map<QString, QByteArray> published{{QStringLiteral("a.so"), Content("new a ")},
                                                  {QStringLiteral("same.so"), Content("same ")},
                                                  {QStringLiteral("modules/b.so"), Content("b ")},
                                                  {QStringLiteral("help/c.html"), Content("c ")}};
    {
        kis::fb::ConnectionParams params;
        params.Database = SettingsFile();
        kis::fb::Attachment database;
        database.Attach(params);
        kis::fb::Transaction transaction(database);
        transaction.Start();
        kis::fb::Statement insert(
            database, transaction,
            QStringLiteral("INSERT INTO CLIENT_BINARIES (FILE_NAME, HASH, FILE_CONTENT) "
                           "VALUES (:N, :H, :C)"));
        for (const auto& [name, content] : published) {
            insert.SetParam(0, name);
            insert.SetParam(1, Md5(content));
            insert.SetParam(2, content);
            insert.Execute();
        }
        transaction.Commit();
    }
    WriteFile(QDir(program.path()).filePath(QStringLiteral("a.so")), Content("old a "));
    WriteFile(QDir(program.path()).filePath(QStringLiteral("same.so")), Content("same "));
    QMap<QString, QByteArray> expected;
    for (const char* name : {"a.so", "modules/b.so", "help/c.html"})
        expected.insert(QLatin1String(name), published.at(QLatin1String(name)));

    int step = 0;
    for (bool stopped = true; stopped; ++step) {
        SCOPED_TRACE(step);
        QDir(UpdateFolder()).removeRecursively();
        QFile::remove(DigestStore());
        stopped = RunCheck(step).contains("STOPPED");
        // What the killed check left under a file's own name is that file whole.
        const QMap<QString, QByteArray> left = UpdateFiles();
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            if (expected.contains(it.key())) {
                EXPECT_EQ(it.value(), expected.value(it.key())) << it.key().toStdString();
            }
        }

        // The next start's check.
        EXPECT_TRUE(RunCheck(-1).contains("DONE 1 1"));
        EXPECT_EQ(UpdateFiles(), expected);
    }
    EXPECT_GT(step, 6) << "the check has steps to be killed in";
}
