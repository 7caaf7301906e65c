// The import of operator statements into the company database.
#include "HostileFiles.h"
#include "TelDbTest.h"
#include "TelTestSupport.h"
#include "TelWorkbooks.h"

#include "telefony/import/tel_u_importresult.h"
#include "telefony/import/tel_u_statementimport.h"

#include "telefony/core/tel_u_sheetprotocol.h"
#include "telefony/core/tel_u_textfile.h"

using namespace telefony;
using namespace teltest;
using kis::test::GrowFile;
using kis::test::RandomBytes;

namespace {

const QByteArray Description = R"(<?xml version="1.0" encoding="utf-8"?>
<operator name="Vyúčtování" extension="*.csv"><format><parser class="TTelTXTReader"><columns>
  <date columnID="0" format="d.m.yyyy"/><time columnID="1"/><sourceNumber columnID="2"/><destNumber columnID="3"/>
  <price columnID="4"/><callType columnID="5"><ctText text="SMS"/></callType><length columnID="6"/>
</columns><options><skipLine number="0"/><separator>;</separator></options></parser></format></operator>)";

// Three calls under one header line. Later tests build on its exact bytes: they insert after the
// first line feed and replace the text before "3.1.2024", so the header must stay first and that
// date must occur once.
const QByteArray Statement = "Datum;Čas;Z čísla;Na číslo;Cena;Typ;Délka\n"
                             "2.1.2024;08:15:00;603 111 222;777 000 001;2,50;Hovor;90\n"
                             "2.1.2024;09:00:00;603 111 222;777 000 002;0,90;SMS;1\n"
                             "3.1.2024;10:30:00;603 111 222;00421 905 123 456;12,00;Hovor;600\n";

// Gives each test an operator with the description above and one connection. Import runs a
// statement file through a fresh TTelStatementImport, and Statements counts the rows left in the
// database, so a refusal can be checked for leftovers and not only for its status.
class StatementImportTest : public TelDbTest
{
protected:
    void SetUp() override
    {
        // An override replaces the base SetUp, so it has to be called by hand. operatorId and
        // database must both be set before a test calls Import, which uses them.
        TelDbTest::SetUp();
        ActForOthers();
        operatorId = AddOperator(Description);
        database = Connect();
    }

    TTelImportResult Import(const QByteArray& content, const TTelStatementTarget& target = NewStatement(),
                            const std::optional<QString>& number = std::nullopt)
    {
        // A new object for each import: what a second import knows of the first can come only from
        // the database and the connection they share.
        TTelStatementImport import(*database, operatorId);
        import.AskNumber = [&] { ++asked;
        // An empty optional stands for a user who gives no number and ends the import as
        // Cancelled; a value becomes the calling number of the rows that have none.
        return number;
    };
    return import.Import(File(QStringLiteral("vyuctovani.csv"), content), target);
}

// The Id of -1 asks for a new statement row. 17 and "Leden" are read back later as CISLO and
// POPIS.
static TTelStatementTarget
NewStatement()
{
    return {-1, 17, QDateTime(QDate(2024, 2, 1), QTime(12, 0)), QStringLiteral("Leden")};
}

int Statements()
{
    const int count = Sysdba().Select("SELECT COUNT(*) AS N FROM TEL_DATOVE_VYUCTOVANI").at(0)["N"].AsInt();
    // Ends the transaction of the count, so that the next count starts a new one and does not look
    // at the data through an old one.
    Sysdba().Commit();
    return count;
}

int operatorId = 0;
// Counts the questions of one test. GoogleTest builds a new fixture object for each test, so it
// starts at 0 every time.
int asked = 0;
std::unique_ptr<kis::fb::Attachment> database;
}; // namespace

} // namespace

