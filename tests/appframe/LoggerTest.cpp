/*
 * Checks the logger against real files in a temporary folder of each test: rotation and archives,
 * permissions, line format, filtering, saving and threads. A line passes the on/off switch and the
 * group filter, waits in a buffer and reaches the file by an explicit save, by the timer, at once
 * or when the logger is freed, depending on the interval. Rotation belongs to setting a logger up,
 * so the tests write the old log first and create the logger afterwards. The current group and the
 * default logger are shared by the whole process, so tests that change them put them back.
 */
#include "TestEnvironment.h"
#include "TestFolders.h"
#include "appframe/runtime/ac_Logger.h"
#include "zip/Zip.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using kis::test::ReadFile;
using kis::test::WriteFile;

namespace {

class LoggerTest : public ::testing::Test
{
protected:
    QString LogPath() const { return m_dir.filePath(QStringLiteral("KestrovanIS.log")); }
    // An empty name gives the backup folder itself.
    QString BackupPath(const QString& name) const
    {
        return m_dir.filePath(QStringLiteral("LogBackups/") + name);
    }
    QString LogText() const { return QString::fromUtf8(ReadFile(LogPath())); }

    // A switched-on logger on this test's log file.
    std::unique_ptr<TacLogger> MakeLogger(TacLoggerInterval interval = TacLoggerInterval::Manual)
    {
        auto logger = std::make_unique<TacLogger>();
        // The file name comes before the switch: by the time the logger is handed out, an
        // oversized file under this name has already been archived.
        logger->SetFileName(LogPath());
        logger->SetLoggingInterval(interval);
        logger->SetEnabled(true);
        return logger;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LoggerTest, RotatesOnlyAFileLargerThanOneMebibyteIntoTheNextFreeArchiveName)
{
    const QString base = TacLogger::LogBackupBaseName(QDate::currentDate());
    // The plain name and "_1" are taken, so the next archive has to become "_2".
    WriteFile(BackupPath(base + QStringLiteral(".zip")), "old");
    WriteFile(BackupPath(base + QStringLiteral("_1.zip")), "old");
    const QString next = BackupPath(base + QStringLiteral("_2.zip"));

    struct Case
    {
        qint64 size;
        bool rotated;
    };
    // The limit itself, 1024 * 1024 = 1048576 bytes, still stays; one byte more rotates. The case
    // without rotation must come first, because the other leaves the "_2" archive behind.
    for (const Case c : {Case{1048576, false}, Case{1048577, true}}) {
        SCOPED_TRACE(c.size);
        QByteArray content(c.size, 'x');
        // Puts changing letters among the x's, such as 'a' at 0 and 't' at 97 (97 % 26 = 19), so
        // that lost or shifted blocks show in the comparison.
        for (qint64 i = 0; i < c.size; i += 97)
            content[i] = char('a' + i % 26);
        WriteFile(LogPath(), content);

        auto logger = MakeLogger();
        EXPECT_EQ(QFile::exists(LogPath()), !c.rotated);
        ASSERT_EQ(QFile::exists(next), c.rotated);
        if (c.rotated) {
            const kis::zip::Reader archive(next);
            EXPECT_EQ(archive.Entries(), QStringList{QStringLiteral("KestrovanIS.log")});
            // Compared inside EXPECT_TRUE, so a failure does not print a mebibyte of text.
            EXPECT_TRUE(archive.Read(0) == content);
        }
    }
    EXPECT_EQ(ReadFile(BackupPath(base + QStringLiteral(".zip"))), QByteArray("old"));
}

// Past its bound (20 archives, as the README says) the folder keeps the newest archives: the one
// just made and the latest earlier ones; older archives go, and what else lies in the folder stays.
TEST_F(LoggerTest, TheBackupsKeepTheNewestArchivesOnly)
{
    const int bound = 20;
    const QDateTime now = QDateTime::currentDateTime();
    QStringList older;
    // Makes 22 archives, from 1 to 22 days old. With the new one there are 23, so those aged 20,
    // 21 and 22 days must go. All names carry the same date, which leaves the file time to tell
    // their age.
    for (int age = 1; age <= bound + 2; ++age) {
        const QString name = QStringLiteral("AppLog_1.1.2020_%1.zip").arg(age);
        WriteFile(BackupPath(name), "old");
        QFile archive(BackupPath(name));
        // Qt sets file times only on an open file.
        ASSERT_TRUE(archive.open(QIODevice::ReadWrite));
        ASSERT_TRUE(archive.setFileTime(now.addDays(-age), QFileDevice::FileModificationTime));
        older << name;
    }
    WriteFile(BackupPath(QStringLiteral("poznamky.txt")), "mine");
    WriteFile(LogPath(), QByteArray(TacLogger::MaxLogSize + 1, 'x'));

    // The returned logger is freed at once; creating it is enough to rotate the log and trim the
    // folder.
    MakeLogger();
    // QDir::Time sorts the newest first, so the fresh archive is expected at index 0 and the 19
    // youngest earlier ones after it, in the order in which they were made.
    const QStringList kept =
        QDir(BackupPath({})).entryList({QStringLiteral("AppLog_*.zip")}, QDir::Files, QDir::Time);
    ASSERT_EQ(kept.size(), bound);
    EXPECT_EQ(kept[0], TacLogger::LogBackupBaseName(QDate::currentDate()) + QStringLiteral(".zip"));
    EXPECT_EQ(kept.mid(1), older.mid(0, bound - 1));
    EXPECT_TRUE(QFile::exists(BackupPath(QStringLiteral("poznamky.txt"))));
}

TEST_F(LoggerTest, TheLogAndItsArchivesAreReadableByTheirOwnerOnly)
{
    const auto mode = [](const QString& path) { return QFileInfo(path).permissions(); };
    // For a file of the current user Qt on Unix reports the owner and the user flags together, so
    // both are expected.
    const QFileDevice::Permissions owner =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
    // A new log, and one that an earlier version left open to others.
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        QFile::remove(LogPath());
        if (existing) {
            WriteFile(LogPath(), "starý řádek\r\n");
            QFile::setPermissions(LogPath(), owner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        }
        auto logger = MakeLogger();
        logger->Writeln(QStringLiteral("SELECT * FROM GLO_OSOBY WHERE RODNE_CISLO = '7801011234'"));
        // The permissions are read after a save, when the file exists in both cases; an existing
        // file open to others must have been narrowed.
        logger->SaveLog();
        EXPECT_EQ(mode(LogPath()), owner);
    }
    // Its archive, in a folder of the owner's.
    WriteFile(LogPath(), QByteArray(1048577, 'x'));
    MakeLogger();
    const QString archive =
        BackupPath(TacLogger::LogBackupBaseName(QDate::currentDate()) + QStringLiteral(".zip"));
    ASSERT_TRUE(QFile::exists(archive));
    EXPECT_EQ(mode(archive), owner);
    // A folder also needs the execute right, or its owner could not enter it.
    EXPECT_EQ(mode(m_dir.filePath(QStringLiteral("LogBackups"))),
              owner | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

TEST_F(LoggerTest, ArchiveNameCarriesTheCzechShortDate)
{
    // Day and month carry no leading zeros: 5 March gives "5.3.2024", not "05.03.2024".
    EXPECT_EQ(TacLogger::LogBackupBaseName(QDate(2024, 3, 5)), QStringLiteral("AppLog_5.3.2024"));
}

TEST_F(LoggerTest, LineBreaksAreRemovedAndStampAndUnderlineFollowTheFlags)
{
    auto logger = MakeLogger();
    logger->Writeln(QStringLiteral("a\r\nb"));
    logger->Writeln(QStringLiteral("Zpráva"), lfTimeStamp | lfUnderLine);
    logger->SaveLog();

    const QStringList lines = LogText().split(QStringLiteral("\r\n"));
    // Four parts: the joined line, the stamped line, its underline and the empty rest after the
    // last line break.
    ASSERT_EQ(lines.size(), 4) << LogText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("ab"));
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{1,2}\\.\\d{1,2}\\.\\d{4}  \\d{1,2}:\\d{2}:\\d{2}   Zpráva$"))
            .match(lines[1])
            .hasMatch())
        << lines[1].toStdString();
    // The underline is as long as the whole written line, time stamp included, not just the
    // message.
    EXPECT_EQ(lines[2], QString(lines[1].size(), u'-'));
    EXPECT_EQ(lines[3], QString());
}

TEST_F(LoggerTest, GroupsAreFilteredByTheOptionsExceptDatabaseCommands)
{
    auto logger = MakeLogger();
    logger->Options().SetUserLogs(false);
    // Switches off the database group, yet the "db" line below is still expected: commands written
    // under DBCommands pass regardless of this option.
    logger->Options().SetDBLogs(false);
    {
        // The scope object puts the former group back at the end of its block, so the last line is
        // again written as Programmer.
        TacLoggerGroupScope group(TacLoggerGroup::User);
        logger->Writeln(QStringLiteral("user"));
    }
    {
        TacLoggerGroupScope group(TacLoggerGroup::DBCommands);
        logger->Writeln(QStringLiteral("db"));
    }
    logger->Writeln(QStringLiteral("programmer"));
    logger->SaveLog();
    EXPECT_EQ(LogText(), QStringLiteral("db\r\nprogrammer\r\n"));
}

TEST_F(LoggerTest, TheCurrentGroupIsOneForTheWholeProcess)
{
    auto logger = MakeLogger();
    logger->Options().SetProgrammerLogs(false);
    // Starts with a value other than the expected one, so the later check proves that the swap
    // filled it in.
    TacLoggerGroup before = TacLoggerGroup::User;
    std::thread worker([&] {
        SwapLoggerGroup(TacLoggerGroup::Framework, before);
        logger->Writeln(QStringLiteral("worker"));
    });
    worker.join();
    // The worker's group holds for the main thread too, until someone sets another.
    EXPECT_EQ(before, TacLoggerGroup::Programmer);
    EXPECT_EQ(GetLoggerGroup(), TacLoggerGroup::Framework);
    logger->Writeln(QStringLiteral("main"));
    // Puts the usual group back for the tests that follow; as programmer lines are off here, the
    // next line is dropped.
    SetLoggerGroup(TacLoggerGroup::Programmer);
    logger->Writeln(QStringLiteral("dropped"));
    logger->SaveLog();
    EXPECT_EQ(LogText(), QStringLiteral("worker\r\nmain\r\n"));
}

TEST_F(LoggerTest, ManualIntervalWritesOnlyOnSaveAndOffLoggerIgnoresLines)
{
    auto logger = MakeLogger(TacLoggerInterval::Manual);
    logger->Writeln(QStringLiteral("one"));
    // Long enough for a timed save to show itself; with the manual interval even the file must not
    // exist yet.
    QTest::qWait(1200);
    EXPECT_FALSE(QFile::exists(LogPath()));
    logger->SaveLog();
    EXPECT_EQ(LogText(), QStringLiteral("one\r\n"));

    logger->SetEnabled(false);
    // A line written while the logger is off is lost, not held back until it is switched on again.
    logger->Writeln(QStringLiteral("ignored"));
    logger->SetEnabled(true);
    logger->SaveLog();
    EXPECT_EQ(LogText(), QStringLiteral("one\r\n"));
}

TEST_F(LoggerTest, NormalIntervalSavesByTheTimerAndAlwaysAtOnce)
{
    auto logger = MakeLogger(TacLoggerInterval::Normal);
    logger->Writeln(QStringLiteral("timed"));
    // Right after the write the line is still in the buffer only; the timer needs a running event
    // loop, which the wait below provides.
    EXPECT_FALSE(QFile::exists(LogPath()));
    EXPECT_TRUE(kis::test::WaitFor([&] { return LogText() == QStringLiteral("timed\r\n"); }, 3000));

    logger->SetLoggingInterval(TacLoggerInterval::Always);
    logger->Writeln(QStringLiteral("now"));
    // With Always the file is complete as soon as Writeln returns, so no wait is needed.
    EXPECT_EQ(LogText(), QStringLiteral("timed\r\nnow\r\n"));
}

TEST_F(LoggerTest, ALoggerSwitchedOffWritesNothingMoreAlsoWhenFreed)
{
    auto logger = MakeLogger(TacLoggerInterval::Normal);
    logger->Writeln(QStringLiteral("saved"));
    logger->SaveLog();
    logger->Writeln(QStringLiteral("left in the buffer"));
    // What is still in the buffer when the logger is switched off must not be written by the
    // destructor.
    logger->SetEnabled(false);
    logger.reset();
    EXPECT_EQ(LogText(), QStringLiteral("saved\r\n"));

    // Freed while on, it saves what it holds.
    logger = MakeLogger(TacLoggerInterval::Normal);
    logger->Writeln(QStringLiteral("last words"));
    logger.reset();
    EXPECT_EQ(LogText(), QStringLiteral("saved\r\nlast words\r\n"));
}

TEST_F(LoggerTest, AnUnwritableLogKeepsTheTextForTheNextSave)
{
    QDir().mkpath(LogPath()); // a folder where the file should be
    auto logger = MakeLogger();
    logger->Writeln(QStringLiteral("kept"));
    // This save cannot open the file and must keep its text, which then goes out before the newer
    // line.
    logger->SaveLog();
    ASSERT_TRUE(QDir(LogPath()).removeRecursively());
    logger->Writeln(QStringLiteral("more"));
    logger->SaveLog();
    EXPECT_EQ(LogText(), QStringLiteral("kept\r\nmore\r\n"));
}

TEST_F(LoggerTest, FourThreadsLoseAndInterleaveNoLine)
{
    constexpr int Threads = 4;
    constexpr int LinesPerThread = 10000;
    auto logger = MakeLogger(TacLoggerInterval::Normal);
    std::atomic<int> finished{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < Threads; ++t) {
        writers.emplace_back([&, t] {
            for (int i = 0; i < LinesPerThread; ++i)
                logger->Writeln(QStringLiteral("vlákno %1 řádek %2 konec").arg(t).arg(i), lfTimeStamp);
            ++finished;
        });
    }
    // The main thread keeps saving by the timer while the workers write.
    kis::test::WaitFor([&] { return finished == Threads; }, 60000);
    for (auto& writer : writers)
        writer.join();
    logger->SaveLog();

    const QStringList lines = LogText().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), Threads * LinesPerThread);
    // Anchored at both ends, so a line cut short or mixed with another fails to match.
    const QRegularExpression pattern(QStringLiteral("^\\S+  \\S+   vlákno (\\d) řádek (\\d+) konec$"));
    std::map<int, int> nextLine;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = pattern.match(line);
        ASSERT_TRUE(match.hasMatch()) << line.toStdString();
        const int thread = match.captured(1).toInt();
        // The map starts each thread at 0, so its numbers must come as 0, 1, 2 and so on. Lines of
        // different threads may alternate, but those of one thread keep their order.
        ASSERT_EQ(match.captured(2).toInt(), nextLine[thread]++);
    }
    for (int t = 0; t < Threads; ++t)
        EXPECT_EQ(nextLine[t], LinesPerThread);
}

