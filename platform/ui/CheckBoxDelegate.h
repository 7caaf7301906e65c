#pragma once

#include <QStyledItemDelegate>

namespace kis::ui {

// Shows a 1/0 column as a check box (1 checked; 0 and null unchecked), read only. Group rows keep
// their text.
class CheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace kis::ui
