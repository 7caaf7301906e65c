/*
 * Edits, stores, evaluates and describes a filter, which is a tree of groups and conditions. The
 * functions that work on one column look at the root's direct children, so conditions on it inside
 * mixed groups are left alone. Write and Read turn the tree into bytes and back. For testing rows,
 * CompiledFilter first builds its own tree with columns looked up and patterns and date ranges
 * prepared, and Accepts then walks that tree for each row. DescribeFilter walks the original tree
 * and writes it as a sentence.
 */
#include "FilterCriteria.h"

#include "Texts.h"
#include "Values.h"

#include <QDataStream>
#include <QIODevice>
#include <QRegularExpression>

namespace kis::ui {

// The number of operands decides how a condition is edited and described. An operator not listed
// here takes one, unless it lies in the range of date operators.
OperandCount OperandsOf(FilterOperator op)
{
    switch (op) {
    case FilterOperator::Between:
    case FilterOperator::NotBetween:
        return OperandCount::Two;
    case FilterOperator::InList:
    case FilterOperator::NotInList:
        return OperandCount::List;
    case FilterOperator::IsNull:
    case FilterOperator::IsNotNull:
        return OperandCount::None;
    default:
        return IsDateOperator(op) ? OperandCount::None : OperandCount::One;
    }
}

// Relies on the order of the enumeration: the date operators must stand together, with Yesterday
// first and Future last.
bool IsDateOperator(FilterOperator op)
{
    return op >= FilterOperator::Yesterday && op <= FilterOperator::Future;
}

FilterNode FilterNode::Group(BoolOperator op)
{
    FilterNode node;
    node.m_operator = op;
    return node;
}

FilterNode FilterNode::Condition(FilterCondition condition)
{
    FilterNode node;
    node.m_isGroup = false;
    node.m_condition = std::move(condition);
    return node;
}

namespace {

// A group counts only through the conditions somewhere below it, so a root holding nothing but
// empty groups is still an empty filter.
bool HasCondition(const FilterNode& node)
{
    if (!node.IsGroup())
        return true;
    return std::any_of(node.Children().begin(), node.Children().end(), HasCondition);
}

// True when each condition below the node is on this field. An empty group must answer false:
// all_of is true for no children, and RemoveField would then drop empty groups whatever field it
// was given.
bool OnlyField(const FilterNode& node, const QString& fieldName)
{
    if (!node.IsGroup())
        return node.Condition().FieldName.compare(fieldName, Qt::CaseInsensitive) == 0;
    return !node.Children().empty() &&
           std::all_of(node.Children().begin(), node.Children().end(),
                       [&](const FilterNode& c) { return OnlyField(c, fieldName); });
}

// One condition on the field is enough here. For a group with conditions on A and B, Mentions is
// true for A while OnlyField is false.
bool Mentions(const FilterNode& node, const QString& fieldName)
{
    if (!node.IsGroup())
        return node.Condition().FieldName.compare(fieldName, Qt::CaseInsensitive) == 0;
    return std::any_of(node.Children().begin(), node.Children().end(),
                       [&](const FilterNode& c) { return Mentions(c, fieldName); });
}

} // namespace

bool FilterCriteria::IsEmpty() const
{
    return !HasCondition(m_root);
}

// Takes out the root's children that concern this field alone. A group mixing it with other fields
// stays, so UsesField may still be true afterwards.
void FilterCriteria::RemoveField(const QString& fieldName)
{
    auto& children = m_root.Children();
    std::erase_if(children, [&](const FilterNode& node) { return OnlyField(node, fieldName); });
}

void FilterCriteria::SetFieldConditions(const QString& fieldName, std::vector<FilterCondition> conditions,
                                        BoolOperator join)
{
    auto& children = m_root.Children();
    // Keep the field's place among the root's conditions when it had one.
    auto place = std::find_if(children.begin(), children.end(),
                              [&](const FilterNode& node) { return OnlyField(node, fieldName); });
    // Kept as an index, because RemoveField invalidates the iterator. When the field had no place,
    // this is the number of children and the new node goes to the end.
    const auto position = place - children.begin();
    RemoveField(fieldName);
    // No conditions means that the field's filter is only removed.
    if (conditions.empty())
        return;
    // A single condition stands in the root by itself and the join is not used; several are
    // wrapped in a group of their own.
    FilterNode node = conditions.size() == 1 ? FilterNode::Condition(std::move(conditions.front()))
                                             : FilterNode::Group(join);
    if (node.IsGroup())
        for (auto& condition : conditions)
            node.Add(FilterNode::Condition(std::move(condition)));
    // Only nodes of other fields stand before the position, so it still fits after the removal: in
    // B, A, C, A it is 1, the removal leaves B, C, and the result is B, new, C.
    children.insert(children.begin() + std::min<std::ptrdiff_t>(position, std::ssize(children)),
                    std::move(node));
}

// The conditions a column can show as its own. Under a root with another join than And the field
// does not restrict the rows by itself, so there are none.
std::vector<FilterCondition> FilterCriteria::FieldConditions(const QString& fieldName) const
{
    if (m_root.Operator() != BoolOperator::And)
        return {};
    for (const FilterNode& node : m_root.Children()) {
        if (!OnlyField(node, fieldName))
            continue;
        if (!node.IsGroup())
            return {node.Condition()};
        // Only the first node of the field is read, and groups nested in it are skipped. The
        // group's join is not part of the result.
        std::vector<FilterCondition> conditions;
        for (const FilterNode& child : node.Children())
            if (!child.IsGroup())
                conditions.push_back(child.Condition());
        return conditions;
    }
    return {};
}

bool FilterCriteria::UsesField(const QString& fieldName) const
{
    return Mentions(m_root, fieldName);
}

// ---- stream ----

namespace {

// The bytes begin with these four letters, without the terminating zero; Read skips the same four.
constexpr char FilterMagic[] = "KISF";
constexpr quint16 FilterVersion = 1;
// Limits the recursion while reading. The root is at depth 0, so a node at depth 64 is still read
// and one at 65 fails the whole filter.
constexpr int MaxDepth = 64;

// Filters may come from other users' settings: only plain values are taken.
bool PlainValue(const QVariant& value)
{
    // UnknownType is an invalid QVariant, that is a blank operand.
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QString:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return true;
    default:
        return false;
    }
}

// A node is a flag, then either the join, the number of children and the children, or the field
// name, the operator and the values. ReadNode takes them in the same order. Joins and operators
// are stored as their numbers, so renumbering the enumerations changes what stored filters mean.
void WriteNode(QDataStream& out, const FilterNode& node)
{
    out << node.IsGroup();
    if (node.IsGroup()) {
        out << quint8(node.Operator()) << quint32(node.Children().size());
        for (const FilterNode& child : node.Children())
            WriteNode(out, child);
    } else {
        const FilterCondition& c = node.Condition();
        QVariantList values;
        for (const QVariant& value : c.Values)
            values.append(NormalValue(value)); // platform values (money) as plain numbers
        out << c.FieldName << quint8(c.Operator) << values;
    }
}

bool ReadNode(QDataStream& in, FilterNode& node, int depth)
{
    if (depth > MaxDepth)
        return false;
    bool group = false;
    in >> group;
    if (group) {
        quint8 op = 0;
        quint32 count = 0;
        in >> op >> count;
        // The count is used only after the stream is known to be good and the join is one of the
        // enumeration. Nothing is reserved by it: when the data end before that many children,
        // reading the next child fails and ends the loop.
        if (in.status() != QDataStream::Ok || op > quint8(BoolOperator::NotOr))
            return false;
        node = FilterNode::Group(BoolOperator(op));
        for (quint32 i = 0; i < count; ++i) {
            FilterNode child;
            if (!ReadNode(in, child, depth + 1))
                return false;
            node.Add(std::move(child));
        }
    } else {
        FilterCondition c;
        quint8 op = 0;
        in >> c.FieldName >> op >> c.Values;
        // The operator is checked as a number before it is cast, so a node holds only values below
        // FilterOperatorCount.
        if (op >= FilterOperatorCount || !std::all_of(c.Values.begin(), c.Values.end(), PlainValue))
            return false;
        c.Operator = FilterOperator(op);
        node = FilterNode::Condition(std::move(c));
    }
    // A stream keeps its first error, so this one check covers all the reads above.
    return in.status() == QDataStream::Ok;
}

} // namespace