namespace {

// Stands in for a form as a logger provider in an owner chain; the logger may be null and is not
// owned.
class FakeForm : public QObject, public TacLoggerProvider
{
public:
    explicit FakeForm(TacLogger* logger) : m_logger(logger) {}
    TacLogger* Logger() const override { return m_logger; }

private:
    TacLogger* m_logger;
};

} // namespace

TEST_F(LoggerTest, ComponentsFindTheLoggerOfTheirOwnerChain)
{
    TacLogger defaultLogger;
    TacLogger formLogger;
    SetDefaultLogger(&defaultLogger);

    FakeForm form(&formLogger);
    QObject query(&form);
    QObject inner(&query);
    // The search climbs from inner over query to the form, the first owner that provides a logger.
    EXPECT_EQ(FindLogger(&inner), &formLogger);
    EXPECT_EQ(FindLogger(&form), &formLogger);

    FakeForm withoutLogger(nullptr);
    QObject child(&withoutLogger);
    // Asked directly, a provider answers with its own logger even when that is null; a child of it
    // falls back to the default.
    EXPECT_EQ(FindLogger(&withoutLogger), nullptr);
    EXPECT_EQ(FindLogger(&child), &defaultLogger);

    QObject orphan;
    EXPECT_EQ(FindLogger(&orphan), &defaultLogger);
    EXPECT_EQ(FindLogger(nullptr), &defaultLogger);
    SetDefaultLogger(nullptr);
}

