/*
 * Shows a filter as rows of a tree and reads the rows back into a filter. The tree is the only
 * place the edited filter lives: the constructor fills it from the given criteria, the buttons
 * change its rows, and Criteria() builds a new filter from them. Each row keeps a flag saying
 * whether it is a group, and its content sits in the editor widgets of its columns. Place decides
 * which editor goes in which column, and the code that fills and reads rows casts by those
 * positions, so they must change together.
 */
#include "FilterBuilderDialog.h"

#include "Texts.h"
#include "Values.h"
#include "ui_FilterBuilderDialog.h"

#include <QComboBox>
#include <QLineEdit>

namespace kis::ui {

namespace {
// Kept in column 0 of each item: true for a group, false for a condition.
constexpr int GroupRole = Qt::UserRole;
// Joins the values of a list for showing and splits them on reading, so both ways must use the
// same one.
const QString ListSeparator = QStringLiteral(";");
} // namespace

FilterBuilderDialog::FilterBuilderDialog(Fields fields, const FilterCriteria& criteria, QWidget* parent)
    : QDialog(parent), m_fields(std::move(fields)), m_ui(std::make_unique<Ui::FilterBuilderDialog>())
{
    m_ui->setupUi(this);
    m_ui->tree->header()->setStretchLastSection(true);
    // The root group comes first: it is the tree's item 0, which Root() looks up, and Fill needs
    // its join box to be there.
    auto* root = Place(nullptr, true);
    Fill(root, criteria.Root());
    m_ui->tree->expandAll();
    m_ui->tree->setCurrentItem(root);
    m_ui->tree->setColumnWidth(0, 190);
    m_ui->tree->setColumnWidth(1, 190);
    m_ui->tree->setColumnWidth(2, 120);

    // A new condition starts on the first column with one empty value; with no columns there is
    // nothing to name, so nothing is added.
    connect(m_ui->addCondition, &QPushButton::clicked, this, [this] {
        if (!m_fields.empty())
            AddCondition(TargetGroup(), {m_fields.front().first, FilterOperator::Equal, {QString()}});
    });
    connect(m_ui->addGroup, &QPushButton::clicked, this,
            [this] { AddGroup(TargetGroup(), BoolOperator::And); });
    // The root stays, since adding and reading start from it. Deleting any other item takes it out
    // of the tree together with its children.
    connect(m_ui->removeRow, &QPushButton::clicked, this, [this] {
        QTreeWidgetItem* item = m_ui->tree->currentItem();
        if (item && item != Root())
            delete item;
    });
    // Detaches the children before deleting them; the root and its join stay.
    connect(m_ui->clearAll, &QPushButton::clicked, this, [this] { qDeleteAll(Root()->takeChildren()); });
}

FilterBuilderDialog::~FilterBuilderDialog() = default;

QTreeWidgetItem* FilterBuilderDialog::Root() const
{
    return m_ui->tree->topLevelItem(0);
}

// Where a new row goes: into the selected group, or into the group that holds the selected
// condition. A condition has a parent because only the root stands at the top level.
QTreeWidgetItem* FilterBuilderDialog::TargetGroup() const
{
    QTreeWidgetItem* item = m_ui->tree->currentItem();
    if (!item)
        return Root();
    return item->data(0, GroupRole).toBool() ? item : item->parent();
}

// An item with its editors: a group has its join, a condition its column, operator and values.
QTreeWidgetItem* FilterBuilderDialog::Place(QTreeWidgetItem* group, bool isGroup)
{
    auto* item = group ? new QTreeWidgetItem(group) : new QTreeWidgetItem(m_ui->tree);
    item->setData(0, GroupRole, isGroup);
    if (isGroup) {
        auto* join = new QComboBox;
        join->setObjectName(QStringLiteral("join"));
        for (BoolOperator op :
             {BoolOperator::And, BoolOperator::Or, BoolOperator::NotAnd, BoolOperator::NotOr})
            join->addItem(Texts::BoolOperatorName(op), int(op));
        m_ui->tree->setItemWidget(item, 0, join);
        return item;
    }
    auto* field = new QComboBox;
    field->setObjectName(QStringLiteral("field"));
    for (const auto& [name, caption] : m_fields)
        field->addItem(caption, name);
    auto* op = new QComboBox;
    op->setObjectName(QStringLiteral("operator"));
    for (int o = 0; o < FilterOperatorCount; ++o)
        op->addItem(Texts::OperatorName(FilterOperator(o)), o);
    auto* first = new QLineEdit;
    first->setObjectName(QStringLiteral("value"));
    auto* second = new QLineEdit;
    second->setObjectName(QStringLiteral("value2"));
    // Fits the value editors to the operator. A disabled editor keeps its text, so switching to
    // another operator and back brings it into use again; Read takes only as many values as the
    // operator has.
    const auto operands = [first, second, op] {
        const OperandCount count = OperandsOf(FilterOperator(op->currentData().toInt()));
        first->setEnabled(count != OperandCount::None);
        second->setEnabled(count == OperandCount::Two);
        first->setPlaceholderText(count == OperandCount::List ? QStringLiteral("1; 2; 3") : QString());
    };
    connect(op, &QComboBox::currentIndexChanged, this, operands);
    // The box chose its first item before the signal was connected, so the editors are set once by
    // hand.
    operands();
    m_ui->tree->setItemWidget(item, 0, field);
    m_ui->tree->setItemWidget(item, 1, op);
    m_ui->tree->setItemWidget(item, 2, first);
    m_ui->tree->setItemWidget(item, 3, second);
    return item;
}

// The new group becomes the current item, so the next row added by a button lands inside it.
QTreeWidgetItem* FilterBuilderDialog::AddGroup(QTreeWidgetItem* group, BoolOperator join)
{
    QTreeWidgetItem* item = Place(group, true);
    auto* box = static_cast<QComboBox*>(m_ui->tree->itemWidget(item, 0));
    box->setCurrentIndex(box->findData(int(join)));
    group->setExpanded(true);
    m_ui->tree->setCurrentItem(item);
    return item;
}

QTreeWidgetItem* FilterBuilderDialog::AddCondition(QTreeWidgetItem* group, const FilterCondition& condition)
{
    QTreeWidgetItem* item = Place(group, false);
    auto* field = static_cast<QComboBox*>(m_ui->tree->itemWidget(item, 0));
    auto* op = static_cast<QComboBox*>(m_ui->tree->itemWidget(item, 1));
    auto* first = static_cast<QLineEdit*>(m_ui->tree->itemWidget(item, 2));
    auto* second = static_cast<QLineEdit*>(m_ui->tree->itemWidget(item, 3));
    // Field names match without regard to case, and the first match wins.
    int at = -1;
    for (int i = 0; i < field->count() && at < 0; ++i)
        if (field->itemData(i).toString().compare(condition.FieldName, Qt::CaseInsensitive) == 0)
            at = i;
    if (at < 0) { // a field the grid has no column for stays as it was
        field->addItem(condition.FieldName, condition.FieldName);
        at = field->count() - 1;
    }
    field->setCurrentIndex(at);
    // A change of the index also runs the handler from Place, which enables the value editors this
    // operator needs.
    op->setCurrentIndex(op->findData(int(condition.Operator)));
    // Values become text here. A list of 1, 2 and 3 shows as "1; 2; 3" in the first editor;
    // otherwise value(0) and value(1) give an empty text where the condition has fewer values.
    QStringList texts;
    for (const QVariant& value : condition.Values)
        texts << FormatValue(NormalValue(value));
    if (OperandsOf(condition.Operator) == OperandCount::List) {
        first->setText(texts.join(ListSeparator + QLatin1Char(' ')));
    } else {
        first->setText(texts.value(0));
        second->setText(texts.value(1));
    }
    group->setExpanded(true);
    m_ui->tree->setCurrentItem(item);
    return item;
}

// The item must be a group row already. Children are added in the filter's order, and each
// subgroup gets its row before its own children are filled in.
void FilterBuilderDialog::Fill(QTreeWidgetItem* item, const FilterNode& node)
{
    auto* join = static_cast<QComboBox*>(m_ui->tree->itemWidget(item, 0));
    join->setCurrentIndex(join->findData(int(node.Operator())));
    for (const FilterNode& child : node.Children()) {
        if (child.IsGroup())
            Fill(AddGroup(item, child.Operator()), child);
        else
            AddCondition(item, child.Condition());
    }
}

// The reverse of Fill: a group collects its child rows in the order they stand in the tree, a
// condition takes its editors' contents.
FilterNode FilterBuilderDialog::Read(QTreeWidgetItem* item) const
{
    if (item->data(0, GroupRole).toBool()) {
        const auto* join = static_cast<QComboBox*>(m_ui->tree->itemWidget(item, 0));
        FilterNode group = FilterNode::Group(BoolOperator(join->currentData().toInt()));
        for (int i = 0; i < item->childCount(); ++i)
            group.Add(Read(item->child(i)));
        return group;
    }
    const auto* field = static_cast<QComboBox*>(m_ui->tree->itemWidget(item, 0));
    const auto* op = static_cast<QComboBox*>(m_ui->tree->itemWidget(item, 1));
    const auto* first = static_cast<QLineEdit*>(m_ui->tree->itemWidget(item, 2));
    const auto* second = static_cast<QLineEdit*>(m_ui->tree->itemWidget(item, 3));
    // The column is taken from the item's data, not from the caption. The values stay texts; a
    // number or a date is made of them only when the filter meets a cell.
    FilterCondition condition{field->currentData().toString(), FilterOperator(op->currentData().toInt()), {}};
    switch (OperandsOf(condition.Operator)) {
    case OperandCount::None:
        break;
    case OperandCount::One:
        condition.Values = {first->text()};
        break;
    case OperandCount::Two:
        condition.Values = {first->text(), second->text()};
        break;
    case OperandCount::List:
        // "1; 2;;3" gives 1, 2 and 3: empty parts are dropped and the blanks around the others
        // trimmed. An empty editor gives an empty list.
        for (const QString& part : first->text().split(ListSeparator, Qt::SkipEmptyParts))
            condition.Values.append(part.trimmed());
        break;
    }
    return FilterNode::Condition(std::move(condition));
}

FilterCriteria FilterBuilderDialog::Criteria() const
{
    FilterCriteria criteria;
    criteria.Root() = Read(Root());
    return criteria;
}

} // namespace kis::ui
