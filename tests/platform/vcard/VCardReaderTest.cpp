#include "vcard/Reader.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace kis::vcard;

namespace {

struct ReadCase
{
    const char* Name;
    QByteArray File;
    const char* Property; // the first property of this name in the only card
    QStringList Values;
};

void PrintTo(const ReadCase& readCase, std::ostream* out)
{
    *out << readCase.Name;
}

class VCardReadTest : public ::testing::TestWithParam<ReadCase>
{};

} // namespace

TEST_P(VCardReadTest, ValueIsDecoded)
{
    const std::vector<Card> cards = ReadCards(GetParam().File);
    ASSERT_EQ(cards.size(), 1u);
    const Property* property = cards[0].First(QString::fromLatin1(GetParam().Property));
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->Values, GetParam().Values);
}

INSTANTIATE_TEST_SUITE_P(
    Cards, VCardReadTest,
    ::testing::Values(
        // Version 2.1, quoted-printable UTF-8 with a soft line break inside a character.
        ReadCase{
            "QuotedPrintableUtf8",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nov=C3=A1kov=C3=A1;Ji="
            "\r\n=C5=99ina;;Ing.;\r\nEND:VCARD\r\n",
            "N",
            {"Nováková", "Jiřina", "", "Ing.", ""}},
        ReadCase{
            "QuotedPrintableWindows1250",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE;CHARSET=windows-1250:=8Ailhav=FD "
            "=C8en=ECk\r\nEND:VCARD\r\n",
            "FN",
            {"Šilhavý Čeněk"}},
        ReadCase{"Latin2",
                 "BEGIN:VCARD\nVERSION:2.1\nFN;CHARSET=ISO-8859-2:\xA9\xEDma \xB9\xEDma\nEND:VCARD\n",
                 "FN",
                 {"Šíma šíma"}},
        // The system's older cards: Windows-1250 bytes without any parameter.
        ReadCase{"UndeclaredWindows1250",
                 "BEGIN:VCARD\r\nVERSION:1.2\r\nN:\x8E"
                 "a\xE8"
                 "kov\xE1;R\xF9\x9E"
                 "ena\r\nEND:VCARD\r\n",
                 "N",
                 {"Žačková", "Růžena"}},
        // One byte that is no UTF-8 makes the whole value Windows-1250, also the components before it.
        ReadCase{"Windows1250InALaterComponent",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nN:\xC3\xA1;R\xF9\r\nEND:VCARD\r\n",
                 "N",
                 {"Ăˇ", "Rů"}},
        // A soft line break before the colon joins the head with the next line.
        ReadCase{"SoftBreakInTheHead",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;ENCODING=QUOTED-PRINTABLE;X-A=\r\n=\r\n:Nov=C3=A1k\r\nEND:"
                 "VCARD\r\n",
                 "FN",
                 {"Novák"}},
        ReadCase{"Utf8WithByteOrderMark",
                 "\xEF\xBB\xBF"
                 "BEGIN:VCARD\nVERSION:3.0\nFN:Dvořák\nEND:VCARD\n",
                 "FN",
                 {"Dvořák"}},
        // Version 3.0: a folded note (the blank after the line break is the folding's) with escapes.
        ReadCase{"FoldedNote30",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nNOTE:První řádek\\nDruhý\r\n  řádek\\, s čárkou\\; a "
                 "středníkem\r\n"
                 "END:VCARD\r\n",
                 "NOTE",
                 {"První řádek\nDruhý řádek, s čárkou; a středníkem"}},
        ReadCase{"EscapedSemicolon30",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nORG:Novák\\; syn;Obchod\r\nEND:VCARD\r\n",
                 "ORG",
                 {"Novák; syn", "Obchod"}},
        ReadCase{"EscapedSemicolon21",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nTITLE:jednatel\\; ředitel\r\nEND:VCARD\r\n",
                 "TITLE",
                 {"jednatel; ředitel"}},
        // Version 2.1 folds before a blank that stays part of the value.
        ReadCase{"Folded21",
                 "BEGIN:VCARD\r\nVERSION:2.1\r\nADR;HOME:;;Dlouhá 12;Praha\r\n 1;;110 00;\r\nEND:VCARD\r\n",
                 "ADR",
                 {"", "", "Dlouhá 12", "Praha 1", "", "110 00", ""}},
        ReadCase{"GroupAndLowerCase",
                 "begin:vcard\nversion:4.0\nitem1.email;type=work:jan@example.cz\nend:vcard\n",
                 "EMAIL",
                 {"jan@example.cz"}}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.Name); });

