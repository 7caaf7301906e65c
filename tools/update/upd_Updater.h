#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// What the updater does for a command line.
enum class TUpdaterMode
{
    None,     // no parameters: nothing
    Update,   // the program's path: copy the update folder over the program folder, start it
    Restart,  // the program's path and "-r": wait until it has ended and start it again
    BadParams // three or more parameters
};

// The updater's work: waits until the application has ended and its files are free, copies the
// update folder over the program folder and starts the application again.
class TUpdater : public QObject
{
    Q_OBJECT
public:
    // Messages are shown over `window` (may be null).
    explicit TUpdater(QWidget* window = nullptr);

    static TUpdaterMode DispatchByParams(const QStringList& params);
    // Runs the mode for the parameters (without the program's own name); the command line is
    // what a message about wrong parameters quotes.
    void RunMode(const QStringList& params, const QString& commandLine);

    bool UpdateApplication(const QString& programPath);
    bool RestartApplication(const QString& programPath);

    // Busy while the application's lock is held or, with a lock list, while one of its files is
    // not free (that file is then BusyFile).
    bool IsApplicationBusy(const QStringList* lockList);
    const QString& BusyFile() const { return m_busyFile; }

    // The waits: first one, then up to MaxWaitSteps of WaitStep milliseconds (tests shorten them).
    void SetWaits(int firstWaitMs, int waitStepMs, int maxWaitSteps);

    std::function<void(const QString&)> OnStatusText;

private:
    void SetStatusText(const QString& text);
    void ComputePaths(const QString& programPath);
    // False when the application is still busy after the last step.
    bool WaitForApplication(const QStringList* lockList);
    void StartApplication();
    void ShowMessage(const QString& text);
    void ShowErrorBox(const QString& text);
    // A copy cut short that cannot be finished nor undone: what to do by hand.
    void ShowStuckCopy(const QString& failure);

    QPointer<QWidget> m_window;
    QString m_programPath;
    QString m_programFolder;
    QString m_updateFolder;
    QString m_busyFile;
    int m_firstWaitMs = 1000;
    int m_waitStepMs = 200;
    int m_maxWaitSteps = 400;
    int m_counter = 0;
};
