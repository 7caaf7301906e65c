#include "ScriptWatchdog.h"

#include <QJSEngine>

#include <cstdio>
#include <unistd.h>

namespace kis::report {

namespace {

// How often a running call's memory is looked at: a script that doubles a string grows by no more
// than a few doublings between two looks.
constexpr std::chrono::milliseconds MemoryPollInterval(10);

} // namespace

ScriptWatchdog::ScriptWatchdog(QJSEngine& engine, std::chrono::milliseconds timeLimit,
                               std::int64_t memoryLimitBytes)
    : m_engine(engine), m_limit(timeLimit), m_memoryLimit(memoryLimitBytes),
      m_residentAtStart(ResidentBytes()), m_thread([this] { Watch(); })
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

ScriptLimit ScriptWatchdog::TakeInterrupted()
{
    std::lock_guard lock(m_mutex);
    const ScriptLimit interrupted = m_interrupted;
    m_interrupted = ScriptLimit::None;
    if (interrupted != ScriptLimit::None)
        m_engine.setInterrupted(false);
    return interrupted;
}

std::int64_t ScriptWatchdog::ResidentBytes()
{
    // The second field of statm: resident pages.
    std::FILE* statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return 0;
    long long size = 0, resident = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
    std::fclose(statm);
    return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}

void ScriptWatchdog::Interrupt(ScriptLimit limit)
{
    m_interrupted = limit;
    m_deadline = std::chrono::steady_clock::time_point::max();
    m_engine.setInterrupted(true);
}

void ScriptWatchdog::Watch()
{
    constexpr auto never = std::chrono::steady_clock::time_point::max();
    // Looks are spaced by the interval across calls, so that calls shorter than it are looked at too.
    auto nextLook = std::chrono::steady_clock::time_point::min();
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_deadline == never) {
            m_wake.wait(lock);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= m_deadline) {
            Interrupt(ScriptLimit::Time);
            continue;
        }
        if (now < nextLook) {
            m_wake.wait_until(lock, std::min(m_deadline, nextLook));
            continue;
        }
        nextLook = now + MemoryPollInterval;
        lock.unlock();
        const std::int64_t grown = ResidentBytes() - m_residentAtStart;
        lock.lock();
        // The memory stays with the script: the call running now is the one stopped.
        if (grown > m_memoryLimit && m_deadline != never)
            Interrupt(ScriptLimit::Memory);
    }
}

} // namespace kis::report
