// The desktop program Kestrovan IS.
#include "Host.h"
#include "KestrovanApplication.h"

#include "appframe/centre/ac_AppCentre.h"
#include "fb/Client.h"
#include "kis/BuildInfo.h"
#include "process/TerminationSignals.h"

#include <QApplication>

// Runs the desktop application: names are set, the database client is prepared for the program and
// data folders, then the host starts and the event loop runs. Settings are saved afterwards if the
// centre is still connected.
int main(int argc, char* argv[])
{
    kis::process::TerminationSignals::Block();
    TKestrovanApplication application(argc, argv);
    const kis::process::TerminationSignals termination;
    QApplication::setOrganizationName(QStringLiteral("Kestrovan"));
    QApplication::setApplicationName(QStringLiteral("KestrovanIS"));
    QApplication::setApplicationDisplayName(QStringLiteral("Kestrovan IS"));
    QApplication::setApplicationVersion(QStringLiteral(KIS_VERSION));
    // The databases and their lock folder belong to the data folder, whichever program folder this is.
    const QString dataFolder = kis::fb::Client::DefaultDataFolder();
    kis::fb::Client::PrepareEnvironment(QApplication::applicationDirPath(), dataFolder);

    kestrovan::TKestrovanHost host({QApplication::applicationDirPath(), dataFolder});
    // A start that fails after a termination signal arrived counts as an orderly end and returns
    // 0; other failed starts return 1.
    if (!host.Start())
        return termination.Received() ? 0 : 1;
    const int result = QApplication::exec();
    if (TacAppCentre* centre = host.Centre(); centre && centre->Connected())
        centre->SaveSettings();
    return result;
}
