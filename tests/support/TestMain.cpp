// Test executables run with an offscreen application object and the program folder's Firebird root.
#include "TestEnvironment.h"

#include "fb/Client.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    kis::fb::Client::PrepareEnvironment(kis::test::ProgramDir());
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
