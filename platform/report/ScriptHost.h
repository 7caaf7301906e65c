#pragma once

#include <QHash>
#include <QJSValue>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

class QJSEngine;

namespace kis::report {

class DataPipeline;
class Element;
class RunState;
class ScriptBridge;
class ScriptWatchdog;

// The scripts of one run of a report in a JavaScript engine of their own. Scripts see the
// report's elements, pipelines and parameters by name and the registered script functions; the
// engine offers no file, network or module access, and a call that runs longer than the time limit
// or grows the program by more than the memory limit is interrupted. Every failure comes out as a
// ReportError naming the event.
class ScriptHost
{
public:
    ScriptHost(RunState& state, std::chrono::milliseconds limit, std::int64_t memoryLimitBytes);
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    // Runs the layout's declarations and compiles its events (nothing for a layout without code).
    void Prepare();
    void BeforeOpenDataPipelines();
    // The element's "before print" event, when it has one.
    void BeforePrint(const Element& element);

    RunState& State() const { return m_state; }
    QJSEngine* Engine() const { return m_engine.get(); }
    Element* ElementById(int id) const;
    DataPipeline* PipelineById(int id) const;
    int IdOfElement(const Element& element) const;
    // Throws a JavaScript error with the text in the running call.
    void ThrowError(const QString& text) const;

private:
    void Bind();
    QJSValue Compile(const QString& code, const QString& where);
    void Call(QJSValue& function, const QString& where);
    void Check(const QJSValue& result, const QString& where);

    RunState& m_state;
    std::chrono::milliseconds m_limit;
    std::int64_t m_memoryLimit;
    std::unique_ptr<QJSEngine> m_engine;
    std::unique_ptr<ScriptBridge> m_bridge;
    std::unique_ptr<ScriptWatchdog> m_watchdog;
    std::vector<Element*> m_elements;
    QHash<const Element*, QJSValue> m_events;
    QJSValue m_beforeOpen;
};

} // namespace kis::report