// Follows one statement from the file to the stored rows and reads them back through the read
// procedures, so that the conversions are checked as stored and not only as reported.
TEST_F(StatementImportTest, AStatementIsStoredWholeWithANewStatementRow)
{
    const TTelImportResult result = Import(Statement);
    EXPECT_EQ(result.Status, TTelImportStatus::Imported);
    EXPECT_EQ(result.Read, 3);
    EXPECT_EQ(result.Stored, 3);
    // Compared character by character, including the "\n\r" order of the line ends.
    EXPECT_EQ(result.Report(), "\n\rHovorů celkem: 3\n\rBylo naimportovano: 3 hovorů\n\r");

    const Row statement = Rows(Novak(), "P_TEL_DATOVE_VYUCTOVANI_READ", {{"AID", result.StatementId}}).at(0);
    EXPECT_EQ(statement["CISLO"].AsInt(), 17);
    EXPECT_EQ(statement["POPIS"].AsString(), "Leden");
    EXPECT_EQ(statement["VYTVORIL"].IsNull(), false);
    const std::vector<Row> calls = Rows(Novak(), "P_TEL_HOVORY_READ", {{"AID", result.StatementId}});
    ASSERT_EQ(calls.size(), 3u);
    // The file has "603 111 222": the blanks go and the country code +420 is put in front.
    EXPECT_EQ(calls[0]["VOLANO_Z_CISLA"].AsString(), "+420603111222");
    EXPECT_EQ(calls[0]["VOLANO_NA_CISLO"].AsString(), "+420777000001");
    // 90 seconds are stored as 90 / 60 = 1.5 minutes.
    EXPECT_DOUBLE_EQ(calls[0]["DELKA"].AsDouble(), 1.5);
    EXPECT_EQ(calls[0]["CENA"].AsCurrency().ToString(), "2.5");
    // Date and time come from two columns and are joined. With d.m.yyyy, 2.1.2024 is 2 January,
    // not 1 February.
    EXPECT_EQ(calls[0]["DATUM_CAS"].AsDateTime(), QDateTime(QDate(2024, 1, 2), QTime(8, 15)));
    EXPECT_EQ(calls[1]["ID_TYPU_HOVORU"].AsInt(), 0);
    // The SMS row keeps its count of 1; read as seconds it would be 1/60.
    EXPECT_DOUBLE_EQ(calls[1]["DELKA"].AsDouble(), 1);
    // The leading 00 marks a number with its own country code, so 00421 becomes +421 and no +420
    // is added.
    EXPECT_EQ(calls[2]["VOLANO_NA_CISLO"].AsString(), "+421905123456");
    // Each row names its calling number, so there is nothing to ask.
    EXPECT_EQ(asked, 0);
}

// Tells the two refusals apart: AlreadyImported when the first call of the file is stored already,
// AlreadyStored when the clash shows only at a later call.
TEST_F(StatementImportTest, TheSameStatementImportedTwiceIsRefusedWithoutAnyTrace)
{
    // An ASSERT, because the refusals below prove nothing unless these three calls are stored.
    ASSERT_EQ(Import(Statement).Stored, 3);
    const TTelImportResult again = Import(Statement);
    EXPECT_EQ(again.Status, TTelImportStatus::AlreadyImported);
    EXPECT_EQ(again.Stored, 0);
    EXPECT_EQ(Statements(), 1);
    EXPECT_EQ(Calls().size(), 3);

    // A statement whose first call is new but whose later call is stored is refused as a whole.
    const QByteArray overlapping = "hlavička\n"
                                   "1.1.2024;07:00:00;603 111 222;777 000 009;1,00;Hovor;60\n"
                                   "2.1.2024;08:15:00;603 111 222;777 000 001;2,50;Hovor;90\n";
    const TTelImportResult refused = Import(overlapping);
    EXPECT_EQ(refused.Status, TTelImportStatus::AlreadyStored);
    EXPECT_EQ(refused.Stored, 0);
    // The 07:00 call was new, yet neither it nor a second statement row remains: still one
    // statement and three calls.
    EXPECT_EQ(Statements(), 1);
    EXPECT_EQ(Calls().size(), 3);
}

