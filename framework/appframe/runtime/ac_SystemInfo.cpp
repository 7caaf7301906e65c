/*
 * Keeps one computer-facts object and one program-facts object for the whole process, created on
 * demand under a shared mutex. Both accessors run the initialisation on each call, and references
 * they returned end with FinalizeSystem.
 */
#include "ac_SystemInfo.h"

#include <QMutex>

#include <exception>

namespace {

QMutex systemMutex;
std::unique_ptr<TacWindowsInfo> windowsInfo;
std::unique_ptr<TacAppInfo> appInfo;

} // namespace

void InitializeSystem()
{
    QMutexLocker lock(&systemMutex);
    try {
        // Each object is tested separately, so a repeated call builds just what is still absent.
        if (!windowsInfo)
            windowsInfo = std::make_unique<TacWindowsInfo>();
        if (!appInfo)
            appInfo = std::make_unique<TacAppInfo>();
    } catch (const std::exception& e) {
        qWarning("AppInfo initialisation error : \n\n%s", e.what());
    }
}

void FinalizeSystem()
{
    QMutexLocker lock(&systemMutex);
    appInfo.reset();
    windowsInfo.reset();
}

TacWindowsInfo& WindowsInfo()
{
    InitializeSystem();
    return *windowsInfo;
}

TacAppInfo& AppInfo()
{
    InitializeSystem();
    return *appInfo;
}
