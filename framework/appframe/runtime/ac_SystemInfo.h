#pragma once

#include <QLockFile>
#include <QMap>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TacWindowsInfo;

// A switch such as "nu" or "sm": a parameter "-name" or "/name", any case.
bool FindCmdLineSwitch(const QStringList& params, const QString& name);

using TacEndSessionNotify = std::function<void(TacWindowsInfo& sender, bool& allowExit)>;

// Facts about the computer: name, user, address, operating system, folders and memory.
class TacWindowsInfo
{
public:
    TacWindowsInfo();
    ~TacWindowsInfo();
    TacWindowsInfo(const TacWindowsInfo&) = delete;
    TacWindowsInfo& operator=(const TacWindowsInfo&) = delete;

    void Refresh();
    void RefreshMemoryStatus();

    const QString& ComputerName() const { return m_computerName; }
    const QString& UserName() const { return m_userName; }
    // The last IPv4 address of the computer's host name; "<Unknown>" when there is none.
    const QString& IPAddress() const { return m_ipAddress; }
    // "Linux v6.1.0 Debian GNU/Linux 12 (bookworm)"
    const QString& VersionText() const { return m_versionText; }
    // "NAME=value" lines; the administrator password variable shows masked.
    const QStringList& Environment() const { return m_environment; }
    // "1920 x 1080 (24 bits)" per distinct screen mode.
    const QStringList& DisplayModes() const { return m_displayModes; }

    // With a trailing "/".
    const QString& TempDir() const { return m_tempDir; }
    const QString& HomeDir() const { return m_homeDir; }
    // The user's standard folders under their system names: "Desktop", "Personal",
    // "My Pictures", "Fonts", "AppData", "Local AppData", "Cache", "Programs", "Common AppData".
    QString Folder(const QString& name) const { return m_folders.value(name); }
    const QMap<QString, QString>& Folders() const { return m_folders; }

    // "42 %", and sizes in kilobytes such as "16 318 024 Ko".
    const QString& MemoryLoad() const { return m_memoryLoad; }
    const QString& TotalPhys() const { return m_totalPhys; }
    const QString& AvailPhys() const { return m_availPhys; }
    const QString& TotalPageFile() const { return m_totalPageFile; }
    const QString& AvailPageFile() const { return m_availPageFile; }
    const QString& TotalVirtual() const { return m_totalVirtual; }
    const QString& AvailVirtual() const { return m_availVirtual; }

    // Asked when the desktop session wants to end; clearing allowExit asks the session to wait.
    TacEndSessionNotify OnEndSession;

private:
    QString m_computerName, m_userName, m_ipAddress, m_versionText;
    QStringList m_environment, m_displayModes;
    QString m_tempDir, m_homeDir;
    QMap<QString, QString> m_folders;
    QString m_memoryLoad, m_totalPhys, m_availPhys, m_totalPageFile, m_availPageFile, m_totalVirtual,
        m_availVirtual;
    QMetaObject::Connection m_sessionConnection;
};

enum TacAppPriority
{
    pcHigh,
    pcIdle,
    pcNormal,
    pcRealtime
};

// Facts about the running program: file, folders, version, title and command line.
class TacAppInfo
{
public:
    TacAppInfo();
    ~TacAppInfo();
    TacAppInfo(const TacAppInfo&) = delete;
    TacAppInfo& operator=(const TacAppInfo&) = delete;

    // There is no development environment to detect here; the centre sets its developer mode.
    bool RunningInIDE() const { return false; }
    // Command-line parameters 1 to n.
    const QStringList& Params() const { return m_params; }
    bool FindCmdLineSwitch(const QString& name) const { return ::FindCmdLineSwitch(m_params, name); }
    bool NoUpdateSwitch() const { return FindCmdLineSwitch(QStringLiteral("nu")); }
    bool ServiceModeSwitch() const { return FindCmdLineSwitch(QStringLiteral("sm")); }

    // The application's display name.
    QString Title() const;
    QString TitleAndVersion() const { return Title() + u' ' + FileVersion(); }
    // The program's name in problem reports: its title unless the program names itself otherwise.
    QString ReportTitle() const { return m_reportTitle.isEmpty() ? Title() : m_reportTitle; }
    void SetReportTitle(const QString& title) { m_reportTitle = title; }
    // "major.minor.release" of the build.
    QString FileVersion() const;

    const QString& ExeName() const { return m_exeName; }
    const QString& ExeExt() const { return m_exeExt; }
    // The program's folder with a trailing "/".
    const QString& ExePath() const { return m_exePath; }
    const QString& ParentPath() const { return m_parentPath; }

    // Nice values: high -10, idle 19, normal 0, real time -20. Raises EacException on failure.
    void SetPriority(TacAppPriority priority);
    TacAppPriority GetPriority() const;

    // Takes the lock "<title> Mutex For Only One Instance" for the life of this object. True
    // when another instance holds it already (or it cannot be made).
    bool TestOnlyOneInstance();

private:
    QStringList m_params;
    QString m_exeName, m_exeExt, m_exePath, m_parentPath;
    QString m_reportTitle;
    std::unique_ptr<QLockFile> m_instanceLock;
};

// The package-wide objects, created by InitializeSystem on first use.
void InitializeSystem();
void FinalizeSystem();
TacWindowsInfo& WindowsInfo();
TacAppInfo& AppInfo();