QByteArray FilterCriteria::Write() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Fixes the encoding of the values whatever Qt the program runs with; Read must set the same
    // version.
    out.setVersion(QDataStream::Qt_6_4);
    out.writeRawData(FilterMagic, 4);
    out << FilterVersion;
    WriteNode(out, m_root);
    return bytes;
}

std::optional<FilterCriteria> FilterCriteria::Read(const QByteArray& bytes)
{
    if (!bytes.startsWith(FilterMagic))
        return std::nullopt;
    QDataStream in(bytes.mid(4));
    in.setVersion(QDataStream::Qt_6_4);
    quint16 version = 0;
    in >> version;
    if (version != FilterVersion)
        return std::nullopt;
    FilterCriteria criteria;
    // The root has to be a group, since the other methods work on its children, and bytes left
    // over after the tree also make the data invalid.
    if (!ReadNode(in, criteria.m_root, 0) || !criteria.m_root.IsGroup() || !in.atEnd())
        return std::nullopt;
    return criteria;
}

// ---- dates ----

std::pair<QDateTime, QDateTime> DateRange(FilterOperator op, QDate today)
{
    // Weeks start on Monday. dayOfWeek() is 1 for Monday, so a Wednesday (3) goes back 1 - 3 = -2
    // days.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const QDate firstOfYear(today.year(), 1, 1);
    // A range runs from the start of its first day up to, but not including, the start of the end
    // day. Any time on the last day is thus inside and the following midnight is not.
    auto days = [](QDate first, QDate end) { return std::pair{first.startOfDay(), end.startOfDay()}; };
    switch (op) {
    case FilterOperator::Yesterday:
        return days(today.addDays(-1), today);
    case FilterOperator::Today:
        return days(today, today.addDays(1));
    case FilterOperator::Tomorrow:
        return days(today.addDays(1), today.addDays(2));
    // The days before today, without today itself: on the 10th these are the 3rd to the 9th.
    case FilterOperator::Last7Days:
        return days(today.addDays(-7), today);
    case FilterOperator::Last14Days:
        return days(today.addDays(-14), today);
    case FilterOperator::Last30Days:
        return days(today.addDays(-30), today);
    case FilterOperator::LastWeek:
        return days(monday.addDays(-7), monday);
    case FilterOperator::LastTwoWeeks:
        return days(monday.addDays(-14), monday);
    case FilterOperator::LastMonth:
        return days(firstOfMonth.addMonths(-1), firstOfMonth);
    case FilterOperator::LastYear:
        return days(firstOfYear.addYears(-1), firstOfYear);
    case FilterOperator::Past:
        // An invalid date-time leaves that side open; here there is no beginning, for Future no
        // end.
        return {QDateTime(), today.startOfDay()};
    case FilterOperator::ThisWeek:
        return days(monday, monday.addDays(7));
    case FilterOperator::ThisMonth:
        return days(firstOfMonth, firstOfMonth.addMonths(1));
    case FilterOperator::ThisYear:
        return days(firstOfYear, firstOfYear.addYears(1));
    case FilterOperator::Next7Days:
        // Starts tomorrow: on the 10th it covers the 11th to the 17th, the end being the start of
        // the 18th.
        return days(today.addDays(1), today.addDays(8));
    case FilterOperator::Next14Days:
        return days(today.addDays(1), today.addDays(15));
    case FilterOperator::Next30Days:
        return days(today.addDays(1), today.addDays(31));
    case FilterOperator::NextWeek:
        return days(monday.addDays(7), monday.addDays(14));
    // The two whole weeks after the current one, from next Monday, unlike Next14Days, which counts
    // from tomorrow.
    case FilterOperator::NextTwoWeeks:
        return days(monday.addDays(7), monday.addDays(21));
    case FilterOperator::NextMonth:
        return days(firstOfMonth.addMonths(1), firstOfMonth.addMonths(2));
    case FilterOperator::NextYear:
        return days(firstOfYear.addYears(1), firstOfYear.addYears(2));
    case FilterOperator::Future:
        return {today.addDays(1).startOfDay(), QDateTime()};
    default:
        return {};
    }
}

