#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QSplashScreen;
class TacAppCentre;
class TfrmMain;
class TrpsImageList;
class TrpsProgressManager;

namespace kestrovan {

// The desktop program's start: one running instance, the application centre, the settings database
// of a new installation, the login, the configuration wizard while no company database exists, the
// choice of company database, the modules and the main window.
class TKestrovanHost : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString ProgramPath; // the program folder
        QString DataFolder;  // where the embedded engine's databases live
        QString IniFile{};   // the connection settings; empty: KestrovanIS.ini beside the program
    };

    explicit TKestrovanHost(Options options);
    ~TKestrovanHost() override;

    // Up to the main window; False when the user gave up or the start failed (the reason was
    // shown).
    bool Start();
    TacAppCentre* Centre() const { return m_centre.get(); }
    TfrmMain* MainWindow() const { return m_mainWindow.get(); }

private:
    bool Login();
    // With a server that holds no settings database yet: offers to make it there. False when
    // there is still none.
    bool SetUpServer(const QString& user, const QString& password);
    // While no company database is registered, an administrator makes the first one with the
    // configuration wizard. False when there is still none.
    bool EnsureCompanyDatabase();
    void ShowSplash(const QString& text);
    // The splash tells the centre's steps from the login until the main window shows.
    void FollowOnSplash();
    void EndSplash();
    // The user's placement of the main window, shown and active.
    void ShowMainWindow();
    QString UpdateArchive() const;
    // Asks for a company database (unless there is only one) and connects it.
    bool ConnectCompany();
    // Starts the updater in update mode: it copies the program files the centre wrote once the
    // program has ended, and starts it again.
    void HandOverProgramFiles() const;
    int ChooseCompanyDatabase();
    void ChangeDatabase();
    void Logout();
    void Announce(const QString& text);

    Options m_options;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<TacAppCentre> m_centre;
    std::unique_ptr<TrpsImageList> m_imageList;
    std::unique_ptr<TrpsProgressManager> m_progressManager;
    std::unique_ptr<TfrmMain> m_mainWindow;
    std::unique_ptr<QSplashScreen> m_splash;
    QString m_server;
    int m_port = 0;
};

} // namespace kestrovan
