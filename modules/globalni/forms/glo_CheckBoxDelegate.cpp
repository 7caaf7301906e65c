/*
 * Paints a cell in two layers: the style draws the ordinary item without its text, then a check
 * box indicator goes on top in the middle. The display value decides the state, and any non-zero
 * integer counts as checked.
 */
#include "glo_CheckBoxDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void TGloCheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QVariant value = index.data(Qt::DisplayRole);
    // Group and empty rows keep their own text.
    if (!value.isValid() || value.toString().isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Without this the raw 1 or 0 would show next to the box.
    cell.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
    QStyleOptionButton box;
    box.state = QStyle::State_Enabled | (value.toInt() != 0 ? QStyle::State_On : QStyle::State_Off);
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    // Centres the indicator in the cell: a box 16 pixels wide in a cell of 60 starts (60 - 16) / 2
    // = 22 pixels from the left edge.
    box.rect = QRect(option.rect.x() + (option.rect.width() - indicator.width()) / 2,
                     option.rect.y() + (option.rect.height() - indicator.height()) / 2, indicator.width(),
                     indicator.height());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}
