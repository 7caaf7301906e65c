#include "StoppableCall.h"

#include "Attachment.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace kis::fb {

namespace {

// A call that ends within this time is only waited for: no notice, no events run meanwhile.
constexpr std::chrono::milliseconds NoticeDelay{1000};

WaitNoticeMaker& Maker()
{
    static WaitNoticeMaker maker;
    return maker;
}

} // namespace

// Counts a call among those that occupy its connection while it runs.
class OccupiedConnection
{
public:
    explicit OccupiedConnection(Attachment& database) : m_database(database) { ++m_database.m_occupied; }
    ~OccupiedConnection() { --m_database.m_occupied; }
    OccupiedConnection(const OccupiedConnection&) = delete;
    OccupiedConnection& operator=(const OccupiedConnection&) = delete;

private:
    Attachment& m_database;
};

namespace {

// One call on a thread of its own and what the waiting thread knows of it.
class RunningCall
{
public:
    RunningCall(Attachment& database, const std::function<void()>& call)
        : m_database(database), m_occupied(database)
    {
        m_thread = std::thread([this, &call] {
            std::exception_ptr failure;
            try {
                call();
            } catch (...) {
                failure = std::current_exception();
            }
            Finish(failure);
        });
    }

    ~RunningCall()
    {
        if (!m_thread.joinable())
            return;
        Stop(); // left early: the call must not outlive what it refers to
        m_thread.join();
    }

    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;

    // False when the call still runs after the time.
    bool WaitFor(std::chrono::milliseconds time)
    {
        std::unique_lock lock(m_mutex);
        return m_ended.wait_for(lock, time, [this] { return m_finished; });
    }

    // Runs the events of this thread until the call has ended. The loop also ends when the
    // application is told to end; the call is stopped then, and waited for.
    void AwaitResponsively(QEventLoop::ProcessEventsFlags flags)
    {
        QEventLoop loop;
        {
            std::lock_guard lock(m_mutex);
            if (m_finished)
                return;
            m_loop = &loop;
        }
        loop.exec(flags);
        bool finished = false;
        {
            std::lock_guard lock(m_mutex);
            m_loop = nullptr;
            finished = m_finished;
        }
        if (!finished) {
            Stop();
            std::unique_lock lock(m_mutex);
            m_ended.wait(lock, [this] { return m_finished; });
        }
    }

    // Cancels the statement the call runs; once is enough.
    void Stop()
    {
        std::lock_guard lock(m_mutex);
        if (m_finished || m_stopped)
            return;
        m_stopped = true;
        m_database.CancelOperation();
    }

    void Rethrow()
    {
        m_thread.join();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

private:
    void Finish(std::exception_ptr failure)
    {
        {
            std::lock_guard lock(m_mutex);
            m_failure = std::move(failure);
            m_finished = true;
            if (m_loop)
                QMetaObject::invokeMethod(m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        m_ended.notify_all();
    }

    Attachment& m_database;
    OccupiedConnection m_occupied;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_finished = false;
    bool m_stopped = false;
    std::exception_ptr m_failure;
    QEventLoop* m_loop = nullptr; // while the waiting thread runs its events
    std::thread m_thread;
};

} // namespace

bool OnMainThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

void SetWaitNoticeMaker(WaitNoticeMaker maker)
{
    Maker() = std::move(maker);
}

void RunStoppable(Attachment& database, const std::function<void()>& call)
{
    if (!Maker() || !OnMainThread()) {
        call();
        return;
    }
    RunningCall running(database, call);
    if (!running.WaitFor(NoticeDelay)) {
        const std::unique_ptr<WaitNotice> notice = Maker()([&running] { running.Stop(); });
        // The notice keeps the user's input to itself; without one, none is taken meanwhile.
        running.AwaitResponsively(notice ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    running.Rethrow();
}

void AwaitBeside(Attachment& database, const std::function<void()>& call)
{
    RunningCall running(database, call);
    running.AwaitResponsively(QEventLoop::AllEvents);
    running.Rethrow();
}

} // namespace kis::fb
