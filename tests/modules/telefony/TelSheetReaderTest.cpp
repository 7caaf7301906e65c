// Workbooks are read by the reader program: hostile files end as one error for the file, the
// sheet holds only the cells the file has, and nothing the program writes is trusted.
#include "TelTestSupport.h"
#include "TelWorkbooks.h"

#include "telefony/core/tel_u_callformat.h"
#include "telefony/core/tel_u_calllist.h"
#include "telefony/core/tel_u_errors.h"
#include "telefony/core/tel_u_spreadsheet.h"
#include "telefony/core/tel_u_xlsreader.h"

#include <QFileInfo>
#include <QMap>

#include <cerrno>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace telefony;
using teltest::At;

namespace {

QString Fixture(const QString& name)
{
    return QDir(QStringLiteral(TEL_TEST_FIXTURES)).filePath(name);
}

// Throws when the fixture is missing, so a test stops with the file's name instead of importing
// with an empty description and failing somewhere less telling.
QByteArray FixtureBytes(const QString& name)
{
    QFile file(Fixture(name));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing fixture " + name.toStdString());
    return file.readAll();
}

// What one import came to. The defaults describe an import that did nothing, and each field is set
// independently, so a test can tell a refused file (Read false, one error) from a file that simply
// holds no calls.
struct ImportResult
{
    bool Read = false;
    int Calls = 0;
    QStringList Errors;
};

// Runs a whole import with its own list, so no calls or errors carry over between tests. Errors
// are gathered through OnReadError, which has to be set before ImportFromFile. The lambda refers
// to the local result, which is sound because the list that holds it ends with this function.
ImportResult Import(const QByteArray& description, const QString& path,
                    const TTelSheetReaderOptions& options = teltest::SheetReader())
{
    TTelOperatorCallList list(description);
    list.SetSheetReader(options);
    ImportResult result;
    list.OnReadError = [&](const QString& message) { result.Errors.append(message); };
    result.Read = list.ImportFromFile(path);
    // Counted even when the import returned false, so that tests can check that a refused file
    // left no calls behind.
    result.Calls = list.GetCount();
    return result;
}

// The message that reading the workbook ends with; empty when it reads.
QString LoadError(const QString& path, const TTelSheetReaderOptions& options = teltest::SheetReader())
{
    // Catches the reader's own error type and nothing wider. Another exception leaves this
    // function and fails the test instead of passing for an ordinary unreadable workbook.
    try {
        TTelSheet::Load(path, options);
    } catch (const ETelReaderError& error) {
        return error.Message();
    }
    return {};
}

// Builds the full message expected for a file. Both values go into one arg call, so a percent sign
// with a digit in the path is not taken for a placeholder. With an empty reason the result is the
// common beginning of such messages, which the hostile file test uses as a prefix.
QString Unreadable(const QString& path, const QString& reason)
{
    return QStringLiteral("Sešit „%1“ nelze přečíst: %2").arg(path, reason);
}

// A stand-in for the reader program: a shell script.
TTelSheetReaderOptions FakeReader(const QTemporaryDir& dir, const QByteArray& script)
{
    // Starts from the normal test options and swaps the program. The script needs the execute
    // permission, or it could not be started at all. One second of wall time keeps the script that
    // sleeps from holding up the run. The file name is fixed, so a second fake reader in the same
    // directory takes the place of the first.
    TTelSheetReaderOptions options = teltest::SheetReader();
    options.Program = teltest::WriteFile(dir, QStringLiteral("fake-reader"), "#!/bin/sh\n" + script + "\n");
    QFile::setPermissions(options.Program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    options.WallSeconds = 1;
    return options;
}

} // namespace

// Checks each file twice: TTelSheet::Load alone gives the bare message, then a full import must
// give that same message once, with the name of the format in front, and leave no calls.
TEST(TelSheetReader, HostileWorkbooksEndAsOneErrorAndImportNothing)
{
    const QByteArray description = FixtureBytes(QStringLiteral("xls_op.xml"));
    struct Case
    {
        const char* File;
        const char* Reason; // empty: any reason
    };
    // Reading past freexl's buffers is not always the same: some files end as an error, or a crash.
    const Case cases[] = {
        {"xls_freexl_SEGV.xls", "sešit je poškozený, čtečka sešitů při jeho čtení havarovala"},
        {"xls_freexl_heap-buffer-overflow.xls", ""},
        {"xls_freexl_stack-buffer-underflow.xls", ""},
        {"xlsx_orcus_4GB_alloc.xlsx", "sešit je poškozený"},
        {"xlsx_orcus_slow.xlsx", "sešit je poškozený"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const QString path = Fixture(QString::fromLatin1(c.File));
        const QString expected = Unreadable(path, QString::fromUtf8(c.Reason));
        const QString error = LoadError(path);
        // A case with a reason must match the whole message; a case without one need only begin
        // like a refusal, because its ending can differ between runs.
        EXPECT_TRUE(*c.Reason ? error == expected : error.startsWith(expected)) << error.toStdString();

        // Three spreadsheet nodes, one reading of the file, one error.
        const ImportResult result = Import(description, path);
        EXPECT_FALSE(result.Read);
        EXPECT_EQ(result.Calls, 0);
        // ASSERT, because Errors[0] is read just below and an empty list would be indexed out of
        // range.
        ASSERT_EQ(result.Errors.size(), 1) << result.Errors.join(u'\n').toStdString();
        const QString nodeError = QStringLiteral("Formát „period“ soubor nepřečetl: ") + expected;
        EXPECT_TRUE(*c.Reason ? result.Errors[0] == nodeError : result.Errors[0].startsWith(nodeError))
            << result.Errors[0].toStdString();
    }
}

TEST(TelSheetReader, WorkbookWithoutCellsReadsNoCall)
{
    const QString path = Fixture(QStringLiteral("xls_freexl_leak.xls"));
    // A sheet without cells answers -1, since 0 would mean that row 0 holds something.
    EXPECT_EQ(TTelSheet::Load(path, teltest::SheetReader()).LastRow(), -1);
    const ImportResult result = Import(FixtureBytes(QStringLiteral("xls_op.xml")), path);
    EXPECT_EQ(result.Calls, 0);
    EXPECT_TRUE(result.Errors.isEmpty()) << result.Errors.join(u'\n').toStdString();
}

// The workbook has cells at two opposite corners: row 0, column 0 and row 1048575, column 16383,
// the last of 2^20 rows and 2^14 columns. A reader that stepped through the whole grid between
// them would meet about 17 thousand million positions, so rows have to be found by the cells they
// hold.
TEST(TelSheetReader, OnlyTheCellsTheFileHoldsAreVisited)
{
    const QString path = Fixture(QStringLiteral("xlsx_far_corner_cell.xlsx"));
    const TTelSheet sheet = TTelSheet::Load(path, teltest::SheetReader());
    const TTelFormatSettings settings;
    EXPECT_EQ(sheet.LastRow(), 1048575);
    // RowWithCells gives the first row with cells at or after its argument: asked from 1 it jumps
    // to 1048575, and asked from one past that it has no answer, which is how a walk over the rows
    // ends.
    EXPECT_EQ(sheet.RowWithCells(1), 1048575);
    EXPECT_EQ(sheet.RowWithCells(1048576), std::nullopt);
    EXPECT_EQ(sheet.Cell(0, 0, settings), QStringLiteral("603123456"));
    EXPECT_EQ(sheet.Cell(1048575, 16383, settings), QStringLiteral("1"));
    // The direct neighbour of a filled cell reads as an empty text, not as an error.
    EXPECT_EQ(sheet.Cell(1048575, 16382, settings), QString());

    // The header row 0 is skipped; the million rows between are no calls.
    const ImportResult result = Import(FixtureBytes(QStringLiteral("xls_op.xml")), path);
    EXPECT_TRUE(result.Read);
    EXPECT_EQ(result.Calls, 1);
}

TEST(TelSheetReader, CellTextsOfStoredWorkbooks)
{
    struct Case
    {
        const char* File;
        int Row;
        int Column;
        const char* Text;
    };
    // Rows and columns count from 0. The expected texts fix the formatting that the column parsers
    // depend on: 420603123456 is written out in full, a decimal comma is used, a cell styled as a
    // date has no time part, and a serial of -5 counts back from 30.12.1899 to 25.12.1899.
    const Case cases[] = {
        {"xlsx_inline_strings.xlsx", 0, 0, "601111111"},
        {"xlsx_inline_strings.xlsx", 0, 1, "Praha"},
        {"xlsx_inline_strings.xlsx", 0, 2, "603123456"},
        {"xlsx_date1904.xlsx", 0, 0, "15.01.2020 12:00:00"},
        {"xlsx_big_serial.xlsx", 1, 0, "25.12.1899 00:00:00"},
        {"xlsx_number_over_1e11_ub.xlsx", 0, 1, "Číslo"},
        {"xlsx_number_over_1e11_ub.xlsx", 1, 0, "15.01.2020 10:15:00"},
        {"xlsx_number_over_1e11_ub.xlsx", 1, 1, "420603123456"},
        {"xlsx_number_over_1e11_ub.xlsx", 2, 0, "16.01.2020"},
        {"xlsx_number_over_1e11_ub.xlsx", 2, 2, "3,25"},
        {"xlsx_number_over_1e11_ub.xlsx", 2, 3, "08:30:00"},
        {"xlsx_number_over_1e11_ub.xlsx", 2, 4, "True"},
        {"xlsx_number_over_1e11_ub.xlsx", 2, 5, "0"},
        {"xlsx_number_over_1e11_ub.xlsx", 3, 5, "Mobilní síť"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + std::to_string(c.Row) + "/" + std::to_string(c.Column));
        const TTelSheet sheet = TTelSheet::Load(Fixture(QString::fromLatin1(c.File)), teltest::SheetReader());
        EXPECT_EQ(sheet.Cell(c.Row, c.Column, TTelFormatSettings()), QString::fromUtf8(c.Text));
    }
}

// A bad date must cost one row, not the file. No line is skipped here, so the calls to GetCall
// meet the rows in order: error, call, error, end. This works only if the reader has moved past a
// row before it throws; otherwise the second GetCall would meet the first date again.
TEST(TelSheetReader, DateOutsideTheCalendarIsAnErrorForItsRowOnly)
{
    // Rows: 1e9 days, -5 days, 1.07e11 days, all shown as date-times.
    const auto format = TTelCallFormat::Parse(R"(<operator><f><parser class="TTelXLSReader"><columns>)"
                                              R"(<dateTime columnID="0"/><destNumber columnID="1"/>)"
                                              R"(</columns></parser></f></operator>)");
    TTelXLSReader reader(Fixture(QStringLiteral("xlsx_big_serial.xlsx")), format->OperatorNodes().at(0),
                         TTelFormatSettings(), teltest::SheetReader());
    // Written as try and catch, not EXPECT_THROW, because the message is checked too. It must show
    // the offending number as plain digits.
    try {
        reader.GetCall();
        ADD_FAILURE() << "a date a billion days on was read";
    } catch (const ETelConvertError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("„1000000000“ není platné datum ani čas"));
    }
    const std::unique_ptr<TCall> call = reader.GetCall();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->DateTime, At("1899-12-25 00:00:00"));
    EXPECT_EQ(call->DestNumber, QStringLiteral("+420603123456"));
    EXPECT_THROW(reader.GetCall(), ETelConvertError);
    // A null pointer marks the end of the sheet, so a caller can keep asking after an exception
    // and still know when to stop.
    EXPECT_EQ(reader.GetCall(), nullptr);
}

