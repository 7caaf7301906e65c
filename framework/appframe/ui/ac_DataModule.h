#pragma once

#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_NotifyEvent.h"
#include "appframe/runtime/ac_VarList.h"

#include <QMutex>
#include <QObject>
#include <QWaitCondition>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>

class QThread;

// The base of every data module: two parameter lists (copies of the caller's) and a loading
// thread started right after construction, which fires OnBeforeInit on the main thread, runs
// DataModuleThread in the thread and fires OnAfterInit on the main thread. With AutoClose the
// module frees itself once the thread has ended. Destroying the module waits for the thread.
// Create it with CreateComponent (ac_Component.h).
class TacDataModule : public QObject, public TacLoggerProvider
{
    Q_OBJECT

public:
    explicit TacDataModule(QObject* owner = nullptr, const TVarList* parameters = nullptr,
                           const TVarList* internalParameters = nullptr);
    ~TacDataModule() override;

    void AfterConstruction();
    void BeforeDestruction();

    TVarList& Parameters() { return m_parameters; }
    TVarList& InternalParameters() { return m_internalParameters; }
    TacLogger* Logger() const override { return m_logger; }

    bool AutoClose() const { return m_autoClose; }
    void SetAutoClose(bool value) { m_autoClose = value; }
    // True while the loading thread runs.
    bool Executing() const { return m_executing; }
    bool GetExecuting() const { return Executing(); }
    // The last text given to ShowErrorMessage.
    QString ErrorMessage() const;

    TNotifyEvent OnBeforeInit;
    TNotifyEvent OnAfterInit;
    TNotifyEvent OnCreate;

    // The loading work; runs in the loading thread. Whatever it does with windows goes through
    // Synchronize.
    virtual void DataModuleThread() {}
    // Shows the text as an error on the main thread (from any thread).
    virtual void ShowErrorMessage(const QString& text);
    // Runs the method on the main thread and waits for it; an error it raises comes back here.
    void Synchronize(const std::function<void()>& method);
    const QMetaObject* GetClass(const QString& className) const;

    // Blocks until the loading thread has ended; calls it hands to the main thread meanwhile run.
    void WaitForLoading();

private:
    struct SynchronizedCall;

    void RunLoading();
    void FireOnMainThread(const TNotifyEvent& event);
    void RunSynchronizedCalls();
    void LoadingFinished();

    TVarList m_parameters;
    TVarList m_internalParameters;
    TacLogger* m_logger = nullptr;
    bool m_autoClose = false;
    bool m_destroying = false;
    std::atomic<bool> m_executing{false};
    std::unique_ptr<QThread> m_loadingThread;

    mutable QMutex m_mutex;
    QWaitCondition m_callDone;
    std::deque<SynchronizedCall*> m_pendingCalls;
    QString m_errorMessage;
};
