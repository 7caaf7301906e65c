/*
 * Supplies the values a running report prints: fields of pipelines and results of calculated
 * variables. Accumulator::Add folds values in through AddValues and CompareValues, and Value reads
 * the result for a CalcType. Fields of the main pipeline come from its current record or, while
 * m_useKept is set, from the copy KeepMainRecord took earlier. An unknown pipeline or field gives
 * an empty Variant, not an error.
 */
#include "RunState.h"

#include "Pipeline.h"

namespace kis::report {

namespace {

bool IsDateKind(const Variant& v)
{
    return v.Type() == VariantType::Date || v.Type() == VariantType::DateTime;
}

// A plain date counts as its midnight, so it sorts before a later time on the same day.
QDateTime AsMoment(const Variant& v)
{
    return v.Type() == VariantType::Date ? QDateTime(v.AsDate(), QTime(0, 0)) : v.AsDateTime();
}

} // namespace

Variant AddValues(const Variant& a, const Variant& b)
{
    if (a.IsEmptyOrNull())
        return b;
    // A value that is not a number leaves the sum as it was.
    if (b.IsEmptyOrNull() || !b.IsNumeric())
        return a;
    if (a.Type() == VariantType::Int && b.Type() == VariantType::Int)
        return Variant(static_cast<long long>(a.AsInt64() + b.AsInt64()));
    // One Double makes the result Double; otherwise mixed kinds add as Currency. Int 2 and
    // Currency 1.50 give Currency 3.50, and adding Double 0.25 gives Double 3.75.
    if (a.Type() != VariantType::Double && b.Type() != VariantType::Double)
        return Variant(a.AsCurrency() + b.AsCurrency());
    return Variant(a.AsDouble() + b.AsDouble());
}

int CompareValues(const Variant& a, const Variant& b)
{
    if (a.IsNumeric() && b.IsNumeric()) {
        const double x = a.AsDouble();
        const double y = b.AsDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (IsDateKind(a) && IsDateKind(b)) {
        const QDateTime x = AsMoment(a);
        const QDateTime y = AsMoment(b);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Mixed kinds, such as a number and a text, compare as texts in the locale's order.
    return QString::localeAwareCompare(a.AsString(), b.AsString());
}

// --- Accumulator ---

void Accumulator::Add(const Variant& value)
{
    // Counts empty values too, while m_valued counts only those that take part: 10, null and 20
    // give a Count of 3 but an Avg of 30 / 2 = 15.
    ++m_count;
    if (value.IsEmptyOrNull() || value.IsArray() || value.Type() == VariantType::Bytes)
        return;
    ++m_valued;
    m_sum = AddValues(m_sum, value);
    if (m_min.IsEmpty() || CompareValues(value, m_min) < 0)
        m_min = value;
    if (m_max.IsEmpty() || CompareValues(value, m_max) > 0)
        m_max = value;
}

void Accumulator::Reset()
{
    *this = Accumulator();
}

void Accumulator::Set(const Variant& value)
{
    // The counts stay, so Count is unaffected and Avg divides the new sum by the values added so
    // far.
    m_sum = value;
    m_min = value;
    m_max = value;
}

Variant Accumulator::Value(CalcType calc) const
{
    switch (calc) {
    case CalcType::Sum:
        // With nothing added a sum reads 0, while Min, Max and Avg read empty.
        return m_sum.IsEmpty() ? Variant(0) : m_sum;
    case CalcType::Count:
        return Variant(m_count);
    case CalcType::Min:
        return m_min;
    case CalcType::Max:
        return m_max;
    case CalcType::Avg:
        if (m_valued == 0 || !m_sum.IsNumeric())
            return {};
        // A Currency sum keeps its average in Currency; other numbers divide as Double, so Int 1
        // and 2 average 1.5.
        if (m_sum.Type() == VariantType::Currency) {
            const auto quotient = m_sum.AsCurrency().Divide(Currency::FromUnits(m_valued));
            return quotient ? Variant(*quotient) : Variant();
        }
        return Variant(m_sum.AsDouble() / m_valued);
    }
    return {};
}

// --- RunState ---

RunState::RunState(Layout& layout, std::vector<DataPipeline*> pipelines, DataPipeline* main)
    : m_layout(layout), m_pipelines(std::move(pipelines)), m_main(main)
{}

DataPipeline* RunState::FindPipeline(const QString& name) const
{
    if (name.isEmpty())
        return m_main;
    for (DataPipeline* pipeline : m_pipelines)
        if (pipeline->Name().compare(name, Qt::CaseInsensitive) == 0)
            return pipeline;
    return nullptr;
}

DataPipeline* RunState::PipelineOf(const QString& name, DataPipeline* bandPipeline) const
{
    // An empty name means the band's own pipeline here, but the main one in FindPipeline.
    return name.isEmpty() ? bandPipeline : FindPipeline(name);
}

Variant RunState::FieldValue(DataPipeline* pipeline, const QString& field) const
{
    if (!pipeline)
        return {};
    const int index = pipeline->FieldIndex(field);
    if (index < 0)
        return {};
    // The index still comes from the pipeline; one beyond the kept record gives an empty value.
    if (m_useKept && pipeline == m_main)
        return index < static_cast<int>(m_kept.size()) ? m_kept[index] : Variant();
    return pipeline->Value(index);
}

Variant RunState::QualifiedFieldValue(const QString& field) const
{
    const qsizetype dot = field.indexOf(QLatin1Char('.'));
    // "Orders.Total" reads Total from the pipeline Orders; without such a pipeline the whole text
    // is looked up as a main field. A leading dot is no qualifier, since its empty name would mean
    // the main pipeline.
    if (dot > 0)
        if (DataPipeline* pipeline = FindPipeline(field.left(dot)))
            return FieldValue(pipeline, field.mid(dot + 1));
    return FieldValue(m_main, field);
}

void RunState::KeepMainRecord()
{
    // Cleared first, so that without a main pipeline no older record remains.
    m_kept.clear();
    if (!m_main)
        return;
    const int count = m_main->FieldCount();
    m_kept.reserve(count);
    for (int i = 0; i < count; ++i)
        m_kept.push_back(m_main->Value(i));
}

Variant RunState::VariableValue(const CalcVariable& variable) const
{
    const auto it = m_variables.constFind(&variable);
    // A variable with no accumulator yet reads like a fresh one.
    return it == m_variables.constEnd() ? Accumulator().Value(variable.Calc) : it->Value(variable.Calc);
}

} // namespace kis::report