// ---- evaluation ----

struct CompiledFilter::Node
{
    // group
    bool group = false;
    // Used only when the node is a group; the fields from the column on only when it is a
    // condition.
    BoolOperator join = BoolOperator::And;
    std::vector<Node> children;
    // condition
    int column = -1;
    FilterOperator op = FilterOperator::Equal;
    QVariantList values;
    QString needle; // text operators
    QRegularExpression like;
    std::pair<QDateTime, QDateTime> range;
};

namespace {

// The operand as a value of the cell's kind: a typed filter value stays, a text typed by the
// user is read as a number or a date when the cell holds one.
QVariant Operand(const QVariant& operand, const QVariant& cell)
{
    // A typed "12" becomes a number against a number cell and stays a text against a text cell, so
    // this can be settled only when the cell is known.
    if (IsText(operand) && !IsText(cell))
        return ParseValue(operand.toString(), cell);
    return operand;
}

// Turns % into any run of characters, even none, and _ into exactly one: "a_b%" becomes "a.b.*".
// Other characters are escaped, so a dot in the pattern means a dot.
QRegularExpression LikePattern(const QString& pattern)
{
    QString expression;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('%'))
            expression += QStringLiteral(".*");
        else if (c == QLatin1Char('_'))
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(c));
    }
    // Anchored, so the whole text has to match: "abc" does not find "xabcx", "%abc%" does. The dot
    // also matches line breaks, so % reaches across the lines of a longer text.
    return QRegularExpression(QRegularExpression::anchoredPattern(expression),
                              QRegularExpression::CaseInsensitiveOption |
                                  QRegularExpression::DotMatchesEverythingOption);
}

