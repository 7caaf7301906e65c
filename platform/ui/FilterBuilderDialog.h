#pragma once

#include "FilterCriteria.h"

#include <QDialog>

#include <memory>
#include <utility>
#include <vector>

class QTreeWidgetItem;

namespace Ui {
class FilterBuilderDialog;
}

namespace kis::ui {

// Edits a whole filter as a tree: groups joined by and / or (possibly negated) holding
// conditions on any column and further groups.
class FilterBuilderDialog : public QDialog
{
    Q_OBJECT
public:
    // The columns a condition may name: field name and caption.
    using Fields = std::vector<std::pair<QString, QString>>;

    FilterBuilderDialog(Fields fields, const FilterCriteria& criteria, QWidget* parent = nullptr);
    ~FilterBuilderDialog() override;

    FilterCriteria Criteria() const;

    // For tests and callers that build in code: the same as the buttons.
    QTreeWidgetItem* Root() const;
    QTreeWidgetItem* AddCondition(QTreeWidgetItem* group, const FilterCondition& condition);
    QTreeWidgetItem* AddGroup(QTreeWidgetItem* group, BoolOperator join);

private:
    QTreeWidgetItem* Place(QTreeWidgetItem* group, bool isGroup);
    void Fill(QTreeWidgetItem* item, const FilterNode& node);
    FilterNode Read(QTreeWidgetItem* item) const;
    QTreeWidgetItem* TargetGroup() const;

    Fields m_fields;
    std::unique_ptr<Ui::FilterBuilderDialog> m_ui;
};

} // namespace kis::ui
