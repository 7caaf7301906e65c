/*
 * Takes vCard files through the import into the person table and back out as exported files,
 * comparing both ends. Byte constants play the foreign files; a fixture writes them to a temporary
 * folder, runs GloImportVCardFiles as user NOVAK and reads the table back through a stored
 * procedure. The round trip test then turns each row into a card, writes it and parses it again.
 * Further tests hold the import to all or nothing when a file fails or the user stops it. The last
 * three need no database: card layout, file names and phone numbers.
 */
#include "GloSession.h"
#include "HostileFiles.h"

#include "globalni/glo_u_phonenumber.h"
#include "globalni/glo_u_vcardexchange.h"
#include "globalni/glo_u_vcardperson.h"

#include "core/Cp1250.h"

#include "fb/Transaction.h"
#include "vcard/Reader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kis;
using namespace kis::test;

namespace {

// Cards as other programs write them.
const QByteArray QuotedPrintable21 =
    "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=A0ilhav=C3=BD;Jaroslav;;Ing.;Ph.D.\r\n"
    "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Ing. Jaroslav =C5=A0ilhav=C3=BD, Ph.D.\r\n"
    "TEL;WORK;VOICE:+420 602 123 456\r\n"
    "TEL;HOME:00421 905 111 222\r\n"
    "EMAIL;INTERNET:silhavy@example.cz\r\n"
    "ADR;WORK;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;N=C3=A1m=C4=9Bst=C3=AD M=C3=ADru "
    "5;Brno;Jihomoravsk=\r\n"
    "=C3=BD kraj;602 00;=C4=8Cesk=C3=A1 republika\r\n"
    "END:VCARD\r\n";
// The escaped bytes are code page 1250, so the CHARSET parameter has to be obeyed: =8E, =9A, =E8
// and =E1 must come out as Ž, š, č and á, giving "Žešičková". N has only two parts here, and the
// other three are expected back empty.
const QByteArray Windows1250Names21 =
    "BEGIN:VCARD\r\nVERSION:2.1\r\n"
    "N;CHARSET=windows-1250;ENCODING=QUOTED-PRINTABLE:=8Ee=9Ai=E8kov=E1;R=F9=9Eena\r\n"
    "EMAIL;INTERNET:ruzena@example.cz\r\n"
    "END:VCARD\r\n";
// Unfolding takes away the line break and one space, so of the two spaces before "zástupce" one
// stays and the title reads "obchodní zástupce". The escaped semicolon in ORG belongs to the name,
// while the bare one starts the next component, "Prodej".
const QByteArray FoldedAndEscaped30 = "BEGIN:VCARD\r\nVERSION:3.0\r\n"
                                      "N:Dvořák;Petr;Josef;;\r\n"
                                      "FN:Petr Josef Dvořák\r\n"
                                      "ORG:Dvořák\\; syn\\, s.r.o.;Prodej\r\n"
                                      "TITLE:obchodní\r\n  zástupce\r\n"
                                      "ROLE:jednatel\r\n"
                                      "NOTE:Dlouhá poznámka\\, která se\\n nevejde na\r\n  jeden řádek.\r\n"
                                      "EMAIL;TYPE=INTERNET,WORK:petr.dvorak@example.cz\r\n"
                                      "EMAIL;TYPE=INTERNET,HOME:petr@example.com\r\n"
                                      "URL:https://dvorak.example.cz\r\n"
                                      "END:VCARD\r\n";
// Numbers come as tel: URIs as well as plain text. The prefix, the dashes and the extension
// ";ext=15" must go, so the second is stored as +420222333444, and the plain nine digits of the
// third gain +420.
const QByteArray TypedPhones40 = "BEGIN:VCARD\r\nVERSION:4.0\r\n"
                                 "FN:Jana Malá\r\n"
                                 "N:Malá;Jana;;;\r\n"
                                 "TEL;TYPE=\"cell,voice\";PREF=1;VALUE=uri:tel:+420-604-111-222\r\n"
                                 "TEL;TYPE=work;VALUE=uri:tel:+420-222-333-444;ext=15\r\n"
                                 "TEL;TYPE=home:777888999\r\n"
                                 "EMAIL;PREF=1:jana.mala@example.cz\r\n"
                                 "END:VCARD\r\n";
// Several cards in one file, with bare LF line ends and mixed versions. The last has no N at all,
// and its FN "Recepce" is expected to become the surname.
const QByteArray ThreeCards = "BEGIN:VCARD\nVERSION:3.0\nN:Horák;Tomáš;;;\nEND:VCARD\n"
                              "BEGIN:VCARD\nVERSION:2.1\nN:Veselá;Eva\nTEL;CELL:603 100 200\nEND:VCARD\n"
                              "BEGIN:VCARD\nVERSION:3.0\nFN:Recepce\nEND:VCARD\n";

// What a person read from those cards looks like when exported again.
struct Exported
{
    // The five parts of N in the order of the standard: surname, given name, further names, titles
    // before, titles after.
    QStringList Name;
    QStringList Phones;
    QStringList Emails;
    // The seven parts of ADR, street third, town fourth, postal code sixth. An empty list means
    // that the exported card has no ADR line, which is not the same as seven empty parts.
    QStringList Address;
    QString Title;
    QString Role;
    QString Organisation;
    QString Web;
};

// Keyed by surname, so every card above needs a surname of its own. The keys are also the full
// list of persons the import may leave behind. Not all that a card says comes back: the region and
// country of Šilhavý are expected empty, and "602 00" returns as "60200".
const QMap<QString, Exported> ExpectedPersons = {
    {"Šilhavý",
     {{"Šilhavý", "Jaroslav", "", "Ing.", "Ph.D."},
      {"+420602123456", "+421905111222"},
      {"silhavy@example.cz"},
      {"", "", "Náměstí Míru 5", "Brno", "", "60200", ""},
      {},
      {},
      {},
      {}}},
    {"Žešičková", {{"Žešičková", "Růžena", "", "", ""}, {}, {"ruzena@example.cz"}, {}, {}, {}, {}, {}}},
    {"Dvořák",
     {{"Dvořák", "Petr", "Josef", "", ""},
      {},
      {"petr.dvorak@example.cz", "petr@example.com"},
      {},
      "obchodní zástupce",
      "jednatel",
      "Dvořák; syn, s.r.o.",
      "https://dvorak.example.cz"}},
    {"Malá",
     {{"Malá", "Jana", "", "", ""},
      {"+420604111222", "+420222333444", "+420777888999"},
      {"jana.mala@example.cz"},
      {},
      {},
      {},
      {},
      {}}},
    {"Horák", {{"Horák", "Tomáš", "", "", ""}, {}, {}, {}, {}, {}, {}, {}}},
    {"Veselá", {{"Veselá", "Eva", "", "", ""}, {"+420603100200"}, {}, {}, {}, {}, {}, {}}},
    {"Recepce", {{"Recepce", "", "", "", ""}, {}, {}, {}, {}, {}, {}, {}}},
};

// The tests count on starting without persons: one expects exactly one row after its import,
// another that every row bears the name from its own card.
class GloVCardExchangeTest : public GloTest
{
protected:
    // Returns the full path, as the import takes paths. The file is closed when the local QFile
    // goes out of scope, so the content is complete on disk before the import opens it. A name
    // used again in the same test overwrites the earlier file.
    QString File(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(dir.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }

    // All parameters are null, so nothing narrows the selection; private contacts and shared ones
    // both come back. Tests compare the number of these rows before and after an import.
    std::vector<Row> Persons(DbSession& session)
    {
        const Variant null = Variant::Null();
        return Rows(session, "P_GLO_OSOBY_READ",
                    {{"AID", null},
                     {"AVLASTNI", null},
                     {"APRACOVNIK", null},
                     {"AKMENOVY", null},
                     {"AAKTIVNI", null}});
    }

    // Made anew for each test and deleted with its content when the fixture goes.
    QTemporaryDir dir;
};

// Keeps the order of the card. A property the card lacks gives an empty list, and value(0) on that
// gives an empty string, which is how the callers check optional lines such as TITLE.
QStringList Texts(const vcard::Card& card, QStringView name)
{
    QStringList texts;
    for (const vcard::Property* property : card.All(name))
        texts << property->Text();
    return texts;
}

} // namespace

// The cards are imported in one run, each person stored with what the card says, and exported
// again as version 2.1 cards with the same names, numbers, addresses and e-mails.
TEST_F(GloVCardExchangeTest, CardsAreImportedAndExportedAgain)
{
    DbSession novak(db, "NOVAK");
    QList<int> progress;
    const std::optional<int> stored =
        GloImportVCardFiles(novak.Database(),
                            {File("qp.vcf", QuotedPrintable21), File("cp1250.vcf", Windows1250Names21),
                             File("folded.vcf", FoldedAndEscaped30), File("typed.vcf", TypedPhones40),
                             File("three.vcf", ThreeCards)},
                            false, [&](int file) {
                                progress << file;
                                return true;
                            });
    // Cards are counted, not files: four files with one card and one with three make 7.
    EXPECT_EQ(stored, 7);
    // The callback gets the number of the file, counted from 1, once a file however many cards it
    // holds.
    EXPECT_EQ(progress, QList<int>({1, 2, 3, 4, 5}));

    fb::Transaction transaction(novak.Database(), {"read", "read_committed", "nowait"});
    transaction.Start();
    // A folder apart from the imported files, which lie in the same temporary directory; otherwise
    // the count of files at the end would take them in too.
    const QString folder = QDir(dir.path()).filePath("export");
    QDir().mkpath(folder);
    // One object serves the whole export, because it remembers the names it has given out.
    TGloVCardFileNames names(folder);
    QStringList surnames;
    for (const Row& person : Persons(novak)) {
        const QString surname = person["PRIJMENI"].AsString();
        surnames << surname;
        // Must stop the test here: looking up a missing key in the constant map would quietly give
        // an empty Exported, and the comparisons below would mislead.
        ASSERT_TRUE(ExpectedPersons.contains(surname)) << surname.toStdString();
        EXPECT_EQ(person["VLASTNI"].AsInt(), 0);
        // The columns are answered from the row already read; the function gets the two IDs and
        // the started transaction besides.
        const vcard::Card card =
            GloReadPersonCard(novak.Database(), transaction, person["ID_SUBJEKTU"], person["ID"],
                              [&](const QString& column) { return person.value(column).AsString(); });
        const QString file = names.Next(person["PLNE_JMENO"].AsString());
        GloWriteVCardFile(file, GloPersonCardText(card));

        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        EXPECT_TRUE(text.startsWith("BEGIN:VCARD\r\nVERSION:1.2\r\n"));
        // The file goes back through the reader, so the comparisons below are about values. The
        // exact layout of the lines is checked in GloVCardLayoutTest.
        const std::vector<vcard::Card> read = vcard::ReadCards(text);
        ASSERT_EQ(read.size(), 1u);
        const Exported& expected = ExpectedPersons[surname];
        SCOPED_TRACE(surname.toStdString());
        ASSERT_NE(read[0].First(u"N"), nullptr);
        EXPECT_EQ(read[0].First(u"N")->Values, expected.Name);
        EXPECT_EQ(Texts(read[0], u"TEL"), expected.Phones);
        EXPECT_EQ(Texts(read[0], u"EMAIL"), expected.Emails);
        EXPECT_EQ(read[0].First(u"ADR") ? read[0].First(u"ADR")->Values : QStringList(), expected.Address);
        EXPECT_EQ(Texts(read[0], u"TITLE").value(0), expected.Title);
        EXPECT_EQ(Texts(read[0], u"ROLE").value(0), expected.Role);
        EXPECT_EQ(read[0].First(u"ORG") ? read[0].First(u"ORG")->Component(0) : QString(),
                  expected.Organisation);
        EXPECT_EQ(Texts(read[0], u"URL").value(0), expected.Web);
        // The numbers keep their order: preferred, work, home.
        const QList<const vcard::Property*> phones = read[0].All(u"TEL");
        // The type follows from the place of the number, not from the type it was imported with.
        // Šilhavý has a WORK and a HOME number; stored first and second, they come out as PREF and
        // WORK. A lone mobile number, as Veselá has, comes out as PREF.
        const QStringList types{"PREF", "WORK", "HOME"};
        for (qsizetype i = 0; i < phones.size(); ++i)
            EXPECT_EQ(phones[i]->Types(), QStringList{types.value(i)});
    }
    // The order of the rows is not part of the test, so both lists are sorted. Comparing lists
    // rather than sets also catches a person stored twice.
    surnames.sort();
    QStringList expected = ExpectedPersons.keys();
    expected.sort();
    EXPECT_EQ(surnames, expected);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 7);
}

