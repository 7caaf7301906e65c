/*
 * Runs a module's loading work in its own thread while the module's thread serves the calls it
 * hands over. Synchronize queues a call under m_mutex, RunSynchronizedCalls executes it, and
 * m_callDone wakes the waiting caller. The queue is emptied from the event loop and also from
 * WaitForLoading, so a thread waiting for the loader cannot block a loader that waits for it.
 */
#include "ac_DataModule.h"

#include "ac_Dialogs.h"
#include "appframe/centre/ac_CentreLink.h"
#include "appframe/runtime/ac_ExceptionInfo.h"

#include <QDeadlineTimer>
#include <QThread>

#include <exception>

// Lives on the stack of the waiting Synchronize; the queue's pointer stays valid because that call
// returns only after Done is set.
struct TacDataModule::SynchronizedCall
{
    std::function<void()> Method;
    std::exception_ptr Error;
    bool Done = false;
};

TacDataModule::TacDataModule(QObject* owner, const TVarList* parameters, const TVarList* internalParameters)
    : QObject(owner)
{
    m_parameters.Assign(parameters);
    m_internalParameters.Assign(internalParameters);
    if (const auto* module = dynamic_cast<const TacModuleCentreLink*>(owner))
        m_logger = module->Logger();
    if (!m_logger)
        m_logger = DefaultLogger();
}

TacDataModule::~TacDataModule()
{
    BeforeDestruction();
}

void TacDataModule::AfterConstruction()
{
    if (OnCreate)
        OnCreate(this);
    // Set before the thread starts, since the thread itself clears the flag and a later store
    // could overwrite that.
    m_executing = true;
    m_loadingThread.reset(QThread::create([this] { RunLoading(); }));
    connect(m_loadingThread.get(), &QThread::finished, this, &TacDataModule::LoadingFinished,
            Qt::QueuedConnection);
    m_loadingThread->start();
}

void TacDataModule::BeforeDestruction()
{
    if (m_destroying)
        return;
    m_destroying = true;
    WaitForLoading();
}

void TacDataModule::WaitForLoading()
{
    // The loading thread would wait for itself forever.
    if (!m_loadingThread || QThread::currentThread() == m_loadingThread.get())
        return;
    // Waits in slices of 5 ms and serves handed-over calls in between.
    while (!m_loadingThread->wait(QDeadlineTimer(5)))
        RunSynchronizedCalls();
    RunSynchronizedCalls();
}

QString TacDataModule::ErrorMessage() const
{
    QMutexLocker lock(&m_mutex);
    return m_errorMessage;
}

void TacDataModule::RunLoading()
{
    FireOnMainThread(OnBeforeInit);
    try {
        DataModuleThread();
    } catch (const std::exception& e) {
        ShowErrorMessage(ExceptionMessage(e));
    } catch (...) {
    }
    FireOnMainThread(OnAfterInit);
    // Cleared after OnAfterInit, so its handler still sees Executing as true.
    m_executing = false;
}

void TacDataModule::FireOnMainThread(const TNotifyEvent& event)
{
    if (!event)
        return;
    try {
        Synchronize([this, &event] {
            try {
                event(this);
            } catch (const std::exception& e) {
                HandleApplicationException(this, e);
            }
        });
    } catch (...) {
    }
}

void TacDataModule::LoadingFinished()
{
    if (!m_loadingThread || m_destroying)
        return;
    m_loadingThread->wait();
    m_loadingThread.reset();
    if (m_autoClose)
        deleteLater();
}

void TacDataModule::ShowErrorMessage(const QString& text)
{
    {
        QMutexLocker lock(&m_mutex);
        m_errorMessage = text;
    }
    Synchronize([text] {
        if (TacCentreLink* centre = CentreLink())
            centre->ShowErrorMessage(text);
        else
            acShowMessage(text);
    });
}

void TacDataModule::Synchronize(const std::function<void()>& method)
{
    // On the module's own thread, waiting would block the very thread that has to run the call.
    if (QThread::currentThread() == thread()) {
        method();
        return;
    }
    SynchronizedCall call{method, nullptr, false};
    {
        QMutexLocker lock(&m_mutex);
        m_pendingCalls.push_back(&call);
    }
    // One run empties the whole queue, so a later queued run may find nothing to do.
    QMetaObject::invokeMethod(this, &TacDataModule::RunSynchronizedCalls, Qt::QueuedConnection);
    {
        QMutexLocker lock(&m_mutex);
        // wakeAll also wakes the callers of other calls, so each checks its own flag again.
        while (!call.Done)
            m_callDone.wait(&m_mutex);
    }
    if (call.Error)
        std::rethrow_exception(call.Error);
}

void TacDataModule::RunSynchronizedCalls()
{
    for (;;) {
        SynchronizedCall* call = nullptr;
        {
            QMutexLocker lock(&m_mutex);
            if (m_pendingCalls.empty())
                return;
            call = m_pendingCalls.front();
            m_pendingCalls.pop_front();
        }
        try {
            call->Method();
        } catch (...) {
            call->Error = std::current_exception();
        }
        // The error is stored before Done is set. Once the lock is released the waiting caller may
        // destroy the record, so it must not be touched after that.
        QMutexLocker lock(&m_mutex);
        call->Done = true;
        m_callDone.wakeAll();
    }
}

const QMetaObject* TacDataModule::GetClass(const QString& className) const
{
    if (TacCentreLink* centre = CentreLink())
        return centre->GetClass(className, false);
    return FindClass(className);
}
