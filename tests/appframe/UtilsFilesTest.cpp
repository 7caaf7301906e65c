/*
 * Checks the file, program and ini helpers against real files, mostly in a temporary folder that
 * is removed when the test ends. A test builds its files with WriteFile, calls the helper and then
 * looks at the disk as well as at the returned value, since a refusal must also leave the files
 * alone. Where the result depends on HOME or the XDG variables, EnvOverride points them into the
 * temporary folder, so the settings of the person running the tests do not decide it.
 */
#include "HostileFiles.h"
#include "TestFolders.h"
#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_IniFiles.h"
#include "appframe/runtime/ac_Utils.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kis::test::EnvOverride;
using kis::test::GrowFile;
using kis::test::RandomBytes;
using kis::test::ReadFile;
using kis::test::WriteFile;

namespace {

// A tree: a.txt, .hidden, sub/b.txt, sub/deep/c.txt, locked/d.txt (folder without write
// permission) and link -> a folder outside that must survive.
void MakeTree(const QString& root, const QString& outside)
{
    WriteFile(root + QStringLiteral("/a.txt"), "a");
    WriteFile(root + QStringLiteral("/.hidden"), "h");
    WriteFile(root + QStringLiteral("/sub/b.txt"), "b");
    WriteFile(root + QStringLiteral("/sub/deep/c.txt"), "c");
    WriteFile(root + QStringLiteral("/locked/d.txt"), "d");
    // Write permission is taken away only after d.txt is in place, because the folder would then
    // accept no new file. An ordinary user also needs that permission to delete d.txt, so ClearDir
    // has to give it back first.
    QFile::setPermissions(root + QStringLiteral("/locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    WriteFile(outside + QStringLiteral("/keep.txt"), "keep");
    // A clearing that followed this link would delete keep.txt outside the tree.
    QFile::link(outside, root + QStringLiteral("/link"));
}

// Lists hidden files and, through QDir::System, broken links too, so that nothing left behind goes
// unnoticed. Sorting by name lets the result be compared with a fixed list.
QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

TEST(UtilsFiles, TempFilesAreCreatedAtOnceUnderDistinctNames)
{
    // The extension may be given with or without its dot; both names must end in ".zip".
    const QString first = GetTempFile(QStringLiteral(".zip"));
    const QString second = GetTempFile(QStringLiteral("zip"));
    EXPECT_NE(first, second);
    for (const QString& name : {first, second}) {
        const QFileInfo info(name);
        EXPECT_TRUE(info.isFile()) << name.toStdString();
        // The empty file already exists when the name is returned, which keeps a later call from
        // handing out the same name.
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(NormalDir(info.absolutePath()), GetTempDir());
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^~\\w{6}\\.zip$")).match(info.fileName()).hasMatch())
            << name.toStdString();
        QFile::remove(name);
    }
}

TEST(UtilsFiles, ProtectedFoldersAreTheRootTheHomeAndAboveIt)
{
    QTemporaryDir fakeHome;
    const QString home = fakeHome.path() + QStringLiteral("/users/novak");
    QDir().mkpath(home + QStringLiteral("/work"));
    EnvOverride homeVariable("HOME", home);

    // A path is judged by where it leads: "/.." is the root, and "work/.." under the home is the
    // home itself. Empty and blank names count as protected too, so a name left out does not pass
    // as a folder to clear.
    for (const QString& folder :
         {QString(), QStringLiteral("  "), QStringLiteral("/"), QStringLiteral("/.."), home, home + u'/',
          home + QStringLiteral("/work/.."), fakeHome.path() + QStringLiteral("/users")})
        EXPECT_TRUE(IsProtectedFolder(folder)) << folder.toStdString();
    EXPECT_FALSE(IsProtectedFolder(home + QStringLiteral("/work")));
    // A folder need not exist to be judged.
    EXPECT_FALSE(IsProtectedFolder(home + QStringLiteral("/not-yet")));

    WriteFile(home + QStringLiteral("/work/file.txt"), "x");
    // The home is refused both as the folder to clear and as the target of a move. The file
    // checked afterwards shows that nothing was deleted before the refusal.
    EXPECT_FALSE(ClearDir(home, true));
    EXPECT_FALSE(MoveFolderContent(home + QStringLiteral("/work"), home));
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/work/file.txt")));
}

TEST(UtilsFiles, ClearDirEmptiesTheTreeWithoutFollowingLinks)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    const QString outside = dir.filePath(QStringLiteral("outside"));
    MakeTree(root, outside);

    EXPECT_TRUE(ClearDir(root, false));
    // Without the flag the sub-folders stay, emptied.
    EXPECT_EQ(Entries(root), (QStringList{"locked", "sub"}));
    EXPECT_EQ(Entries(root + QStringLiteral("/sub")), QStringList{"deep"});
    EXPECT_TRUE(Entries(root + QStringLiteral("/sub/deep")).isEmpty());
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/keep.txt")), QByteArray("keep"));

    MakeTree(root, outside);
    EXPECT_TRUE(ClearDir(root, true));
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/keep.txt")), QByteArray("keep"));
    // The root is gone by now, and clearing a folder that does not exist reports failure.
    EXPECT_FALSE(ClearDir(root, true));
}

TEST(UtilsFiles, MoveFolderContentCopiesTheTreeAndReplacesFiles)
{
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("Update"));
    const QString target = dir.filePath(QStringLiteral("program"));
    WriteFile(source + QStringLiteral("/kestrovan"), "new");
    WriteFile(source + QStringLiteral("/modules/globalni.so"), "module");
    WriteFile(target + QStringLiteral("/kestrovan"), "old");
    // Only the target has this file; that it survives shows the new content is laid over the
    // folder and does not replace it as a whole.
    WriteFile(target + QStringLiteral("/KestrovanIS.ini"), "ini");

    EXPECT_TRUE(MoveFolderContent(source, target));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/kestrovan")), QByteArray("new"));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/modules/globalni.so")), QByteArray("module"));
    EXPECT_EQ(ReadFile(target + QStringLiteral("/KestrovanIS.ini")), QByteArray("ini"));
    // Despite the name of the function, the source keeps its files.
    EXPECT_EQ(ReadFile(source + QStringLiteral("/kestrovan")), QByteArray("new"));

    // A target inside the source is refused, since the copy would be writing into the tree it is
    // reading.
    EXPECT_FALSE(MoveFolderContent(source, source + QStringLiteral("/modules")));
    EXPECT_FALSE(MoveFolderContent(dir.filePath(QStringLiteral("missing")), target));
}

