/*
 * Keeps a setting's values either as a range with a step or as a sorted list, and finds the one
 * nearest to a wish. The factories put the data in order, swapping reversed ends, raising a
 * negative step to 0 and sorting the list, and the other methods rely on that.
 */
#include "OfferedValues.h"

#include <algorithm>
#include <cmath>

namespace kis::scan {

OfferedValues OfferedValues::Range(double minimum, double maximum, double step)
{
    OfferedValues values;
    values.m_range = true;
    values.m_minimum = std::min(minimum, maximum);
    values.m_maximum = std::max(minimum, maximum);
    values.m_step = std::max(0.0, step);
    return values;
}

OfferedValues OfferedValues::List(std::vector<double> list)
{
    OfferedValues values;
    std::sort(list.begin(), list.end());
    values.m_values = std::move(list);
    return values;
}

double OfferedValues::First() const
{
    return m_range ? m_minimum : (m_values.empty() ? 0 : m_values.front());
}

double OfferedValues::Last() const
{
    return m_range ? m_maximum : (m_values.empty() ? 0 : m_values.back());
}

qint64 OfferedValues::Count() const
{
    if (!m_range)
        return static_cast<qint64>(m_values.size());
    const double step = m_step > 0 ? m_step : 1;
    // The small addition makes up for rounding: 0.3 / 0.1 comes out just under 3, yet 0 to 0.3 by
    // 0.1 must count 4 values.
    return static_cast<qint64>(std::floor((m_maximum - m_minimum) / step + 1e-9)) + 1;
}

double OfferedValues::Nearest(double target) const
{
    if (IsEmpty())
        return target;
    if (m_range) {
        const double clamped = std::clamp(target, m_minimum, m_maximum);
        if (m_step <= 0)
            return clamped;
        // Steps count from the minimum. With 0 to 100 by 30, a target of 45 lies between 30 and 60
        // and gives 60, while 100 gives 90 because 120 is past the end.
        const double lower = m_minimum + std::floor((clamped - m_minimum) / m_step + 1e-9) * m_step;
        const double upper = lower + m_step;
        if (upper > m_maximum + 1e-9)
            return lower;
        return clamped - lower < upper - clamped ? lower : upper;
    }
    // Finds the first value not below the target, so only it and the one before can be nearest.
    const auto above = std::lower_bound(m_values.begin(), m_values.end(), target);
    if (above == m_values.end())
        return m_values.back();
    if (above == m_values.begin())
        return *above;
    const double below = *(above - 1);
    return target - below < *above - target ? below : *above;
}

} // namespace kis::scan