TEST(VCardReaderTest, TypedPhonesOfVersion40)
{
    const std::vector<Card> cards = ReadCards("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Jan Novák\r\n"
                                              "TEL;TYPE=\"work,voice\";VALUE=uri:tel:+420-602-123-456\r\n"
                                              "TEL;VALUE=uri;PREF=1;TYPE=cell:tel:+420604111222\r\n"
                                              "TEL;TYPE=home:222 333 444\r\nEND:VCARD\r\n");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Version, "4.0");
    const QList<const Property*> phones = cards[0].All(u"tel");
    ASSERT_EQ(phones.size(), 3);
    EXPECT_EQ(phones[0]->Types(), QStringList({"WORK", "VOICE"}));
    EXPECT_EQ(phones[0]->Text(), "tel:+420-602-123-456");
    EXPECT_EQ(phones[0]->ParameterValue(u"value"), "uri");
    EXPECT_TRUE(phones[1]->HasType(u"pref"));
    EXPECT_TRUE(phones[1]->HasType(u"CELL"));
    EXPECT_TRUE(phones[2]->HasType(u"home"));
    EXPECT_FALSE(phones[2]->HasType(u"work"));
}

TEST(VCardReaderTest, BareTypesOfVersion21)
{
    const std::vector<Card> cards = ReadCards(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nTEL;PREF;WORK:603 123 456\r\nEMAIL;INTERNET:a@b.cz\r\nEND:VCARD\r\n");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].First(u"TEL")->Types(), QStringList({"PREF", "WORK"}));
    EXPECT_TRUE(cards[0].First(u"EMAIL")->HasType(u"internet"));
}

// Several cards in one file; what lies between them, a card nested in another (version 2.1 agents)
// and lines that are no properties are skipped; a card the file ends in is kept.
TEST(VCardReaderTest, SeveralCardsInOneFile)
{
    const std::vector<Card> cards =
        ReadCards("Vizitky z adresáře\r\n"
                  "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:První\r\n"
                  "AGENT:\r\nBEGIN:VCARD\r\nFN:Zástupce\r\nEND:VCARD\r\n"
                  "TITLE:vedoucí\r\nEND:VCARD\r\n"
                  "\r\n"
                  "BEGIN:VCARD\nVERSION:3.0\nFN:Druhá\nnesmysl bez dvojtečky\nEND:VCARD\n"
                  "BEGIN:VCARD\rVERSION:4.0\rFN:Třetí\r");
    ASSERT_EQ(cards.size(), 3u);
    EXPECT_EQ(cards[0].First(u"FN")->Text(), "První");
    EXPECT_EQ(cards[0].All(u"FN").size(), 1);
    EXPECT_EQ(cards[0].First(u"TITLE")->Text(), "vedoucí");
    EXPECT_EQ(cards[1].First(u"FN")->Text(), "Druhá");
    EXPECT_EQ(cards[1].Properties.size(), 1);
    EXPECT_EQ(cards[2].Version, "4.0");
    EXPECT_EQ(cards[2].First(u"FN")->Text(), "Třetí");
}

// Read card by card with a quota, a card keeps its version and only the properties named, each as
// often as the quota says, a group and a folded line included; the cards come one at a time and
// the reading ends when the taker says so.
TEST(VCardReaderTest, AQuotaKeepsWhatItNamesAndCardsComeOneByOne)
{
    using namespace Qt::Literals::StringLiterals;
    const QByteArray data = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Malá;Jana;;;\r\nN:Druhé;Jméno;;;\r\n"
                            "X-JUNK:;\r\nNOTE:dlouhá\r\n poznámka\r\nitem1.TEL:1\r\nTEL;TYPE=work:2\r\n"
                            "TEL:3\r\nnesmysl\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nN:Druhá;Karta;;;\r\nEND:VCARD\r\n"
                            "BEGIN:VCARD\r\nN:Třetí;Karta;;;\r\nEND:VCARD\r\n";
    std::vector<Card> cards;
    ReadCards(data, {{"tel"_L1, 2}, {"N"_L1, 1}}, [&](Card& card) {
        cards.push_back(std::move(card));
        return cards.size() < 2;
    });
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards[0].Version, "3.0");
    QStringList kept;
    for (const Property& property : cards[0].Properties)
        kept << property.Name + u'=' + property.Text();
    EXPECT_EQ(kept, QStringList({"N=Malá;Jana;;;", "TEL=1", "TEL=2"}));
    EXPECT_EQ(cards[0].First(u"TEL")->Group, "item1");
    EXPECT_EQ(cards[1].First(u"N")->Text(), "Druhá;Karta;;;");
}

