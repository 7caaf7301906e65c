#pragma once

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

// The summary of `count` rows whose values `value(i)` gives: sum and average over the numbers
// (null when there are none), min and max in the grid's order of values, count of rows.
QVariant Summarize(SummaryKind kind, int count, const std::function<QVariant(int)>& value);

} // namespace kis::ui
