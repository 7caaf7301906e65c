/*
 * Draws the bands and components of the designer's page and turns mouse drags on them into new
 * positions and sizes. Both kinds of item work in millimetres and hold references to the layout's
 * own objects, so they must not outlive them. During a drag an item changes just its own picture;
 * on release it hands the result to the canvas, which also hears of selections. Snapping goes
 * through the canvas too, so bands and components share one grid.
 */
#include "DesignItems.h"

#include "DesignCanvas.h"
#include "TextMetrics.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>

namespace kis::report {

namespace {

constexpr double EdgeGrip = 1.2;   // millimetres around a band's lower edge
constexpr double HandleSize = 1.8; // millimetres of a component's sizing corner
constexpr double MinimumSize = 1.0;
// At 100 % zoom a millimetre takes 96 / 25.4, about 3.78 pixels.
constexpr double PixelsPerMmAt100 = 96 / 25.4;

QColor Tint(int r, int g, int b)
{
    return QColor(r, g, b);
}

// Draws text in points inside a box given in millimetres, whatever the view's zoom.
void DrawText(QPainter& painter, const QRectF& box, const QFont& font, const QColor& color, int flags,
              const QString& text)
{
    // Fonts are sized in points while the scene counts in millimetres, so the painter is scaled
    // down and the box blown up by the same factor: a box 50 mm wide becomes about 189 units wide.
    // The restore keeps that scale away from what the caller draws next.
    painter.save();
    painter.translate(box.topLeft());
    painter.scale(1 / PixelsPerMmAt100, 1 / PixelsPerMmAt100);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QRectF(QPointF(0, 0), box.size() * PixelsPerMmAt100), flags, text);
    painter.restore();
}

Qt::Alignment QtAlignment(HorizontalAlignment alignment)
{
    switch (alignment) {
    case HorizontalAlignment::Center:
        return Qt::AlignHCenter;
    case HorizontalAlignment::Right:
        return Qt::AlignRight;
    case HorizontalAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

// --- BandItem ---

BandItem::BandItem(DesignCanvas& canvas, Band& band, const QString& caption, double width)
    : m_canvas(canvas), m_band(band), m_caption(caption), m_strip(DesignCanvas::Strip)
{
    // The rectangle covers caption and area together, while band.Height is the area alone: with a
    // strip of 4.5 and a height of 20 it is 24.5 high.
    setRect(0, 0, width, m_strip + band.Height);
    setAcceptHoverEvents(true);
    setZValue(0);
}

void BandItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF strip(0, 0, rect().width(), m_strip);
    const QRectF area(0, m_strip, rect().width(), rect().height() - m_strip);
    painter->fillRect(strip, m_band.Visible ? Tint(0xd6, 0xdf, 0xec) : Tint(0xe4, 0xe4, 0xe4));
    painter->fillRect(area, Qt::white);
    // A pen of width 0 is one pixel wide at any zoom; a width of 1 would be a whole millimetre
    // here.
    QPen grid(Tint(0xe8, 0xe8, 0xe8), 0);
    painter->setPen(grid);
    for (double x = 10; x < area.width(); x += 10)
        painter->drawLine(QPointF(x, area.top()), QPointF(x, area.bottom()));
    painter->setPen(QPen(Tint(0x80, 0x90, 0xa8), 0));
    painter->drawRect(rect());
    QFont font = ReportFont(QStringLiteral("DejaVu Sans"), 7.5, true, false, false);
    DrawText(*painter, strip.adjusted(1, 0, -1, 0), font, Tint(0x30, 0x40, 0x60),
             Qt::AlignLeft | Qt::AlignVCenter, m_caption);
}

bool BandItem::OnLowerEdge(QPointF local) const
{
    // For a rectangle 24.5 high, the grip reaches from 23.3 to 25.7 in the item's own coordinates.
    return std::abs(local.y() - rect().bottom()) <= EdgeGrip;
}

void BandItem::SetAreaHeight(double height)
{
    // Changes the picture and leaves m_band.Height alone; the canvas receives the final height on
    // release. A height below zero counts as zero, so the caption strip stays visible.
    prepareGeometryChange();
    setRect(0, 0, rect().width(), m_strip + std::max(0.0, height));
}

void BandItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(OnLowerEdge(event->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
}

void BandItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // A left press on the edge starts sizing and leaves the selection as it was; other presses
    // select the band. Accepting the event makes the item grab the mouse, so the moves and the
    // release arrive here.
    m_resizing = event->button() == Qt::LeftButton && OnLowerEdge(event->pos());
    if (!m_resizing)
        m_canvas.ItemSelected(&m_band);
    event->accept();
}

void BandItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // The pointer's y is measured from the top of the caption, so the strip is taken off: y = 24.5
    // means an area of 20.
    if (m_resizing)
        SetAreaHeight(DesignCanvas::Snap(event->pos().y() - m_strip));
}

void BandItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizing)
        return;
    m_resizing = false;
    m_canvas.BandResized(*this, DesignCanvas::Snap(std::max(0.0, event->pos().y() - m_strip)));
}

