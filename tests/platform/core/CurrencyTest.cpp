/*
 * Checks a fixed-point amount kept as a 64-bit count of ten-thousandths, so 12.5 is raw 125000.
 * Amounts come in from text, whole units or scaled integers and go out as text or scaled integers,
 * with ties rounded away from zero. Text that does not parse, a conversion that overflows and a
 * division by zero give an empty optional.
 */
#include "core/Currency.h"

#include <gtest/gtest.h>

using kis::Currency;

TEST(Currency, ParsesBothDecimalSeparatorsAndRoundsHalfAwayFromZero)
{
    struct Case
    {
        const char* text;
        std::optional<std::int64_t> raw;
    };
    const Case cases[] = {
        {"12,5", 125000},
        {"12.5", 125000},
        {"-0,0001", -1},
        {"1 234,56", 12345600},
        {"0,00005", 1},
        {"-0,00005", -1},
        {"0,00004", 0},
        {"+3", 30000},
        {"922337203685477,5807", INT64_MAX},
        {"922337203685477,5808", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1,2,3", std::nullopt},
        {",", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = Currency::FromString(QString::fromUtf8(c.text));
        // This must be an ASSERT: it leaves the test before an empty result is dereferenced below.
        ASSERT_EQ(parsed.has_value(), c.raw.has_value()) << c.text;
        if (c.raw) {
            EXPECT_EQ(parsed->Raw(), *c.raw) << c.text;
        }
    }
}

TEST(Currency, ConvertsExactlyToAndFromScaledDatabaseValues)
{
    // NUMERIC(18,4) arrives as value * 10^-4: taken over unchanged.
    EXPECT_EQ(Currency::FromScaled(123456789012345678, -4)->Raw(), 123456789012345678);
    EXPECT_EQ(Currency::FromScaled(1999, -2)->Raw(), 199900);
    EXPECT_EQ(Currency::FromScaled(15, -5)->Raw(), 2); // 0.00015 rounds up
    EXPECT_EQ(Currency::FromScaled(-15, -5)->Raw(), -2);
    // Whole units need a factor of 10000, which no longer fits 64 bits here.
    EXPECT_FALSE(Currency::FromScaled(INT64_MAX, 0).has_value());

    EXPECT_EQ(*Currency::FromRaw(125000).ToScaled(-4), 125000);
    EXPECT_EQ(*Currency::FromRaw(125050).ToScaled(-2), 1251); // 12.5050 -> 12.51
    EXPECT_EQ(*Currency::FromRaw(-125050).ToScaled(-2), -1251);
    EXPECT_FALSE(Currency::FromRaw(INT64_MAX).ToScaled(-6).has_value());
}

TEST(Currency, PrintsShortestExactText)
{
    EXPECT_EQ(Currency::FromRaw(125000).ToString(), QStringLiteral("12.5"));
    EXPECT_EQ(Currency::FromRaw(-1).ToString(QLatin1Char(',')), QStringLiteral("-0,0001"));
    EXPECT_EQ(Currency::FromRaw(30000).ToString(), QStringLiteral("3"));
    EXPECT_EQ(Currency::FromRaw(125050).ToString(2), QStringLiteral("12.51"));
    // -0.0004 rounds to zero at two places and must lose its minus sign.
    EXPECT_EQ(Currency::FromRaw(-4).ToString(2), QStringLiteral("0.00"));
}

TEST(Currency, MultipliesAndDividesWithRounding)
{
    const Currency price = *Currency::FromString(u"0,3333");
    // The raw product carries the scale twice, so it is divided once: 3333 * 30000 / 10000 = 9999.
    EXPECT_EQ(price.Multiply(Currency::FromUnits(3)).Raw(), 9999);
    EXPECT_EQ(Currency::FromRaw(5).Multiply(Currency::FromRaw(5000)).Raw(), 3); // 0.00025 -> 0.0003
    // 100000 * 10000 / 30000 is 33333.3, rounded to 33333.
    EXPECT_EQ(Currency::FromUnits(10).Divide(Currency::FromUnits(3))->Raw(), 33333);
    EXPECT_FALSE(Currency::FromUnits(1).Divide(Currency()).has_value());
}
