// The updater killed before each change it makes to the program folder: the next start finds the
// old files or the new ones, never a mix.
#include "UpdaterTestSupport.h"

#include "upd_Files.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

using Files = QMap<QString, QByteArray>;

// The program folder without the update folder.
Files ProgramFiles(const ProgramFolder& program)
{
    Files files = program.Snapshot(program.Path());
    for (auto it = files.begin(); it != files.end();)
        it = it.key() == QLatin1String("Update") || it.key().startsWith(QLatin1String("Update/"))
                 ? files.erase(it)
                 : std::next(it);
    return files;
}

// Runs the copy in a child that stops before the step; true when it stopped there (and was killed),
// false when it finished first.
bool KillCopyAt(const ProgramFolder& program, int step)
{
    QProcess child;
    child.start(QStringLiteral(KIS_COPY_CHILD_FILE),
                {program.Update({}), program.Path(), QString::number(step)});
    EXPECT_TRUE(child.waitForStarted());
    QByteArray said;
    while (!said.contains("STOPPED") && !said.contains("COPIED") && !said.contains("FAILED") &&
           child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    const bool stopped = said.contains("STOPPED");
    child.kill();
    child.waitForFinished();
    return stopped;
}

struct Scenario
{
    const char* Name;
    bool Fails; // the copy fails on its second file: only the old files may be found
};

} // namespace

TEST(UpdaterKill, EveryStepLeavesTheOldOrTheNewProgram)
{
    for (const Scenario scenario : {Scenario{"copy", false}, Scenario{"failing copy", true}}) {
        SCOPED_TRACE(scenario.Name);
        Files oldFiles;
        Files newFiles;
        int step = 0;
        for (bool stopped = true; stopped; ++step) {
            SCOPED_TRACE(step);
            const ProgramFolder program;
            program.Write(program.File(QStringLiteral("a.so")), "old a");
            if (scenario.Fails)
                program.Write(program.File(QStringLiteral("b.so/inside")), "x");
            else
                program.Write(program.File(QStringLiteral("b.so")), "old b");
            program.Write(program.File(QStringLiteral("modules/c.so")), "old c");
            for (const char* name : {"a.so", "b.so", "modules/c.so", "images/d.png"})
                program.Write(program.Update(QLatin1String(name)), QByteArray("new ") + name);
            oldFiles = ProgramFiles(program);

            stopped = KillCopyAt(program, step);
            // The next start of the updater works off what the killed one left.
            EXPECT_TRUE(RecoverUpdateCopy(program.Path()));
            const Files found = ProgramFiles(program);
            if (!stopped && !scenario.Fails) {
                newFiles = found;
                EXPECT_EQ(found.value(QStringLiteral("images/d.png")), "new images/d.png");
            }
            // Folders made for new files may stay; files may not be mixed.
            Files foundFiles = found;
            foundFiles.remove(QStringLiteral("images"));
            const bool old = foundFiles == oldFiles;
            const bool updated = found.value(QStringLiteral("a.so")) == "new a.so" &&
                                 found.value(QStringLiteral("b.so")) == "new b.so" &&
                                 found.value(QStringLiteral("modules/c.so")) == "new modules/c.so" &&
                                 found.value(QStringLiteral("images/d.png")) == "new images/d.png" &&
                                 found.size() == oldFiles.size() + 2;
            EXPECT_TRUE(old || (updated && !scenario.Fails))
                << QStringList(found.keys()).join(u' ').toStdString();
        }
        EXPECT_GT(step, 8) << "the copy has steps to be killed in";
    }
}
