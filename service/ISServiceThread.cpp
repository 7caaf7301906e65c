/*
 * Keeps a worker's waits interruptible and passes its log and configuration requests on to the
 * service. The terminate and wake flags are set under one mutex and announced through one
 * condition variable, on which Sleep waits; the period loop is built from such sleeps. Without a
 * service, logging does nothing and lookups come back empty.
 */
#include "ISServiceThread.h"

#include "SystemService.h"

#include <chrono>

namespace isservice {

namespace {

// Milliseconds since the system started.
qint64 Uptime()
{
    // A steady clock, so setting the system time neither delays nor hastens a period.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

TISServiceThread::TISServiceThread(TISService* service) : m_service(service) {}

TISServiceThread::~TISServiceThread()
{
    // A QThread must not be destroyed while it runs, so the end is requested before the wait for
    // it.
    Terminate();
    wait();
}

void TISServiceThread::Terminate()
{
    {
        // Though the flag is atomic, it is set under the lock: set between a sleeper's test and
        // its blocking, it would have its notification lost and the sleep would run its full time.
        const std::lock_guard lock(m_waitLock);
        m_terminated = true;
    }
    m_wait.notify_all();
}

void TISServiceThread::Wake()
{
    {
        const std::lock_guard lock(m_waitLock);
        m_woken = true;
    }
    m_wait.notify_all();
}

bool TISServiceThread::Sleep(int ms, bool wakeable)
{
    std::unique_lock lock(m_waitLock);
    m_wait.wait_for(lock, std::chrono::milliseconds(ms),
                    [&] { return m_terminated.load() || (wakeable && m_woken); });
    // A wake that comes before the sleep stays pending and ends the next wakeable one at once;
    // several merge into one. Other sleeps leave it pending.
    if (wakeable)
        m_woken = false;
    return !m_terminated.load();
}

void TISServiceThread::Log(const QString& text) const
{
    if (m_service)
        m_service->WriteLog(text);
}

void TISServiceThread::Log(const QString& text, const std::exception& error) const
{
    if (m_service)
        m_service->WriteLog(text, error);
}

QString TISServiceThread::ReadConfigString(const QString& section, const QString& key,
                                           const QString& defaultValue) const
{
    return m_service ? m_service->ReadConfigString(section, key, defaultValue) : QString();
}

std::optional<QString> TISServiceThread::GetConnection(const QString& name) const
{
    return m_service ? m_service->GetConnection(name) : std::nullopt;
}

qint64 TISServiceThread::PeriodOf(const QString& section, qint64 defaultMs) const
{
    bool ok = false;
    const qint64 period = ReadConfigString(section, QStringLiteral("period")).toLongLong(&ok);
    // A missing key, `10s`, `0` and `-5` all give the default.
    return ok && period > 0 ? period : defaultMs;
}

void TISServiceThread::RunPeriodLoop(qint64 periodMs, const std::function<void()>& work,
                                     const std::function<void()>& perPass)
{
    // With a period of 60000 ms, a system up for 10 minutes works in the first pass, one up for 20
    // s only once its uptime exceeds 60 s.
    qint64 previousEnd = 0;
    while (!Terminated()) {
        if (!Sleep(50))
            break;
        if (Uptime() - previousEnd > periodMs) {
            work();
            previousEnd = Uptime();
        }
        if (perPass)
            perPass();
        Sleep(50);
    }
}

} // namespace isservice
