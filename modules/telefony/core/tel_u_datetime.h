#pragma once

#include "tel_u_formatsettings.h"

#include <QDate>
#include <QDateTime>
#include <QStringView>
#include <QTime>

#include <cstdint>
#include <optional>

namespace telefony {

// A call's point in time: milliseconds since 30.12.1899 00:00, the day count the descriptions
// and the database use, kept in whole milliseconds so that a date plus a time, equality and
// shifts by seconds stay exact.
using TTelDateTime = std::int64_t;

constexpr TTelDateTime MsPerSecond = 1000;
constexpr TTelDateTime MsPerMinute = 60 * MsPerSecond;
constexpr TTelDateTime MsPerDay = 24 * 60 * MsPerMinute;

TTelDateTime EncodeDate(QDate date);
TTelDateTime EncodeTime(QTime time);
// An invalid QDateTime outside the years 100 to 9999, which no call and no date cell lies in.
QDateTime ToQDateTime(TTelDateTime value);
TTelDateTime FromQDateTime(const QDateTime& value);
// Whole seconds within the minute, as a clock shows them.
int SecondOfMinute(TTelDateTime value);

enum class TTelDateOrder
{
    DMY,
    MDY,
    YMD
};

// The order of day, month and year that a date format shows: its first "d", "m" or "y".
TTelDateOrder DateOrderOf(QStringView format);

// Readers of date and time texts; nullopt when the text does not fit. Blanks around the parts
// are ignored. A date has two or three numbers (no year means this year; a two-digit year lies
// within fifty years of today); a time is hours[:minutes[:seconds[.fraction]]] with an optional
// AM or PM.
std::optional<TTelDateTime> ParseDate(QStringView text, TTelDateOrder order, QChar separator);
std::optional<TTelDateTime> ParseTime(QStringView text, QChar separator, QChar decimalSeparator);
// A date with an optional time after it, or a time alone.
std::optional<TTelDateTime> ParseDateTime(QStringView text, TTelDateOrder order, QChar dateSeparator,
                                          QChar timeSeparator, QChar decimalSeparator);

// Texts that the readers above read back under the same settings.
QString DateText(QDate date, const TTelFormatSettings& settings);
QString TimeText(QTime time, const TTelFormatSettings& settings);

} // namespace telefony