// The damaged file stands between two good ones, so a person from the first would show up in the
// count if the import stored file by file. The error must carry the path as it was passed in, the
// reason, and a message with the path in native form.
TEST_F(GloVCardExchangeTest, OneFailingFileStoresNobodyAndIsNamed)
{
    DbSession novak(db, "NOVAK");
    const std::size_t before = Persons(novak).size();
    const struct
    {
        const char* Name;
        QByteArray Content;
        const char* Reason;
    } damaged[] = {
        {"poskozeny.vcf", "Toto není vizitka.\r\n", "Soubor neobsahuje žádnou vizitku."},
        {"bez_jmena.vcf", "BEGIN:VCARD\nVERSION:3.0\nEMAIL:nikdo@example.cz\nEND:VCARD\n",
         "nemá příjmení ani celé jméno"},
    };
    // The count taken before the loop holds for both passes, as neither may store anybody.
    for (const auto& file : damaged) {
        SCOPED_TRACE(file.Name);
        const QString path = File(file.Name, file.Content);
        try {
            GloImportVCardFiles(
                novak.Database(),
                {File("prvni.vcf", QuotedPrintable21), path, File("treti.vcf", TypedPhones40)}, false);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << "the import did not fail";
        } catch (const EGloVCardImportError& error) {
            EXPECT_EQ(error.FileName(), path);
            EXPECT_TRUE(error.Reason().contains(QString::fromUtf8(file.Reason)))
                << error.Reason().toStdString();
            EXPECT_TRUE(error.Message().contains(QDir::toNativeSeparators(path)));
        }
        EXPECT_EQ(Persons(novak).size(), before);
    }

    // A file that is not there.
    const QString missing = QDir(dir.path()).filePath("chybi.vcf");
    try {
        GloImportVCardFiles(novak.Database(), {missing}, false);
        ADD_FAILURE() << "the import did not fail";
    } catch (const EGloVCardImportError& error) {
        EXPECT_EQ(error.FileName(), missing);
        EXPECT_TRUE(error.Reason().startsWith("Soubor nelze přečíst")) << error.Reason().toStdString();
    }
    EXPECT_EQ(Persons(novak).size(), before);
}

