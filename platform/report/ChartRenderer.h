#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace kis::report {

class Chart;

// The series colours a report's charts take in order; each report has its own.
std::vector<QColor> DefaultChartPalette();

// The data of a chart: one category per record, one series per value field.
struct ChartData
{
    QStringList Categories;
    QStringList SeriesNames;
    std::vector<std::vector<double>> Series; // [series][category]
};

// The chart drawn with Qt Charts into a picture of its size (millimetres) at `dpi`. Without a
// widget application a framed placeholder with the title is drawn instead.
QImage RenderChart(const Chart& chart, const ChartData& data, const std::vector<QColor>& palette, QSizeF size,
                   double dpi = 200);

} // namespace kis::report
