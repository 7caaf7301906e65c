/*
 * Pins down the text conversions behind the import of call records: phone numbers, call types,
 * quoted texts, times, dates, amounts and call lengths. Each test hands literal texts to free
 * functions and compares the result with a value worked out by hand. Format settings travel as an
 * argument, so one process can read the same text under different settings. Unreadable input
 * surfaces in two ways: number patterns, dates and times throw, while amounts and call lengths
 * come back as an empty optional.
 */
#include "TelTestSupport.h"

#include "telefony/core/tel_u_callconvert.h"
#include "telefony/core/tel_u_errors.h"

#include <gtest/gtest.h>

#include <limits>

using namespace telefony;
using teltest::At;

namespace {

// The position of the matching group decides the prefix. Group 1 (a leading +, # or *, or one to
// eight digits) stays as it is, group 2 (nine digits) gets +420, and group 3 (ten or more) gets a
// bare +.
const QString DefaultPattern = QStringLiteral(R"((\+.*|\#.*|\*.*|\d{1,8}$)|(\d{9}$)|(\d{10,}$))");

} // namespace

TEST(TelNumberNormalisation, DefaultRuleWithAndWithoutTheWrittenPattern)
{
    struct Case
    {
        const char* number;
        const char* expected;
    };
    // Blanks, brackets and hyphens go first and a leading 00 becomes +, so "00 420 603 123 456"
    // ends as +420603123456. The limit of 15 counts the plus: sixteen digits get their + and are
    // then cut to the plus and 14 digits. A text with nothing diallable in it gives an empty
    // number.
    const Case cases[] = {
        {"00 420 603 123 456", "+420603123456"},
        {"603123456", "+420603123456"},
        {"(603) 123-456", "+420603123456"},
        {"420603123456", "+420603123456"},
        {" +420 603 123 456 ", "+420603123456"},
        {"1234", "1234"},
        {"12345678", "12345678"},
        {"*12#", "*12#"},
        {"12+34", "12+34"},
        {"", ""},
        {"tel.", ""},
        // 15 characters stay whole; longer ones are cut to 15.
        {"0049301234567890", "+49301234567890"},
        {"00493012345678901", "+49301234567890"},
        {"4930123456789012", "+49301234567890"},
    };
    for (const Case& c : cases) {
        const QString number = QString::fromUtf8(c.number);
        EXPECT_EQ(FormatTelephoneNumber(number), QLatin1String(c.expected)) << c.number;
        // Passing the pattern explicitly must change nothing, which ties the built-in rule to the
        // written one.
        EXPECT_EQ(FormatTelephoneNumber(number, DefaultPattern), QLatin1String(c.expected)) << c.number;
    }
}

TEST(TelNumberNormalisation, CustomPatternGroupsAndInvalidPattern)
{
    // The group number, not the digit count, picks the prefix: six digits sit in group 2 here and
    // get +420, seven sit in group 3 and get +. Five digits fit neither and stay without a prefix.
    const QString pattern = QStringLiteral(R"((\d{1,4}$)|(\d{6}$)|(\d{7,}$))");
    EXPECT_EQ(FormatTelephoneNumber(QStringLiteral("1234"), pattern), QStringLiteral("1234"));
    EXPECT_EQ(FormatTelephoneNumber(QStringLiteral("123456"), pattern), QStringLiteral("+420123456"));
    EXPECT_EQ(FormatTelephoneNumber(QStringLiteral("1234567"), pattern), QStringLiteral("+1234567"));
    EXPECT_EQ(FormatTelephoneNumber(QStringLiteral("12345"), pattern), QStringLiteral("12345")); // no match
    // An unclosed bracket is no valid expression; it must raise an error instead of passing the
    // number through unformatted.
    EXPECT_THROW(FormatTelephoneNumber(QStringLiteral("123"), QStringLiteral("(\\d")),
                 EFormatTelephoneNumberError);
}