// A stop asked for while the files are read stores nobody, also of the files read before.
TEST_F(GloVCardExchangeTest, AStoppedImportStoresNobody)
{
    DbSession novak(db, "NOVAK");
    const std::size_t before = Persons(novak).size();
    QList<int> progress;
    const std::optional<int> stored =
        GloImportVCardFiles(novak.Database(),
                            {File("prvni.vcf", QuotedPrintable21), File("druhy.vcf", TypedPhones40),
                             File("treti.vcf", ThreeCards)},
                            false, [&](int file) {
                                progress << file;
                                // Goes on after file 1 and stops at file 2, so the callback must
                                // not be called for the third.
                                return file < 2;
                            });
    // A stop is no error and no count: the result is empty, where a finished import returns a
    // number.
    EXPECT_EQ(stored, std::nullopt);
    EXPECT_EQ(progress, QList<int>({1, 2}));
    EXPECT_EQ(Persons(novak).size(), before);
}

// Files no card program writes: one over the bound is refused unread, junk lines and an endless
// line around a card are passed over and the card is stored, a file without cards is refused.
TEST_F(GloVCardExchangeTest, HostileFilesAreRefusedOrReadForTheirCard)
{
    DbSession novak(db, "NOVAK");
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Odolný;Karel;;;\r\nTEL:603 111 222\r\n";
    QByteArray junk = card;
    // Every tenth line is another phone number, 5000 in all, and the other 45000 are a property
    // with nothing in it. They stand inside the card, before its END line.
    for (int i = 0; i < 50000; ++i)
        junk += i % 10 == 0 ? "TEL:777 000 000\r\n" : "X:;\r\n";
    // 2 MiB without a line break, well under the size bound, so the file is read and the reader
    // has to cope with the line.
    const QByteArray endless(2 << 20, 'x');
    const QString huge = File("velky.vcf", {});
    // One byte over the bound. The refusal rounds the size up to 16,1 MB, so that it does not seem
    // to equal the 16 MB allowed.
    GrowFile(huge, GloMaxVCardFileBytes + 1);
    const struct
    {
        const char* Name;
        QString Path;
        const char* Refusal; // empty when the card is stored
    } files[] = {
        {"huge", huge, "Soubor má 16,1 MB, může mít nejvýše 16 MB."},
        {"junk lines", File("smeti.vcf", junk + "END:VCARD\r\n"), ""},
        {"binary", File("binarni.vcf", RandomBytes(1 << 20)), "Soubor neobsahuje žádnou vizitku."},
        {"endless note", File("poznamka.vcf", card + "NOTE:" + endless + "\r\nEND:VCARD\r\n"), ""},
        {"endless line", File("radek.vcf", endless), "Soubor neobsahuje žádnou vizitku."},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.Name);
        const std::size_t before = Persons(novak).size();
        try {
            // Either outcome is checked against the table: a file that should be refused but is
            // stored fails on the next line, and one that should be stored but is refused fails in
            // the handler, where its reason is compared with an empty text.
            EXPECT_EQ(GloImportVCardFiles(novak.Database(), {file.Path}, false), 1);
            EXPECT_STREQ(file.Refusal, "");
        } catch (const EGloVCardImportError& error) {
            EXPECT_EQ(error.Reason(), QString::fromUtf8(file.Refusal));
        }
        // A non-empty refusal means no new row. The two accepted files name the same person, yet
        // each adds a row, so the import does not merge equal names.
        EXPECT_EQ(Persons(novak).size(), before + (*file.Refusal ? 0 : 1));
    }
    for (const Row& person : Persons(novak)) {
        EXPECT_EQ(person["PRIJMENI"].AsString(), "Odolný");
        EXPECT_EQ(person["JMENO"].AsString(), "Karel");
    }
}

