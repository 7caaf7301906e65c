#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

namespace kis::report {

// Interrupts a script that runs longer than it may, from a thread of its own.
class ScriptWatchdog
{
public:
    ScriptWatchdog(QJSEngine& engine, std::chrono::milliseconds limit);
    ~ScriptWatchdog();
    ScriptWatchdog(const ScriptWatchdog&) = delete;
    ScriptWatchdog& operator=(const ScriptWatchdog&) = delete;

    // Around every call into the engine.
    void Arm();
    void Disarm();
    // Whether the last armed call was interrupted; clears the engine's flag for the next call.
    bool TakeInterrupted();

private:
    void Watch();

    QJSEngine& m_engine;
    const std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::chrono::steady_clock::time_point m_deadline = std::chrono::steady_clock::time_point::max();
    bool m_interrupted = false;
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
