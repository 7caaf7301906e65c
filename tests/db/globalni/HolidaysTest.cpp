/*
 * Compares the public holidays that P_GLO_STATNI_SVATKY_R returns to an ordinary user with lists
 * written out here. The expected list of a year is put together from its fixed days and the Easter
 * dates given with it, then sorted and compared as a whole, so a missing, extra or misplaced day
 * fails the test. A second test narrows the same procedure by month and day and compares the names
 * of the days too.
 */
#include "GloSession.h"

using namespace kis;
using namespace kis::test;

namespace {

struct Year
{
    int Number;
    QList<QDate> Holidays;
};

// Test names stay the same from run to run.
void PrintTo(const Year& year, std::ostream* out)
{
    *out << year.Number;
}

class HolidaysTest : public GloTest, public ::testing::WithParamInterface<Year>
{};

// Appends in calendar order, with the two state days in their places. With them a year has eleven
// dates, without them nine.
QList<QDate> Fixed(int year, bool withStateDays)
{
    QList<QDate> dates;
    // The day comes first in a pair: {8, 5} is 8 May.
    for (const auto& [day, month] :
         std::vector<std::pair<int, int>>{{1, 1}, {1, 5}, {8, 5}, {5, 7}, {6, 7}}) {
        dates << QDate(year, month, day);
    }
    if (withStateDays)
        dates << QDate(year, 9, 28);
    dates << QDate(year, 10, 28);
    if (withStateDays)
        dates << QDate(year, 11, 17);
    dates << QDate(year, 12, 24) << QDate(year, 12, 25) << QDate(year, 12, 26);
    return dates;
}

// The Easter dates land at the end and must be sorted into place: in 2024, 29 March and 1 April
// belong between 1 January and 1 May.
QList<QDate> WithEaster(QList<QDate> dates, const QList<QDate>& easter)
{
    dates << easter;
    std::sort(dates.begin(), dates.end());
    return dates;
}

} // namespace

TEST_P(HolidaysTest, PublicHolidaysOfAYear)
{
    DbSession novak(db, "NOVAK");
    QList<QDate> dates;
    for (const Row& row :
         Rows(novak, "P_GLO_STATNI_SVATKY_R",
              {{"ROK", GetParam().Number}, {"MESIC", Variant::Null()}, {"DEN", Variant::Null()}})) {
        EXPECT_FALSE(row["ID_REFERENCE"].IsNull());
        EXPECT_FALSE(row["POPIS"].AsString().isEmpty());
        dates << row["DATUM_SVATKU"].AsDate();
    }
    // List equality includes the order, so the procedure has to return its rows by date.
    EXPECT_EQ(dates, GetParam().Holidays);
}

// Easter Monday always; Good Friday from 2016.
INSTANTIATE_TEST_SUITE_P(
    Years, HolidaysTest,
    ::testing::Values(Year{2000, WithEaster(Fixed(2000, true), {QDate(2000, 4, 24)})},
                      Year{2015, WithEaster(Fixed(2015, true), {QDate(2015, 4, 6)})},
                      Year{2016, WithEaster(Fixed(2016, true), {QDate(2016, 3, 25), QDate(2016, 3, 28)})},
                      Year{2024, WithEaster(Fixed(2024, true), {QDate(2024, 3, 29), QDate(2024, 4, 1)})}),
    [](const ::testing::TestParamInfo<Year>& info) { return std::to_string(info.param.Number); });

using HolidayFilterTest = GloTest;

TEST_F(HolidayFilterTest, AMonthOrADayAndTheCurrentYear)
{
    DbSession novak(db, "NOVAK");
    const auto dates = [&](const Variant& year, const Variant& month, const Variant& day) {
        QStringList names;
        for (const Row& row :
             Rows(novak, "P_GLO_STATNI_SVATKY_R", {{"ROK", year}, {"MESIC", month}, {"DEN", day}}))
            names << row["DATUM_SVATKU"].AsDate().toString(Qt::ISODate) + " " + row["POPIS"].AsString();
        return names;
    };
    EXPECT_EQ(dates(2024, 7, Variant::Null()),
              QStringList({"2024-07-05 Den slovanských věrozvěstů Cyrila a Metoděje",
                           "2024-07-06 Den upálení mistra Jana Husa"}));
    EXPECT_EQ(dates(2024, 4, 1), QStringList({"2024-04-01 Velikonoční pondělí"}));
    // The day after Easter Monday is no holiday: the answer is an empty list, not an error.
    EXPECT_TRUE(dates(2024, 4, 2).isEmpty());
    // The list passes the year as text; without a year the current one is meant.
    EXPECT_EQ(dates("2016", 3, 25), QStringList({"2016-03-25 Velký pátek"}));
    EXPECT_EQ(
        dates(Variant::Null(), 12, 24),
        QStringList({QDate(QDate::currentDate().year(), 12, 24).toString(Qt::ISODate) + " Štědrý den"}));
}
