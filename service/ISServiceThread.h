#pragma once

#include <QString>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>

namespace isservice {

class TISService;

// The base of every worker of the service: it ties the worker to the service for the log and the
// configuration, and lets the service end it at any moment of a wait.
class TISServiceThread : public QThread
{
public:
    ~TISServiceThread() override;

    // Tells the run loop to end; a wait in progress returns at once. A database call or an
    // import in progress is finished first.
    void Terminate();
    bool Terminated() const { return m_terminated.load(); }
    // Ends a wait of the thread that lets itself be woken (Sleep with `wakeable`) early.
    void Wake();

    void Log(const QString& text) const;
    void Log(const QString& text, const std::exception& error) const;
    QString ReadConfigString(const QString& section, const QString& key,
                             const QString& defaultValue = {}) const;
    // The value of a connection named in section "connections"; nullopt when it has none.
    std::optional<QString> GetConnection(const QString& name) const;

protected:
    explicit TISServiceThread(TISService* service);

    TISService* Service() const { return m_service; }
    // Waits up to `ms` milliseconds, or until Wake when `wakeable`; false when the thread was told to
    // end meanwhile.
    bool Sleep(int ms, bool wakeable = false);
    // The period loop of the scheduler and the PBX thread: the work runs when more than `periodMs`
    // have passed since the end of its previous run (the first run counts as ended when the
    // system started), about every 100 ms a pass runs `perPass`.
    void RunPeriodLoop(qint64 periodMs, const std::function<void()>& work,
                       const std::function<void()>& perPass = {});
    // The period of a worker: key "period" of its section in milliseconds, else `defaultMs`.
    qint64 PeriodOf(const QString& section, qint64 defaultMs) const;

private:
    TISService* m_service;
    std::atomic<bool> m_terminated{false};
    bool m_woken = false; // guarded by m_waitLock
    std::mutex m_waitLock;
    std::condition_variable m_wait;
};

} // namespace isservice
