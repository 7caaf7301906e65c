/*
 * Checks how the folder for Firebird's lock files is prepared, and that programs sharing it can
 * write to one database at the same time. Three tests call PrepareLockFolder on folders arranged
 * in good and bad states; an empty result means the folder is fit, any other text is the reason
 * for refusing it. The other two run the writer program in separate processes: StartWriter
 * launches it with a controlled environment, and Finish turns its output and exit code into a
 * Writer. The sharing test then compares the reported commits with what the database really holds.
 */
#include "TestEnvironment.h"

#include "fb/Attachment.h"
#include "fb/Client.h"
#include "fb/LockFolder.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace kis::fb;

namespace {

// Uses lstat, so a link reports on itself and not on its target. The mask drops the file type but
// keeps the setgid bit, which the group test compares. If lstat fails, the expectation is recorded
// and the result is 0.
mode_t ModeOf(const QString& path)
{
    struct stat info = {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// Unlike the mode given when a folder is created, chmod is not filtered by the umask, so the mode
// is exact. A failed ASSERT leaves only this helper; the calling test carries on with the failure
// recorded.
void SetMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

struct Writer
{
    QString Lock;
    // The counts start at -1 so that a writer that never printed its totals cannot pass for one
    // with 0 errors.
    int Commits = -1;
    int Conflicts = -1;
    int Errors = -1;
    int ExitCode = -1;
    QString ErrorText;
};

// Runs the writer program with its own temporary folder and no lock folder from us; with a user's
// data folder of its own when given one.
std::unique_ptr<QProcess> StartWriter(const QString& programDir, const QString& database, int milliseconds,
                                      int number, const QString& temporaryFolder,
                                      const QString& dataHome = {})
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporaryFolder);
    // A value inherited from the test process would hand the writer its lock folder; without it,
    // the writer has to work the folder out itself.
    environment.remove(QStringLiteral("FIREBIRD_LOCK"));
    if (!dataHome.isEmpty())
        environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome);
    process->setProcessEnvironment(environment);
    process->start(QStringLiteral(KIS_LOCK_WRITER),
                   {programDir, database, QString::number(milliseconds), QString::number(number)});
    return process;
}

// Blocks until the writer exits, for at most a minute, and reads its output only then. The writer
// must not still be waiting for its line on stdin, or it will not finish.
Writer Finish(QProcess& process)
{
    Writer result;
    EXPECT_TRUE(process.waitForFinished(60000));
    result.ExitCode = process.exitCode();
    result.ErrorText = QString::fromUtf8(process.readAllStandardError()).trimmed();
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    // The multiline option lets ^ and $ match at each line of the output. Without a match the
    // capture is empty, and so is Lock.
    const QRegularExpressionMatch lock =
        QRegularExpression(QStringLiteral("^lock (.*)$"), QRegularExpression::MultilineOption).match(out);
    result.Lock = lock.captured(1);
    const QRegularExpressionMatch counts =
        QRegularExpression(QStringLiteral("commits (\\d+) conflicts (\\d+) errors (\\d+)")).match(out);
    if (counts.hasMatch()) {
        result.Commits = counts.captured(1).toInt();
        result.Conflicts = counts.captured(2).toInt();
        result.Errors = counts.captured(3).toInt();
    }
    return result;
}

// A second program folder: its own private Firebird root, a copy of the build's.
void CopyFirebirdRoot(const QString& programFolder)
{
    const QDir from(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("firebird")));
    const QDir to(QDir(programFolder).filePath(QStringLiteral("firebird")));
    for (const char* name : {"firebird.conf", "intl/fbintl.conf", "intl/libfbintl.so"}) {
        // QFile::copy does not create folders, so intl has to exist before the files below it are
        // copied.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(to.filePath(QLatin1String(name))).absolutePath()));
        ASSERT_TRUE(QFile::copy(from.filePath(QLatin1String(name)), to.filePath(QLatin1String(name))))
            << name;
    }
}

