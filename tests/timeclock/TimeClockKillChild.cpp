// A time clock killed while an activity runs: logs in as Novák on the company database of the data
// folder given, starts the activity "Porada", saves its slice as the minute does, says "STOPPED" and
// stops itself for the test to kill it.
#include "dm_Connection.h"
#include "u_AppCore.h"
#include "vpr_frm_Stopky.h"

#include "appframe/db/ac_Query.h"

#include "data/DataSet.h"
#include "data/Field.h"
#include "fb/Client.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3)
        return 2;
    kis::fb::Client::PrepareEnvironment(arguments[2], arguments[1]);
    const QTemporaryDir settings;
    TAppCore::SetUserSettingsFile(QDir(settings.path()).filePath(QStringLiteral("TimeClock.conf")));
    TdmConnection connection;
    TAppCore core(connection, arguments[2]);
    core.SetDataFolder(arguments[1]);
    core.UserName = QStringLiteral("novak");
    core.DatabaseName = QStringLiteral("Demo");
    TVprFrmStopky window;
    if (!window.Start())
        return 3;
    const kis::data::DataSet& rows = *window.qStopky();
    const int popis = rows.FieldByName(QStringLiteral("POPIS")).FieldNo();
    for (int row = 0; row < rows.RecordCount(); ++row)
        if (rows.ValueAt(row, popis).AsString() == QLatin1String("Porada"))
            window.ChooseTrayActivity(
                rows.ValueAt(row, rows.FieldByName(QStringLiteral("ID")).FieldNo()).AsInt());
    if (!window.Running().IsRunning)
        return 4;
    window.MinuteTick();
    std::printf("STOPPED\n");
    std::fflush(stdout);
    std::raise(SIGSTOP);
    return 0;
}