// A cell that is no date is outside every range, even an open one.
bool InRange(const QVariant& cell, const std::pair<QDateTime, QDateTime>& range)
{
    if (!IsDateLike(cell))
        return false;
    const QDateTime moment = AsDateTime(cell);
    return (!range.first.isValid() || moment >= range.first) &&
           (!range.second.isValid() || moment < range.second);
}

} // namespace

CompiledFilter::CompiledFilter(const FilterCriteria& criteria, FilterSource source)
    : m_source(std::move(source))
{
    // A std::function because the lambda calls itself for the children.
    std::function<Node(const FilterNode&)> compile = [&](const FilterNode& from) {
        Node node;
        node.group = from.IsGroup();
        if (node.group) {
            node.join = from.Operator();
            for (const FilterNode& child : from.Children())
                node.children.push_back(compile(child));
            return node;
        }
        const FilterCondition& c = from.Condition();
        // A field without a column gets what ColumnOf returns for it, or -1 when there is no
        // ColumnOf; Test lets each row pass a condition with a negative column.
        node.column = m_source.ColumnOf ? m_source.ColumnOf(c.FieldName) : -1;
        node.op = c.Operator;
        for (const QVariant& value : c.Values)
            node.values.append(NormalValue(value));
        // The text operators use only the first value, as text, and it is prepared here so that it
        // need not be formatted for each row.
        const QString first = node.values.isEmpty() ? QString() : FormatValue(node.values.front());
        if (node.op == FilterOperator::Like || node.op == FilterOperator::NotLike)
            node.like = LikePattern(first);
        node.needle = first;
        // The range is fixed when the filter is built, from the source's Today; for another day
        // the filter has to be built again.
        if (IsDateOperator(node.op))
            node.range = DateRange(node.op, m_source.Today);
        return node;
    };
    m_root = std::make_unique<Node>(compile(criteria.Root()));
}

