/*
 * Checks where the system password comes from: the environment first, then a file beside the
 * settings, then a built-in default. Each test redirects the user settings to a temporary folder,
 * so the user's own file is neither read nor changed.
 */
#include "TestFolders.h"
#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_Utils.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kis::test::EnvOverride;

namespace {

class SystemPasswordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The password file's path follows the settings path, so this must come before any use of
        // it. A variable inherited from the environment would override the file and is removed.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        qunsetenv(SystemPasswordVariable);
    }
    // The logger is a local of the test body and is gone by now, so the default pointer must not
    // keep its address.
    void TearDown() override { SetDefaultLogger(nullptr); }

    void WritePasswordFile(const QByteArray& content, QFileDevice::Permissions permissions)
    {
        kis::test::WriteFile(SystemPasswordFileName(), content);
        QFile::setPermissions(SystemPasswordFileName(), permissions);
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SystemPasswordTest, FileBesideTheSettingsIsReadOnlyWhenPrivateToItsOwner)
{
    EXPECT_TRUE(SystemPasswordFileName().startsWith(m_dir.path())) << SystemPasswordFileName().toStdString();
    EXPECT_EQ(SystemPassword(), QStringLiteral("masterkey"));

    WritePasswordFile("Tajne*Heslo\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The line end in the file is not part of the password.
    EXPECT_EQ(SystemPassword(), QStringLiteral("Tajne*Heslo"));

    TacLogger logger;
    logger.SetFileName(m_dir.filePath(QStringLiteral("test.log")));
    logger.SetEnabled(true);
    SetDefaultLogger(&logger);
    // Read permission for others is enough to have the file ignored: the default is returned, and
    // the log mentions the function but not the content.
    WritePasswordFile("Tajne*Heslo\n",
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(SystemPassword(), QStringLiteral("masterkey"));
    // Writes the log out before its file is read.
    logger.SaveLog();
    const QByteArray log = kis::test::ReadFile(logger.FileName());
    EXPECT_TRUE(log.contains("SystemPassword")) << log.toStdString();
    EXPECT_FALSE(log.contains("Tajne")) << log.toStdString();
}

TEST_F(SystemPasswordTest, EnvironmentComesFirst)
{
    WritePasswordFile("zeSouboru", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EnvOverride password(SystemPasswordVariable, QStringLiteral("zProstredi"));
    EXPECT_EQ(SystemPassword(), QStringLiteral("zProstredi"));
}
