#pragma once

#include <QtGlobal>

#include <vector>

namespace kis::scan {

// The values a scanner offers for a numeric setting: a range with a step (a step of 0 takes any
// value between the ends) or a list. An empty set offers nothing to choose from.
class OfferedValues
{
public:
    OfferedValues() = default;
    static OfferedValues Range(double minimum, double maximum, double step);
    static OfferedValues List(std::vector<double> values);

    bool IsEmpty() const { return !m_range && m_values.empty(); }
    double First() const;
    double Last() const;
    // How many values there are; a range without a step counts each whole number once.
    qint64 Count() const;
    // The offered value nearest to the target; of two equally near, the higher. Outside the
    // ends: the nearer end.
    double Nearest(double target) const;

private:
    bool m_range = false;
    double m_minimum = 0;
    double m_maximum = 0;
    double m_step = 0;
    std::vector<double> m_values; // ascending
};

} // namespace kis::scan