TEST(TelSheetReader, SheetOfOnlyItsHeaderImportsNoCall)
{
    // Two different descriptions read the same header row, and with neither may its column titles
    // turn into a call or an error.
    for (const char* description : {"xls_skip_header_only.xml", "skip0.xml"}) {
        SCOPED_TRACE(description);
        const ImportResult result = Import(FixtureBytes(QString::fromLatin1(description)),
                                           Fixture(QStringLiteral("xls_header_only.xls")));
        EXPECT_EQ(result.Calls, 0);
        EXPECT_TRUE(result.Errors.isEmpty()) << result.Errors.join(u'\n').toStdString();
    }
}

// Row addresses in the file count from 1 while skipLine counts from 0, so skipLine 0 drops the row
// with r="1". Rows 2 and 4 give the two calls. Row 3 is absent from the file, and row 5 has a cell
// whose text is empty; neither counts as a call.
TEST(TelSheetReader, RowsWithoutCellsAreNoCalls)
{
    QTemporaryDir dir;
    const QString path = teltest::WriteWorkbook(dir, R"(<row r="1"><c r="A1" t="str"><v>Číslo</v></c></row>)"
                                                     R"(<row r="2"><c r="A2"><v>603123456</v></c></row>)"
                                                     R"(<row r="4"><c r="A4"><v>603999999</v></c></row>)"
                                                     R"(<row r="5"><c r="A5" t="str"><v></v></c></row>)");
    const ImportResult result =
        Import(teltest::OperatorDescription(QStringLiteral(
                   R"(<f><parser class="TTelXLSReader"><columns><destNumber columnID="0"/></columns>)"
                   R"(<options><skipLine number="0"/></options></parser></f>)")),
               path);
    EXPECT_TRUE(result.Read);
    EXPECT_EQ(result.Calls, 2);
}

