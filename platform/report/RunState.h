#pragma once

#include "Layout.h"

#include "core/Variant.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

namespace kis::report {

class DataPipeline;

// The running value of a calculated variable.
class Accumulator
{
public:
    void Add(const Variant& value);
    void Reset();
    // Set by a script: the value from which the calculation goes on.
    void Set(const Variant& value);
    Variant Value(CalcType calc) const;

private:
    int m_count = 0;  // records seen
    int m_valued = 0; // records with a value
    Variant m_sum;
    Variant m_min;
    Variant m_max;
};

// A value's order against another of a comparable kind: numbers, dates, texts.
int CompareValues(const Variant& a, const Variant& b);
Variant AddValues(const Variant& a, const Variant& b);

// What a running report shares between its renderer and its scripts.
class RunState
{
public:
    RunState(Layout& layout, std::vector<DataPipeline*> pipelines, DataPipeline* main);

    Layout& RunLayout() { return m_layout; }
    const std::vector<DataPipeline*>& Pipelines() const { return m_pipelines; }
    DataPipeline* Main() const { return m_main; }
    // A pipeline by name (any case); the main one for an empty name; null when none.
    DataPipeline* FindPipeline(const QString& name) const;
    // The pipeline of a component's own setting, else the one its band prints.
    DataPipeline* PipelineOf(const QString& name, DataPipeline* bandPipeline) const;

    // A field of a pipeline's current record; while the footers of a finished group print, the
    // main pipeline gives the group's last record.
    Variant FieldValue(DataPipeline* pipeline, const QString& field) const;
    // "FIELD" of the main pipeline or "plName.FIELD".
    Variant QualifiedFieldValue(const QString& field) const;
    void KeepMainRecord();
    void UseKeptRecord(bool use) { m_useKept = use; }

    Accumulator& VariableOf(const CalcVariable& variable) { return m_variables[&variable]; }
    using VariableValues = QHash<const CalcVariable*, Accumulator>;
    VariableValues SaveVariables() const { return m_variables; }
    void RestoreVariables(VariableValues values) { m_variables = std::move(values); }
    Variant VariableValue(const CalcVariable& variable) const;

    int PageNo = 0;
    QString UserName;
    QDateTime PrintTime = QDateTime::currentDateTime();
    std::vector<QColor>* Palette = nullptr;

private:
    Layout& m_layout;
    std::vector<DataPipeline*> m_pipelines;
    DataPipeline* m_main;
    VariableValues m_variables;
    std::vector<Variant> m_kept;
    bool m_useKept = false;
};

} // namespace kis::report
