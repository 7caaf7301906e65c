/*
 * Compares the free helper functions for rounding, formatting, bit masks, text, folders, account
 * names and picture headers with literal expected values. The tests share no fixture or state, so
 * their order does not matter. Larger input sets sit in local case tables walked by a loop, where
 * a trace or message names the failing row. Many inputs stand right at a boundary, so a changed
 * rounding or trimming rule shows up here.
 */
#include "appframe/runtime/ac_Utils.h"

#include <QBuffer>

#include <gtest/gtest.h>

TEST(Utils, RoundTimeRoundsMinuteStepsHalfToEven)
{
    struct Case
    {
        QTime time;
        TRoundTimeType kind;
        QTime expected;
    };
    // Steps of several minutes ignore the seconds and round half to even: 10:25:40 by ten minutes
    // is 2.5 steps, so 2, giving 10:20, while 10:15 is 1.5 steps and also gives 10:20. The hour
    // kind takes its half up, so 10:30 gives 11:00. A result of midnight is held at 23:59:59,
    // since QTime has no 24:00.
    const Case cases[] = {
        {QTime(10, 25, 40), rtTenMinute, QTime(10, 20)}, {QTime(10, 5), rtTenMinute, QTime(10, 0)},
        {QTime(10, 15), rtTenMinute, QTime(10, 20)},     {QTime(10, 35), rtTenMinute, QTime(10, 40)},
        {QTime(10, 45), rtTenMinute, QTime(10, 40)},     {QTime(10, 55), rtTenMinute, QTime(11, 0)},
        {QTime(10, 15), rtHalfHour, QTime(10, 0)},       {QTime(10, 45), rtHalfHour, QTime(11, 0)},
        {QTime(10, 2, 59), rtFiveMinute, QTime(10, 0)},  {QTime(10, 3), rtFiveMinute, QTime(10, 5)},
        {QTime(10, 7), rtQuaterHour, QTime(10, 0)},      {QTime(10, 8), rtQuaterHour, QTime(10, 15)},
        {QTime(10, 25, 29), rtMinute, QTime(10, 25)},    {QTime(10, 25, 40), rtMinute, QTime(10, 26)},
        {QTime(10, 59, 30), rtMinute, QTime(11, 0)},     {QTime(23, 59, 45), rtMinute, QTime(23, 59, 59)},
        {QTime(23, 55), rtTenMinute, QTime(23, 59, 59)}, {QTime(10, 29, 59), rtHour, QTime(10, 0)},
        {QTime(10, 30), rtHour, QTime(11, 0)},           {QTime(23, 30), rtHour, QTime(23, 59, 59)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundTime(c.time, c.kind), c.expected)
            << c.time.toString().toStdString() << " kind " << c.kind;
}

TEST(Utils, HoursAndMinutesOfADuration)
{
    const double second = 1.0 / 86400;
    // The argument counts days, so 1.5 is 36 hours, and the hours run on past 24 instead of
    // wrapping.
    EXPECT_EQ(GetFormatTimeAsHourMinute(1.5), QStringLiteral("36:00"));
    EXPECT_EQ(GetFormatTimeAsHourMinute(29 * second), QStringLiteral("0:00"));
    EXPECT_EQ(GetFormatTimeAsHourMinute(30 * second), QStringLiteral("0:01"));
    // One day plus 3:04:40 is 27 hours and 4 minutes, and the 40 seconds lift the minutes to 5.
    EXPECT_EQ(GetFormatTimeAsHourMinute(1 + (3 * 3600 + 4 * 60 + 40) * second), QStringLiteral("27:05"));
    EXPECT_EQ(GetFormatTimeAsHourMinute(std::nan("")), QString());
}

TEST(Utils, BytesInWords)
{
    EXPECT_EQ(BytesToWords(1023), QStringLiteral("1023 bajtů"));
    EXPECT_EQ(BytesToWords(1024), QStringLiteral("1,00 KB"));
    EXPECT_EQ(BytesToWords(1536), QStringLiteral("1,50 KB"));
    // The unit is picked from the byte count before rounding: one byte under 1048576 stays in KB,
    // although 1023.999 prints as 1024,00.
    EXPECT_EQ(BytesToWords(1048575), QStringLiteral("1024,00 KB"));
    EXPECT_EQ(BytesToWords(5 * 1048576), QStringLiteral("5,00 MB"));
    EXPECT_EQ(BytesToWords(4294967295u), QStringLiteral("4,00 GB"));
}

TEST(Utils, MaskOperationsAtTheWordEdges)
{
    // Bits 31 and 32 lie on either side of the 32-bit boundary, where a shift done in a 32-bit
    // type would lose or misplace the bit.
    for (const int bit : {0, 31, 32, 63}) {
        SCOPED_TRACE(bit);
        const quint64 single = quint64(1) << bit;
        EXPECT_EQ(Shl64(bit), single);
        EXPECT_EQ(SetBit64(0, bit, true), single);
        EXPECT_TRUE(GetBit64(single, bit));
        EXPECT_FALSE(GetBit64(~single, bit));
        EXPECT_EQ(SetBit64(~quint64(0), bit, false), ~single);
        for (const int other : {0, 31, 32, 63}) {
            if (other != bit) {
                EXPECT_FALSE(GetBit64(single, other)) << other;
            }
        }
    }
    // 32-bit masks use the low five bits of the number.
    EXPECT_EQ(SetBit(0, 0, true), 1u);
    EXPECT_EQ(SetBit(0, 31, true), 0x80000000u);
    EXPECT_EQ(SetBit(0, 32, true), 1u);
    EXPECT_TRUE(GetBit(0x80000000u, 31));
    EXPECT_FALSE(GetBit(0x7FFFFFFFu, 31));
    EXPECT_EQ(SetBit(0xFFFFFFFFu, 31, false), 0x7FFFFFFFu);
}

TEST(Utils, TextRoutines)
{
    QStringList list{QStringLiteral("x")};
    // Parts are appended behind what the list already holds, and the gap between two separators
    // counts as an empty part.
    BreakApart(QStringLiteral("a;b;;c"), QStringLiteral(";"), list);
    EXPECT_EQ(list, (QStringList{"x", "a", "b", "", "c"}));
    // Empty text adds no part, not even an empty one, so the size stays at 5.
    BreakApart(QString(), QStringLiteral(";"), list);
    EXPECT_EQ(list.size(), 5);
    QStringList whole;
    EXPECT_EQ(BreakApart(QStringLiteral("a;b"), QString(), whole), QStringList{QStringLiteral("a;b")});
    EXPECT_EQ(PutTogether({"a", "b", "c"}, QStringLiteral(", ")), QStringLiteral("a, b, c"));
    EXPECT_EQ(PutTogether({}, QStringLiteral(",")), QString());

    QString padded = QStringLiteral("\t  text \n");
    AllTrim(padded);
    EXPECT_EQ(padded, QStringLiteral("text"));
    // The leading NUL does not count as a blank, so trimming stops there and the space behind it
    // survives.
    QString withNul = QString(QChar(0)) + QStringLiteral(" a ");
    AllTrim(withNul);
    EXPECT_EQ(withNul, QString(QChar(0)) + QStringLiteral(" a"));

    // A run of blanks at the treated end shrinks to one; the other end keeps its blank.
    EXPECT_EQ(AddSpaceToStart(QStringLiteral("  a ")), QStringLiteral(" a "));
    EXPECT_EQ(AddSpaceToEnd(QStringLiteral(" a  ")), QStringLiteral(" a "));
    EXPECT_EQ(AddSpaceToBoundary(QStringLiteral("  a  ")), QStringLiteral(" a "));
    // Lowering reaches the ASCII letters but not Ý and Á. The second word keeps its small z,
    // because just the first letter of the text is raised.
    EXPECT_EQ(UpCaseFirst(QStringLiteral("nOVÝ zÁZNAM")), QStringLiteral("NovÝ zÁznam"));
    EXPECT_EQ(UpCaseFirst(QStringLiteral("ČAS")), QStringLiteral("Čas"));
    EXPECT_TRUE(IsNumber(QStringLiteral("-42")));
    EXPECT_FALSE(IsNumber(QStringLiteral("4.2")));
    EXPECT_FALSE(IsNumber(QString()));
    // Hyphen, blanks and letters with diacritics are dropped rather than replaced: čtení leaves
    // ten.
    EXPECT_EQ(ValidateIdent(QStringLiteral("P_GLO-FIRMY čtení 2")), QStringLiteral("P_GLOFIRMYten2"));
    EXPECT_EQ(DotToPoint(QStringLiteral("a[dot]b[DOT]c")), QStringLiteral("a.b.c"));
}

TEST(Utils, FoldersOnLinuxTerms)
{
    EXPECT_EQ(NormalDir(QStringLiteral("/data")), QStringLiteral("/data/"));
    EXPECT_EQ(NormalDir(QStringLiteral("/data/")), QStringLiteral("/data/"));
    EXPECT_EQ(NormalDir(QString()), QString());
    EXPECT_EQ(RemoveBackSlash(QStringLiteral("/data/")), QStringLiteral("/data"));
    // The root keeps its slash, as an empty string would no longer name it.
    EXPECT_EQ(RemoveBackSlash(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_TRUE(GetTempDir().endsWith(u'/'));
}

TEST(Utils, AccountNames)
{
    EXPECT_EQ(SystemAdmin(), QStringLiteral("SYSDBA"));
    EXPECT_TRUE(IsSystemUser(QStringLiteral("sysdba")));
    EXPECT_FALSE(IsSystemUser(QStringLiteral("novak")));
    EXPECT_FALSE(CheckPassword(QStringLiteral("a b")));
    EXPECT_FALSE(CheckUserName(QStringLiteral("jan-novak")));
    EXPECT_FALSE(CheckUserName(QStringLiteral("kdo?")));
    EXPECT_TRUE(CheckUserName(QStringLiteral("NOVAK")));
}

TEST(Utils, PictureFormatsFromTheFirstBytes)
{
    struct Case
    {
        QByteArray head;
        std::optional<TGraphicClass> expected;
    };
    // The explicit length keeps the zero bytes inside the heads, which would otherwise end the
    // string. JPEG data is accepted with the JFIF mark but not with Exif, and that literal is
    // split because \x10E would read as one hex escape.
    const Case cases[] = {
        {QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), TGraphicClass::Jpeg},
        {QByteArray("\xFF\xD8\xFF\xE1\x00\x10"
                    "Exif",
                    10),
         std::nullopt},
        {QByteArray("\xD7\xCD\xC6\x9A\x00\x00\x00\x00\x00\x00", 10), TGraphicClass::Metafile},
        {QByteArray("GIF89a\x01\x00\x01\x00", 10), std::nullopt},
        {QByteArray("\x89PNG\r\n\x1A\n\x00\x00", 10), TGraphicClass::Png},
        {QByteArray("BM\x36\x00\x00\x00\x00\x00\x00\x00", 10), TGraphicClass::Bitmap},
        {QByteArray("\x00\x00\x01\x00\x01\x00\x10\x10\x00\x00", 10), TGraphicClass::Icon},
        {QByteArray("\x01\x00\x00\x00\x6C\x00\x00\x00\x00\x00", 10), TGraphicClass::Metafile},
        {QByteArray("plain text"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head.toHex().toStdString());
        EXPECT_EQ(DetectGraphicClass(kis::Variant(c.head + "rest")), c.expected);
        QBuffer stream;
        stream.setData(c.head + "rest");
        stream.open(QIODevice::ReadOnly);
        // Starting away from 0 shows that detection looks at the beginning of the stream and then
        // puts the caller's position back.
        stream.seek(3);
        EXPECT_EQ(DetectGraphicClass(&stream), c.expected);
        EXPECT_EQ(stream.pos(), 3);
    }
    EXPECT_EQ(DetectGraphicClass(kis::Variant::Null()), std::nullopt);
    QBuffer shortStream;
    shortStream.setData("\x89PNG");
    shortStream.open(QIODevice::ReadOnly);
    EXPECT_EQ(DetectGraphicClass(&shortStream), std::nullopt);
    // The cast selects the stream overload, for which a null pointer means no known format.
    EXPECT_EQ(DetectGraphicClass(static_cast<QIODevice*>(nullptr)), std::nullopt);
}
