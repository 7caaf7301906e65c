/*
 * Measures and wraps text in millimetres by treating a one-pixel image as a 1200 dpi device.
 * Widths come from font metrics in dots, wrapping from a QTextLayout on the same device, so the
 * two agree. Metrics are built once for each font key and shared by the TextMetrics objects of
 * that font.
 */
#include "TextMetrics.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QTextLayout>

namespace kis::report {

namespace {

// At 1200 dpi a dot is 25.4 / 1200, about 0.021 mm.
constexpr double ReferenceDpi = 1200;
constexpr double MmPerDot = 25.4 / ReferenceDpi;

QImage& ReferenceDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // QImage takes whole dots per metre: 1200 / 0.0254 = 47244.09, stored as 47244.
        const int dotsPerMeter = static_cast<int>(ReferenceDpi / 0.0254 + 0.5);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

std::shared_ptr<const QFontMetricsF> MetricsOf(const QFont& font)
{
    static QHash<QString, std::shared_ptr<const QFontMetricsF>> cache;
    const QString key = font.key();
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, std::make_shared<const QFontMetricsF>(font, &ReferenceDevice()));
    return *it;
}

} // namespace

TextMetrics::TextMetrics(const QFont& font)
    : m_font(font), m_metrics(MetricsOf(font)), m_ascent(m_metrics->ascent() * MmPerDot),
      m_lineHeight(m_metrics->lineSpacing() * MmPerDot)
{}

double TextMetrics::Width(const QString& text) const
{
    return m_metrics->horizontalAdvance(text) * MmPerDot;
}

QStringList TextMetrics::Wrap(const QString& text, double width) const
{
    QStringList lines;
    const double limit = width / MmPerDot;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // An empty paragraph becomes an empty line, and one that fits keeps its outer spaces.
        if (paragraph.isEmpty() || m_metrics->horizontalAdvance(paragraph) <= limit) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, m_font, &ReferenceDevice());
        QTextOption option;
        // A word wider than the limit is broken inside instead of running over.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(limit);
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    return lines;
}

QFont ReportFont(const QString& family, double pointSize, bool bold, bool italic, bool underline)
{
    QFont font(family);
    // Qt needs a size above zero, so 0 or less becomes 10 points.
    font.setPointSizeF(pointSize > 0 ? pointSize : 10);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Hinting would fit glyph advances to the device's pixels and make widths depend on the
    // resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a copied or extracted "fi" stays two letters.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

} // namespace kis::report
