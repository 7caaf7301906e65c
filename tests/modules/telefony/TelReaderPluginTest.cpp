/*
 * Checks how a call list gets its reader class from a plugin package, and what it does when the
 * package, the class or the reader fails. Each test writes a small data file, copies the test
 * plugin into temporary folders and names class and package in an XML description. SetPluginFolder
 * has to come before ImportFromFile, which loads the package and reads the lines. The outcome
 * shows in the return value, the number of calls and the messages passed to OnReadError.
 */
#include "TelTestSupport.h"

#include "telefony/core/tel_u_calllist.h"
#include "telefony/core/tel_u_readerclasses.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace telefony;

namespace {

// The package name goes into the attribute unescaped, so it must not contain a quote or "&".
// Columns and options stay empty, as the calls come from the plugin's reader.
QByteArray PluginDescription(const QString& package)
{
    return teltest::PbxDescription(
        QStringLiteral(R"(<parser class="TTelTestReader" package="%1"><columns/><options/></parser>)")
            .arg(package));
}

} // namespace

TEST(TelReaderPlugins, LoadedOnlyFromTheProgramsPluginFolder)
{
    QTemporaryDir data;
    QTemporaryDir plugins;
    QTemporaryDir elsewhere;
    const QString file = teltest::WriteFile(data, QStringLiteral("calls.txt"), "601111111\n602222222\n");
    // The same working plugin is used in every place, so a refusal can only be due to where it
    // lies.
    ASSERT_TRUE(QFile::copy(QStringLiteral(TEL_TEST_PLUGIN), data.filePath(QStringLiteral("Beside.bpl"))));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TEL_TEST_PLUGIN), elsewhere.filePath(QStringLiteral("Outside.bpl"))));
    // The link itself lies in the plugin folder; only its target is outside, so comparing the
    // unresolved path would not be enough.
    ASSERT_TRUE(QFile::link(elsewhere.filePath(QStringLiteral("Outside.bpl")),
                            plugins.filePath(QStringLiteral("Link.bpl"))));

    // A package beside the data file, a path out of the folder and a link out of it are never loaded.
    const QString refused[] = {QStringLiteral("Beside.bpl"),
                               QStringLiteral("../") + QFileInfo(elsewhere.path()).fileName() +
                                   QStringLiteral("/Outside.bpl"),
                               elsewhere.filePath(QStringLiteral("Outside.bpl")), QStringLiteral("Link.bpl")};
    // A new list for each package keeps the error count at one per refusal.
    for (const QString& package : refused) {
        TTelPbxCallList list(PluginDescription(package));
        list.SetPluginFolder(plugins.path());
        QStringList errors;
        list.OnReadError = [&](const QString& message) { errors.append(message); };
        EXPECT_FALSE(list.ImportFromFile(file)) << package.toStdString();
        EXPECT_EQ(errors.size(), 1) << package.toStdString();
    }
    // Must be asked before the import below, which succeeds only by finding this class.
    EXPECT_FALSE(FindReaderClass(QStringLiteral("TTelTestReader"))) << "a refused package was loaded";

    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TEL_TEST_PLUGIN), plugins.filePath(QStringLiteral("Readers.bpl"))));
    TTelPbxCallList list(PluginDescription(QStringLiteral("Readers.bpl")));
    list.SetPluginFolder(plugins.path());
    ASSERT_TRUE(list.ImportFromFile(file));
    ASSERT_EQ(list.GetCount(), 2);
    // Calls are counted from zero, so index 1 is the second line.
    EXPECT_EQ(list.GetCall(1).DestNumber, QStringLiteral("602222222"));
}

// The package is in the right folder, so the missing class alone makes the import fail.
TEST(TelReaderPlugins, UnknownClassInALoadedPackageFailsTheImport)
{
    QTemporaryDir data;
    QTemporaryDir plugins;
    const QString file = teltest::WriteFile(data, QStringLiteral("calls.txt"), "601111111\n");
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TEL_TEST_PLUGIN), plugins.filePath(QStringLiteral("Readers.bpl"))));
    TTelPbxCallList list(teltest::PbxDescription(
        QStringLiteral(R"(<parser class="TTelOtherReader" package="Readers.bpl"/>)")));
    list.SetPluginFolder(plugins.path());
    EXPECT_FALSE(list.ImportFromFile(file));
}

TEST(TelReaderPlugins, PluginErrorDropsItsLineAndAReaderThatStaysPutIsStopped)
{
    QTemporaryDir data;
    QTemporaryDir plugins;
    const QString file =
        teltest::WriteFile(data, QStringLiteral("calls.txt"), "601111111\nchyba\n602222222\n");
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TEL_TEST_PLUGIN), plugins.filePath(QStringLiteral("Readers.bpl"))));

    TTelPbxCallList list(PluginDescription(QStringLiteral("Readers.bpl")));
    list.SetPluginFolder(plugins.path());
    QStringList errors;
    list.OnReadError = [&](const QString& message) { errors.append(message); };
    // One bad line among three does not fail the import: two calls and one message remain.
    ASSERT_TRUE(list.ImportFromFile(file));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(errors.size(), 1);

    // A reader that fails on its first line without getting past it would be asked forever.
    TTelPbxCallList stuck(teltest::PbxDescription(
        QStringLiteral(R"(<parser class="TTelStuckReader" package="Readers.bpl"/>)")));
    stuck.SetPluginFolder(plugins.path());
    // Both lists report into the same errors, so the first one's message has to go before counting
    // again.
    errors.clear();
    stuck.OnReadError = [&](const QString& message) { errors.append(message); };
    EXPECT_FALSE(stuck.ImportFromFile(file));
    EXPECT_EQ(stuck.GetCount(), 0);
    // An ASSERT, because the next line reads errors[1]. That second message reports that the
    // reader did not move on.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[1].contains(QStringLiteral("neposunula"))) << errors[1].toStdString();
}
