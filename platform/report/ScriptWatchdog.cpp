#include "ScriptWatchdog.h"

#include <QJSEngine>

namespace kis::report {

ScriptWatchdog::ScriptWatchdog(QJSEngine& engine, std::chrono::milliseconds limit)
    : m_engine(engine), m_limit(limit), m_thread([this] { Watch(); })
{}

ScriptWatchdog::~ScriptWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void ScriptWatchdog::Arm()
{
    {
        std::lock_guard lock(m_mutex);
        m_deadline = std::chrono::steady_clock::now() + m_limit;
    }
    m_wake.notify_one();
}

void ScriptWatchdog::Disarm()
{
    std::lock_guard lock(m_mutex);
    m_deadline = std::chrono::steady_clock::time_point::max();
}

bool ScriptWatchdog::TakeInterrupted()
{
    std::lock_guard lock(m_mutex);
    const bool interrupted = m_interrupted;
    m_interrupted = false;
    if (interrupted)
        m_engine.setInterrupted(false);
    return interrupted;
}

void ScriptWatchdog::Watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_deadline == std::chrono::steady_clock::time_point::max()) {
            m_wake.wait(lock);
            continue;
        }
        if (m_wake.wait_until(lock, m_deadline) == std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= m_deadline) {
            m_interrupted = true;
            m_deadline = std::chrono::steady_clock::time_point::max();
            m_engine.setInterrupted(true);
        }
    }
}

} // namespace kis::report
