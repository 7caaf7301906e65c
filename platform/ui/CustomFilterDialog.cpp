/*
 * Lets the user edit up to two filter conditions on one column. The constructor fills both
 * operator lists and shows the current conditions; Conditions and Join read the controls back.
 * Each list item carries its operator as an integer, so the reading does not depend on the
 * translated names or the item's position.
 */
#include "CustomFilterDialog.h"

#include "Texts.h"
#include "Values.h"
#include "ui_CustomFilterDialog.h"

namespace kis::ui {

const std::vector<FilterOperator>& CustomFilterDialog::Operators()
{
    static const std::vector<FilterOperator> operators{
        FilterOperator::Equal,         FilterOperator::NotEqual,       FilterOperator::Less,
        FilterOperator::LessEqual,     FilterOperator::Greater,        FilterOperator::GreaterEqual,
        FilterOperator::Like,          FilterOperator::NotLike,        FilterOperator::IsNull,
        FilterOperator::IsNotNull,     FilterOperator::BeginsWith,     FilterOperator::DoesNotBeginWith,
        FilterOperator::EndsWith,      FilterOperator::DoesNotEndWith, FilterOperator::Contains,
        FilterOperator::DoesNotContain};
    return operators;
}

CustomFilterDialog::CustomFilterDialog(const QString& fieldName, const QString& caption,
                                       const std::vector<FilterCondition>& current, BoolOperator join,
                                       QWidget* parent)
    : QDialog(parent), m_fieldName(fieldName), m_ui(std::make_unique<Ui::CustomFilterDialog>())
{
    m_ui->setupUi(this);
    m_ui->labelColumn->setText(caption);
    // -1 marks "no condition" and must stay outside the values of FilterOperator. The first list
    // has no such entry.
    m_ui->operator2->addItem(QString(), -1); // the second condition is optional
    for (FilterOperator op : Operators()) {
        m_ui->operator1->addItem(Texts::OperatorName(op), int(op));
        m_ui->operator2->addItem(Texts::OperatorName(op), int(op));
    }
    // Shows the first operand of a condition. An operator missing from the list leaves the
    // selection as it was.
    const auto show = [](QComboBox* box, QLineEdit* edit, const FilterCondition& condition) {
        const int at = box->findData(int(condition.Operator));
        if (at >= 0)
            box->setCurrentIndex(at);
        edit->setText(condition.Values.isEmpty() ? QString()
                                                 : FormatValue(NormalValue(condition.Values.front())));
    };
    if (!current.empty())
        show(m_ui->operator1, m_ui->value1, current[0]);
    // Conditions past the second are not shown, and so are not returned by Conditions either.
    if (current.size() > 1)
        show(m_ui->operator2, m_ui->value2, current[1]);
    m_ui->joinOr->setChecked(join == BoolOperator::Or);
}

CustomFilterDialog::~CustomFilterDialog() = default;

// Returns one or two conditions in the order shown. Greater "5" and Less "10" give two conditions
// with the values "5" and "10", both as the text typed, not converted to the field's type.
std::vector<FilterCondition> CustomFilterDialog::Conditions() const
{
    std::vector<FilterCondition> conditions;
    const auto take = [&](QComboBox* box, QLineEdit* edit) {
        const int op = box->currentData().toInt();
        if (op < 0)
            return;
        FilterCondition condition{m_fieldName, FilterOperator(op), {}};
        // Operators such as IsNull take no operand, so text left in the edit is ignored. For the
        // others an empty edit still makes a condition, with an empty text.
        if (OperandsOf(condition.Operator) != OperandCount::None)
            condition.Values = {edit->text()};
        conditions.push_back(std::move(condition));
    };
    take(m_ui->operator1, m_ui->value1);
    take(m_ui->operator2, m_ui->value2);
    return conditions;
}

BoolOperator CustomFilterDialog::Join() const
{
    return m_ui->joinOr->isChecked() ? BoolOperator::Or : BoolOperator::And;
}

} // namespace kis::ui
