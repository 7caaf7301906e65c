/*
 * Checks reading a file under a size limit and collecting faulty input lines. A byte count becomes
 * a Czech text, and the same texts make up the reason that ReadFileWithin and FileOverBound give
 * for a refusal. BadLines counts each fault added but keeps the wording of only the first few.
 */
#include "core/BoundedFile.h"
#include "core/BadLines.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kis;

TEST(BoundedFile, SizesAreShownRoundedUpSoThatAFileOverItsBoundReadsAsOver)
{
    // Sizes round up to the next tenth: one byte over 64 kB shows as 64,1 kB, where rounding to
    // nearest would show the bound itself.
    const struct
    {
        qint64 Bytes;
        const char* Text;
    } sizes[] = {{0, "0 bajtů"},
                 {1023, "1023 bajtů"},
                 {KiB, "1 kB"},
                 {64 * KiB + 1, "64,1 kB"},
                 {MiB, "1 MB"},
                 {16 * MiB + 1, "16,1 MB"},
                 {MiB + MiB / 2, "1,5 MB"},
                 {64 * MiB, "64 MB"}};
    for (const auto& size : sizes)
        EXPECT_EQ(SizeText(size.Bytes), QString::fromUtf8(size.Text)) << size.Bytes;
}

// A file within its bound is read whole; one over it, also one that says it is empty but is not
// (a device), is refused with the reason, no more than a byte past the bound read.
TEST(BoundedFile, AFileIsReadWithinItsBoundOrRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("soubor"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("0123456789") == 10);
    // Closing flushes the buffered ten bytes, so the reads below find them on disk.
    file.close();
    QString error;
    EXPECT_EQ(ReadFileWithin(path, 10, error), QByteArray("0123456789"));
    EXPECT_EQ(ReadFileWithin(path, 9, error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("Soubor má 10 bajtů, může mít nejvýše 9 bajtů."));
    // The text still held from the refusal above must match this one word for word.
    EXPECT_EQ(FileOverBound(path, 9), error);
    EXPECT_EQ(FileOverBound(path, 10), std::nullopt);

    EXPECT_EQ(ReadFileWithin(QStringLiteral("/dev/zero"), MiB, error), std::nullopt);
    EXPECT_EQ(error, QStringLiteral("Soubor má 1,1 MB, může mít nejvýše 1 MB."));
    EXPECT_EQ(ReadFileWithin(dir.filePath(QStringLiteral("chybi")), MiB, error), std::nullopt);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Soubor nelze přečíst: "))) << error.toStdString();
}

TEST(BadLines, AllAreCountedAndTheFirstFewKept)
{
    BadLines bad;
    EXPECT_TRUE(bad.IsEmpty());
    for (int line = 2; line < 1002; ++line)
        bad.Add(line, QStringLiteral("chyba"));
    EXPECT_EQ(bad.Count(), 1000);
    EXPECT_EQ(bad.First().size(), BadLines::Kept);
    EXPECT_EQ(bad.Text(), QStringLiteral("řádek 2: chyba\nřádek 3: chyba\nřádek 4: chyba\nřádek 5: chyba\n"
                                         "řádek 6: chyba\n… a dalších chybných řádků: 995"));
    EXPECT_EQ(ShownText(QString(100, u'x')), QString(40, u'x') + u'…');
    EXPECT_EQ(ShownText(u"krátký"), QStringLiteral("krátký"));
}
