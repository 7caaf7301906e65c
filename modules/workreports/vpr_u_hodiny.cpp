/*
 * Turns typed hours into durations and booked texts, and durations back into text. Three units
 * meet here: fractions of a day for stored durations, hours for the booking rules, and whole
 * minutes in between to keep fractions exact. VprBookHours serves the entry forms and
 * VprMonthlyCell the monthly one; both send daily flags through VprBookDaily, which rests on
 * VprRoundHalfEven.
 */
#include "vpr_u_hodiny.h"

#include "appframe/runtime/ac_Utils.h"

#include "ui/TypedNumbers.h"

#include <QTime>

#include <algorithm>
#include <cmath>

namespace {

// "hh:mm" of whole hours and minutes, minutes of 60 carried into the hour.
QString HoursMinutes(long long hours, long long minutes)
{
    // Rounding can yield a full 60: 7.995 hours is 7 and 59.7 minutes, which rounds to 60 and
    // becomes 08:00.
    if (minutes >= 60) {
        hours += minutes / 60;
        minutes %= 60;
    }
    return QStringLiteral("%1:%2").arg(hours, 2, 10, QLatin1Char('0')).arg(minutes, 2, 10, QLatin1Char('0'));
}

// The whole hours and the rounded minutes of hours.
QString HoursText(double hours)
{
    // The small margin lets a value a hair under a whole hour, such as 2.9999999999, count as 3
    // with no minutes left over.
    const double whole = std::floor(hours + 1e-9);
    return HoursMinutes(static_cast<long long>(whole), std::llround((hours - whole) * 60));
}

} // namespace

double VprRoundHalfEven(double value)
{
    const double lower = std::floor(value);
    const double rest = value - lower;
    // The tolerance catches halves that floating-point arithmetic missed slightly. 2.5 gives 2 and
    // 3.5 gives 4.
    if (std::fabs(rest - 0.5) < 1e-9)
        return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
    return std::round(value);
}

namespace {

// The whole minutes of a duration, as a time shows them: the seconds dropped. The milliseconds are
// rounded first, so that whole minutes stored as a fraction of a day stay whole.
long long WholeMinutes(double days)
{
    return std::llround(days * 86400000.0) / 60000;
}

} // namespace

QString VprHoursText(std::optional<double> days)
{
    if (!days)
        return {};
    const long long minutes = WholeMinutes(*days);
    return HoursMinutes(minutes / 60, minutes % 60);
}

QString VprDurationText(double days)
{
    const long long minutes = std::max(0LL, WholeMinutes(days));
    // QTime has no hour past 23, so the hour is capped before rounding.
    const QTime time(int(std::min(minutes / 60, 23LL)), int(minutes % 60));
    return QStringLiteral("%1 (%2)").arg(VprHoursText(days),
                                         RoundTime(time, rtFiveMinute).toString(QStringLiteral("hh:mm")));
}

std::optional<double> VprParseHours(const QString& text)
{
    const std::optional<QVariant> hours = kis::ui::ReadHours(text);
    if (!hours || hours->isNull())
        return std::nullopt;
    // Work is booked in whole minutes.
    return std::llround(hours->toDouble() * 60) / 1440.0;
}

std::optional<double> VprParseWorkingTime(const QString& text)
{
    return kis::ui::ReadNumber(text);
}

double VprBookDaily(double hours, double workingTime, TVprDailyRule rule)
{
    const double half = workingTime / 2;
    // Without a positive working time there is nothing to book, and the division below would be by
    // zero.
    if (half <= 0)
        return 0;
    // With a working time of 8, 4 hours book 4 and 4.5 book 8; 0 hours still book 4.
    if (rule == TVprDailyRule::HalfOrWhole)
        return hours <= half + 1e-9 ? half : workingTime;
    // With a working time of 8 the step is 4: 5 hours are 1.25 steps and book 4, 6 are 1.5 and
    // book 8, 2 are 0.5 and book 0.
    return VprRoundHalfEven(std::min(hours, workingTime) / half) * half;
}

TVprBooking VprBookHours(const QString& typed, bool dailyFlag, const std::optional<QString>& workingTime,
                         TVprDailyRule rule)
{
    // Starts from the typed text, so an early return hands it back unchanged.
    TVprBooking booking{typed};
    const std::optional<double> days = VprParseHours(typed);
    if (!days)
        return booking;
    // Hours and minutes typed; seconds are none.
    const long long minutes = std::llround(*days * 1440);
    const double hours = minutes / 60.0;
    if (dailyFlag) {
        const std::optional<double> length = workingTime ? VprParseWorkingTime(*workingTime) : std::nullopt;
        if (!length) {
            booking.MissingWorkingTime = true;
            return booking;
        }
        // Half of a 7.5-hour day is 3.75 and is stored as "03:45".
        booking.Result = HoursText(VprBookDaily(hours, *length, rule));
        booking.ClearTimes = true;
        return booking;
    }
    const QTime rounded =
        RoundTime(QTime(int(std::min<long long>(minutes / 60, 23)), int(minutes % 60)), rtFiveMinute);
    // From 24 whole hours on, a time of day cannot hold the value, so the last minute stands for
    // it.
    booking.Result = minutes / 60 > 23 ? QStringLiteral("23:59") : rounded.toString(QStringLiteral("hh:mm"));
    return booking;
}

std::optional<double> VprMonthlyCell(const QString& typed, bool dailyFlag, std::optional<double> workingTime)
{
    QString text = typed;
    text.remove(u'-');
    text.remove(u'+');
    const std::optional<QVariant> parsed = kis::ui::ReadHours(text);
    if (!parsed || parsed->isNull())
        return std::nullopt;
    double value = std::min(parsed->toDouble(), 24.0);
    if (dailyFlag) {
        // A daily flag without a working time keeps the value, capped at 24.
        if (workingTime)
            value = VprBookDaily(value, *workingTime, TVprDailyRule::NearestHalfStep);
        return value;
    }
    const double whole = std::floor(value);
    // 7.6 hours are 2.4 quarters past 7 and give 7.5; 7.125 is a tie and gives 7.
    return whole + VprRoundHalfEven((value - whole) * 4) / 4;
}

double VprRoundToHalfHours(double hours)
{
    // 7.25 is a tie and gives 7, 7.75 gives 8.
    const double whole = std::floor(hours);
    return whole + VprRoundHalfEven((hours - whole) * 2) / 2;
}
