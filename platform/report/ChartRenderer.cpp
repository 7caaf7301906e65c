/*
 * Draws a chart of a report into an image with Qt Charts. RenderChart works out the sizes, builds
 * a chart in a temporary scene through the builder for its kind, and paints that scene scaled to
 * the wanted resolution. Bars and lines share the value axis computed by ScaleValueAxis, while a
 * pie has no axes. Hidden series are left out of the drawing and of the axis range.
 */
#include "ChartRenderer.h"

#include "Layout.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QPainter>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QValueAxis>

#include <algorithm>
#include <cmath>

namespace kis::report {

namespace {

constexpr double LogicalDpi = 96; // the chart lays itself out in screen units

// Colours repeat when the palette runs out: with 16 colours, index 17 takes colour 1. An empty
// palette gives gray and avoids a division by zero.
QColor PaletteColor(const std::vector<QColor>& palette, int index)
{
    return palette.empty() ? QColor(Qt::gray) : palette[static_cast<std::size_t>(index) % palette.size()];
}

// The value axis spans the shown values from zero up to a round number, labelled in round steps.
void FitValueAxis(QValueAxis& axis, const Chart& layout, const ChartData& data)
{
    // Both limits start at zero, so the axis includes zero even when all values lie far above or
    // below it.
    double low = 0;
    double high = 0;
    bool whole = true;
    for (std::size_t s = 0; s < data.Series.size(); ++s) {
        if (layout.HiddenSeries.count(static_cast<int>(s)))
            continue;
        for (double value : data.Series[s]) {
            low = std::min(low, value);
            high = std::max(high, value);
            whole = whole && value == std::floor(value);
        }
    }
    const ValueAxisScale scale = ScaleValueAxis(low, high, whole);
    axis.setRange(scale.From, scale.To);
    axis.setTickCount(scale.Ticks);
    // Only %1 is replaced here, leaving a printf format for the axis: two decimals give "%.2f".
    axis.setLabelFormat(QStringLiteral("%.%1f").arg(scale.Decimals));
}

// The series must already be in the chart, and each axis must be added to the chart before the
// series is attached to it. The chart takes ownership of the axes.
void AddValueAxis(QChart& chart, QAbstractSeries& series, const Chart& layout, const ChartData& data)
{
    auto* categories = new QBarCategoryAxis;
    categories->append(data.Categories);
    categories->setTitleText(layout.CategoryLabel);
    chart.addAxis(categories, Qt::AlignBottom);
    series.attachAxis(categories);
    auto* values = new QValueAxis;
    values->setTitleText(layout.AxisLabel);
    chart.addAxis(values, Qt::AlignLeft);
    series.attachAxis(values);
    FitValueAxis(*values, layout, data);
}

void BuildBars(QChart& chart, const Chart& layout, const ChartData& data, const std::vector<QColor>& palette)
{
    auto* series = new QBarSeries;
    for (std::size_t s = 0; s < data.Series.size(); ++s) {
        if (layout.HiddenSeries.count(static_cast<int>(s)))
            continue;
        auto* set = new QBarSet(data.SeriesNames.value(static_cast<int>(s)));
        for (double value : data.Series[s])
            set->append(value);
        // The colour follows the position among all series, hidden ones included, so hiding one
        // does not recolour the others.
        set->setColor(PaletteColor(palette, static_cast<int>(s)));
        series->append(set);
    }
    chart.addSeries(series);
    AddValueAxis(chart, *series, layout, data);
}

// The axes are created once, before the loop, and every visible line is attached to the same pair.
void BuildLines(QChart& chart, const Chart& layout, const ChartData& data, const std::vector<QColor>& palette)
{
    auto* categories = new QBarCategoryAxis;
    categories->append(data.Categories);
    categories->setTitleText(layout.CategoryLabel);
    chart.addAxis(categories, Qt::AlignBottom);
    auto* values = new QValueAxis;
    values->setTitleText(layout.AxisLabel);
    chart.addAxis(values, Qt::AlignLeft);
    for (std::size_t s = 0; s < data.Series.size(); ++s) {
        if (layout.HiddenSeries.count(static_cast<int>(s)))
            continue;
        auto* series = new QLineSeries;
        series->setName(data.SeriesNames.value(static_cast<int>(s)));
        series->setColor(PaletteColor(palette, static_cast<int>(s)));
        // A category is centred on its index along the axis, so x = i puts each point in the
        // middle of its category.
        for (std::size_t i = 0; i < data.Series[s].size(); ++i)
            series->append(static_cast<double>(i), data.Series[s][i]);
        chart.addSeries(series);
        series->attachAxis(categories);
        series->attachAxis(values);
    }
    FitValueAxis(*values, layout, data);
}

// Each slice takes its name and its colour from the category index, unlike bars and lines, which
// are coloured by series.
void BuildPie(QChart& chart, const Chart& layout, const ChartData& data, const std::vector<QColor>& palette)
{
    auto* series = new QPieSeries;
    for (std::size_t s = 0; s < data.Series.size(); ++s) {
        if (layout.HiddenSeries.count(static_cast<int>(s)))
            continue;
        for (std::size_t i = 0; i < data.Series[s].size(); ++i) {
            QPieSlice* slice = series->append(data.Categories.value(static_cast<int>(i)), data.Series[s][i]);
            slice->setColor(PaletteColor(palette, static_cast<int>(i)));
        }
        break; // a pie shows one series
    }
    chart.addSeries(series);
}

QImage Placeholder(const Chart& chart, QSize pixels)
{
    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // An outline reaches one pixel past its rectangle on the right and at the bottom, so the frame
    // is made one pixel smaller to stay inside the image.
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    painter.drawText(image.rect(), Qt::AlignCenter,
                     chart.Title.isEmpty() ? QStringLiteral("Graf") : chart.Title);
    return image;
}

} // namespace

// Traced for 0 to 37: the rough step 7.4 has magnitude 1 and fraction 7.4, so the step is 10, the
// axis runs from 0 to 40 and has 5 ticks. For 0 to 0.7 the rough step 0.14 becomes 0.2, giving 0
// to 0.8 with one decimal.
ValueAxisScale ScaleValueAxis(double low, double high, bool whole)
{
    low = std::min(0.0, low);
    high = std::max(high, low);
    // An empty span would make the logarithm below infinite. When all values are zero the axis
    // runs from 0 to 1.
    if (high <= low)
        high = low + 1;
    // A step of 1, 2 or 5 times a power of ten that splits the span into about five parts; whole
    // numbers (counts of calls) never get a fractional step.
    const double rough = (high - low) / 5;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / magnitude;
    double step = (fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10) * magnitude;
    // For counts up to 2 the step would be 0.5; it is raised to 1, giving the ticks 0, 1 and 2.
    if (whole)
        step = std::max(1.0, std::round(step));
    ValueAxisScale scale;
    scale.From = std::floor(low / step) * step;
    scale.To = std::ceil(high / step) * step;
    // One tick more than there are steps, as both ends carry one. Rounding absorbs small
    // floating-point errors in the quotient.
    scale.Ticks = static_cast<int>(std::lround((scale.To - scale.From) / step)) + 1;
    // A step of 0.05 needs ceil(1.301) = 2 decimals. The small subtraction keeps a rounding error
    // at exact powers of ten, such as 0.1, from adding a decimal.
    scale.Decimals = step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
    return scale;
}

std::vector<QColor> DefaultChartPalette()
{
    return {QColor(0x1f, 0x4e, 0x79), QColor(0xc0, 0x50, 0x4d), QColor(0x9b, 0xbb, 0x59),
            QColor(0x80, 0x64, 0xa2), QColor(0x4b, 0xac, 0xc6), QColor(0xf7, 0x96, 0x46),
            QColor(0x2c, 0x4d, 0x75), QColor(0x77, 0x2c, 0x2a), QColor(0x5f, 0x75, 0x30),
            QColor(0x4d, 0x3b, 0x62), QColor(0x27, 0x6a, 0x7c), QColor(0xb6, 0x57, 0x08),
            QColor(0x7f, 0x7f, 0x7f), QColor(0xff, 0xc0, 0x00), QColor(0x00, 0xb0, 0x50),
            QColor(0x70, 0x30, 0xa0)};
}

QImage RenderChart(const Chart& layout, const ChartData& data, const std::vector<QColor>& palette,
                   QSizeF size, double dpi)
{
    // Millimetres to screen units: 100 x 60 mm is about 378 x 227 units, and at 200 dpi the image
    // has 787 x 472 pixels.
    const QSizeF logical(size.width() / 25.4 * LogicalDpi, size.height() / 25.4 * LogicalDpi);
    const double scale = dpi / LogicalDpi;
    // At least one pixel each way, since a QImage of zero size is null and cannot be painted on.
    const QSize pixels(std::max(1, qRound(logical.width() * scale)),
                       std::max(1, qRound(logical.height() * scale)));
    // Qt Charts is built on graphics widgets, which need a QApplication; a console or service
    // program has only a QCoreApplication, and the cast then gives null.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return Placeholder(layout, pixels);

    QGraphicsScene scene;
    auto* chart = new QChart; // the scene owns it
    // The chart is painted once, right away, so an animation would be caught before its end.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setTitle(layout.Title);
    // Axis labels in the numbers of the report's readers, whatever the process locale.
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Czech, QLocale::Czechia));
    chart->legend()->setVisible(layout.ShowLegend);
    switch (layout.Kind) {
    case ChartType::Bar:
        BuildBars(*chart, layout, data, palette);
        break;
    case ChartType::Line:
        BuildLines(*chart, layout, data, palette);
        break;
    case ChartType::Pie:
        BuildPie(*chart, layout, data, palette);
        break;
    }
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), logical));

    // Painted at the screen resolution the chart was laid out for, scaled by the painter only.
    QImage image(pixels, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is changed further and returned.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixels)), QRectF(QPointF(0, 0), logical));
    }
    // Records the resolution in the image, so that programs honouring it show the intended size:
    // 200 dpi is 7874 dots per metre.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

} // namespace kis::report
