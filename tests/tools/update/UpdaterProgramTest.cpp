// The updater program itself, started as a process the way the application starts it.
#include "UpdaterTestSupport.h"

#include "TestEnvironment.h"

#include "core/FileDescriptor.h"
#include "lock/NamedLock.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

namespace {

// Counts how often a file is opened.
class OpenWatch
{
public:
    // The file must exist already, as a watch cannot be set on a missing path. IN_NONBLOCK lets
    // the reading in Opens() end when no event is waiting, instead of blocking the test.
    explicit OpenWatch(const QString& path) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd.Get(), QFile::encodeName(path).constData(), IN_OPEN);
    }

    // Returns the total since the watch was set, not since the last call: reading takes the events
    // off the queue, so they are added up in m_opens.
    int Opens()
    {
        // The bytes are read as inotify_event structures, so the buffer needs their alignment. The
        // kernel delivers whole events, never a part of one.
        alignas(inotify_event) char buffer[4096];
        for (ssize_t read; (read = ::read(m_fd.Get(), buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + read;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // The kernel also sends events nobody asked for, such as IN_IGNORED when the
                // watched file is deleted. They must not count as opens.
                m_opens += (event->mask & IN_OPEN) ? 1 : 0;
                // An event is followed by len bytes of name. For a watch on a single file len is
                // 0, so the step is the 16 bytes of the header.
                at += sizeof(inotify_event) + event->len;
            }
        return m_opens;
    }

private:
    kis::FileDescriptor m_fd;
    int m_opens = 0;
};

} // namespace

TEST(UpdaterProgram, WaitsWhileTheApplicationRunsThenCopiesAndStartsIt)
{
    const ProgramFolder program;
    program.Write(program.File(QStringLiteral("libappframe.so")), "old");
    // The "2" is what Started() returns once this program has run. The one already in the folder
    // leaves "1".
    program.WriteProgram(program.Update(QStringLiteral("kestrovan")), "2", false);
    program.Write(program.Update(QStringLiteral("libappframe.so")), "new");
    program.Write(program.Update(QStringLiteral("modules/telefony.so")), "module");
    program.Write(program.Update(QStringLiteral("Images/Forms/Small/x.png")), "picture");
    program.Write(program.Update(QStringLiteral("update")), "an updater that must not run");

    // Taking the named lock makes this test stand in for the running application.
    auto running = kis::lock::AcquireNamedLock(QStringLiteral("KestrovanIS"));
    ASSERT_TRUE(running);
    // Set after the test's own use of the lock file and before the updater starts, so the test's
    // own opening is not counted.
    OpenWatch watch(kis::lock::NamedLockFileName(QStringLiteral("KestrovanIS")));
    QProcess updater;
    updater.setProcessChannelMode(QProcess::ForwardedChannels);
    updater.start(QStringLiteral(KIS_UPDATER_FILE), {program.Program()});
    ASSERT_TRUE(updater.waitForStarted());

    // It looks at the lock again and again, and touches nothing while it is held.
    ASSERT_TRUE(kis::test::WaitFor([&] { return watch.Opens() >= 4; }, 20000));
    EXPECT_EQ(program.Read(program.File(QStringLiteral("libappframe.so"))), "old");
    EXPECT_TRUE(program.Started().isEmpty());
    // From here the updater may go on. The checks on untouched files have to stay above this line.
    running.reset();

    ASSERT_TRUE(updater.waitForFinished(20000));
    EXPECT_EQ(updater.exitCode(), 0);
    // The started program is a process of its own and may leave its mark after the updater has
    // ended, so the mark is waited for.
    ASSERT_TRUE(kis::test::WaitFor([&] { return !program.Started().isEmpty(); }));
    EXPECT_EQ(program.Started(), "2") << "the new program, still executable";
    EXPECT_EQ(program.Read(program.File(QStringLiteral("libappframe.so"))), "new");
    EXPECT_EQ(program.Read(program.File(QStringLiteral("modules/telefony.so"))), "module");
    EXPECT_EQ(program.Read(program.File(QStringLiteral("Images/Forms/Small/x.png"))), "picture");
    EXPECT_FALSE(QFileInfo::exists(program.File(QStringLiteral("update"))));
    // The update folder's own files are gone, its subfolders stay.
    EXPECT_EQ(QDir(program.Update({})).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(QFileInfo::exists(program.Update(QStringLiteral("modules/telefony.so"))));
}

// The application's restart, with the switch after the path and before it: each time the program is
// started again and nothing of the update folder is copied.
TEST(UpdaterProgram, RestartsTheApplicationWithTheSwitchOnEitherSide)
{
    const ProgramFolder after;
    const ProgramFolder before;
    // A file that a copy would bring over; its absence from the program folder at the end shows
    // that nothing was copied.
    for (const ProgramFolder* program : {&after, &before})
        program->Write(program->Update(QStringLiteral("libappframe.so")), "new");
    // Both updaters run at the same time, each on its own folder, so their marks cannot be
    // confused.
    QProcess updaters[2];
    updaters[0].start(QStringLiteral(KIS_UPDATER_FILE), {after.Program(), QStringLiteral("-r")});
    updaters[1].start(QStringLiteral(KIS_UPDATER_FILE), {QStringLiteral("/R"), before.Program()});
    for (QProcess& updater : updaters) {
        ASSERT_TRUE(updater.waitForFinished(20000));
        EXPECT_EQ(updater.exitCode(), 0);
    }
    for (const ProgramFolder* program : {&after, &before}) {
        EXPECT_TRUE(kis::test::WaitFor([&] { return !program->Started().isEmpty(); }))
            << (program == &after ? "after" : "before");
        EXPECT_EQ(program->Started(), "1");
        EXPECT_FALSE(QFileInfo::exists(program->File(QStringLiteral("libappframe.so"))));
    }
}

TEST(UpdaterProgram, WithoutParametersItEndsAtOnce)
{
    QProcess updater;
    updater.start(QStringLiteral(KIS_UPDATER_FILE), {});
    ASSERT_TRUE(updater.waitForFinished(20000));
    // Checked besides the exit code, because the code means nothing after a crash.
    EXPECT_EQ(updater.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(updater.exitCode(), 0);
}
