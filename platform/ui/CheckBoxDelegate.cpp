/*
 * Paints a data cell in two layers: the style's ordinary item background without text, then a
 * centred check box indicator. Rows whose RowKindRole says they are not data go to the base class
 * unchanged.
 */
#include "CheckBoxDelegate.h"

#include "GridRoles.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace kis::ui {

void CheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    const QVariant kind = index.data(RowKindRole);
    if (kind.isValid() && RowKind(kind.toInt()) != RowKind::Data) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // Without this the raw 1 or 0 would show behind the box.
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);

    const QVariant sorted = index.data(ValueRole);
    // ValueRole is preferred, with the display value for models that lack it. Just 1 counts as
    // checked, so 2 shows unchecked.
    const QVariant value = sorted.isValid() ? sorted : index.data();
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (value.toInt() == 1 ? QStyle::State_On : QStyle::State_Off);
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    // The indicator rectangle lends its size alone: 16 wide in a cell of 100, it starts 42 from
    // the cell's left edge.
    box.rect = QRect(option.rect.x() + (option.rect.width() - indicator.width()) / 2,
                     option.rect.y() + (option.rect.height() - indicator.height()) / 2, indicator.width(),
                     indicator.height());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

} // namespace kis::ui