TEST(UtilsFiles, DeleteFilesByMask)
{
    QTemporaryDir dir;
    for (const char* name : {"a.tmp", "b.tmp", ".c.tmp", "d.txt"})
        WriteFile(dir.filePath(QString::fromLatin1(name)), "x");
    // A folder whose name fits the mask; it must stay, because only files are deleted.
    QDir().mkpath(dir.filePath(QStringLiteral("e.tmp")));

    EXPECT_TRUE(DeleteFilesEx({dir.filePath(QStringLiteral("*.tmp"))}));
    // The hidden .c.tmp stays as well: the mask does not reach names with a leading dot.
    EXPECT_EQ(Entries(dir.path()), (QStringList{".c.tmp", "d.txt", "e.tmp"}));
    // What still bears the extension is a hidden file and a folder, so the mask matches nothing,
    // and that counts as failure.
    EXPECT_FALSE(DeleteFiles(dir.filePath(QStringLiteral("*.tmp"))));
    // The first mask does delete d.txt, but one mask without a match makes the whole result false.
    // An empty list has no such mask and succeeds.
    EXPECT_FALSE(
        DeleteFilesEx({dir.filePath(QStringLiteral("*.txt")), dir.filePath(QStringLiteral("*.none"))}));
    EXPECT_TRUE(DeleteFilesEx({}));
}

TEST(UtilsFiles, SizesAndWriteTests)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("data.bin"));
    // The write test must not create the file: the size query after it still finds none and
    // throws.
    EXPECT_FALSE(CanWriteToFile(file));
    EXPECT_THROW(FileSizeByName(file), EacException);
    WriteFile(file, QByteArray(1500, 'x'));
    EXPECT_TRUE(CanWriteToFile(file));
    EXPECT_EQ(FileSizeByName(file), 1500);
    // The write test must not truncate.
    EXPECT_EQ(QFileInfo(file).size(), 1500);
    EXPECT_EQ(RenameDir(dir.filePath(QStringLiteral("none")), dir.filePath(QStringLiteral("other"))), 1);
}

