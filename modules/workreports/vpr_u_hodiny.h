#pragma once

#include <QString>

#include <optional>

// Hours of work as the forms of the work reports type, show and book them. Durations are fractions
// of a day (1.0 = 24 hours), shown and typed as "hh:mm".

// "hh:mm" of a duration (whole hours may pass 24, seconds dropped); empty for no value.
QString VprHoursText(std::optional<double> days);
// "01:23 (01:25)": a duration and the same rounded to five minutes.
QString VprDurationText(double days);
// Typed hours ("6:30", "6,5", "630", "7") as a fraction of a day; none when they are none.
std::optional<double> VprParseHours(const QString& text);
// The length of a working day as stored in a pattern ("7,5" or "7.5", blanks around): hours; none
// when it is no number.
std::optional<double> VprParseWorkingTime(const QString& text);

// How a daily non-working flag books the typed hours p against the working time g of the day.
enum class TVprDailyRule
{
    // Up to half of g books half of it, anything more (also more than g) the whole g.
    HalfOrWhole,
    // p capped at g, then rounded to the nearest multiple of g/2 (ties to the even multiple).
    NearestHalfStep
};

double VprBookDaily(double hours, double workingTime, TVprDailyRule rule);

// What the booking of typed hours gives: the text to store, whether the record's start and end
// are to be cleared (a daily flag books whole halves of the day), and whether a daily flag found
// no working time of the worker on that date (the typed text is then kept).
struct TVprBooking
{
    QString Result;
    bool ClearTimes = false;
    bool MissingWorkingTime = false;
};

// The booking rule of the entry forms: a daily flag books by the worker's working time of the
// record's date (workingTime: PRAC_DOBA as stored, none when he has none); other hours are rounded
// to five minutes (past 23 hours 23:59).
TVprBooking VprBookHours(const QString& typed, bool dailyFlag, const std::optional<QString>& workingTime,
                         TVprDailyRule rule);

// A day cell of the monthly form as typed ("7,5", "7:30", "-3"): signs dropped, at most 24; hourly rows to
// quarter hours (half to even), a daily flag's row to halves of the working time (none: as typed).
// None for a text that is no number.
std::optional<double> VprMonthlyCell(const QString& typed, bool dailyFlag, std::optional<double> workingTime);
// The length of a working-time pattern to half hours (half to even).
double VprRoundToHalfHours(double hours);
// n rounded to the nearest whole number, halves to the even one.
double VprRoundHalfEven(double value);