// Defined here, where Node is a complete type, as its unique_ptr needs for deleting it. A filter
// that was moved from has no root and must not be asked about rows.
CompiledFilter::~CompiledFilter() = default;
CompiledFilter::CompiledFilter(CompiledFilter&&) noexcept = default;
CompiledFilter& CompiledFilter::operator=(CompiledFilter&&) noexcept = default;

bool CompiledFilter::Accepts(int row) const
{
    return Test(*m_root, row);
}

bool CompiledFilter::Test(const Node& node, int row) const
{
    if (node.group) {
        // A group without children restricts nothing, whatever its join, the negated ones
        // included.
        if (node.children.empty())
            return true;
        // Or is settled by the first child that accepts, And by the first that refuses, and the
        // rest are not tested. The negation comes last: for NotAnd over an accepting and a
        // refusing child the result is false, which differs from negate, so the row passes.
        const bool any = node.join == BoolOperator::Or || node.join == BoolOperator::NotOr;
        bool result = !any;
        for (const Node& child : node.children) {
            if (Test(child, row) == any) {
                result = any;
                break;
            }
        }
        const bool negate = node.join == BoolOperator::NotAnd || node.join == BoolOperator::NotOr;
        return result != negate;
    }
    if (node.column < 0)
        return true;
    const QVariant cell = m_source.Value(row, node.column);
    // Text operators read a text cell in place and any other cell as it is shown.
    QString shown;
    // Returns a reference, which is why the shown text is kept in a variable outside the lambda.
    const auto text = [&]() -> const QString& {
        if (IsText(cell))
            return TextOf(cell);
        shown = m_source.Text(row, node.column);
        return shown;
    };
    const auto operand = [&](int i) { return Operand(node.values.value(i), cell); };
    // An invalid operand counts as lower than the cell: the Greater operators then hold and the
    // Less ones do not.
    const auto compare = [&](int i) {
        const QVariant value = operand(i);
        return value.isValid() ? CompareValues(cell, value) : 1;
    };
    if (!cell.isValid() && node.op != FilterOperator::IsNull && node.op != FilterOperator::IsNotNull) {
        // A blank cell matches only the negative operators that exclude a value.
        switch (node.op) {
        // Two blanks are equal: a blank cell passes Equal when the operand is blank too, and
        // NotEqual when the operand has a value.
        case FilterOperator::NotEqual:
            return node.values.value(0).isValid();
        case FilterOperator::NotBetween:
        case FilterOperator::NotInList:
        case FilterOperator::NotLike:
        case FilterOperator::DoesNotBeginWith:
        case FilterOperator::DoesNotEndWith:
        case FilterOperator::DoesNotContain:
            return true;
        case FilterOperator::Equal:
            return !node.values.value(0).isValid();
        default:
            return false;
        }
    }
    // From here on the cell has a value, except for IsNull and IsNotNull.
    switch (node.op) {
    case FilterOperator::Equal:
        return EqualValues(cell, operand(0));
    case FilterOperator::NotEqual:
        return !EqualValues(cell, operand(0));
    case FilterOperator::Less:
        return compare(0) < 0;
    case FilterOperator::LessEqual:
        return compare(0) <= 0;
    case FilterOperator::Greater:
        return compare(0) > 0;
    case FilterOperator::GreaterEqual:
        return compare(0) >= 0;
    case FilterOperator::Between:
    case FilterOperator::NotBetween: {
        // Both bounds belong to the range: between 1 and 5 takes 1 and 5, and its negation starts
        // with what lies outside them.
        const bool inside = compare(0) >= 0 && CompareValues(cell, operand(1)) <= 0;
        return inside == (node.op == FilterOperator::Between);
    }
    case FilterOperator::InList:
    case FilterOperator::NotInList: {
        // An empty list finds nothing, so InList refuses the row and NotInList accepts it.
        bool found = false;
        for (int i = 0; i < node.values.size() && !found; ++i)
            found = EqualValues(cell, operand(i));
        return found == (node.op == FilterOperator::InList);
    }
    case FilterOperator::Like:
        return node.like.match(text()).hasMatch();
    case FilterOperator::NotLike:
        return !node.like.match(text()).hasMatch();
    case FilterOperator::IsNull:
        return !cell.isValid();
    case FilterOperator::IsNotNull:
        return cell.isValid();
    case FilterOperator::BeginsWith:
        return text().startsWith(node.needle, Qt::CaseInsensitive);
    case FilterOperator::DoesNotBeginWith:
        return !text().startsWith(node.needle, Qt::CaseInsensitive);
    case FilterOperator::EndsWith:
        return text().endsWith(node.needle, Qt::CaseInsensitive);
    case FilterOperator::DoesNotEndWith:
        return !text().endsWith(node.needle, Qt::CaseInsensitive);
    case FilterOperator::Contains:
        return text().contains(node.needle, Qt::CaseInsensitive);
    case FilterOperator::DoesNotContain:
        return !text().contains(node.needle, Qt::CaseInsensitive);
    // The date operators, whose range was prepared by the constructor.
    default:
        return InRange(cell, node.range);
    }
}

