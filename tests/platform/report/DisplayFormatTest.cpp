/*
 * Checks how values become Czech text under a display format. A table pairs a value and a format
 * with the expected text, and one loop runs them all. An empty format asks for the default look of
 * the type.
 */
#include "report/DisplayFormat.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using kis::Currency;
using kis::Variant;
using kis::report::FormatValue;

TEST(DisplayFormat, CzechNumbersDatesAndBooleans)
{
    // A currency's raw number counts ten-thousandths: 123455 is 12.3455 and shows as 12,35, while
    // -5 is -0.0005 and rounds to a zero without a minus sign. A percent sign is plain text here,
    // so 0.25 is not multiplied by 100 and gives 0 %. The letters mm mean the month in a date but
    // minutes after the hours.
    struct Case
    {
        Variant Value;
        const char* Format;
        const char* Expected;
    } cases[] = {
        {Variant(1234567.891), "#,##0.00", "1 234 567,89"},
        {Variant(-1234.5), "#,##0.00 Kč", "-1 234,50 Kč"},
        {Variant(Currency::FromRaw(123455)), "0.00", "12,35"},
        {Variant(Currency::FromRaw(-5)), "0.00", "0,00"},
        {Variant(0.5), "#.##", ",5"},
        {Variant(0.5), "0.##", "0,5"},
        {Variant(7), "000", "007"},
        {Variant(7), "0.0", "7,0"},
        {Variant(12.3456), "", "12,3456"},
        {Variant(Currency::FromRaw(12500)), "", "1,25"},
        {Variant(42), "", "42"},
        {Variant(0.25), "\"Sleva \"0 %", "Sleva 0 %"},
        {Variant(QDate(2024, 3, 5)), "", "5.3.2024"},
        {Variant(QDate(2024, 3, 5)), "dd.mm.yyyy", "05.03.2024"},
        {Variant(QDate(2024, 3, 5)), "d. mmmm yyyy", "5. března 2024"},
        {Variant(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))), "dd.mm.yy hh:mm:ss", "05.03.24 07:08:09"},
        {Variant(QDateTime(QDate(2024, 3, 5), QTime(17, 8))), "", "5.3.2024 17:08"},
        {Variant(QTime(9, 5, 1)), "h:nn", "9:05"},
        {Variant(true), "", "Ano"},
        {Variant(false), "Zaplaceno;Nezaplaceno", "Nezaplaceno"},
        {Variant(QStringLiteral("text")), "0.00", "text"},
        {Variant::Null(), "0.00", ""},
        {Variant(), "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatValue(c.Value, QString::fromUtf8(c.Format)), QString::fromUtf8(c.Expected))
            << c.Format << " of " << c.Value.AsString().toStdString();
}
