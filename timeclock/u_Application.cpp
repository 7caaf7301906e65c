#include "u_Application.h"

#include "appframe/runtime/ac_SystemInfo.h"
#include "kis/BuildInfo.h"

#include <QApplication>
#include <QFileInfo>

void SetUpTimeClockApplication()
{
    // Reports name the program as its title read before "Stopky" was set: by its file's name.
    AppInfo().SetReportTitle(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    QApplication::setOrganizationName(QStringLiteral("Kestrovan"));
    QApplication::setApplicationName(QStringLiteral("TimeClock"));
    QApplication::setApplicationDisplayName(QStringLiteral("Stopky"));
    QApplication::setApplicationVersion(QStringLiteral(KIS_VERSION));
}
