/*
 * Checks how a target number is matched to the values on offer, running one table of targets
 * against a list, a stepped range and a continuous range.
 */
#include "scan/OfferedValues.h"

#include <gtest/gtest.h>

using kis::scan::OfferedValues;

// The nearest offered value; of two equally near the higher; outside the ends the nearer end.
TEST(OfferedValuesTest, NearestValue)
{
    // The values are out of order, yet 149 must give 100 and 150, halfway, the higher 200.
    const OfferedValues list = OfferedValues::List({200, 100, 300, 600});
    const OfferedValues stepped = OfferedValues::Range(50, 1200, 25);
    // A step of 0 means no grid: 12.3 comes back unchanged.
    const OfferedValues continuous = OfferedValues::Range(-100, 100, 0);
    const struct
    {
        const OfferedValues& values;
        double target;
        double nearest;
    } cases[] = {
        {list, 150, 200},         {list, 149, 100},      {list, 10, 100},   {list, 9600, 600},
        {list, 450, 600},         {list, 449, 300},      {stepped, 60, 50}, {stepped, 62.5, 75},
        {stepped, 1190, 1200},    {stepped, 5000, 1200}, {stepped, 1, 50},  {continuous, 12.3, 12.3},
        {continuous, -500, -100},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.values.Nearest(c.target), c.nearest) << c.target;
    EXPECT_EQ(list.Count(), 4);
    // (1200 - 50) / 25 is 46 steps, so 47 values with both ends.
    EXPECT_EQ(stepped.Count(), 47);
    EXPECT_DOUBLE_EQ(stepped.First(), 50);
    EXPECT_DOUBLE_EQ(list.Last(), 600);
    EXPECT_TRUE(OfferedValues().IsEmpty());
    // With nothing offered the target itself comes back.
    EXPECT_DOUBLE_EQ(OfferedValues().Nearest(7), 7);
}