ConnectionParams FileParams(const QString& path)
{
    ConnectionParams params;
    params.Database = path;
    return params;
}

// Reads in a read-only, read committed transaction, so the count covers committed rows only. The
// statement must return a row with a number in its first column.
int CountOf(Attachment& database, const QString& sql)
{
    Transaction transaction(database, {"read", "read_committed"});
    transaction.Start();
    Statement select(database, transaction, sql);
    select.Execute();
    EXPECT_TRUE(select.Fetch());
    return select.Value(0).AsInt();
}

} // namespace

TEST(LockFolder, IsMadeSafeOrRefusedWithTheReason)
{
    struct Case
    {
        const char* name;
        // Runs when the data folder (0700) and the victim file (0600) exist but the lock folder
        // does not, so each case only adds its own deviation.
        std::function<void(const QString& folder, const QString& victim)> arrange;
        const char* refusal; // empty: the folder is fit afterwards
    };
    const Case cases[] = {
        {"missing: created private", [](const QString&, const QString&) {}, ""},
        {"missing with its data folder: both private",
         [](const QString& folder, const QString&) {
             // Removes the data folder the loop has just made, so that both levels have to be
             // created.
             ASSERT_TRUE(QDir(QFileInfo(folder).absolutePath()).removeRecursively());
         },
         ""},
        {"writable by everybody: taken back",
         [](const QString& folder, const QString&) {
             ASSERT_TRUE(QDir().mkpath(folder));
             SetMode(folder, 0777);
         },
         ""},
        {"a link to a folder",
         [](const QString& folder, const QString& victim) {
             // The target is a real folder, so a check that followed links would accept it.
             ASSERT_TRUE(QFile::link(QFileInfo(victim).absolutePath(), folder));
         },
         "není složka"},
        {"a file", [](const QString& folder, const QString&) { WriteFile(folder, "x"); }, "není složka"},
        {"a planted lock file link",
         [](const QString& folder, const QString& victim) {
             ASSERT_TRUE(QDir().mkpath(folder));
             SetMode(folder, 0700);
             // The folder itself is fit here; only the entry inside is wrong. A lock file opened
             // under that name would end up in the victim file.
             ASSERT_TRUE(QFile::link(victim, QDir(folder).filePath(QStringLiteral("fb_lock_00fe"))));
         },
         "symbolický odkaz \"fb_lock_00fe\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("data/firebird-lock"));
        const QString victim = root.filePath(QStringLiteral("victim/settings.fdb"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(victim).absolutePath()) &&
                    QDir().mkpath(QFileInfo(folder).absolutePath()));
        WriteFile(victim, "data");
        SetMode(victim, 0600);
        SetMode(QFileInfo(folder).absolutePath(), 0700);
        c.arrange(folder, victim);

        const QString problem = PrepareLockFolder(folder);
        if (*c.refusal) {
            EXPECT_TRUE(problem.contains(QString::fromUtf8(c.refusal))) << problem.toStdString();
            EXPECT_TRUE(problem.contains(folder)) << problem.toStdString();
        } else {
            EXPECT_EQ(problem, QString());
            EXPECT_TRUE(QFileInfo(folder).isDir() && !QFileInfo(folder).isSymLink());
            // Only access for others is ruled out on the lock folder: the 0777 of the third case
            // would give 7 here. For the data folder the next check rules out the group as well.
            EXPECT_EQ(ModeOf(folder) & 07, 0u) << std::oct << ModeOf(folder);
            EXPECT_EQ(ModeOf(QFileInfo(folder).absolutePath()) & 077, 0u)
                << std::oct << ModeOf(QFileInfo(folder).absolutePath());
        }
        // Nothing is followed: the file a link points at keeps its content and mode.
        EXPECT_EQ(ModeOf(victim), 0600u);
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("data"));
    }
}

