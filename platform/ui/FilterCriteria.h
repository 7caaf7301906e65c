#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kis::ui {

enum class FilterOperator
{
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Like, // % any run, _ one character
    NotLike,
    Between, // both ends included
    NotBetween,
    InList,
    NotInList,
    Yesterday,
    Today,
    Tomorrow,
    Last7Days, // the seven days before today
    LastWeek,  // the calendar week before this one (weeks begin on Monday)
    Last14Days,
    LastTwoWeeks,
    Last30Days,
    LastMonth,
    LastYear,
    Past, // before today
    ThisWeek,
    ThisMonth,
    ThisYear,
    Next7Days, // the seven days after today
    NextWeek,
    Next14Days,
    NextTwoWeeks,
    Next30Days,
    NextMonth,
    NextYear,
    Future, // after today
    IsNull,
    IsNotNull,
    BeginsWith,
    DoesNotBeginWith,
    EndsWith,
    DoesNotEndWith,
    Contains,
    DoesNotContain
};
constexpr int FilterOperatorCount = int(FilterOperator::DoesNotContain) + 1;

// How many values an operator takes: 0 (blank, dates relative to today), 1, 2 (between) or a
// list (in list).
enum class OperandCount
{
    None,
    One,
    Two,
    List
};
OperandCount OperandsOf(FilterOperator op);
bool IsDateOperator(FilterOperator op);

enum class BoolOperator
{
    And,
    Or,
    NotAnd, // not (a and b)
    NotOr
};

// One condition on a column, named by its field so that criteria survive column moves.
struct FilterCondition
{
    QString FieldName;
    FilterOperator Operator = FilterOperator::Equal;
    QVariantList Values; // one, two or a list, by the operator
    bool operator==(const FilterCondition&) const = default;
};

// A tree of conditions joined by and / or, each group possibly negated.
class FilterNode
{
public:
    static FilterNode Group(BoolOperator op = BoolOperator::And);
    static FilterNode Condition(FilterCondition condition);

    bool IsGroup() const { return m_isGroup; }
    BoolOperator Operator() const { return m_operator; }
    void SetOperator(BoolOperator op) { m_operator = op; }
    const FilterCondition& Condition() const { return m_condition; }
    FilterCondition& Condition() { return m_condition; }
    const std::vector<FilterNode>& Children() const { return m_children; }
    std::vector<FilterNode>& Children() { return m_children; }
    void Add(FilterNode node) { m_children.push_back(std::move(node)); }

    bool operator==(const FilterNode&) const = default;

private:
    bool m_isGroup = true;
    BoolOperator m_operator = BoolOperator::And;
    FilterCondition m_condition;
    std::vector<FilterNode> m_children;
};

// The filter of a grid: a root group (and by default). Empty when it has no condition.
class FilterCriteria
{
public:
    FilterNode& Root() { return m_root; }
    const FilterNode& Root() const { return m_root; }
    bool IsEmpty() const;
    void Clear() { m_root = FilterNode::Group(); }

    // The conditions of the header drop-downs and the filter row live as direct conditions of
    // the root, or in one root group per field; setting replaces them for that field.
    void SetFieldConditions(const QString& fieldName, std::vector<FilterCondition> conditions,
                            BoolOperator join = BoolOperator::And);
    void RemoveField(const QString& fieldName);
    // The conditions for that field alone (empty when the field is filtered inside a larger
    // group, which only the builder edits).
    std::vector<FilterCondition> FieldConditions(const QString& fieldName) const;
    bool UsesField(const QString& fieldName) const;

    // A versioned byte stream; Read refuses another version or damaged bytes and leaves the
    // criteria untouched.
    QByteArray Write() const;
    static std::optional<FilterCriteria> Read(const QByteArray& bytes);

    bool operator==(const FilterCriteria&) const = default;

private:
    FilterNode m_root = FilterNode::Group();
};

// How conditions see a row: a column's value and text by field name.
struct FilterSource
{
    // The column of a field, -1 when the grid has none (such a condition lets every row through).
    std::function<int(const QString& fieldName)> ColumnOf;
    std::function<QVariant(int row, int column)> Value;
    std::function<QString(int row, int column)> Text;
    QDate Today = QDate::currentDate();
};

// Criteria prepared for one run over many rows: values converted, patterns compiled.
class CompiledFilter
{
public:
    CompiledFilter(const FilterCriteria& criteria, FilterSource source);
    ~CompiledFilter();
    CompiledFilter(CompiledFilter&&) noexcept;
    CompiledFilter& operator=(CompiledFilter&&) noexcept;

    bool Accepts(int row) const;

private:
    struct Node;
    bool Test(const Node& node, int row) const;
    std::unique_ptr<Node> m_root;
    FilterSource m_source;
};

// The half-open time range [first, end) of a date operator relative to `today`.
std::pair<QDateTime, QDateTime> DateRange(FilterOperator op, QDate today);

// Readable text of criteria for the filter panel: [Město] je rovno 'Brno' a [Počet] ...
QString DescribeFilter(const FilterCriteria& criteria,
                       const std::function<QString(const QString& fieldName)>& caption);

} // namespace kis::ui
