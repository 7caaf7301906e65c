/*
 * Reads version records from files through two functions and through TacFileVersion. The functions
 * return text in every case tested, a version or an error message, and tell the two apart by the
 * optional ok flag; the class throws for a missing file instead.
 */
#include "TestFolders.h"
#include "appframe/runtime/ac_FileVersion.h"
#include "kis/BuildInfo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString VersionedFile = QStringLiteral(KIS_TEST_VERSIONED_FILE);

} // namespace

TEST(FileVersion, ReadsTheVersionRecordOfOurFiles)
{
    bool ok = false;
    EXPECT_EQ(GetFileVersion(VersionedFile, &ok), QStringLiteral("2.1.5"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(GetFileVersionWithBuildNumber(VersionedFile), QStringLiteral("2.1.5.300"));

    TacFileVersion version;
    version.SetFilename(VersionedFile);
    EXPECT_EQ(version.FileVersion(), QStringLiteral("2.1.5.300"));
    EXPECT_EQ(version.ProductVersion(), QStringLiteral("2.1.5"));
    EXPECT_EQ(version.StringValue(QStringLiteral("ProductName")), QStringLiteral("Kestrovan IS"));
    EXPECT_EQ(version.StringValue(QStringLiteral("FileDescription")), QStringLiteral("Test file"));

    // KIS_VERSION may have fewer or more than three parts: "2.1" is padded to "2.1.0", and a
    // fourth part is cut off by mid.
    QStringList build = QStringLiteral(KIS_VERSION).split(u'.');
    while (build.size() < 3)
        build << QStringLiteral("0");
    EXPECT_EQ(GetFileVersion(QStringLiteral(KIS_APPFRAME_FILE)), build.mid(0, 3).join(u'.'));
}

TEST(FileVersion, AFileWithoutVersionRecordHasEmptyParts)
{
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("readme.txt"));
    kis::test::WriteFile(text, "no version here");
    bool ok = false;
    // Three empty parts joined by two dots. A missing record is not an error, so ok is true.
    EXPECT_EQ(GetFileVersion(text, &ok), QStringLiteral(".."));
    EXPECT_TRUE(ok);
    EXPECT_EQ(GetFileVersion(QStringLiteral("/bin/sh"), &ok), QStringLiteral(".."));
    EXPECT_TRUE(ok);
}

TEST(FileVersion, MissingOrBrokenFilesReportAnError)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.so"));
    // Starts with the opposite of the expected value, so the check fails if the call leaves the
    // flag alone.
    bool ok = true;
    EXPECT_EQ(GetFileVersion(missing, &ok), QStringLiteral("Invalid file : %1 !").arg(missing));
    EXPECT_FALSE(ok);
    ok = true;
    EXPECT_EQ(GetFileVersionWithBuildNumber(dir.path(), &ok),
              QStringLiteral("Invalid file : %1 !").arg(dir.path()));
    EXPECT_FALSE(ok);

    const QString truncated = dir.filePath(QStringLiteral("truncated.so"));
    // The first 200 bytes make a file that exists but cannot be read as a whole, which gives a
    // different message from a missing one.
    kis::test::WriteFile(truncated, kis::test::ReadFile(VersionedFile).left(200));
    ok = true;
    EXPECT_EQ(GetFileVersion(truncated, &ok),
              QStringLiteral("Error on getting file informations : %1").arg(truncated));
    EXPECT_FALSE(ok);

    TacFileVersion version;
    EXPECT_THROW(version.SetFilename(missing), EFileVersionError);
}
