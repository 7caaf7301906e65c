#pragma once

#include <QDateTime>
#include <QJSValue>
#include <QString>

#include <functional>
#include <vector>

namespace kis::report {

class Chart;
class DataPipeline;
class Image;
class RunState;
class ScriptHost;

// The arguments of one call of a script function, with the report objects they name.
class ScriptCall
{
public:
    ScriptCall(ScriptHost& host, QJSValueList args) : m_host(host), m_args(std::move(args)) {}

    int Count() const { return static_cast<int>(m_args.size()); }
    QJSValue Arg(int i) const { return i < Count() ? m_args[i] : QJSValue(); }
    QString Text(int i) const;
    int Integer(int i) const;
    bool Boolean(int i) const;
    // A JavaScript date, or a text "d.M.yyyy[ H:mm[:ss]]" or ISO.
    QDateTime DateTime(int i) const;

    // The objects an argument stands for; null when it stands for none of that kind.
    DataPipeline* Pipeline(int i) const;
    Image* Picture(int i) const;
    Chart* ChartOf(int i) const;
    bool IsParameterList(int i) const;
    bool IsReport(int i) const;

    RunState& State() const;

private:
    ScriptHost& m_host;
    QJSValueList m_args;
};

// A function of the system that report scripts may call by name.
struct ScriptFunction
{
    QString Name;
    QString Category;
    QString Signature; // shown in the designer
    bool HasParams = true;
    // The function's text result; a ReportError or any std::exception fails the script with its text.
    std::function<QString(ScriptCall&)> Execute;
};

// The functions scripts can call, registered by whoever provides them.
class ScriptFunctions
{
public:
    // Replaces a function of the same name.
    static void Register(ScriptFunction function);
    static void Unregister(const QString& name);
    static std::vector<ScriptFunction> All();
    static bool Find(const QString& name, ScriptFunction& function);
};

} // namespace kis::report
