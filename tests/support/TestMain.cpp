// Test executables run with an offscreen application object, the program folder's Firebird root,
// a runtime folder of their own (a running program's single-instance lock is not theirs) and a
// watchdog for modal windows that nothing answers.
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
    kis::fb::Client::PrepareEnvironment(kis::test::ProgramDir());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    kis::test::InstallModalWatchdog();
    return RUN_ALL_TESTS();
}
