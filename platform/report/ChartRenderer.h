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

// A value axis from zero (or the lowest value) to a round number above the highest, in steps of
// 1, 2 or 5 times a power of ten; `whole` values (counts) get whole steps.
struct ValueAxisScale
{
    double From = 0;
    double To = 1;
    int Ticks = 2;
    int Decimals = 0;
};
ValueAxisScale ScaleValueAxis(double low, double high, bool whole);

// The chart drawn with Qt Charts into a picture of its size (millimetres) at `dpi`. Without a
// widget application a framed placeholder with the title is drawn instead.
QImage RenderChart(const Chart& chart, const ChartData& data, const std::vector<QColor>& palette, QSizeF size,
                   double dpi = 200);

} // namespace kis::report
