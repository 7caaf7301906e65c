// The updater's modes and file work, run in this process.
#include "UpdaterTestSupport.h"

#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "core/FileDescriptor.h"
#include "frm_Main.h"
#include "lock/NamedLock.h"
#include "upd_Files.h"
#include "upd_Updater.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Keeps what the box said, as the box itself may be gone when the test compares.
struct ShownBox
{
    QString Title;
    QString Text;
};

// Answers the next message box and tells what it said.
std::shared_ptr<ShownBox> AnswerNextBox()
{
    // The handler runs after this function has returned, so it shares ownership of the result with
    // the caller. A local captured by reference would be dangling by then.
    auto shown = std::make_shared<ShownBox>();
    kis::test::WhenModal([shown](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        ASSERT_NE(box, nullptr);
        shown->Title = box->windowTitle();
        shown->Text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    return shown;
}

// The file must exist, as nothing is created here. O_CLOEXEC matters because a flock belongs to
// the open file description: a child that inherited the descriptor would keep the lock after the
// test closed its own.
int OpenForLock(const QString& path)
{
    return ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
}

} // namespace

TEST(Updater, ModeFollowsTheParameters)
{
    // The last rows are the edge cases: "-x" and "-rr" are not the switch, so two parameters still
    // mean Update, while three are BadParams even with a proper "-r" among them.
    const struct
    {
        QStringList Params;
        TUpdaterMode Mode;
    } cases[] = {
        {{}, TUpdaterMode::None},
        {{QStringLiteral("/opt/k/kestrovan")}, TUpdaterMode::Update},
        {{QStringLiteral("\"/opt/k/kestrovan\""), QStringLiteral("-r")}, TUpdaterMode::Restart},
        {{QStringLiteral("/R"), QStringLiteral("/opt/k/kestrovan")}, TUpdaterMode::Restart},
        {{QStringLiteral("/opt/k/kestrovan"), QStringLiteral("-x")}, TUpdaterMode::Update},
        {{QStringLiteral("/opt/k/kestrovan"), QStringLiteral("-rr")}, TUpdaterMode::Update},
        {{QStringLiteral("a"), QStringLiteral("-r"), QStringLiteral("c")}, TUpdaterMode::BadParams},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TUpdater::DispatchByParams(c.Params), c.Mode) << c.Params.join(u' ').toStdString();
}

TEST(Updater, TooManyParametersAreShownAndNothingRuns)
{
    TUpdater updater;
    // Must come before the call that shows the box, since that call does not return until the box
    // is answered.
    const auto shown = AnswerNextBox();
    updater.RunMode({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                    QStringLiteral("update a b c"));
    // The 3 is the length of the parameter list, and the end of the text is the second argument as
    // it was passed.
    EXPECT_EQ(shown->Text, QStringLiteral("Incorect number of parameters:: PC:3 ParamStr: update a b c"));
}

TEST(Updater, LockListHoldsTheProgramFilesButNotTheUpdaterNorTheSettings)
{
    const ProgramFolder program;
    // Left out are "update" and the ini file in any letter case and at any depth, .GUID, and what
    // lies in hidden folders. A hidden file outside such a folder, like .hidden, is collected.
    for (const char* name : {"libappframe.so", "modules/telefony.so", "Update/modules/telefony.so", ".hidden",
                             "update", "modules/UPDATE", "KestrovanIS.ini", "help/kestrovanis.INI", "a/.GUID",
                             ".git/config", "firebird/.cache/x"})
        program.Write(program.File(QLatin1String(name)), "x");
    // The link is missing from the expected list: links are not collected, though their target is.
    ASSERT_TRUE(
        QFile::link(program.File(QStringLiteral("libappframe.so")), program.File(QStringLiteral("link.so"))));

    QStringList expected;
    // "kestrovan" was not written above, so it comes with ProgramFolder itself.
    for (const char* name :
         {".hidden", "kestrovan", "libappframe.so", "Update/modules/telefony.so", "modules/telefony.so"})
        expected << program.File(QLatin1String(name));
    QStringList collected = CollectFiles(program.Path());
    // Compared as sets, because the order in which the files are collected does not matter.
    EXPECT_EQ(QSet<QString>(collected.begin(), collected.end()),
              QSet<QString>(expected.begin(), expected.end()));
}

TEST(Updater, AFileIsBusyWhileLockedOrRunning)
{
    const ProgramFolder program;
    const QString file = program.File(QStringLiteral("libkis_fb.so"));
    program.Write(file, "library");
    EXPECT_TRUE(IsFileFree(file));
    EXPECT_TRUE(IsFileFree(program.File(QStringLiteral("gone.so"))))
        << "a file that has gone holds nobody up";
    {
        // The lock lives as long as this descriptor, so each kind of lock has its own block. The
        // check after the blocks relies on both being given up.
        const kis::FileDescriptor holder(OpenForLock(file));
        // Two descriptors opened separately conflict under flock even within one process, which
        // lets the test hold a lock against itself. A shared lock is enough to make the file busy.
        ASSERT_EQ(::flock(holder.Get(), LOCK_SH), 0);
        EXPECT_FALSE(IsFileFree(file)) << "flock";
    }
    {
        const kis::FileDescriptor holder(OpenForLock(file));
        // The zeros matter: start 0 with length 0 covers the whole file, and l_pid must be 0 for
        // this kind of lock.
        struct flock range = {};
        range.l_type = F_RDLCK;
        range.l_whence = SEEK_SET;
        // F_OFD_SETLK ties the lock to the descriptor. A plain F_SETLK lock belongs to the process
        // and would not conflict with a check made in the same one.
        ASSERT_EQ(::fcntl(holder.Get(), F_OFD_SETLK, &range), 0);
        EXPECT_FALSE(IsFileFree(file)) << "record lock";
    }
    EXPECT_TRUE(IsFileFree(file));

    // A program file that runs cannot be written.
    const QString running = program.File(QStringLiteral("kestrovan-sheetreader"));
    // The copy keeps the permissions of the original, so it can be run, and it is a separate file
    // that the test may try to write to.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), running));
    QProcess process;
    process.start(running, {QStringLiteral("30")});
    ASSERT_TRUE(process.waitForStarted());
    EXPECT_FALSE(IsFileFree(running));
    process.kill();
    // kill() just sends the signal. The file is released when the process has gone, so the next
    // check has to wait for that.
    process.waitForFinished();
    EXPECT_TRUE(IsFileFree(running));
}

TEST(Updater, AFileLockedLongerThanTheWaitIsNamedAndNothingIsCopied)
{
    const ProgramFolder program;
    const QString library = program.File(QStringLiteral("libappframe.so"));
    program.Write(library, "old");
    program.Write(program.Update(QStringLiteral("libappframe.so")), "new");
    program.WriteProgram(program.Update(QStringLiteral("kestrovan")), "2", false);
    // Taken with the update folder filled, so the comparison at the end covers both the program's
    // files and the update's.
    const auto before = program.Snapshot(program.Path());

    const kis::FileDescriptor holder(OpenForLock(library));
    // Held until the test ends, so the updater cannot outwait it.
    ASSERT_EQ(::flock(holder.Get(), LOCK_EX), 0);
    TUpdater updater;
    updater.SetWaits(0, 10, 5);
    const auto shown = AnswerNextBox();
    EXPECT_FALSE(updater.UpdateApplication(program.Program()));
    // The box must name the very file that is locked, by its full path.
    EXPECT_EQ(shown->Text,
              QStringLiteral("Nepodařilo se ukončit aplikaci! Soubor \"%1\" nebyl uvolněn z paměti "
                             "počítače!\nRestartujte počítač, a zkuste aplikaci spustit znova.")
                  .arg(library));
    EXPECT_EQ(program.Snapshot(program.Path()), before);
    // Neither the new program nor the one already there is started while a file is busy.
    EXPECT_TRUE(program.Started().isEmpty());
}

TEST(Updater, ACopyFailingHalfWayPutsBackWhatItReplacedAndStartsTheProgramItHas)
{
    const ProgramFolder program;
    program.Write(program.File(QStringLiteral("a.so")), "old a");
    // The second target cannot be replaced: a folder stands in its place.
    program.Write(program.File(QStringLiteral("b.so/inside")), "x");
    program.Write(program.File(QStringLiteral("c.so")), "old c");
    for (const char* name : {"a.so", "b.so", "c.so", "new/d.so"})
        program.Write(program.Update(QLatin1String(name)), QByteArray("new ") + name);
    // Taken before the updater runs. The two entries that a failed update adds, "started" and the
    // record of the failure, are removed from the later snapshot before the two are compared.
    auto before = program.Snapshot(program.Path());

    TUpdater updater;
    updater.SetWaits(0, 10, 5);
    const auto shown = AnswerNextBox();
    EXPECT_FALSE(updater.UpdateApplication(program.Program()));
    EXPECT_EQ(shown->Title, QString());
    // The message continues after this part, so its beginning is compared here and the path of the
    // record is looked for separately.
    EXPECT_TRUE(
        shown->Text.startsWith(QStringLiteral("Nepodařilo se přesunout aktualizované soubory aplikace!\n%1: "
                                              "soubor nelze nahradit\nProgram se spustí v dosavadní verzi.")
                                   .arg(program.File(QStringLiteral("b.so")))))
        << shown->Text.toStdString();
    EXPECT_TRUE(shown->Text.contains(program.Update(QStringLiteral(".failed-copy"))));
    ASSERT_TRUE(kis::test::WaitFor([&] { return !program.Started().isEmpty(); }));
    EXPECT_EQ(program.Started(), "1") << "the program it had";

    // Old files back, nothing beside them, the update kept with the record of what failed.
    auto after = program.Snapshot(program.Path());
    after.remove(QStringLiteral("started"));
    // take() returns the record and removes it from the map, so the rest can be compared as a
    // whole. As new/d.so had no older file, that comparison also proves it was not left in the
    // program folder.
    const QByteArray failed = after.take(QStringLiteral("Update/.failed-copy"));
    EXPECT_EQ(after, before);
    // The record has a line for each file of the update, not just for the one that failed: the MD5
    // of its content in 32 hex digits, a space, the relative path and a line end. The line for
    // a.so carries the hash of "new a.so".
    QByteArray expected;
    for (const char* name : {"a.so", "b.so", "c.so", "new/d.so"})
        expected += QCryptographicHash::hash(QByteArray("new ") + name, QCryptographicHash::Md5).toHex() +
                    ' ' + name + '\n';
    EXPECT_EQ(failed, expected);
}

TEST(Updater, ACopyJournalThatCannotBeWorkedOffStopsWithWhatToDoByHand)
{
    // Restart copies nothing, yet it has to stop at a broken journal just as an update does.
    for (const bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "restart" : "update");
        const ProgramFolder program;
        program.Write(program.File(QStringLiteral("a.so")), "old a");
        program.Write(program.Update(QStringLiteral("a.so")), "new a");
        program.Write(program.File(QStringLiteral(".update-journal")), "unreadable");
        // The journal is part of the snapshot, so the comparison at the end also proves that it
        // was neither deleted nor rewritten.
        const auto before = program.Snapshot(program.Path());

        TUpdater updater;
        updater.SetWaits(0, 10, 5);
        const auto shown = AnswerNextBox();
        EXPECT_FALSE(restart ? updater.RestartApplication(program.Program())
                             : updater.UpdateApplication(program.Program()));
        EXPECT_TRUE(
            shown->Text.startsWith(QStringLiteral("Kopírování nových souborů programu do složky %1 bylo "
                                                  "přerušeno a nelze ho dokončit ani vrátit (%2: záznam "
                                                  "kopírování nelze přečíst).\nProgram se nespustí")
                                       .arg(program.Path(), program.File(QStringLiteral(".update-journal")))))
            << shown->Text.toStdString();
        // The last sentence tells the user which file to delete, so it must carry the full path of
        // the journal.
        EXPECT_TRUE(shown->Text.endsWith(QStringLiteral("smažte soubor %1 a program spusťte znovu.")
                                             .arg(program.File(QStringLiteral(".update-journal")))));
        // Not started on what may be a mix of versions, and so never handed the journal back.
        QCoreApplication::processEvents();
        EXPECT_TRUE(program.Started().isEmpty());
        EXPECT_EQ(program.Snapshot(program.Path()), before);
    }
}

TEST(Updater, RestartWaitsForTheApplicationAndCopiesNothing)
{
    const ProgramFolder program;
    program.Write(program.Update(QStringLiteral("libappframe.so")), "new");
    auto lock = kis::lock::AcquireNamedLock(QStringLiteral("KestrovanIS"));
    ASSERT_TRUE(lock);
    // The timer fires only when events are processed, and the test itself does not do so before
    // the call. RestartApplication() must therefore keep the event loop going while it waits, or
    // the lock would never be released.
    QTimer::singleShot(50, [&lock] { lock.reset(); });

    TUpdater updater;
    // The last value is far larger than the 3 of the next test, since the lock is released here
    // and the wait must not run out first.
    updater.SetWaits(0, 10, 400);
    // The path is passed in quotation marks, which have to be taken off before the program can be
    // started.
    EXPECT_TRUE(updater.RestartApplication(QLatin1Char('"') + program.Program() + QLatin1Char('"')));
    // An empty lock shows that the call did not return before the timer had released it.
    EXPECT_FALSE(lock);
    ASSERT_TRUE(kis::test::WaitFor([&] { return !program.Started().isEmpty(); }));
    EXPECT_EQ(program.Started(), "1");
    EXPECT_FALSE(QFileInfo::exists(program.File(QStringLiteral("libappframe.so"))));
}

// No answer to a box is prepared here, because giving up must not show one.
TEST(Updater, RestartGivesUpSilentlyWhileTheApplicationRuns)
{
    const ProgramFolder program;
    const auto lock = kis::lock::AcquireNamedLock(QStringLiteral("KestrovanIS"));
    ASSERT_TRUE(lock);
    TUpdater updater;
    updater.SetWaits(0, 10, 3);
    EXPECT_FALSE(updater.RestartApplication(program.Program()));
    EXPECT_TRUE(program.Started().isEmpty());
}

TEST(Updater, WaitWindowCentresItsStatus)
{
    TForm1 window({});
    // The label is found by its object name, so renaming it in the window breaks this test.
    auto* label = window.findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Čekejte..."));
    EXPECT_EQ(window.size(), QSize(225, 95));
    // The new text has another width than the first, so the label must be placed anew when the
    // text is set.
    window.SetStatusText(QStringLiteral("Aktualizuji aplikaci.."));
    // One pixel is allowed for whole-number rounding. A label 100 wide in the window of 225 starts
    // at 62 and has its centre at 111, while half the window is 112.
    EXPECT_LE(std::abs(label->geometry().center().x() - window.width() / 2), 1);
    // A label wider than the window could still be centred, so it is also checked to fit inside.
    EXPECT_TRUE(window.rect().contains(label->geometry()));
    const QString artifacts = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
    QDir().mkpath(artifacts);
    // grab() draws the window without showing it, and the picture is kept for a look by eye.
    EXPECT_TRUE(window.grab().save(QDir(artifacts).filePath(QStringLiteral("updater-wait-window.png"))));
}
