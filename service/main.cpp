// The call-import service KestrovanISService: imports the calls of PBXs into the company databases
// without a user. Started without switches it runs in the foreground (systemd starts it so, and
// learns through sd_notify when it is up); "start" and "stop" start and stop its systemd unit.
#include "SystemService.h"

#include "fb/Client.h"
#include "kis/BuildInfo.h"
#include "process/TerminationSignals.h"

#include <QCoreApplication>
#include <QProcess>

#include <systemd/sd-daemon.h>

namespace {

constexpr char UnitName[] = "ISService.service";

// A switch is a word after "-", "--" or "/" (or alone), compared without regard to case.
bool HasSwitch(const QStringList& arguments, QLatin1String name)
{
    for (QString argument : arguments) {
        if (argument.startsWith(QLatin1String("--")))
            argument.remove(0, 2);
        else if (argument.startsWith(u'-') || argument.startsWith(u'/'))
            argument.remove(0, 1);
        if (argument.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Asks systemd to start or stop the service's unit; what it answers is not reported.
void ControlUnit(const QString& verb)
{
    QProcess::execute(QStringLiteral("systemctl"), {verb, QString::fromLatin1(UnitName)});
}

// Whether the service stops because the system shuts down: systemd then says "stopping".
bool SystemIsShuttingDown()
{
    QProcess systemctl;
    systemctl.start(QStringLiteral("systemctl"), {QStringLiteral("is-system-running")});
    if (!systemctl.waitForFinished(5000))
        return false;
    return systemctl.readAllStandardOutput().trimmed() == "stopping";
}

} // namespace

int main(int argc, char* argv[])
{
    kis::process::TerminationSignals::Block();
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrovan"));
    QCoreApplication::setApplicationName(QStringLiteral("KestrovanISService"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KIS_VERSION));

    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool stop = HasSwitch(arguments, QLatin1String("stop"));
    const bool start = HasSwitch(arguments, QLatin1String("start"));
    if (stop)
        ControlUnit(QStringLiteral("stop"));
    if (start)
        ControlUnit(QStringLiteral("start"));
    if (stop || start)
        return 0;

    // The same Firebird root and lock folder as the desktop program: both work on one database.
    kis::fb::Client::PrepareEnvironment(QCoreApplication::applicationDirPath());
    const kis::process::TerminationSignals termination;
    isservice::TISService service(QCoreApplication::applicationFilePath());
    service.ServiceStart();
    sd_notify(0, "READY=1");
    QCoreApplication::exec();
    sd_notify(0, "STOPPING=1");
    if (SystemIsShuttingDown())
        service.ServiceShutdown();
    else
        service.ServiceStop();
    return 0;
}
