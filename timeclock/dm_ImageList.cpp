/*
 * Supplies the pictures by number: the tray's stopwatch is drawn in code, the others are standard
 * icons of the application's current style.
 */
#include "dm_ImageList.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

// A stopwatch: a round face with a crown and one hand, drawn so that it reads in a tray of any size.
QIcon StopwatchIcon()
{
    QIcon icon;
    for (int size : {16, 22, 32, 48}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shapes are laid out on a grid of 16 by 16 units and scaled to the picture. At size
        // 48 a unit is 3 pixels, so the face is a circle 36 pixels wide in a box starting at (6,
        // 9).
        const qreal unit = size / 16.0;
        painter.setPen(QPen(QColor(0x20, 0x4a, 0x87), 1.5 * unit));
        painter.setBrush(QColor(0xf5, 0xf8, 0xff));
        painter.drawEllipse(QRectF(2 * unit, 3 * unit, 12 * unit, 12 * unit));
        painter.setBrush(QColor(0x20, 0x4a, 0x87));
        painter.drawRect(QRectF(6.5 * unit, 0.5 * unit, 3 * unit, 1.5 * unit));
        painter.setPen(QPen(QColor(0xc0, 0x20, 0x20), 1.5 * unit, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(8 * unit, 9 * unit), QPointF(11 * unit, 6 * unit));
        icon.addPixmap(picture);
    }
    return icon;
}

} // namespace

QIcon TdmImageList::Icon(Picture picture)
{
    QStyle* style = QApplication::style();
    switch (picture) {
    case piTray:
        return StopwatchIcon();
    case piRunning:
        return style->standardIcon(QStyle::SP_MediaPlay);
    case piStopped:
        return style->standardIcon(QStyle::SP_MediaStop);
    case piFullLayout:
        return style->standardIcon(QStyle::SP_ArrowUp);
    case piCompactLayout:
        return style->standardIcon(QStyle::SP_ArrowDown);
    }
    // Reached for a number that is no enumerator; the caller then gets a null icon.
    return {};
}