TEST(LockFolder, IsSharedWithTheGroupOnlyWhereTheDataFolderSaysSo)
{
    QTemporaryDir root;
    const QString data = root.filePath(QStringLiteral("data"));
    ASSERT_TRUE(QDir().mkpath(data));
    SetMode(data, 0700);
    EXPECT_EQ(PrepareLockFolder(QDir(data).filePath(QStringLiteral("firebird-lock"))), QString());
    EXPECT_EQ(ModeOf(QDir(data).filePath(QStringLiteral("firebird-lock"))), 0700u);

    SetMode(data, 02770);
    // A fresh name, so that the folder is created under the new mode instead of finding the one
    // made under 0700. The setgid bit is expected to carry over along with the group's access.
    EXPECT_EQ(PrepareLockFolder(QDir(data).filePath(QStringLiteral("shared"))), QString());
    EXPECT_EQ(ModeOf(QDir(data).filePath(QStringLiteral("shared"))), 02770u);
}

TEST(LockFolder, AnotherUsersFolderIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    QTemporaryDir root;
    const QString foreign = root.filePath(QStringLiteral("foreign"));
    const QString open = root.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(foreign) && QDir().mkpath(open));
    // Giving files away needs root, and chown takes a bare number, so no such account has to
    // exist.
    ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 54321, 54321), 0);
    SetMode(foreign, 0770);
    // Another user's folder in our group, but writable by everybody.
    ASSERT_EQ(::chown(QFile::encodeName(open).constData(), 54321, ::getegid()), 0);
    SetMode(open, 0777);
    // The two refusals differ in their reason: the first folder belongs to a foreign user and
    // group, while the second shares our group and is turned down because everybody may write to
    // it.
    EXPECT_TRUE(PrepareLockFolder(foreign).contains(QStringLiteral("patří jinému uživateli")));
    EXPECT_TRUE(PrepareLockFolder(open).contains(QStringLiteral("smí zapisovat každý")));
    // Our own folder with mode 0777 is repaired in the first test; another user's must be left as
    // it was. Root could have changed it, so the unchanged mode shows that nothing was tried.
    EXPECT_EQ(ModeOf(open), 0777u);
}

