#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class QJSEngine;

namespace kis::report {

// Why the watchdog interrupted a call.
enum class ScriptLimit
{
    None,
    Time,
    Memory
};

// Interrupts a script that runs longer than it may, or lets the program grow by more memory than
// it may, from a thread of its own. Memory counts as the program's resident size grown since the
// watchdog was made (with the engine, before the first call), looked at while a call runs.
class ScriptWatchdog
{
public:
    ScriptWatchdog(QJSEngine& engine, std::chrono::milliseconds timeLimit, std::int64_t memoryLimitBytes);
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    // Around every call into the engine.
    void Arm();
    void Disarm();
    // Which limit interrupted the last armed call, if any; clears the engine's flag for the next call.
    ScriptLimit TakeInterrupted();

    // The program's resident memory now, 0 when the system does not tell.
    static std::int64_t ResidentBytes();

private:
    void Watch();
    void Interrupt(ScriptLimit limit);

    QJSEngine& m_engine;
    const std::chrono::milliseconds m_limit;
    const std::int64_t m_memoryLimit;
    const std::int64_t m_residentAtStart;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::time_point::max();
    ScriptLimit m_interrupted = ScriptLimit::None;
    bool m_stop = false;
    std::thread m_thread;
};

// The armed span of one call.
class ArmedCall
{
public:
    explicit ArmedCall(ScriptWatchdog& watchdog) : m_watchdog(watchdog) { m_watchdog.Arm(); }
    ~ArmedCall() { m_watchdog.Disarm(); }
    ArmedCall(const ArmedCall&) = delete;
    ArmedCall& operator=(const ArmedCall&) = delete;

private:
    ScriptWatchdog& m_watchdog;
};

} // namespace kis::report
