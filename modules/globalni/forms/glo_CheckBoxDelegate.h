#pragma once

#include <QStyledItemDelegate>

// Shows a 1/0 column of a list as a check box (1 checked), read only.
class TGloCheckBoxDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
