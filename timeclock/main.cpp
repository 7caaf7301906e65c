// The time clock "Stopky": login, the choice of the company database and the window in the tray.
#include "dm_Connection.h"
#include "u_AppCore.h"
#include "u_Application.h"
#include "vpr_frm_DBList.h"
#include "vpr_frm_Prihlaseni.h"
#include "vpr_frm_Stopky.h"

#include "fb/Client.h"
#include "process/TerminationSignals.h"

#include <QApplication>
#include <QDir>

#include <memory>

int main(int argc, char* argv[])
{
    // Before anything starts a thread: the embedded engine would otherwise take SIGTERM and SIGINT
    // itself, cut the connection and leave the program running without it.
    kis::process::TerminationSignals::Block();
    QApplication application(argc, argv);
    const kis::process::TerminationSignals termination;
    SetUpTimeClockApplication();
    // Hidden in the tray the window is no reason to end; "Konec" ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    const QString programFolder = QApplication::applicationDirPath();
    QDir::setCurrent(programFolder);
    // The same data and lock folder as the desktop program, so both share the databases safely.
    kis::fb::Client::PrepareEnvironment(programFolder, kis::fb::Client::DefaultDataFolder());

    TdmConnection connection;
    TAppCore core(connection, programFolder);
    {
        TVprFrmPrihlaseni login;
        if (login.exec() != QDialog::Accepted)
            return 0;
        core.UserName = login.UserName();
        core.Password = login.Password();
        core.Server = login.Server();
        core.Port = login.Port();
    }
    bool goOn = false;
    try {
        TVprFrmDBList choice;
        goOn = choice.Decided() ? !core.DatabaseName.isEmpty() : choice.exec() == QDialog::Accepted;
    } catch (const std::exception& error) {
        core.ShowError(error, QString());
    }
    if (!goOn)
        return 0;
    int result = 0;
    try {
        TVprFrmStopky window;
        QObject::connect(&window, &TVprFrmStopky::Closed, &application, &QApplication::quit,
                         Qt::QueuedConnection);
        window.show();
        result = QApplication::exec();
        // "Konec", a termination signal or the session's end: the time up to now is kept.
        window.EndWork();
    } catch (const std::exception& error) {
        core.ShowError(error, QString::fromUtf8(error.what()));
    }
    return result;
}
