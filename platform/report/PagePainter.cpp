/*
 * Draws the items of one rendered page in their stored order, so a later item covers an earlier
 * one. Item positions are in millimetres and become device units by one factor. Texts go through a
 * helper that remembers the font and colour it set last, while fills, borders, lines, shapes and
 * pictures go straight to the painter. The helper and the shapes share the painter's pen, so code
 * that changes the pen must make the helper forget its colour.
 */
#include "PagePainter.h"

#include "Document.h"

#include <QFontMetricsF>
#include <QPainter>

#include <optional>

namespace kis::report {

namespace {

// Pen widths are in points, 72 to the inch: 1 point is about 0.353 mm.
constexpr double MmPerPoint = 25.4 / 72.0;

Qt::PenStyle QtPenStyle(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

// Keeps the painter's font and its metrics while items share a font.
class TextPen
{
public:
    TextPen(QPainter& painter, double dotsPerMm) : m_painter(painter), m_scale(dotsPerMm) {}

    void Draw(const Item& item)
    {
        // Font and metrics change together. The metrics are built for the painter's device, so
        // that the widths measured for alignment match the text as drawn there.
        if (!m_font || !(*m_font == item.Font)) {
            m_font = item.Font;
            m_painter.setFont(item.Font);
            m_metrics.emplace(item.Font, m_painter.device());
        }
        if (!m_color || *m_color != item.Color) {
            m_color = item.Color;
            m_painter.setPen(item.Color);
        }
        const QRectF rect(item.Rect.left() * m_scale, item.Rect.top() * m_scale, item.Rect.width() * m_scale,
                          item.Rect.height() * m_scale);
        // Font and pen are set before the save, so the restore takes back only the clip and the
        // remembered font and colour still hold.
        if (item.Clip) {
            m_painter.save();
            m_painter.setClipRect(rect);
        }
        // Text is placed by its baseline, not its top; line i stands i line heights below the
        // first.
        const double baseline = rect.top() + item.Ascent * m_scale;
        if (!item.Text.contains(QLatin1Char('\n'))) {
            DrawLine(item, rect, baseline, item.Text);
        } else {
            const QStringList lines = item.Text.split(QLatin1Char('\n'));
            for (int i = 0; i < lines.size(); ++i)
                DrawLine(item, rect, baseline + i * item.LineHeight * m_scale, lines[i]);
        }
        if (item.Clip)
            m_painter.restore();
    }

    // Another drawing changed the pen.
    void Forget() { m_color.reset(); }

private:
    void DrawLine(const Item& item, const QRectF& rect, double baseline, const QString& line)
    {
        double x = rect.left();
        if (item.Alignment != HorizontalAlignment::Left) {
            const double width = m_metrics->horizontalAdvance(line);
            x = item.Alignment == HorizontalAlignment::Right ? rect.right() - width
                                                             : rect.left() + (rect.width() - width) / 2;
        }
        m_painter.drawText(QPointF(x, baseline), line);
    }

    QPainter& m_painter;
    double m_scale;
    std::optional<QFont> m_font;
    std::optional<QFontMetricsF> m_metrics;
    std::optional<QColor> m_color;
};

QRectF Scaled(const QRectF& rect, double scale)
{
    return {rect.left() * scale, rect.top() * scale, rect.width() * scale, rect.height() * scale};
}

void SetShapePen(QPainter& painter, const Item& item, double scale)
{
    // No outline needs Qt::NoPen: a QPen of width 0 would still draw a line one pixel wide.
    if (item.PenWidth > 0 && item.Color.isValid())
        painter.setPen(QPen(item.Color, item.PenWidth * MmPerPoint * scale, QtPenStyle(item.Style)));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(item.Fill.isValid() ? QBrush(item.Fill) : QBrush(Qt::NoBrush));
}

} // namespace

void PaintPage(QPainter& painter, const Page& page, double dotsPerMm)
{
    TextPen text(painter, dotsPerMm);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Item& item : page.Items) {
        switch (item.Kind) {
        case ItemKind::Text:
            if (item.Fill.isValid())
                painter.fillRect(Scaled(item.Rect, dotsPerMm), item.Fill);
            if (item.Border) {
                painter.setPen(QPen(item.Color, 0.5 * MmPerPoint * dotsPerMm));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(Scaled(item.Rect, dotsPerMm));
                text.Forget();
            }
            text.Draw(item);
            break;
        case ItemKind::Line:
            SetShapePen(painter, item, dotsPerMm);
            painter.drawLine(item.Rect.topLeft() * dotsPerMm, item.Rect.bottomRight() * dotsPerMm);
            // A shape may leave a pen of another colour, or none; without this a following text of
            // the remembered colour would be drawn with it.
            text.Forget();
            break;
        case ItemKind::Rectangle:
        case ItemKind::RoundRect:
        case ItemKind::Ellipse: {
            SetShapePen(painter, item, dotsPerMm);
            const QRectF rect = Scaled(item.Rect, dotsPerMm);
            if (item.Kind == ItemKind::Ellipse)
                painter.drawEllipse(rect);
            else if (item.Kind == ItemKind::RoundRect)
                painter.drawRoundedRect(rect, 2 * dotsPerMm, 2 * dotsPerMm);
            else
                painter.drawRect(rect);
            text.Forget();
            break;
        }
        case ItemKind::Image:
            painter.drawImage(Scaled(item.Rect, dotsPerMm), item.Picture);
            break;
        }
    }
}

} // namespace kis::report
