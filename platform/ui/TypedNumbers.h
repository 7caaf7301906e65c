#pragma once

#include <QString>
#include <QTime>
#include <QVariant>

#include <optional>

namespace kis::ui {

// The one way every field and grid cell reads numbers, times and hours as people type them,
// whatever the machine's locale. A reading gives a null value of its kind for an empty text, the
// value for a text that reads, and none for a text that does not: such a text is refused, never
// turned into another value.

// A number with a decimal comma or point, blanks grouping thousands ("1 077,5", "6.5", "-3").
std::optional<double> ReadNumber(const QString& text);

// A time of day: "7:30", "07:30", "7.30", "0730", "730", "7" (a whole hour); 00:00 to 23:59.
std::optional<QVariant> ReadTimeOfDay(const QString& text);

// A number of hours: "6,5" and "6.5" (decimal hours), "6:30" (hours and minutes), "630" and "0630"
// (three or four digits: hours and minutes), "7" (whole hours). Never negative. As a double of
// hours.
std::optional<QVariant> ReadHours(const QString& text);

// "07:30"; empty for an invalid time.
QString TimeOfDayText(const QTime& time);
// Hours as hours and minutes "06:30" (whole hours may pass 24: "37:30"), minutes rounded.
QString ClockHoursText(double hours);
// A number with a decimal comma and the given decimals, without thousands separators ("6,50").
QString DecimalText(double value, int decimals);

// Why a typed text was refused, for the message that names its field.
QString NotATimeText(const QString& typed);
QString NotHoursText(const QString& typed);
QString NotANumberText(const QString& typed);
QString NotAWholeNumberText(const QString& typed);
QString OutOfRangeText(const QString& typed, const QString& minimum, const QString& maximum);

} // namespace kis::ui
