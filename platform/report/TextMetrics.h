#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

class QFontMetricsF;

namespace kis::report {

// A font's text measured in millimetres on a fine reference device, so that lines break the
// same way on the screen, the printer and in a PDF. Needs a QGuiApplication.
class TextMetrics
{
public:
    explicit TextMetrics(const QFont& font);

    const QFont& Font() const { return m_font; }
    double Width(const QString& text) const;
    double Ascent() const { return m_ascent; }
    double LineHeight() const { return m_lineHeight; }
    // The text broken into lines no wider than `width` (explicit line breaks kept).
    QStringList Wrap(const QString& text, double width) const;

private:
    QFont m_font;
    std::shared_ptr<const QFontMetricsF> m_metrics;
    double m_ascent = 0;
    double m_lineHeight = 0;
};

// A report font: family, size in points and style.
QFont ReportFont(const QString& family, double pointSize, bool bold, bool italic, bool underline);

} // namespace kis::report