TEST(UtilsFiles, TheDesktopsDefaultApplicationOpensADocument)
{
    QTemporaryDir dir;
    EnvOverride config("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")));
    EnvOverride configDirs("XDG_CONFIG_DIRS", dir.filePath(QStringLiteral("etc")));
    EnvOverride data("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")));
    // The system's folders stay for the MIME database.
    EnvOverride dataDirs("XDG_DATA_DIRS",
                         dir.filePath(QStringLiteral("share")) + QStringLiteral(":/usr/share"));
    // The space in the path is deliberate. The Exec line quotes it, and the lookup must return the
    // bare path, without the quotes and the %f.
    const QString viewer = dir.filePath(QStringLiteral("bin/text viewer"));
    WriteFile(viewer, "#!/bin/sh\n");
    QFile::setPermissions(viewer, QFile::permissions(viewer) | QFileDevice::ExeOwner);
    WriteFile(dir.filePath(QStringLiteral("share/applications/viewer.desktop")),
              "[Desktop Entry]\nType=Application\nName=Viewer\nExec=\"" + viewer.toUtf8() + "\" %f\n");
    // For text/plain the first entry names a desktop file that is not there, so the search has to
    // go on to the second. For image/png there is no default, only an added association, which
    // must do as well.
    WriteFile(dir.filePath(QStringLiteral("config/mimeapps.list")),
              "[Added Associations]\nimage/png=viewer.desktop;\n"
              "[Default Applications]\ntext/plain=missing.desktop;viewer.desktop;\n");

    EXPECT_EQ(FindExecutabeApp(QStringLiteral("notes.txt")), viewer);
    // A type derived from text/plain falls back to its ancestor's application.
    EXPECT_EQ(FindExecutabeApp(QStringLiteral("data.csv")), viewer);
    EXPECT_EQ(FindExecutabeApp(QStringLiteral("photo.png")), viewer);
    EXPECT_EQ(FindExecutabeApp(QStringLiteral("report.pdf")), QString());
    EXPECT_EQ(FindExecutabeApp(QStringLiteral("no-extension")), QString());
}

TEST(UtilsFiles, ProgramsRunWithArgumentVectors)
{
    QTemporaryDir dir;
    // Joined into a command line, this name would split at the blanks and the semicolon. Passed as
    // one argument it stays a plain file name.
    const QString marker = dir.filePath(QStringLiteral("a b; rm -rf x"));
    // The shell takes the first argument after the script as $0, so touch creates the file under
    // exactly that name. The exit code 3 must come back as the result.
    EXPECT_EQ(WinExecAndWait(QStringLiteral("/bin/sh"),
                             {QStringLiteral("-c"), QStringLiteral("touch \"$0\"; exit 3"), marker}),
              3);
    EXPECT_TRUE(QFile::exists(marker));
    // A program that cannot be started gives -1.
    EXPECT_EQ(WinExecAndWait(dir.filePath(QStringLiteral("no-such-program"))), -1);
}

// The user's ini file laid over the program's: one over the bound is not read and the program's
// value holds; junk lines, binary data and an endless line leave the keys it has readable.
TEST(IniFiles, HostileFilesAreRefusedOrReadForTheirKeys)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("KestrovanIS.ini"));
    WriteFile(program, "[Connection]\nServer=program\n");
    const QByteArray own = "[Connection]\nServer=uzivatel\n";
    // "huge" begins with a valid key but is one byte over the bound, so the program's value holds.
    // "endless line" stays within it: 29 bytes of section and key, 7 of "Dlouhy=" and MaxFileBytes
    // - 100 of text make MaxFileBytes - 64, so the user's value is read. "junk lines" puts 20000
    // lines of "x" before the section, and "binary" has no key of its own to offer.
    const struct
    {
        const char* Name;
        QByteArray Content;
        qint64 Size; // the file is grown to it, 0 leaves it as written
        const char* Server;
    } cases[] = {
        {"huge", own, TacIniFiles::MaxFileBytes + 1, "program"},
        {"junk lines", QByteArray(20000, '\n').replace('\n', "x\n") + own, 0, "uzivatel"},
        {"binary", RandomBytes(32 * 1024), 0, "program"},
        {"endless line", own + "Dlouhy=" + QByteArray(TacIniFiles::MaxFileBytes - 100, 'x'), 0, "uzivatel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString user = dir.filePath(QString::fromUtf8(c.Name) + QStringLiteral(".ini"));
        WriteFile(user, c.Content);
        if (c.Size > 0)
            GrowFile(user, c.Size);
        EXPECT_EQ(TacIniFiles(program, user).Value(QStringLiteral("Connection/Server")).toString(),
                  QString::fromUtf8(c.Server));
    }
}