TEST(TelSheetReader, CellsOfTheFirstSheetAsTheFileWritesThem)
{
    struct Case
    {
        const char* Name;
        QByteArray Rows;
        QByteArray SharedStrings;
        QByteArray WorkbookProperties;
        // Expected cells as row, column and text, with rows and columns counted from 0, unlike the
        // addresses in the XML.
        std::vector<std::tuple<int, int, const char*>> Cells;
    };
    // Cells without an address follow the one before, and an explicit r="5" jumps to row index 4.
    // Shared string 1 is joined from its runs to "Mobilní ", keeping the final space and leaving
    // out the phonetic x. An error value, or a formula without a stored result, reads as empty.
    // Style 99 leaves 12.5 a plain number. Counting from 1904 adds 1462 days, so 42383.5 means
    // 43845.5, noon on 15.01.2020, while a date written out as text is not shifted.
    const Case cases[] = {
        {"cells and rows without addresses",
         R"(<row><c><v>1</v></c><c><v>2</v></c></row><row><c><v>3</v></c></row><row r="5"><c><v>4</v></c></row>)",
         {},
         {},
         {{0, 0, "1"}, {0, 1, "2"}, {1, 0, "3"}, {4, 0, "4"}}},
        {"shared strings in runs, without their phonetic hints",
         R"(<row r="1"><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>0</v></c></row>)",
         R"(<si><t>Praha</t></si><si><r><t>Mobil</t></r><r><rPr/><t xml:space="preserve">ní </t></r>)"
         R"(<rPh><t>x</t></rPh></si>)",
         {},
         {{0, 0, ""}, {0, 1, "Mobilní "}, {0, 2, "Praha"}}},
        {"dates, booleans, errors and formulas",
         R"(<row r="1"><c r="A1" t="d"><v>2020-01-15T10:15:00</v></c><c r="B1" t="b"><v>0</v></c>)"
         R"(<c r="C1" t="e"><v>#DIV/0!</v></c><c r="D1"><f>1+1</f></c><c r="E1" s="2"><v>43845</v></c>)"
         R"(<c r="F1" s="99"><v>12.5</v></c></row>)",
         {},
         {},
         {{0, 0, "15.01.2020 10:15:00"},
          {0, 1, "False"},
          {0, 2, ""},
          {0, 3, ""},
          {0, 4, "15.01.2020"},
          {0, 5, "12,5"}}},
        {"a workbook counted from 1904",
         R"(<row r="1"><c r="A1" s="1"><v>42383.5</v></c><c r="B1" t="d"><v>2020-01-15</v></c></row>)",
         {},
         R"(<workbookPr date1904="true"/>)",
         {{0, 0, "15.01.2020 12:00:00"}, {0, 1, "15.01.2020 00:00:00"}}},
        {"a cell written twice keeps its later value",
         R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="1"><c r="A1"><v>2</v></c></row>)",
         {},
         {},
         {{0, 0, "2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const TTelSheet sheet =
            TTelSheet::Load(teltest::WriteWorkbook(dir, c.Rows, c.SharedStrings, c.WorkbookProperties),
                            teltest::SheetReader());
        for (const auto& [row, column, text] : c.Cells)
            EXPECT_EQ(sheet.Cell(row, column, TTelFormatSettings()), QString::fromUtf8(text))
                << row << "/" << column;
    }
}

TEST(TelSheetReader, DamagedAndOversizedWorkbooksAreRefused)
{
    struct Case
    {
        const char* Name;
        QByteArray Rows;
        QByteArray SharedStrings;
        const char* Reason;
        // Takes the default limit from the options themselves, so a case that does not set its own
        // value runs under the usual one.
        int MemoryMegabytes = TTelSheetReaderOptions().MemoryMegabytes;
    };
    // One character more than 2^20. OneSharedStringInManyCellsIsHeldOnce covers the other side,
    // where a text of 2^20 - 3 characters is read normally.
    const QByteArray longText = "<si><t>" + QByteArray((1 << 20) + 1, 'a') + "</t></si>";
    QByteArray manyTexts;
    // Twelve texts of a million characters come to about 12 MB against the 8 MB given to this
    // case. Each one stays below 2^20 characters, so the memory limit is what refuses the file and
    // not the length of a single text. The leading number keeps the texts different from one
    // another.
    for (int i = 0; i < 12; ++i)
        manyTexts += "<si><t>" + QByteArray::number(i) + QByteArray(1000000, 'b') + "</t></si>";
    // XFE is column index 16384, one past XFD, the last column. The shared string case asks for
    // entry 5 without supplying any strings, and the cut XML lacks the end of its row.
    const Case cases[] = {
        {"a shared string that is not there",
         R"(<row r="1"><c r="A1" t="s"><v>5</v></c></row>)",
         {},
         "sešit je poškozený"},
        {"a cell beyond the last column",
         R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)",
         {},
         "sešit je poškozený"},
        {"a number that is none", R"(<row r="1"><c r="A1"><v>jedna</v></c></row>)", {}, "sešit je poškozený"},
        {"XML cut short", R"(<row r="1"><c r="A1"><v>1</v></c>)", {}, "sešit je poškozený"},
        {"a text longer than any cell holds", R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)", longText,
         "sešit je příliš velký"},
        {"strings beyond the memory limit", {}, manyTexts, "čtení sešitu potřebovalo příliš mnoho paměti", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString path = teltest::WriteWorkbook(dir, c.Rows, c.SharedStrings);
        TTelSheetReaderOptions options = teltest::SheetReader();
        options.MemoryMegabytes = c.MemoryMegabytes;
        EXPECT_EQ(LoadError(path, options), Unreadable(path, QString::fromUtf8(c.Reason)));
    }
}

TEST(TelSheetReader, ReadingThatRunsOutOfProcessorTimeIsStopped)
{
    // freexl spends most of a second on a date a billion days on; ten of them outlast the limit.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slow.xls"));
    teltest::RunXlwt(teltest::WriteFile(dir, QStringLiteral("make.py"), teltest::XlwtScript + R"(
wb = xlwt.Workbook()
ws = wb.add_sheet('Hovory')
for row in range(10):
    ws.write(row, 0, 1e9, xlwt.easyxf(num_format_str='D.M.YYYY h:mm:ss'))
wb.save(sys.argv[1])
)"),
                     path);
    TTelSheetReaderOptions options = teltest::SheetReader();
    // Processor time is limited apart from wall time, but both end in the same message, which the
    // sleeping script in the next test also expects.
    options.CpuSeconds = 1;
    EXPECT_EQ(LoadError(path, options),
              Unreadable(path, QStringLiteral("čtení sešitu trvalo příliš dlouho")));
}

// Plays the reader program with small scripts to pin down how its output and its exit are judged.
// Output opens with KSC1, and octal 176 must close it with nothing after. Octal 177 reports a
// failure and is followed by a code, here 3 for no sheet and 4 for too large. Exit status 3 counts
// as running out of time.
TEST(TelSheetReader, WhatTheReaderProgramDoesWrongIsOneErrorForTheFile)
{
    QTemporaryDir dir;
    const QString workbook = Fixture(QStringLiteral("xlsx_inline_strings.xlsx"));
    struct Case
    {
        const char* Script;
        const char* Reason;
    };
    // Numbers are little-endian: the row bytes 0, 0, octal 20, 0 make 16 * 65536 = 1048576, one
    // past the last row. The text of length 0xFFFFFFFF has no bytes behind it, yet is reported as
    // too large, so the length has to be judged before the text is waited for. The exec in the
    // sleep case replaces the shell, which leaves no separate child running once the reader is
    // stopped.
    const Case cases[] = {
        {"kill -SEGV $$", "sešit je poškozený, čtečka sešitů při jeho čtení havarovala"},
        {"printf 'garbage'", "čtečka sešitů vrátila neplatná data"},
        {"printf 'KSC1'", "čtečka sešitů vrátila neplatná data"},           // no end
        {"printf 'KSC1\\176\\176'", "čtečka sešitů vrátila neplatná data"}, // more after the end
        {"printf 'KSC1\\011'", "čtečka sešitů vrátila neplatná data"},      // no such record
        {"printf 'KSC1\\177\\011'", "čtečka sešitů vrátila neplatná data"}, // no such failure
        {"printf 'KSC1\\003\\0\\0\\0\\0\\0\\0\\0\\0\\002\\176'",
         "čtečka sešitů vrátila neplatná data"}, // boolean 2
        {"printf 'KSC1\\002\\0\\0\\020\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\0\\176'",
         "čtečka sešitů vrátila neplatná data"}, // row 1048576
        {"printf 'KSC1\\001\\0\\0\\0\\0\\0\\0\\0\\0\\377\\377\\377\\377'", "sešit je příliš velký"},
        {"printf 'KSC1\\177\\004'", "sešit je příliš velký"},
        {"printf 'KSC1\\177\\003'", "sešit nemá žádný list"},
        {"exit 3", "čtení sešitu trvalo příliš dlouho"},
        {"exec sleep 30", "čtení sešitu trvalo příliš dlouho"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        EXPECT_EQ(LoadError(workbook, FakeReader(dir, c.Script)),
                  Unreadable(workbook, QString::fromUtf8(c.Reason)));
    }

    // A program that cannot be started gets its own message with the program's path, so a broken
    // installation is not mistaken for a damaged workbook.
    TTelSheetReaderOptions missing = teltest::SheetReader();
    missing.Program = dir.filePath(QStringLiteral("missing"));
    EXPECT_EQ(LoadError(workbook, missing),
              Unreadable(workbook, QStringLiteral("čtečku sešitů „%1“ nelze spustit").arg(missing.Program)));
}

TEST(TelSheetReader, ReaderProgramGetsTheOpenWorkbookAndNoPath)
{
    QTemporaryDir dir;
    const QString workbook = Fixture(QStringLiteral("xlsx_inline_strings.xlsx"));
    // Answers one text cell when its input is the workbook and no argument names it.
    const TTelSheetReaderOptions options = FakeReader(
        dir,
        QByteArray(
            "case \"$*\" in *xlsx*) exit 1;; esac\n"
            "[ \"$(head -c 2)\" = PK ] && [ \"$(pwd)\" = / ] && printf 'KSC1\\001\\002\\0\\0\\0\\003\\0\\0\\0"
            "\\002\\0\\0\\0OK\\176'"));
    // The script answers only if no argument contains xlsx, its input starts with PK as a ZIP file
    // does, and its working directory is the root. The record it then prints reads as row 2,
    // column 3, length 2 and the text OK. If a condition fails no such cell arrives, and the test
    // cannot pass.
    const TTelSheet sheet = TTelSheet::Load(workbook, options);
    EXPECT_EQ(sheet.Cell(2, 3, TTelFormatSettings()), QStringLiteral("OK"));
}

// Once its workbook is open the reader program can only read it, write its cells and end: a
// workbook that takes over the reading code can open, create, change or signal nothing.
TEST(TelSheetReader, ConfinedReaderCanTouchNothingButItsInputAndOutput)
{
    QTemporaryDir dir;
    const QString victim = teltest::WriteFile(dir, QStringLiteral("vyuctovani.csv"), "data uživatele\n");
    QProcess probe;
    probe.setStandardInputFile(Fixture(QStringLiteral("xlsx_inline_strings.xlsx")));
    // The probe gets its workbook on standard input, as the reader does, and the path of the
    // victim file as the target for the calls it tries.
    probe.start(QStringLiteral(TEL_SHEET_READER_PROBE), {victim});
    ASSERT_TRUE(probe.waitForFinished(30000));
    // A normal exit matters here: the forbidden calls have to come back with an error, not end the
    // process.
    ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();

    // Each line is a call's name, a space and its outcome, so "open 1" is stored as open with the
    // value 1.
    QMap<QString, QString> answers;
    for (const QString& line :
         QString::fromLatin1(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
        answers.insert(line.section(u' ', 0, 0), line.section(u' ', 1));
    // Reading has to go on working; a probe that was refused everything would otherwise look like
    // a success.
    EXPECT_EQ(answers.value(QStringLiteral("read")), QStringLiteral("ok"));
    // The exact error number is compared, since a call can also fail for ordinary reasons such as
    // a missing file. A call the probe did not report gives an empty answer, which does not match
    // either.
    const QString refused = QString::number(EPERM);
    for (const char* call :
         {"open", "socket", "unlink", "rename", "chmod", "kill", "fork", "mmap-exec", "stderr"})
        EXPECT_EQ(answers.value(QString::fromLatin1(call)), refused) << call;
    // Looks at the file itself as well as the reported answers: it must still be there, not
    // renamed, and not executable for others.
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_FALSE(QFileInfo::exists(victim + QStringLiteral(".moved")));
    EXPECT_EQ(QFileInfo(victim).permissions() & QFile::ExeOther, QFile::Permissions());
}

namespace {

// The memory the process holds now.
qint64 ResidentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    // The second field of statm is the resident size in pages. With "1234 567 ..." and pages of
    // 4096 bytes the result is 567 * 4096 = 2322432.
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

// A few kilobytes of workbook that show one long shared string in many cells cost the importer
// that string once, not once a cell.
TEST(TelSheetReader, OneSharedStringInManyCellsIsHeldOnce)
{
    QTemporaryDir dir;
    const QByteArray text((1 << 20) - 3, 'x');
    QByteArray rows;
    // Every cell refers to string 1, the long one; string 0 is a short text, so an index that is
    // off by one shows up in the text check below.
    for (int row = 1; row <= 240; ++row)
        rows += "<row r=\"" + QByteArray::number(row) + "\"><c r=\"A" + QByteArray::number(row) +
                "\" t=\"s\"><v>1</v></c></row>";
    const QString path = teltest::WriteWorkbook(dir, rows, "<si><t>ok</t></si><si><t>" + text + "</t></si>");
    // Confirms the premise: a run of one repeated letter packs so well that the file stays under 8
    // KB although the text is about 1 MB.
    ASSERT_LT(QFileInfo(path).size(), 8192);

    // Measured after the test's own strings are built, so that they do not count, and again while
    // the sheet is still alive.
    const qint64 before = ResidentBytes();
    const TTelSheet sheet = TTelSheet::Load(path, teltest::SheetReader());
    const qint64 held = ResidentBytes() - before;
    // One copy takes 1 MB, or 2 MB as UTF-16, while 240 copies would take at least 240 MB. The 64
    // MB bound lies far from both, which leaves room for the allocator's own variation.
    EXPECT_LT(held, qint64(64) << 20) << "one string held once a cell";
    EXPECT_EQ(sheet.LastRow(), 239);
    for (const int row : {0, 120, 239})
        EXPECT_EQ(sheet.Cell(row, 0, TTelFormatSettings()), QString::fromLatin1(text)) << row;
}