// The own contacts list imports private contacts of the user.
TEST_F(GloVCardExchangeTest, OwnContactsAreTheUsers)
{
    DbSession novak(db, "NOVAK");
    // The last argument makes the difference: with true the row is marked VLASTNI and bears the
    // user's name, while the round trip above passes false and expects 0.
    ASSERT_EQ(GloImportVCardFiles(novak.Database(), {File("mala.vcf", TypedPhones40)}, true), 1);
    const std::vector<Row> persons = Persons(novak);
    ASSERT_EQ(persons.size(), 1u);
    EXPECT_EQ(persons[0]["VLASTNI"].AsInt(), 1);
    EXPECT_EQ(persons[0]["USER_NAME"].AsString(), "NOVAK");
}

// An exported file as other programs read it: version 1.2, code page 1250 without any parameter of
// its own, the types after the name, an e-mail with one empty type and a note of two lines.
TEST(GloVCardLayoutTest, AnExportedCardIsWrittenLineByLine)
{
    // Columns left out here answer with an empty string, and their lines are missing from the
    // card: there is no TITLE and no WORK number. TELEFON3 still becomes HOME though it is the
    // second number present, so the type goes with the column.
    const QHash<QString, QString> person{{"PLNE_JMENO", "Jiří Dvořák"},
                                         {"PRIJMENI", "Dvořák"},
                                         {"JMENO", "Jiří"},
                                         {"TITUL_STR", "Ing."},
                                         {"ULICE", "Křížová 5"},
                                         {"OBEC", "Brno"},
                                         {"PSC", "60200"},
                                         {"TELEFON1", "+420602100100"},
                                         {"TELEFON3", "+420541000111"},
                                         {"E_MAIL1", "jiri@dvorak.cz"},
                                         {"ODDELENI", "Nákup"},
                                         {"FUNKCE", "vedoucí"},
                                         {"POZNAMKA", "řádek 1\nřádek 2"},
                                         {"WEB", "www.dvorak.cz"}};
    const vcard::Card card = GloPersonCard([&](const QString& column) { return person.value(column); });
    // Compared as encoded bytes of the whole text, so the order of the lines, the CRLF ends and
    // the empty parts of N, ADR and ORG all count.
    EXPECT_EQ(GloPersonCardText(card), ToCp1250(QStringLiteral("BEGIN:VCARD\r\n"
                                                               "VERSION:1.2\r\n"
                                                               "FN:Jiří Dvořák\r\n"
                                                               "N:Dvořák;Jiří;;Ing.;\r\n"
                                                               "ADR:;;Křížová 5;Brno;;60200;\r\n"
                                                               "TEL;PREF:+420602100100\r\n"
                                                               "TEL;HOME:+420541000111\r\n"
                                                               "EMAIL;:jiri@dvorak.cz\r\n"
                                                               "ORG:Nákup;\r\n"
                                                               "ROLE:vedoucí\r\n"
                                                               "NOTE:řádek 1\r\n"
                                                               "  řádek 2\r\n"
                                                               "URL:www.dvorak.cz\r\n"
                                                               "END:VCARD\r\n")));
}

