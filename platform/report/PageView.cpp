/*
 * Shows a page picture centred on a grey desk, with a shadow under it and translucent marks over
 * it. The picture and its scale come in together and the widget takes its size from the picture.
 * Marks are set separately, stay in millimetres and become widget units only while painting.
 */
#include "PageView.h"

#include <QPainter>

namespace kis::report {

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette desk = palette();
    desk.setColor(QPalette::Window, QColor(0x90, 0x90, 0x90));
    setPalette(desk);
}

void PageView::SetPage(const QImage& picture, double pixelsPerMm)
{
    m_picture = picture;
    m_pixelsPerMm = pixelsPerMm;
    resize(sizeHint());
    updateGeometry();
    update();
}

void PageView::SetMarks(std::vector<QRectF> marks)
{
    m_marks = std::move(marks);
    update();
}

QSize PageView::sizeHint() const
{
    const QSizeF size = m_picture.deviceIndependentSize();
    return QSize(qRound(size.width()) + 2 * Desk, qRound(size.height()) + 2 * Desk);
}

void PageView::paintEvent(QPaintEvent*)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QSizeF size = m_picture.deviceIndependentSize();
    const QRectF page(QPointF((width() - size.width()) / 2, Desk), size);
    painter.fillRect(page.translated(3, 3), QColor(0x60, 0x60, 0x60));
    painter.drawImage(page, m_picture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 220, 0, 110));
    // The picture is painted at its device-independent size, so 7.56 pixels per millimetre at a
    // pixel ratio of 2 put the marks at 3.78 units per millimetre.
    const double scale = m_pixelsPerMm / m_picture.devicePixelRatioF();
    for (const QRectF& mark : m_marks)
        painter.drawRect(QRectF(page.left() + mark.left() * scale, page.top() + mark.top() * scale,
                                mark.width() * scale, mark.height() * scale));
}

} // namespace kis::report
