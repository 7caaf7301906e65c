// How the work reports' forms book typed hours: the booking rule of non-working flags against the
// working time of the day, the rounding of typed hours, the cells of the monthly form and the
// length of a working-time pattern.
#include "workreports/vpr_u_hodiny.h"

#include <gtest/gtest.h>

namespace {

// One row of the booking table: typed and booked hours are HH:MM text, while the working time is
// decimal hours as text.
struct BookingCase
{
    const char* Typed;
    bool Daily;
    const char* WorkingTime; // nullptr: the worker has none on that date
    // Only matters for a daily flag with a working time: of an 8-hour day, 02:00 books 04:00 under
    // HalfOrWhole but 00:00 under NearestHalfStep.
    TVprDailyRule Rule;
    const char* Result;
    // Expected true only where the day's working time replaced the typed hours; an empty entry or
    // a missing working time leaves the times alone.
    bool ClearTimes;
    bool Missing;
};

TEST(VprBooking, HoursOfADailyFlagComeFromTheWorkingTimeOthersAreRoundedToFiveMinutes)
{
    using enum TVprDailyRule;
    // Half a day is the inclusive limit of HalfOrWhole: 04:00 of 8 stays 04:00, 04:01 becomes
    // 08:00. NearestHalfStep counts halves: 05:00 of 7,5 is 1.33 halves of 3:45, so one half,
    // 03:45. Without a daily flag 23:58 would round to 24:00 and is held at 23:59.
    const BookingCase cases[] = {
        {"02:00", true, "8", HalfOrWhole, "04:00", true, false},
        {"02:00", true, "8", NearestHalfStep, "00:00", true, false},
        {"04:00", true, "8", HalfOrWhole, "04:00", true, false},
        {"04:00", true, "8", NearestHalfStep, "04:00", true, false},
        {"04:01", true, "8", HalfOrWhole, "08:00", true, false},
        {"06:00", true, "8", HalfOrWhole, "08:00", true, false},
        {"06:00", true, "8", NearestHalfStep, "08:00", true, false},
        {"10:00", true, "8", HalfOrWhole, "08:00", true, false},
        {"10:00", true, "8", NearestHalfStep, "08:00", true, false},
        // A decimal comma and a decimal point are the same working time.
        {"02:00", true, "7,5", HalfOrWhole, "03:45", true, false},
        {"08:00", true, " 7.5 ", HalfOrWhole, "07:30", true, false},
        {"08:00", true, "7,5", NearestHalfStep, "07:30", true, false},
        {"01:00", true, "7,5", NearestHalfStep, "00:00", true, false},
        {"05:00", true, "7,5", NearestHalfStep, "03:45", true, false},
        // No working time: the typed value stays.
        {"05:00", true, nullptr, HalfOrWhole, "05:00", false, true},
        {"07:33", false, "8", HalfOrWhole, "07:35", false, false},
        {"07:32", false, nullptr, HalfOrWhole, "07:30", false, false},
        {"23:58", false, nullptr, HalfOrWhole, "23:59", false, false},
        {"00:07", false, nullptr, NearestHalfStep, "00:05", false, false},
        {"", true, "8", HalfOrWhole, "", false, false},
        {"", false, nullptr, HalfOrWhole, "", false, false},
    };
    for (const BookingCase& test : cases) {
        SCOPED_TRACE(std::string(test.Typed) + (test.Daily ? " daily " : " hourly ") +
                     (test.WorkingTime ? test.WorkingTime : "-"));
        // A null working time must arrive as nullopt, not as an empty text, to stand for a worker
        // who has none.
        const TVprBooking booking = VprBookHours(
            QString::fromLatin1(test.Typed), test.Daily,
            test.WorkingTime ? std::optional<QString>(QString::fromLatin1(test.WorkingTime)) : std::nullopt,
            test.Rule);
        EXPECT_EQ(booking.Result, QString::fromLatin1(test.Result));
        EXPECT_EQ(booking.ClearTimes, test.ClearTimes);
        EXPECT_EQ(booking.MissingWorkingTime, test.Missing);
    }
}

TEST(VprBooking, MonthlyCellsRoundToQuartersOrToHalvesOfTheWorkingTime)
{
    struct CellCase
    {
        const char* Typed;
        bool Daily;
        std::optional<double> WorkingTime;
        // Empty when the typed text is no number, as for "x".
        std::optional<double> Expected;
    };
    // Plain cells lose their sign, stop at 24 and round to quarters, a tie going up: 7.375 gives
    // 7.5. Daily cells round to halves of the working time and stop at the whole: 1.9 of 8 is
    // 0.475 halves, so 0, and 12 gives 8. A daily cell without a working time keeps 3.3 unrounded.
    const CellCase cases[] = {
        {"25", false, {}, 24},   {"-3", false, {}, 3},  {"7.9", false, {}, 8}, {"7,3", false, {}, 7.25},
        {"7.6", false, {}, 7.5}, {"0.1", false, {}, 0}, {"+2", false, {}, 2},  {"7.375", false, {}, 7.5},
        {"3", true, 8.0, 4},     {"1.9", true, 8.0, 0}, {"7", true, 8.0, 8},   {"12", true, 8.0, 8},
        {"3.3", true, {}, 3.3},  {"x", false, {}, {}},
    };
    for (const CellCase& test : cases) {
        SCOPED_TRACE(test.Typed);
        EXPECT_EQ(VprMonthlyCell(QString::fromLatin1(test.Typed), test.Daily, test.WorkingTime),
                  test.Expected);
    }
}

TEST(VprBooking, PatternLengthsRoundToHalfHours)
{
    EXPECT_EQ(VprRoundToHalfHours(7.8), 8);
    // Ties go to the even count of half hours: 7.25 is 14.5 halves and gives 14, so 7, while 7.75
    // is 15.5 and gives 16, so 8.
    EXPECT_EQ(VprRoundToHalfHours(7.25), 7);
    EXPECT_EQ(VprRoundToHalfHours(7.75), 8);
    EXPECT_EQ(VprRoundToHalfHours(7.2), 7);
    EXPECT_EQ(VprRoundToHalfHours(7.3), 7.5);
}

// A duration shows its whole minutes, as a time does, and beside it the time rounded to five
// minutes with its seconds dropped.
TEST(VprBooking, DurationsShowTheirWholeMinutesAndTheFiveMinuteRounding)
{
    // Durations are fractions of a day, so one second is 1/86400.
    constexpr double Second = 1.0 / 86400;
    // The order of steps shows at 82 min 59.6 s: the seconds are dropped first, and 82 rounds to
    // 80, 01:20. Rounding to 83 minutes first would give 01:25.
    const struct
    {
        double Days;
        const char* Shown;
    } cases[] = {
        {31.7 * Second, "00:00 (00:00)"},
        {83 / 1440.0, "01:23 (01:25)"},
        {(82 * 60 + 29) * Second, "01:22 (01:20)"},
        {(82 * 60 + 59.6) * Second, "01:22 (01:20)"},
        {0, "00:00 (00:00)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VprDurationText(c.Days), QString::fromLatin1(c.Shown)) << c.Days * 86400;
    EXPECT_EQ(VprHoursText(31.7 * Second), "00:00");
    // Hours run on past a day: 25 days are 600 hours, and 59.6 minutes are cut to 59 instead of
    // carrying to 601:00.
    EXPECT_EQ(VprHoursText(25 + 59.6 / 1440), "600:59");
}

TEST(VprBooking, HoursAreShownAndReadAsHoursAndMinutes)
{
    EXPECT_EQ(VprHoursText(1.5), "36:00");
    EXPECT_EQ(VprHoursText((7 * 60 + 30) / 1440.0), "07:30");
    EXPECT_EQ(VprHoursText(std::nullopt), "");
    EXPECT_EQ(VprParseHours("7:05"), (7 * 60 + 5) / 1440.0);
    // A number without a colon is read as whole hours.
    EXPECT_EQ(VprParseHours("8"), 8 / 24.0);
    // Minutes above 59 are refused, not carried over to 8:15.
    EXPECT_EQ(VprParseHours("7:75"), std::nullopt);
    EXPECT_EQ(VprParseHours("abc"), std::nullopt);
}

} // namespace