// Names are compared without regard to case, so "novák jan" gets 1 after "Novák Jan" and the next
// one 2; the files stay apart even where the file system ignores case. Outer spaces and characters
// not allowed in file names are dropped. An empty name is valid and is counted like others, so " "
// trimmed to nothing becomes "1.vcf".
TEST(GloVCardFileNamesTest, NamesOfOneExport)
{
    TGloVCardFileNames names("/export");
    EXPECT_EQ(names.Next("Novák Jan"), "/export/Novák Jan.vcf");
    EXPECT_EQ(names.Next("novák jan"), "/export/novák jan1.vcf");
    EXPECT_EQ(names.Next("Novák Jan"), "/export/Novák Jan2.vcf");
    EXPECT_EQ(names.Next("  ../a/b:c?d\"e<f>g|h\\i"), "/export/..abcdefghi.vcf");
    EXPECT_EQ(names.Next(""), "/export/.vcf");
    EXPECT_EQ(names.Next(" "), "/export/1.vcf");
}

// Nine digits get +420, a leading 00 turns into +, and eight digits or a code such as *123# stay
// as they are. Longer numbers get a + and are cut to 14 digits: of the twenty digits in the table
// "+12345678901234" is left. Text without digits gives an empty string.
TEST(GloPhoneNumberTest, NumbersAreNormalised)
{
    const struct
    {
        const char* Number;
        const char* Normalised;
    } cases[] = {
        {"602 123 456", "+420602123456"},
        {"00421 905 111 222", "+421905111222"},
        {"12345678", "12345678"},
        {"0123456789", "+0123456789"},
        {"*123#", "*123#"},
        {"(+420) 602-123-456", "+420602123456"},
        {"linka", ""},
        {"12345678901234567890", "+12345678901234"},
        {"tel:+420-604-111-222", "+420604111222"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatTelephoneNumber(c.Number), QString::fromUtf8(c.Normalised)) << c.Number;
    // The second argument is a pattern. Its unclosed bracket makes it invalid, which must be
    // reported by an exception and not by an unformatted number.
    EXPECT_THROW(FormatTelephoneNumber("123", "(\\d"), EFormatTelephoneNumberError);
}