// --- ComponentItem ---

ComponentItem::ComponentItem(DesignCanvas& canvas, Component& component, QPointF origin)
    : m_canvas(canvas), m_component(component), m_origin(origin)
{
    // Without ItemSendsGeometryChanges Qt would not offer position changes to itemChange, and the
    // snapping there would stop.
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
    setAcceptHoverEvents(true);
    setZValue(1);
}

QSizeF ComponentItem::Size() const
{
    // During a drag the size comes from the pointer, since the component still has its old one. A
    // line has one real extent and gets 1 mm for the other, so that it can be hit: a horizontal
    // line of 40 mm measures 40 by 1.
    if (m_resizing)
        return m_newSize;
    QSizeF size(m_component.Width, m_component.Height);
    if (m_component.Type() == ElementType::Line)
        size = static_cast<const Line&>(m_component).Vertical ? QSizeF(MinimumSize, m_component.Height)
                                                              : QSizeF(m_component.Width, MinimumSize);
    return size.expandedTo(QSizeF(MinimumSize, MinimumSize));
}

QRectF ComponentItem::boundingRect() const
{
    // This may be higher than Size(), which the selection frame and the handle use. The growth for
    // text is left out during sizing, so the box follows the pointer. The margin of 0.3 leaves
    // room for outlines, which are centred on the box's edge.
    QSizeF size = Size();
    // A text prints whole lines even where its component is lower.
    if (const auto* text = dynamic_cast<const TextComponent*>(&m_component); text && !m_resizing)
        size.setHeight(std::max(
            size.height(),
            TextMetrics(ReportFont(text->FontName, text->FontSize, text->Bold, text->Italic, text->Underline))
                .LineHeight()));
    return QRectF(QPointF(0, 0), size).adjusted(-0.3, -0.3, 0.3, 0.3);
}

bool ComponentItem::InHandle(QPointF local) const
{
    const QSizeF size = Size();
    return isSelected() && local.x() >= size.width() - HandleSize && local.y() >= size.height() - HandleSize;
}

void ComponentItem::PaintContent(QPainter& painter, const QRectF& box) const
{
    const Component& c = m_component;
    switch (c.Type()) {
    case ElementType::Line: {
        const auto& line = static_cast<const Line&>(c);
        // Pen widths are in points: 1 pt becomes about 0.35 mm. The floor of 0.1 mm keeps a width
        // of 0 from turning into Qt's one-pixel pen.
        painter.setPen(QPen(line.PenColor, std::max(0.1, line.PenWidth * 25.4 / 72)));
        painter.drawLine(QPointF(0, 0), line.Vertical ? QPointF(0, c.Height) : QPointF(c.Width, 0));
        return;
    }
    case ElementType::Shape: {
        const auto& shape = static_cast<const Shape&>(c);
        painter.setPen(QPen(shape.PenColor, std::max(0.1, shape.PenWidth * 25.4 / 72)));
        painter.setBrush(shape.BrushColor.isValid() ? QBrush(shape.BrushColor) : QBrush(Qt::NoBrush));
        if (shape.Kind == ShapeType::Ellipse)
            painter.drawEllipse(box);
        else if (shape.Kind == ShapeType::RoundRect)
            painter.drawRoundedRect(box, 2, 2);
        else
            painter.drawRect(box);
        return;
    }
    case ElementType::Image: {
        // The picture is decoded at each painting and stretched to the box without keeping its
        // proportions. Bytes that give no image fall through to the placeholder at the end.
        const QImage picture = QImage::fromData(static_cast<const Image&>(c).Picture);
        if (!picture.isNull()) {
            painter.drawImage(box, picture);
            return;
        }
        break;
    }
    default:
        break;
    }
    if (c.Type() == ElementType::Text || c.Type() == ElementType::DataText ||
        c.Type() == ElementType::Variable || c.Type() == ElementType::SystemVariable) {
        // The cast relies on the four types tested above being TextComponents; a type added to the
        // test must be one too.
        const auto& text = static_cast<const TextComponent&>(c);
        if (text.BackColor.isValid())
            painter.fillRect(box, text.BackColor);
        if (text.Border) {
            painter.setPen(QPen(text.TextColor, 0));
            painter.drawRect(box);
        }
        const int wrap = text.WordWrap ? Qt::TextWordWrap : 0;
        // TextDontClip lets the text run out of a low box; paint() then cuts it at boundingRect(),
        // which has room for a whole line.
        DrawText(painter, box,
                 ReportFont(text.FontName, text.FontSize, text.Bold, text.Italic, text.Underline),
                 text.TextColor,
                 static_cast<int>(QtAlignment(text.Alignment)) | Qt::AlignTop | Qt::TextDontClip | wrap,
                 DesignText(c));
        return;
    }
    // What is left has no picture of its own to show here and gets a tinted box with its
    // description.
    painter.fillRect(box, Tint(0xf4, 0xf7, 0xfb));
    DrawText(painter, box, ReportFont(QStringLiteral("DejaVu Sans"), 8, false, true, false),
             Tint(0x40, 0x50, 0x70), Qt::AlignCenter | Qt::TextWordWrap, DesignText(c));
}

void ComponentItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF box(QPointF(0, 0), Size());
    painter->save();
    // The clip holds for the content alone; frame and handle are drawn after the restore.
    painter->setClipRect(boundingRect());
    PaintContent(*painter, box);
    painter->restore();
    painter->setBrush(Qt::NoBrush);
    if (isSelected()) {
        painter->setPen(QPen(Tint(0x20, 0x60, 0xd0), 0, Qt::DashLine));
        painter->drawRect(box);
        painter->fillRect(
            QRectF(box.bottomRight() - QPointF(HandleSize, HandleSize), QSizeF(HandleSize, HandleSize)),
            Tint(0x20, 0x60, 0xd0));
    } else if (!m_component.Visible || m_component.Type() == ElementType::Text ||
               m_component.Type() == ElementType::DataText) {
        // A hidden component gets a reddish frame whatever its type, a visible text or data field
        // a pale one.
        painter->setPen(
            QPen(m_component.Visible ? Tint(0xc8, 0xd0, 0xdc) : Tint(0xd0, 0x60, 0x60), 0, Qt::DotLine));
        painter->drawRect(box);
    }
}

QVariant ComponentItem::itemChange(GraphicsItemChange change, const QVariant& value)
{
    if (change == ItemPositionChange) {
        // Snapping counts from the band's origin, not from the scene's: with an origin of 33.3 the
        // component stops at 33.3, 33.8, 34.3 and so on. Qt moves the item to the value returned.
        const QPointF p = value.toPointF() - m_origin;
        return m_origin + QPointF(DesignCanvas::Snap(p.x()), DesignCanvas::Snap(p.y()));
    }
    if (change == ItemSelectedHasChanged && value.toBool())
        m_canvas.ItemSelected(&m_component);
    return QGraphicsItem::itemChange(change, value);
}

void ComponentItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event)
{
    setCursor(InHandle(event->pos()) ? Qt::SizeFDiagCursor : Qt::SizeAllCursor);
}

void ComponentItem::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && InHandle(event->pos())) {
        // The size must be read before m_resizing is set, because Size() returns m_newSize from
        // then on. The grab offset keeps the corner from jumping to the pointer: on a 40 by 10
        // item pressed at (39, 9) it is (1, 1), so a move to (49, 14) gives 50 by 15.
        m_newSize = Size();
        m_grab = QPointF(m_newSize.width(), m_newSize.height()) - event->pos();
        m_resizing = true;
        event->accept();
        return;
    }
    QGraphicsItem::mousePressEvent(event);
}

void ComponentItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (!m_resizing) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    // boundingRect() depends on m_newSize, so the scene has to be told before it changes.
    prepareGeometryChange();
    const QPointF corner = event->pos() + m_grab;
    m_newSize = QSizeF(DesignCanvas::Snap(corner.x()), DesignCanvas::Snap(corner.y()))
                    .expandedTo(QSizeF(MinimumSize, MinimumSize));
    update();
}

void ComponentItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (m_resizing) {
        m_resizing = false;
        m_canvas.ComponentResized(*this, m_newSize);
        return;
    }
    // Qt finishes its own move first. A click that ends where it began is no move and is not
    // reported.
    QGraphicsItem::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && (event->buttonDownScenePos(Qt::LeftButton) != event->scenePos()))
        m_canvas.ComponentMoved(*this, scenePos());
}

} // namespace kis::report
