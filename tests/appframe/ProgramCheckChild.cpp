// Checks the program files against the settings database as a start does, and stops itself
// (SIGSTOP) before the change on the disk it is told, so that the test kills it there.
// Arguments: program folder, settings database, digest store, step. Prints "STOPPED" before it
// stops, or "DONE <ok> <updated>" when the check ended first.
#include "appframe/centre/ac_Update.h"
#include "appframe/db/ac_DBComponents.h"
#include "appframe/db/ac_ErrorDisplay.h"

#include <QApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 5)
        return 2;
    SetErrorDisplay([](const QString& text) { std::printf("ERROR %s\n", qPrintable(text)); });
    TacDatabase settings;
    settings.SetDatabaseName(arguments[2]);
    settings.SetParams({QStringLiteral("user_name=SYSDBA")});
    auto* transaction = new TacTransaction(&settings); // owned by the connection
    transaction->SetDefaultDatabase(&settings);
    settings.SetDefaultTransaction(transaction);
    settings.Open();
    TacUpdate update;
    update.SetProgramFolder(arguments[1]);
    update.SetDigestStore(arguments[3]);
    update.SetSettings(&settings);
    const int stopAt = arguments[4].toInt();
    update.OnStep = [stopAt](int step) {
        if (step != stopAt)
            return;
        std::puts("STOPPED");
        std::fflush(stdout);
        std::raise(SIGSTOP);
    };
    update.SetActive(true);
    bool ok = false;
    bool updated = false;
    update.Update(ok, updated);
    std::printf("DONE %d %d\n", ok, updated);
    return 0;
}