// ---- text ----

QString DescribeFilter(const FilterCriteria& criteria, const std::function<QString(const QString&)>& caption)
{
    // The flag is true for the root only, which needs no brackets around its parts.
    std::function<QString(const FilterNode&, bool)> describe = [&](const FilterNode& node, bool top) {
        if (!node.IsGroup()) {
            const FilterCondition& c = node.Condition();
            // Both texts go into one arg call, so a "%2" inside a caption is not taken for a
            // placeholder.
            QString text =
                QStringLiteral("[%1] %2").arg(caption(c.FieldName), Texts::OperatorName(c.Operator));
            QStringList values;
            for (const QVariant& value : c.Values) {
                const QVariant normal = NormalValue(value);
                // Quotes tell a text from a number: '5' against 5.
                values << (IsText(normal) ? QLatin1Char('\'') + normal.toString() + QLatin1Char('\'')
                                          : FormatValue(normal));
            }
            switch (OperandsOf(c.Operator)) {
            case OperandCount::None:
                return text;
            case OperandCount::Two:
                return text + QLatin1Char(' ') + values.value(0) + QLatin1Char(' ') + Texts::AndWord() +
                       QLatin1Char(' ') + values.value(1);
            case OperandCount::List:
                return text + QStringLiteral(" (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
            case OperandCount::One:
                return text + QLatin1Char(' ') + values.value(0);
            }
        }
        // Groups without any condition are left out, so no joining word stands beside nothing.
        QStringList parts;
        for (const FilterNode& child : node.Children())
            if (HasCondition(child))
                parts << describe(child, false);
        const bool negate = node.Operator() == BoolOperator::NotAnd || node.Operator() == BoolOperator::NotOr;
        const bool any = node.Operator() == BoolOperator::Or || node.Operator() == BoolOperator::NotOr;
        QString joined =
            parts.join(QLatin1Char(' ') + (any ? Texts::OrWord() : Texts::AndWord()) + QLatin1Char(' '));
        if (negate)
            return Texts::NotWord() + QStringLiteral(" (") + joined + QLatin1Char(')');
        // A nested group gets brackets only when it joins at least two parts: "a and (b or c)",
        // but "a and b" for a group holding just b. A negated group has returned above, with
        // brackets at any level.
        return top || parts.size() < 2 ? joined : QLatin1Char('(') + joined + QLatin1Char(')');
    };
    return describe(criteria.Root(), true);
}

} // namespace kis::ui
