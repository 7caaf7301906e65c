/*
 * Checks how the value axis of a chart is rounded, by giving the scaling function a low and a high
 * value and comparing the ends, the tick count and the decimals it returns. Each row of the table
 * at the end becomes a test of its own.
 */
#include "report/ChartRenderer.h"

#include <gtest/gtest.h>

using kis::report::ScaleValueAxis;

namespace {

struct ScaleCase
{
    // Becomes the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    double low;
    double high;
    bool whole;
    double from;
    double to;
    // Counts both ends: 0 to 10 with 6 ticks means steps of 2, and -4 to 8 with 7 ticks does too.
    int ticks;
    int decimals;
};

class ChartScaleTest : public ::testing::TestWithParam<ScaleCase>
{};

TEST_P(ChartScaleTest, RoundsTheValueAxisToReadableSteps)
{
    const ScaleCase& c = GetParam();
    const auto scale = ScaleValueAxis(c.low, c.high, c.whole);
    // A step such as 0.1 has no exact binary form, so the ends are compared with a tolerance.
    EXPECT_NEAR(scale.From, c.from, 1e-9);
    EXPECT_NEAR(scale.To, c.to, 1e-9);
    EXPECT_EQ(scale.Ticks, c.ticks);
    EXPECT_EQ(scale.Decimals, c.decimals);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChartScaleTest,
                         ::testing::Values(ScaleCase{"FewCallsCountInWholeSteps", 0, 3, true, 0, 3, 4, 0},
                                           ScaleCase{"PriceUpToARoundNumber", 0, 8.8, false, 0, 10, 6, 0},
                                           ScaleCase{"LargerPriceInTens", 0, 34.8, false, 0, 40, 5, 0},
                                           ScaleCase{"SmallAmountsWithOneDecimal", 0, 0.37, false, 0, 0.4, 5,
                                                     1},
                                           ScaleCase{"NothingToShow", 0, 0, true, 0, 1, 2, 0},
                                           ScaleCase{"NegativeValuesBelowZero", -3, 7, true, -4, 8, 7, 0},
                                           ScaleCase{"ThousandsInHundreds", 0, 1234, true, 0, 1500, 4, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
