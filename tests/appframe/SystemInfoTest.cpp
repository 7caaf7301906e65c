/*
 * Checks the facts the program reports about itself and the computer, its command-line switches,
 * its named locks and its sound names. The single-instance test rests on a named lock derived from
 * the application title. The lock tests use real processes, because a lock counts as held only
 * while its holder lives. Unique names keep runs from meeting each other's locks.
 */
#include "TestEnvironment.h"
#include "TestFolders.h"
#include "appframe/runtime/ac_NamedLock.h"
#include "appframe/runtime/ac_ShellUtils.h"
#include "appframe/runtime/ac_SystemInfo.h"
#include "appframe/runtime/ac_Utils.h"
#include "kis/BuildInfo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// The random part is 32 hexadecimal digits without dashes or braces, so the result can serve in a
// file name.
QString UniqueName(const char* prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128);
}

// The content QLockFile writes: pid, application name and host name, one a line.
void WriteLockInfo(const QString& name, qint64 pid)
{
    kis::test::WriteFile(NamedLockFileName(name), QByteArray::number(pid) + "\nkestrovan\n" +
                                                      QSysInfo::machineHostName().toUtf8() + "\n");
}

} // namespace

TEST(SystemInfo, ProgramFacts)
{
    const TacAppInfo& info = AppInfo();
    EXPECT_EQ(info.ExeName(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(info.ExePath(), QCoreApplication::applicationDirPath() + u'/');
    EXPECT_TRUE(info.ExePath().startsWith(info.ParentPath()));
    EXPECT_TRUE(info.ParentPath().endsWith(u'/'));
    EXPECT_EQ(info.Params(), QCoreApplication::arguments().mid(1));
    // The file version is the first three parts of the build's version; two dots are counted to
    // prove it.
    EXPECT_TRUE(QStringLiteral(KIS_VERSION).startsWith(info.FileVersion()));
    EXPECT_EQ(info.FileVersion().count(u'.'), 2);
    EXPECT_EQ(info.TitleAndVersion(), info.Title() + u' ' + info.FileVersion());
    EXPECT_FALSE(info.RunningInIDE());
}

TEST(SystemInfo, CommandLineSwitches)
{
    // A switch needs a leading slash or dash and matches in any case. "/data/nu" is not the switch
    // "nu", and a bare "x" or "nu" is an ordinary parameter.
    const QStringList params{QStringLiteral("/NU"), QStringLiteral("-Sm"), QStringLiteral("/data/nu"),
                             QStringLiteral("x")};
    EXPECT_TRUE(FindCmdLineSwitch(params, QStringLiteral("nu")));
    EXPECT_TRUE(FindCmdLineSwitch(params, QStringLiteral("sm")));
    EXPECT_FALSE(FindCmdLineSwitch(params, QStringLiteral("x")));
    EXPECT_FALSE(FindCmdLineSwitch({QStringLiteral("nu")}, QStringLiteral("nu")));
}

TEST(SystemInfo, ComputerFacts)
{
    // The variable is set before the environment is read. The list must show it with its value
    // masked, and no part of the value may appear elsewhere in it.
    kis::test::EnvOverride secret(SystemPasswordVariable, QStringLiteral("Tajne*Heslo"));
    const TacWindowsInfo info;
    EXPECT_EQ(info.ComputerName(), QSysInfo::machineHostName());
    EXPECT_FALSE(info.UserName().isEmpty());
    EXPECT_FALSE(info.IPAddress().isEmpty());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\S+ v\\d+\\.\\d+\\.\\d+ ")).match(info.VersionText()).hasMatch())
        << info.VersionText().toStdString();
    EXPECT_TRUE(info.TempDir().endsWith(u'/'));
    EXPECT_TRUE(info.Environment().contains(QStringLiteral("KIS_SYSTEM_PASSWORD=********")));
    EXPECT_FALSE(info.Environment().join(u'\n').contains(QStringLiteral("Tajne")));
    EXPECT_TRUE(info.TotalPhys().endsWith(QStringLiteral(" Ko")));
    EXPECT_TRUE(info.MemoryLoad().endsWith(QStringLiteral(" %")));
}

TEST(SystemInfo, OnlyOneInstancePerTitle)
{
    const QString oldName = QGuiApplication::applicationDisplayName();
    // The title follows the display name, and the lock name follows the title, so a unique name
    // here gives this test a lock of its own.
    QGuiApplication::setApplicationDisplayName(UniqueName("Kestrovan test "));
    const QString lockName = AppInfo().Title() + QStringLiteral(" Mutex For Only One Instance");
    {
        auto first = std::make_unique<TacAppInfo>();
        TacAppInfo second;
        // The result says whether another instance is already running: false means this object has
        // just taken the lock. Constructing the second object takes nothing, only this call does.
        EXPECT_FALSE(first->TestOnlyOneInstance());
        EXPECT_TRUE(IsNamedLockHeld(lockName));
        EXPECT_TRUE(second.TestOnlyOneInstance());
        first.reset();
        EXPECT_FALSE(IsNamedLockHeld(lockName));
        // With the first holder gone, the second object gets the lock itself.
        EXPECT_FALSE(second.TestOnlyOneInstance());
    }
    // The display name is global to the process, so later tests need the old one back.
    QGuiApplication::setApplicationDisplayName(oldName);
}

TEST(SystemInfo, NamedLockCountsOnlyLiveHolders)
{
    const QString name = UniqueName("KestrovanIS-");
    EXPECT_FALSE(IsNamedLockHeld(name));

    // Left behind by a process that has ended.
    QProcess ended;
    ended.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(ended.waitForStarted());
    // The process ID is read before waiting for the end, because QProcess reports 0 for a process
    // that is no longer running.
    const qint64 endedPid = ended.processId();
    ASSERT_TRUE(ended.waitForFinished());
    WriteLockInfo(name, endedPid);
    EXPECT_FALSE(IsNamedLockHeld(name));

    // Held by another live process: the shell opens the file, flock (util-linux) locks it, and
    // the shell becomes a sleep that keeps the locked descriptor. "locked" is printed once flock
    // has ended, so that no flock process outlives the holder and keeps the lock a moment longer.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
        << "the test needs flock from the package util-linux";
    QProcess holder;
    // The file name arrives as $0, and the file already exists from the step above, which the
    // input redirection needs. Since exec keeps the process ID, the ID of the shell is also that
    // of the sleep. Its 30 seconds outlast the two waits of at most 10 and 5 seconds.
    holder.start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("exec 9<\"$0\"; flock -x 9; echo locked; exec sleep 30"),
                  NamedLockFileName(name)});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(kis::test::WaitFor([&] { return holder.readAllStandardOutput().contains("locked"); }, 10000));
    // Written only after the lock is taken, so that the file names the live holder and not the
    // ended process.
    WriteLockInfo(name, holder.processId());
    EXPECT_TRUE(kis::test::WaitFor([&] { return IsNamedLockHeld(name); }, 5000));
    EXPECT_EQ(AcquireNamedLock(name), nullptr);
    // Killing the holder closes its descriptor, and the system drops the lock with it, although
    // the file stays behind.
    holder.kill();
    holder.waitForFinished();
    EXPECT_FALSE(IsNamedLockHeld(name));

    // A stale file does not stop a new holder.
    auto lock = AcquireNamedLock(name);
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(IsNamedLockHeld(name));
    lock.reset();
    EXPECT_FALSE(IsNamedLockHeld(name));
}

TEST(SystemInfo, SoundEventsKeepTheirSystemNames)
{
    EXPECT_EQ(SoundEventName(stProgramStart), QStringLiteral("Open"));
    EXPECT_EQ(SoundEventName(stProgramError), QStringLiteral("AppGPFault"));
    EXPECT_EQ(SoundEventName(stSystemStart), QStringLiteral("SystemStart"));
    PlaySystemSound(stSystemAsterisk); // quietly nothing without a sound device or player
}