// Two program folders (an installed copy and a build, or two versions) each write to one database
// of the user's data folder, with temporary folders of their own: they must share one lock table.
TEST(LockFolder, ProgramsOfTwoProgramFoldersShareOneDatabaseSafely)
{
    const QString gfix = QStandardPaths::findExecutable(QStringLiteral("gfix"));
    ASSERT_FALSE(gfix.isEmpty()) << "gfix is missing: install the package firebird3.0-utils";
    QTemporaryDir data;
    const QString path = data.filePath(QStringLiteral("shared.fdb"));
    {
        Attachment database;
        database.Create(FileParams(path));
        Transaction ddl(database);
        ddl.Start();
        database.ExecuteImmediate(
            ddl, QStringLiteral("CREATE TABLE LOCK_COUNTER (ID INTEGER NOT NULL PRIMARY KEY, "
                                "N INTEGER NOT NULL)"));
        database.ExecuteImmediate(
            ddl, QStringLiteral("CREATE TABLE LOCK_ROWS (WRITER INTEGER NOT NULL, PAD VARCHAR(2000))"));
        database.ExecuteImmediate(ddl, QStringLiteral("CREATE INDEX LOCK_ROWS_WRITER ON LOCK_ROWS (WRITER)"));
        ddl.Commit();
        // The row needs a second transaction, because Firebird does not let a table be used in the
        // transaction that creates it.
        Transaction fill(database);
        fill.Start();
        Statement(database, fill, QStringLiteral("INSERT INTO LOCK_COUNTER (ID, N) VALUES (1, 0)")).Execute();
        fill.Commit();
    }

    QTemporaryDir secondProgram;
    CopyFirebirdRoot(secondProgram.path());
    QTemporaryDir firstTemp;
    QTemporaryDir secondTemp;
    auto first = StartWriter(kis::test::ProgramDir(), path, 3000, 1, firstTemp.path());
    auto second = StartWriter(secondProgram.path(), path, 3000, 2, secondTemp.path());
    // Both attached before either writes: their writes overlap however slowly they started.
    for (QProcess* writer : {first.get(), second.get()}) {
        // Peeking leaves the output in the buffer, where Finish still needs the "lock" line that
        // precedes "ready".
        ASSERT_TRUE(kis::test::WaitFor([writer] { return writer->peek(4096).contains("ready"); }, 60000))
            << writer->readAllStandardError().toStdString();
    }
    for (QProcess* writer : {first.get(), second.get()}) {
        writer->write("go\n");
        // Pushes the line out at once, without relying on an event loop to do it.
        writer->waitForBytesWritten();
    }
    const Writer one = Finish(*first);
    const Writer two = Finish(*second);

    // The expected folder is worked out in the test process. Both writers must arrive at it
    // although their program folders and TMPDIR differ.
    EXPECT_EQ(one.Lock.toStdString(), Client::LockDir(Client::DefaultDataFolder()).toStdString());
    EXPECT_EQ(two.Lock.toStdString(), one.Lock.toStdString());
    for (const Writer& writer : {one, two}) {
        EXPECT_EQ(writer.ExitCode, 0) << writer.ErrorText.toStdString();
        EXPECT_EQ(writer.Errors, 0) << writer.ErrorText.toStdString();
        EXPECT_GT(writer.Commits, 0);
    }
    // They saw each other's locks: conflicts, reported as such.
    EXPECT_GT(one.Conflicts + two.Conflicts, 0) << one.Commits << " and " << two.Commits << " commits";

    QProcess validation;
    validation.start(gfix, {QStringLiteral("-v"), QStringLiteral("-full"), QStringLiteral("-user"),
                            QStringLiteral("SYSDBA"), path});
    ASSERT_TRUE(validation.waitForFinished(60000));
    EXPECT_EQ(validation.exitCode(), 0);
    // A full validation prints nothing when it finds no damage, so any output counts as a failure,
    // even with exit code 0.
    EXPECT_EQ(validation.readAll() + validation.readAllStandardError(), QByteArray());

    Attachment database;
    database.Attach(FileParams(path));
    // Each committed transaction inserts one row and adds 1 to N, and a rolled back one does
    // neither. With 120 and 95 commits, both queries must give 215; an update lost between the
    // processes would leave N lower.
    EXPECT_EQ(CountOf(database, QStringLiteral("SELECT COUNT(*) FROM LOCK_ROWS")), one.Commits + two.Commits);
    EXPECT_EQ(CountOf(database, QStringLiteral("SELECT N FROM LOCK_COUNTER")), one.Commits + two.Commits);
}

TEST(LockFolder, AnUnsafeLockFolderRefusesToOpenDatabases)
{
    QTemporaryDir home;
    QTemporaryDir elsewhere;
    QTemporaryDir temporary;
    const QString data = QDir(home.path()).filePath(QStringLiteral("Kestrovan/KestrovanIS"));
    ASSERT_TRUE(QDir().mkpath(data));
    // Plants a link where the writer will look for its lock folder once XDG_DATA_HOME points to
    // this home.
    ASSERT_TRUE(QFile::link(elsewhere.path(), QDir(data).filePath(QStringLiteral("firebird-lock"))));
    // The database file does not exist, yet the error expected below is about the lock folder, so
    // the refusal has to come before the file matters. The duration of 0 would leave no time for
    // writing anyway.
    auto writer = StartWriter(kis::test::ProgramDir(), temporary.filePath(QStringLiteral("any.fdb")), 0, 1,
                              temporary.path(), home.path());
    const Writer refused = Finish(*writer);
    EXPECT_EQ(refused.ExitCode, 2);
    // The writer prints its lock line before attaching; nothing after the word means that
    // FIREBIRD_LOCK was left without a value.
    EXPECT_EQ(refused.Lock, QString());
    EXPECT_TRUE(refused.ErrorText.startsWith(QStringLiteral("Databázi nelze otevřít: Složka zámků databází")))
        << refused.ErrorText.toStdString();
    // Nothing may have been created through the link.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}