TEST_F(StatementImportTest, AStatementWithoutCallingNumbersAsksForTheNumber)
{
    const QByteArray anonymous = "hlavička\n"
                                 "2.1.2024;08:15:00;;777 000 001;2,50;Hovor;90\n"
                                 "2.1.2024;09:15:00;;777 000 002;1,50;Hovor;30\n";
    const TTelImportResult cancelled = Import(anonymous, NewStatement(), std::nullopt);
    EXPECT_EQ(cancelled.Status, TTelImportStatus::Cancelled);
    // Two rows lack the number but the question comes once for the whole import. Giving no answer
    // leaves no statement row behind.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Statements(), 0);

    const TTelImportResult stored = Import(anonymous, NewStatement(), QStringLiteral("603 111 222"));
    EXPECT_EQ(stored.Stored, 2);
    // The one answer is applied to both calls, in the same international form as numbers read from
    // a file.
    EXPECT_EQ(Calls(QStringLiteral("VOLANO_Z_CISLA")), QStringList({"+420603111222", "+420603111222"}));

    // The test of the first call compares the empty number of the file and does not see the
    // statement; storing its calls does, and nothing of the second import stays.
    const TTelImportResult again = Import(anonymous, NewStatement(), QStringLiteral("+420603111222"));
    // The answer is spelled differently from the first time, but both spellings give +420603111222
    // and so the same calls.
    EXPECT_EQ(again.Status, TTelImportStatus::AlreadyStored);
    EXPECT_EQ(Statements(), 1);
    EXPECT_EQ(Calls().size(), 2);
}

TEST_F(StatementImportTest, CallsGoToAGivenStatementAndAStatementWithoutCallsStillGetsItsRow)
{
    // The only line is the header, which is skipped. No calls is still a successful import, and
    // its statement row is the one the next import fills.
    const TTelImportResult empty = Import("hlavička\n");
    EXPECT_EQ(empty.Status, TTelImportStatus::Imported);
    EXPECT_EQ(empty.Report(), "\n\rHovorů celkem: 0\n\rBylo naimportovano: 0 hovorů\n\r");
    ASSERT_EQ(Statements(), 1);

    TTelStatementTarget existing = NewStatement();
    // Any Id taken from an existing row sends the calls there; the statement count below stays at
    // 1.
    existing.Id = empty.StatementId;
    const TTelImportResult result = Import(Statement, existing);
    EXPECT_EQ(result.StatementId, empty.StatementId);
    EXPECT_EQ(Statements(), 1);
    EXPECT_EQ(Rows(Novak(), "P_TEL_HOVORY_READ", {{"AID", empty.StatementId}}).size(), 3u);
}