TEST(TelCallTypes, IdsAreFoundCaseSensitivelyInOrder)
{
    // The search is for a part of the text, and the telephone type is the fallback. "TELEFAX" is
    // therefore a fax, "FAX DATA" is data because DATA is tried before FAX, and lower-case "text"
    // falls through to telephone.
    EXPECT_EQ(idTypeFromString(QStringLiteral("TEXT")), ctTextId);
    EXPECT_EQ(idTypeFromString(QStringLiteral("text")), ctTelId);
    EXPECT_EQ(idTypeFromString(QStringLiteral("DATA")), ctDataId);
    EXPECT_EQ(idTypeFromString(QStringLiteral("TELEFAX")), ctFaxId);
    EXPECT_EQ(idTypeFromString(QStringLiteral("FAX DATA")), ctDataId);
    EXPECT_EQ(idTypeFromString(QString()), ctTelId);
}

TEST(TelUnQuote, StripsNestedMatchingPairsOnly)
{
    // Stripping repeats while the first and last characters are the same quote: the double pair
    // goes, then the single one.
    EXPECT_EQ(UnQuoteStr(QStringLiteral(R"("'Praha'")")), QStringLiteral("Praha"));
    EXPECT_EQ(UnQuoteStr(QStringLiteral(R"("Praha')")), QStringLiteral(R"("Praha')"));
    // A single quote character is both first and last, and gives an empty text just as an empty
    // pair does.
    EXPECT_EQ(UnQuoteStr(QStringLiteral("\"")), QString());
    EXPECT_EQ(UnQuoteStr(QStringLiteral("''")), QString());
    // Once the outer pair is gone the text starts with a letter, so the inner quote stays.
    EXPECT_EQ(UnQuoteStr(QStringLiteral(R"("a"b")")), QStringLiteral(R"(a"b)"));
}

TEST(TelDateTimeConversion, TimesWithAndWithoutFormat)
{
    const TTelFormatSettings settings;
    // Without a format two parts are minutes and seconds.
    EXPECT_EQ(CustomFormatStrToTime(QStringLiteral("5:7"), {}, settings), 5 * MsPerMinute + 7 * MsPerSecond);
    EXPECT_EQ(CustomFormatStrToTime(QStringLiteral("3:25"), {}, settings),
              3 * MsPerMinute + 25 * MsPerSecond);
    // Three parts start with hours: 3600 + 120 + 3 = 3723 seconds. The blanks around them are
    // ignored.
    EXPECT_EQ(CustomFormatStrToTime(QStringLiteral(" 1:02:03 "), {}, settings), 3723 * MsPerSecond);
    EXPECT_EQ(CustomFormatStrToTime(QStringLiteral("  "), {}, settings), 0);
    // With a format the separator comes from the text.
    EXPECT_EQ(CustomFormatStrToTime(QStringLiteral("10.15.30"), QStringLiteral("hh.nn.ss"), settings),
              (10 * 3600 + 15 * 60 + 30) * MsPerSecond);
    // A separator left over at the end is tolerated.
    EXPECT_EQ(CustomFormatStrToTime(QStringLiteral("10:15:"), QStringLiteral("hh:nn"), settings),
              (10 * 3600 + 15 * 60) * MsPerSecond);
    EXPECT_THROW(CustomFormatStrToTime(QStringLiteral("10h15m"), QStringLiteral("hh:nn"), settings),
                 ETelConvertError);
    EXPECT_THROW(CustomFormatStrToTime(QStringLiteral("25:00:00"), {}, settings), ETelConvertError);
}

TEST(TelDateTimeConversion, DatesFollowTheFormatOrderAndTheGivenSettings)
{
    const TTelFormatSettings czech;
    EXPECT_EQ(CustomFormatStrToDate(QStringLiteral("15.01.2020"), {}, czech), At("2020-01-15 00:00:00"));
    // The settings fix the order of the parts, here day first, while a hyphen is accepted in place
    // of their dot.
    EXPECT_EQ(CustomFormatStrToDate(QStringLiteral("15-1-2020"), {}, czech), At("2020-01-15 00:00:00"));
    EXPECT_EQ(CustomFormatStrToDate(QStringLiteral("01/15/2020"), QStringLiteral("mm/dd/yyyy"), czech),
              At("2020-01-15 00:00:00"));
    EXPECT_EQ(CustomFormatStrToDate(QStringLiteral("2020.01.15"), QStringLiteral("yyyy.mm.dd"), czech),
              At("2020-01-15 00:00:00"));
    // A day the month lacks is an error and does not roll over into March.
    EXPECT_THROW(CustomFormatStrToDate(QStringLiteral("31.02.2020"), {}, czech), ETelConvertError);
    EXPECT_THROW(CustomFormatStrToDate(QStringLiteral("2020-01-15"), {}, czech), ETelConvertError);

    // The same text under other workstation settings, in the same process.
    TTelFormatSettings iso;
    iso.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    iso.DateSeparator = u'-';
    EXPECT_EQ(CustomFormatStrToDate(QStringLiteral("2020-01-15"), {}, iso), At("2020-01-15 00:00:00"));
    EXPECT_EQ(CustomFormatStrToDateTime(QStringLiteral("2020-01-15 10:15:00"), {}, iso),
              At("2020-01-15 10:15:00"));
}

TEST(TelDateTimeConversion, DateTimesWithAndWithoutFormat)
{
    const TTelFormatSettings settings;
    EXPECT_EQ(CustomFormatStrToDateTime(QStringLiteral("15.01.2020 10:15:00"), {}, settings),
              At("2020-01-15 10:15:00"));
    // The semicolon splits the format into a date half and a time half; in the text a blank stands
    // there.
    EXPECT_EQ(CustomFormatStrToDateTime(QStringLiteral("2020/01/15 10.15"),
                                        QStringLiteral("yyyy/mm/dd; hh.nn"), settings),
              At("2020-01-15 10:15:00"));
    EXPECT_EQ(CustomFormatStrToDateTime(QStringLiteral("15.01.2020"), {}, settings),
              At("2020-01-15 00:00:00"));
    // A time alone counts from day zero, 30 December 1899, so the value is just the time of day.
    EXPECT_EQ(CustomFormatStrToDateTime(QStringLiteral("10:15:00"), {}, settings),
              10 * 60 * MsPerMinute + 15 * MsPerMinute);
    EXPECT_EQ(CustomFormatStrToDateTime(QStringLiteral("   "), {}, settings), 0);
    EXPECT_THROW(CustomFormatStrToDateTime(QStringLiteral("15.01.2020 xx"), {}, settings), ETelConvertError);
}

// "-" between the parts of a date, as most PBX call records write it, is a date separator of
// formats and texts; the formats that worked before read as they did.
TEST(TelDateTimeConversion, HyphenSeparatesTheDatePartsOfFormatsAndTexts)
{
    const TTelFormatSettings czech;
    // Central European clocks skip 02:30 on this night, yet the written time has to come back
    // unshifted.
    EXPECT_EQ(CustomFormatStrToDateTime(QStringLiteral("2024-03-31 02:30:00"),
                                        QStringLiteral("yyyy-mm-dd;hh:nn:ss"), czech),
              At("2024-03-31 02:30:00"));
    EXPECT_EQ(CustomFormatStrToDateTime(QStringLiteral("31-12-2023 23:59:59"),
                                        QStringLiteral("dd-mm-yyyy;hh:nn:ss"), czech),
              At("2023-12-31 23:59:59"));
    EXPECT_EQ(CustomFormatStrToDate(QStringLiteral("2024-02-29"), QStringLiteral("yyyy-mm-dd"), czech),
              At("2024-02-29 00:00:00"));
    EXPECT_EQ(CustomFormatStrToDate(QStringLiteral("29.02.2024"), QStringLiteral("dd-mm-yyyy"), czech),
              At("2024-02-29 00:00:00"));
    EXPECT_EQ(CustomFormatStrToDateTime(QStringLiteral("15/01/2020 10:15"),
                                        QStringLiteral("dd/mm/yyyy;hh:nn"), czech),
              At("2020-01-15 10:15:00"));
}

TEST(TelAmounts, ReadExactlyAndRoundTiesToEven)
{
    struct Case
    {
        const char* text;
        // Raw amounts are whole ten-thousandths, so 12,5 is 125000; empty marks a text that must
        // be rejected.
        std::optional<std::int64_t> raw;
    };
    // Ties go to the even neighbour: 1.00015 is 10001.5 and becomes 10002, 0,00025 is 2.5 and
    // becomes 2, while 0.000251 lies past the tie and becomes 3. One ten-thousandth above
    // INT64_MAX is refused, not wrapped.
    const Case cases[] = {
        {"12,5", 125000},
        {" 12.5 ", 125000},
        {"-1,23456", -12346},
        {"1.00015", 10002}, // binary floating point gives 10001.4999...
        {"0,00015", 2},
        {"0,00025", 2},
        {"0.000251", 3},
        {"0.00005", 0},
        {"1e3", 10000000},
        {"2,5E-4", 2},
        {"922337203685477.5807", INT64_MAX},
        {"922337203685477.5808", std::nullopt},
        {"", std::nullopt},
        {"1,2,3", std::nullopt},
        {"12 345", std::nullopt},
        {"Kč", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto amount = TextToAmount(QString::fromUtf8(c.text));
        // Must be fatal, because the value is dereferenced below.
        ASSERT_EQ(amount.has_value(), c.raw.has_value()) << c.text;
        if (c.raw) {
            EXPECT_EQ(amount->Raw(), *c.raw) << c.text;
        }
    }
}

TEST(TelCallLength, SecondsForVoiceCallsCountsForOthers)
{
    const TTelFormatSettings settings;
    // Voice lengths are kept in minutes: 95 seconds are 1.58333..., hence the tolerance.
    EXPECT_NEAR(*CallLengthFromText(QStringLiteral("95"), QStringLiteral("TEL"), {}, settings), 95.0 / 60,
                1e-12);
    EXPECT_EQ(*CallLengthFromText(QStringLiteral("95"), QStringLiteral("DATA"), {}, settings), 95.0);
    EXPECT_EQ(*CallLengthFromText(QStringLiteral("1,5"), QStringLiteral("DATA"), {}, settings), 1.5);
    // A message without a length counts as one piece, whereas a voice call without one lasts zero
    // minutes.
    EXPECT_EQ(*CallLengthFromText(QString(), QStringLiteral("TEXT"), {}, settings), 1.0);
    EXPECT_EQ(*CallLengthFromText(QString(), QStringLiteral("TEL"), {}, settings), 0.0);
    EXPECT_NEAR(*CallLengthFromText(QStringLiteral("1:35"), QStringLiteral("TEL"), {}, settings), 95.0 / 60,
                1e-12);
    // Unreadable text is told apart from empty text, which gave zero above.
    EXPECT_FALSE(CallLengthFromText(QStringLiteral("n/a"), QStringLiteral("TEL"), {}, settings).has_value());
}

TEST(TelDateTimeConversion, PointsOutsideTheCalendarHaveNoDateTime)
{
    EXPECT_EQ(ToQDateTime(At("2020-01-15 10:15:00")), QDateTime(QDate(2020, 1, 15), QTime(10, 15)));
    // Negative values are ordinary days before day zero.
    EXPECT_EQ(ToQDateTime(-MsPerDay), QDateTime(QDate(1899, 12, 29), QTime(0, 0)));
    // Besides the numeric extremes, the day after 9999-12-31 and the last day of year 99 must give
    // an invalid date-time.
    for (const TTelDateTime value :
         {std::numeric_limits<TTelDateTime>::max(), std::numeric_limits<TTelDateTime>::min(),
          EncodeDate(QDate(10000, 1, 1)), EncodeDate(QDate(99, 12, 31))})
        EXPECT_FALSE(ToQDateTime(value).isValid()) << value;
}
