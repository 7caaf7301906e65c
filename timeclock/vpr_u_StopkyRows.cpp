/*
 * Converts between clock times and day fractions and renders fractions as text, all of it through
 * TimeOfDay, which drops whole days; the total adds them back as hours.
 */
#include "vpr_u_StopkyRows.h"

#include "appframe/runtime/ac_Utils.h"

#include <cmath>

namespace {

constexpr double MsecsPerDay = 86400000.0;

// The time of day a duration shows as (what is left after whole days); midnight for nothing.
QTime TimeOfDay(double days)
{
    if (!std::isfinite(days) || days < 0)
        return QTime(0, 0);
    const double rest = days - std::floor(days);
    // The remainder brings a fraction that rounds up to 86400000 back to 0, as that count is no
    // valid QTime.
    const long long msecs = std::llround(rest * MsecsPerDay) % 86400000LL;
    return QTime::fromMSecsSinceStartOfDay(int(msecs));
}

} // namespace

double StopkyDayFraction(QTime time)
{
    return time.isValid() ? time.msecsSinceStartOfDay() / MsecsPerDay : 0;
}

QString StopkyHoursText(double days)
{
    return TimeOfDay(days).toString(QStringLiteral("hh:mm"));
}

QString StopkyDurationText(double days)
{
    const QTime elapsed = TimeOfDay(days);
    return QStringLiteral("%1 (%2)").arg(elapsed.toString(QStringLiteral("hh:mm")),
                                         RoundTime(elapsed, rtFiveMinute).toString(QStringLiteral("hh:mm")));
}

QString StopkyTotalText(double days)
{
    if (!std::isfinite(days) || days < 0)
        return {};
    // For 1.0625, whole is 1 and the rest reads "01:30", so 24 + 1 hours and ":30" give "25:30".
    const double whole = std::floor(days);
    const QString rest = StopkyHoursText(days - whole);
    const int hours = int(whole) * 24 + rest.left(2).toInt();
    return QStringLiteral("%1%2").arg(hours, 2, 10, QChar(u'0')).arg(rest.mid(2));
}