TEST_F(StatementImportTest, FailuresStoreNothingAndSayWhy)
{
    // An operator whose description is missing, blank or no XML document: the message names him and
    // where his description belongs.
    const struct
    {
        QByteArray Description;
        TTelImportFailure Failure;
        const char* Key;
        // Only the start of the message is compared. The last case stops at the opening bracket,
        // after which the details of the XML error follow.
        const char* Says;
    } unusable[] = {
        {{},
         TTelImportFailure::ConfigMissing,
         "operator_config_not_exist",
         "Operátor „Operátor“ nemá popis formátu hovorů. Správce ho uloží jako dokument XML ve sloupci "
         "CONFIG_FILE v tabulce TEL_OPERATORI."},
        {" \r\n", TTelImportFailure::ConfigMissing, "operator_config_not_exist",
         "Operátor „Operátor“ nemá popis"},
        {"<operator><format>", TTelImportFailure::ConfigInvalid, "operator_config_invalid",
         "Popis formátu hovorů operátora „Operátor“ není dokument XML ("},
    };
    for (const auto& c : unusable) {
        SCOPED_TRACE(c.Description.toStdString());
        const int id = AddOperator(c.Description);
        // The description is checked while the object is built, so the constructor throws and no
        // statement file is needed.
        const ETelImportError error = ImportErrorOf([&] { TTelStatementImport(*database, id); });
        EXPECT_EQ(error.Failure(), c.Failure);
        EXPECT_EQ(error.MessageKey(),
                  QStringLiteral("messages.modules.telefony.errors.") + QLatin1String(c.Key));
        EXPECT_TRUE(error.Message().startsWith(QString::fromUtf8(c.Says))) << error.Message().toStdString();
    }

    // "ne čas" stands in the time column and cannot be read as a time, which fails the import of
    // the only call.
    EXPECT_EQ(
        ImportErrorOf([&] { Import("hlavička\n2.1.2024;ne čas;603 111 222;777;1;Hovor;60\n"); }).MessageKey(),
        "messages.modules.telefony.errors.import_from_file");

    const ETelImportError missing = ImportErrorOf([&] {
        TTelStatementImport import(*database, operatorId);
        import.Import(db.Dir() + QStringLiteral("/chybi.csv"), NewStatement());
    });
    // A missing file gives Failed with its message as it stands. FileNotRead is the result for
    // files that exist but do not fit the description.
    EXPECT_EQ(missing.Failure(), TTelImportFailure::Failed);
    EXPECT_EQ(missing.Message(), "Soubor neexistuje!");
    EXPECT_EQ(Statements(), 0);
}

TEST_F(StatementImportTest, RegistersHeldByAnotherTransactionEndTheImportAtOnce)
{
    for (const QString& table : {QStringLiteral("GLO_ZEME"), QStringLiteral("TEL_OPERATORI")}) {
        SCOPED_TRACE(table.toStdString());
        // The holder lives for one round of the loop, so each table is tried alone and the error
        // can be traced to it.
        TableHolder holder(db, table);
        const ETelImportError error = ImportErrorOf([&] { Import(Statement); });
        EXPECT_EQ(error.Failure(), TTelImportFailure::LockConflict);
        EXPECT_EQ(error.MessageKey(), "messages.modules.telefony.errors.error_import_calls_lock_conflict");
    }
    EXPECT_EQ(Statements(), 0);
    EXPECT_TRUE(Calls().isEmpty());
}

// Files no operator writes: one over the bound is refused unread, junk, binary data and an endless
// line are refused with the reason of the first line that failed, its value cut short; thousands of
// empty lines around the calls are passed over and the calls stored.
TEST_F(StatementImportTest, HostileFilesAreRefusedOrReadForTheirCalls)
{
    // Grown to one byte over the bound. The message says 64,1 MB for it, so the size is rounded up
    // and never reads as equal to the limit.
    const QString huge = File(QStringLiteral("velky.csv"), {});
    GrowFile(huge, MaxTextFileBytes + 1);
    QByteArray junk = "hlavička\n";
    for (int i = 0; i < 50000; ++i)
        junk += "x\n";
    // Three good calls, then one line of 2,097,152 digits. The good calls must not survive the
    // refusal.
    const QByteArray endless = Statement + QByteArray(2 << 20, '7') + '\n';
    QByteArray spaced = Statement;
    // 100,000 empty lines go between the skipped header and the first call.
    spaced.insert(spaced.indexOf('\n') + 1, QByteArray(100000, '\n'));
    // The line feed before the third call gives way to 100,000 lone carriage returns and a normal
    // line end, so both kinds of empty line are covered.
    spaced.replace("\n3.1.2024", QByteArray(100000, '\r') + "\r\n3.1.2024");

    const struct
    {
        const char* Name;
        QString Path;
        const char* Reason; // empty when the calls are stored
    } files[] = {
        {"huge", huge, "Formát „format“ soubor nepřečetl: Soubor má 64,1 MB, může mít nejvýše 64 MB."},
        {"junk lines", File(QStringLiteral("smeti.csv"), junk), "Formát „format“ soubor nepřečetl: „x“ "},
        {"binary", File(QStringLiteral("binarni.csv"), RandomBytes(1 << 20)),
         "Formát „format“ soubor nepřečetl: "},
        {"endless line", File(QStringLiteral("radek.csv"), endless),
         "Formát „format“ soubor nepřečetl: „7777777777777777777777777777777777777777…“ "},
        {"empty lines", File(QStringLiteral("mezery.csv"), spaced), ""},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.Name);
        TTelStatementImport import(*database, operatorId);
        // An empty Reason marks the file that has to succeed; the checks for errors do not apply
        // to it.
        if (!*file.Reason) {
            EXPECT_EQ(import.Import(file.Path, NewStatement()).Stored, 3);
            continue;
        }
        const ETelImportError error = ImportErrorOf([&] { import.Import(file.Path, NewStatement()); });
        EXPECT_EQ(error.Failure(), TTelImportFailure::FileNotRead);
        const QStringList lines = error.Message().split(u'\n');
        // An ASSERT, because lines[1] is read below and would be out of range in a message of one
        // line.
        ASSERT_EQ(lines.size(), 2) << error.Message().toStdString();
        EXPECT_EQ(lines[0],
                  QStringLiteral("Soubor „%1“ neodpovídá popisu formátu operátora.").arg(file.Path));
        EXPECT_TRUE(lines[1].startsWith(QString::fromUtf8(file.Reason))) << lines[1].toStdString();
        // The value quoted from the file is shortened, so even the line of two million digits
        // gives a short message.
        EXPECT_LT(lines[1].size(), 200);
    }
    // The one row belongs to the file with empty lines; the four refused files left none.
    EXPECT_EQ(Statements(), 1);
}

