/*
 * Checks the vCard writer from three sides: exact lines of the 2.1 text, a round trip through the
 * reader, and a value that ends with a blank. The first two tests share one sample card that mixes
 * plain ASCII, accented letters, a semicolon, a backslash and a line break, so changing a sample
 * value can mean changing the expected lines as well.
 */
#include "vcard/Reader.h"
#include "vcard/Writer.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace kis::vcard;

namespace {

Card Sample()
{
    Card card;
    card.Add("FN", {"Ing. Jiřina Nováková"});
    card.Add("N", {"Nováková", "Jiřina", "", "Ing.", ""});
    card.Add("TEL", {"+420602123456"}, {"PREF"});
    card.Add("EMAIL", {"jirina@example.cz"}, {"INTERNET"});
    // The semicolon inside the first part must be written as \; while the one before the empty
    // second part stays bare, which gives Nov=C3=A1k\; syn; in the expected line.
    card.Add("ORG", {"Novák; syn", ""});
    card.Add("NOTE", {"Volat jen dopoledne,\nodpoledne je v terénu mezi Českými Budějovicemi a Třeboní "
                      "a telefon nebere."});
    card.Add("URL", {"https://example.cz/a\\b"});
    return card;
}

} // namespace

TEST(VCardWriterTest, Version21WithCharsetOnEveryValueThatIsNotAscii)
{
    const QByteArray text = WriteCard(Sample());
    ASSERT_TRUE(text.startsWith("BEGIN:VCARD\r\nVERSION:2.1\r\n"));
    ASSERT_TRUE(text.endsWith("END:VCARD\r\n"));
    EXPECT_TRUE(text.contains("\r\nTEL;PREF:+420602123456\r\n"));
    EXPECT_TRUE(text.contains("\r\nEMAIL;INTERNET:jirina@example.cz\r\n"));
    EXPECT_TRUE(text.contains("\r\nORG;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nov=C3=A1k\\; syn;\r\n"));
    EXPECT_TRUE(text.contains("\r\nURL:https://example.cz/a\\\\b\r\n"));
    EXPECT_TRUE(text.contains("\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nov=C3=A1kov=C3=A1;Ji"));
    // The note's line break travels as CR LF inside the encoded value (long lines are broken).
    EXPECT_TRUE(QByteArray(text).replace("=\r\n", "").contains("dopoledne,=0D=0Aodpoledne"));

    // Every line ends with CR LF, none is longer than 76 characters, and every line with bytes
    // outside ASCII, or with an encoded value, names its character set.
    const QList<QByteArray> lines = text.split('\n');
    // The text ends with a line feed, so split() yields an empty last element; it has no CR and is
    // left out here.
    for (const QByteArray& line : lines.first(lines.size() - 1)) {
        ASSERT_TRUE(line.endsWith('\r')) << line.toStdString();
        EXPECT_LE(line.size() - 1, 76) << line.toStdString();
        for (const char c : line)
            EXPECT_LT(static_cast<unsigned char>(c), 128) << line.toStdString();
    }
    for (const QByteArray& line : lines) {
        if (line.contains("ENCODING=QUOTED-PRINTABLE")) {
            EXPECT_TRUE(line.contains(";CHARSET=UTF-8;")) << line.toStdString();
        }
    }
}

TEST(VCardWriterTest, WrittenCardReadsBackTheSame)
{
    const Card written = Sample();
    const std::vector<Card> read = ReadCards(WriteCard(written));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].Version, "2.1");
    // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(read[0].Properties.size(), written.Properties.size());
    for (qsizetype i = 0; i < written.Properties.size(); ++i) {
        const Property& before = written.Properties[i];
        const Property& after = read[0].Properties[i];
        EXPECT_EQ(after.Name, before.Name);
        EXPECT_EQ(after.Types(), before.Types()) << before.Name.toStdString();
        // Line breaks come back as CR LF.
        EXPECT_EQ(QString(after.Text()).replace("\r\n", "\n"), before.Text()) << before.Name.toStdString();
    }
}

TEST(VCardWriterTest, TrailingBlankOfAnEncodedValueIsEncoded)
{
    Card card;
    card.Add("FN", {"Šťastný "});
    const QByteArray text = WriteCard(card);
    // Quoted-printable forbids a bare blank at the end of a line, so the last one has to appear as
    // =20.
    EXPECT_TRUE(text.contains(":=C5=A0=C5=A5astn=C3=BD=20\r\n")) << text.toStdString();
}
