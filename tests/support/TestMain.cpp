// Test executables run with an offscreen application object, the program folder's Firebird root,
// runtime, data and configuration folders of their own (a running program's single-instance lock,
// the user's databases with their lock folder and his own settings are not theirs; child processes
// inherit them) and a watchdog for modal windows that nothing answers.
#include "ModalWatchdog.h"
#include "TestEnvironment.h"

#include "fb/Client.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QTemporaryDir runtime; // private to its owner, as the runtime folder must be
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    const QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    kis::fb::Client::PrepareEnvironment(kis::test::ProgramDir());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    kis::test::InstallModalWatchdog();
    return RUN_ALL_TESTS();
}
