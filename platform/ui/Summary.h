#pragma once

#include <QString>
#include <QVariant>

#include <functional>

namespace kis::ui {

enum class SummaryKind
{
    None,
    Sum,
    Min,
    Max,
    Count,
    Average
};

// A summary a group row shows after its value, in the window's own words: the text is given the
// summary and the summary as the column formats it ("Cena: 1 234,50 Kč").
struct GroupRowSummary
{
    SummaryKind Kind = SummaryKind::Sum;
    std::function<QString(const QVariant& value, const QString& formatted)> Text;
};

// The summary of `count` rows whose values `value(i)` gives: sum and average over the numbers
// (null when there are none), min and max in the grid's order of values, count of rows.
QVariant Summarize(SummaryKind kind, int count, const std::function<QVariant(int)>& value);

} // namespace kis::ui