TEST_F(LoggerTest, ComponentNamesJoinOwnerAndComponent)
{
    QObject form;
    form.setObjectName(QStringLiteral("frmMain"));
    QObject named(&form);
    named.setObjectName(QStringLiteral("qMain"));
    TacLogger unnamed(&form);
    // Owner and component are joined by a dot. A component without a name shows its class in
    // brackets, and one without an owner leaves the part before the dot empty.
    EXPECT_EQ(GetComponentName(&named), QStringLiteral("frmMain.qMain"));
    EXPECT_EQ(GetComponentName(&unnamed), QStringLiteral("frmMain.(TacLogger)"));
    EXPECT_EQ(GetComponentName(&form), QStringLiteral(".frmMain"));
    EXPECT_EQ(GetComponentName(nullptr), QString());
}

TEST_F(LoggerTest, ListenerAndMirrorGetTheTextOnTheLoggersThread)
{
    auto logger = MakeLogger();
    QStringList heard;
    logger->OnChangeText = [&](QObject* sender, const QString& text) {
        EXPECT_EQ(sender, logger.get());
        EXPECT_EQ(QThread::currentThread(), logger->thread());
        heard << text;
    };
    std::thread worker([&] { logger->Writeln(QStringLiteral("z vlákna")); });
    worker.join();
    logger->Writeln(QStringLiteral("z hlavního"));
    // The worker's text has to be handed over to the main thread, so joining the worker is not
    // enough: events must run before both texts are heard.
    EXPECT_TRUE(kis::test::WaitFor([&] { return heard.size() == 2; }, 3000));
    // Looks for the text anywhere in the list, so the check does not depend on which of the two
    // arrived first.
    EXPECT_TRUE(heard.contains(QStringLiteral("z vlákna\r\n")));
}