TEST(VCardReaderTest, TextWithoutCardsGivesNone)
{
    EXPECT_TRUE(ReadCards("").empty());
    EXPECT_TRUE(ReadCards("FN:Nikdo\r\nEND:VCARD\r\n").empty());
    EXPECT_TRUE(ReadCards(QByteArray("\x00\x01\x02\xFF", 4)).empty());
}

TEST(VCardReaderTest, BrokenQuotedPrintableStaysAsWritten)
{
    const std::vector<Card> cards = ReadCards(
        "BEGIN:VCARD\r\nVERSION:2.1\r\nNOTE;ENCODING=QUOTED-PRINTABLE:1=3D1 a =ZZ\r\nEND:VCARD\r\n");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].First(u"NOTE")->Text(), "1=1 a =ZZ");
}

// A long note as mail programs write it: quoted-printable UTF-8 broken into lines of 76 characters,
// soft breaks falling also inside an encoded character.
TEST(VCardReaderTest, LongFoldedQuotedPrintableNoteReadsWhole)
{
    QString note;
    for (int i = 0; i < 20000; ++i)
        note += QStringLiteral("Řádek %1: žluťoučký kůň \"úpěl\" = ódy; ").arg(i);
    QByteArray encoded;
    for (const char byte : note.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        encoded += c >= 33 && c <= 126 && c != '=' && c != ';' ? QByteArray(1, byte)
                   : c == ' '                                  ? QByteArray(" ")
                                                               : "=" + QByteArray::number(c, 16).toUpper();
    }
    QByteArray file =
        "BEGIN:VCARD\r\nVERSION:2.1\r\nN:Dvořák;Jan\r\nNOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
    for (qsizetype at = 0; at < encoded.size(); at += 75)
        file += encoded.mid(at, 75) + (at + 75 < encoded.size() ? "=\r\n" : "\r\n");
    file += "TITLE:vedoucí\r\nEND:VCARD\r\n";

    const std::vector<Card> cards = ReadCards(file);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].First(u"NOTE")->Values.join(u';'), note);
    EXPECT_EQ(cards[0].First(u"TITLE")->Text(), "vedoucí");
    EXPECT_EQ(cards[0].First(u"N")->Values, QStringList({"Dvořák", "Jan"}));
}

// A byte-order mark begins the file's text only once; one that begins a value is the value's.
TEST(VCardReaderTest, ByteOrderMarkOfAValueIsKept)
{
    const QString mark(QChar(0xFEFF));
    const std::vector<Card> cards =
        ReadCards("\xEF\xBB\xBF"
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:\xEF\xBB\xBF"
                  "Dvořák\r\nNOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=EF=BB=BF"
                  "pozn\r\nEND:VCARD\r\n");
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Version, "3.0");
    EXPECT_EQ(cards[0].First(u"FN")->Text(), mark + QStringLiteral("Dvořák"));
    EXPECT_EQ(cards[0].First(u"NOTE")->Text(), mark + QStringLiteral("pozn"));
}