// A workbook the spreadsheet reader cannot read reaches the user with the reader's own reason,
// whatever became of the reader: crashed, stopped by its limits or refusing the file.
TEST_F(StatementImportTest, AWorkbookThatCannotBeReadSaysWhy)
{
    const QString fixtures = QStringLiteral(TEL_TEST_FIXTURES);
    QFile description(fixtures + QStringLiteral("/xls_op.xml"));
    ASSERT_TRUE(description.open(QIODevice::ReadOnly));
    const int xlsOperator = AddOperator(description.readAll());

    // Declared for the whole test, since the cases hold only paths and QTemporaryDir deletes its
    // directory when it is destroyed.
    QTemporaryDir dir, tooLarge, manyStrings;
    const QString huge = dir.filePath(QStringLiteral("velky.xlsx"));
    GrowFile(huge, sheetprotocol::MaxWorkbookBytes + 1);
    QByteArray manyTexts;
    // Each text is about 1,000,000 bytes, shorter than the one in the "too large" case, so no
    // single text is refused. Together they are some 12 MB, more than the 8 MB allowed below. The
    // leading number makes them all different.
    for (int i = 0; i < 12; ++i)
        manyTexts += "<si><t>" + QByteArray::number(i) + QByteArray(1000000, 'b') + "</t></si>";
    const QString fakeReader = dir.filePath(QStringLiteral("stuck-reader"));
    QFile script(fakeReader);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // exec puts sleep in the place of the shell, so ending the started process ends the sleep too
    // and leaves no child behind.
    script.write("#!/bin/sh\nexec sleep 30\n");
    // Closing writes the content out; Linux also refuses to run a file that is still open for
    // writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    struct Case
    {
        const char* Name;
        QString Workbook;
        const char* Reason;
        // Changes the reader's options for one case; left empty, the case runs with the options of
        // SheetReader.
        std::function<void(TTelSheetReaderOptions&)> Limit;
    };
    const Case cases[] = {
        {"crashed",
         fixtures + QStringLiteral("/xls_freexl_SEGV.xls"),
         "sešit je poškozený, čtečka sešitů při jeho čtení havarovala",
         {}},
        {"damaged", fixtures + QStringLiteral("/xlsx_orcus_4GB_alloc.xlsx"), "sešit je poškozený", {}},
        {"over the bound", huge, "Soubor má 256,1 MB, může mít nejvýše 256 MB.", {}},
        {"too large",
         teltest::WriteWorkbook(tooLarge, {}, "<si><t>" + QByteArray((1 << 20) + 1, 'a') + "</t></si>"),
         "sešit je příliš velký",
         {}},
        {"out of memory", teltest::WriteWorkbook(manyStrings, {}, manyTexts),
         "čtení sešitu potřebovalo příliš mnoho paměti",
         [](TTelSheetReaderOptions& options) { options.MemoryMegabytes = 8; }},
        {"timed out", fixtures + QStringLiteral("/xlsx_inline_strings.xlsx"),
         "čtení sešitu trvalo příliš dlouho",
         [&](TTelSheetReaderOptions& options) {
             options.Program = fakeReader;
             // One second against the script's thirty, so the time limit is what ends the reading.
             options.WallSeconds = 1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Made anew in each round, so the limits of one case do not reach the next.
        TTelSheetReaderOptions options = teltest::SheetReader();
        // Calling an empty std::function would throw std::bad_function_call.
        if (c.Limit)
            c.Limit(options);
        const ETelImportError error = ImportErrorOf([&] {
            TTelStatementImport import(*database, xlsOperator);
            import.SetSheetReader(options);
            import.Import(c.Workbook, NewStatement());
        });
        EXPECT_EQ(error.Failure(), TTelImportFailure::FileNotRead);
        // The whole message is compared. The two-argument arg replaces both places of %1 and the
        // %2 in one pass, so a percent sign in the path is not taken for a place marker.
        EXPECT_EQ(error.Message(),
                  QStringLiteral("Soubor „%1“ neodpovídá popisu formátu operátora.\n"
                                 "Formát „period“ soubor nepřečetl: Sešit „%1“ nelze přečíst: %2")
                      .arg(c.Workbook, QString::fromUtf8(c.Reason)));
    }
    EXPECT_EQ(Statements(), 0);
}

// Two messages to one number in one second are two calls of the statement; the same statement once
// more is still refused as imported, and its rows in another statement as stored already.
TEST_F(StatementImportTest, IdenticalRowsOfOneStatementAreSeparateCalls)
{
    // Three equal rows and one other call: four calls have to be stored, none dropped as a repeat.
    const QByteArray twice = "Datum;Čas;Z čísla;Na číslo;Cena;Typ;Délka\n"
                             "2.1.2024;09:00:00;603 111 222;777 000 002;0,90;SMS;1\n"
                             "2.1.2024;09:00:00;603 111 222;777 000 002;0,90;SMS;1\n"
                             "2.1.2024;09:00:00;603 111 222;777 000 002;0,90;SMS;1\n"
                             "2.1.2024;09:30:00;603 111 222;777 000 001;2,50;Hovor;90\n";
    const TTelImportResult result = Import(twice);
    EXPECT_EQ(result.Status, TTelImportStatus::Imported);
    EXPECT_EQ(result.Stored, 4);
    EXPECT_EQ(Rows(Novak(), "P_TEL_HOVORY_READ", {{"AID", result.StatementId}}).size(), 4u);

    // Its first call is stored already, which is enough to refuse the file as imported.
    EXPECT_EQ(Import(twice).Status, TTelImportStatus::AlreadyImported);
    // Starts with a new call, so the test of the first call passes and the stored SMS in the
    // second row is what stops the import.
    const QByteArray later = "Datum;Čas;Z čísla;Na číslo;Cena;Typ;Délka\n"
                             "1.1.2024;07:00:00;603 111 222;777 000 009;1,00;Hovor;60\n"
                             "2.1.2024;09:00:00;603 111 222;777 000 002;0,90;SMS;1\n";
    EXPECT_EQ(Import(later).Status, TTelImportStatus::AlreadyStored);
    EXPECT_EQ(Statements(), 1);
    EXPECT_EQ(Calls().size(), 4);
}
