#pragma once

#include "FilterCriteria.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CustomFilterDialog;
}

namespace kis::ui {

// The "(Custom...)" choice of a column's drop-down: up to two conditions on that column,
// joined by and / or.
class CustomFilterDialog : public QDialog
{
    Q_OBJECT
public:
    CustomFilterDialog(const QString& fieldName, const QString& caption,
                       const std::vector<FilterCondition>& current, BoolOperator join,
                       QWidget* parent = nullptr);
    ~CustomFilterDialog() override;

    std::vector<FilterCondition> Conditions() const;
    BoolOperator Join() const;
    // The operators offered, in the order of the lists.
    static const std::vector<FilterOperator>& Operators();

private:
    QString m_fieldName;
    std::unique_ptr<Ui::CustomFilterDialog> m_ui;
};

} // namespace kis::ui
