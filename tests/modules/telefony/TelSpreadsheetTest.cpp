/*
 * Checks that one phone statement gives the same cell texts and the same two calls whether it is
 * stored as .xls or as .xlsx. Two writers build the file, one through an xlwt script and one
 * through libxlsxwriter, and ExpectStatement holds the single set of expected values for both. It
 * first loads the sheet directly and then imports the same file through SheetStatement, so a
 * changed cell or column has to be changed in both writers, the description and the expectations
 * together. A last test feeds in a text file under a workbook's name and expects both ways of
 * reading to refuse it.
 */
#include "TelTestSupport.h"

#include "telefony/core/tel_u_calllist.h"
#include "telefony/core/tel_u_errors.h"
#include "telefony/core/tel_u_spreadsheet.h"

#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace telefony;
using teltest::At;

namespace {

// Row 0 is a header. The "period" would refuse these calls, but its test runs only when row 0
// is read, and row 0 is skipped.
const QString SheetStatement = QStringLiteral(
    R"(<period from="1.1.2000 0:00:00" to="31.12.2000 0:00:00"><parser class="TTelXLSReader">)"
    R"(<columns><dateTime columnID="0"/><destNumber columnID="1"/><price columnID="2"/><time columnID="3"/></columns>)"
    R"(<options><skipLine number="0"/></options></parser></period>)");

// Writes the statement with xlwt: the phone number and the price as numbers, dates as date cells.
QString WriteXls(const QTemporaryDir& dir)
{
    // The script uses sys and datetime without importing them, so the shared text put in front has
    // to do that. The two rows differ on purpose: the first has date and time in one cell and a
    // numeric price, the second a bare date, a separate time and a price typed as text.
    const QString script = teltest::WriteFile(dir, QStringLiteral("make.py"), teltest::XlwtScript + R"(
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Hovory')
for col, text in enumerate(['Datum', 'Číslo', 'Cena', 'Čas']):
    ws.write(0, col, text)
ws.write(1, 0, datetime.datetime(2020, 1, 15, 10, 15, 0), xlwt.easyxf(num_format_str='D.M.YYYY h:mm:ss'))
ws.write(1, 1, 420603123456)
ws.write(1, 2, 12.5)
ws.write(2, 0, datetime.date(2020, 1, 16), xlwt.easyxf(num_format_str='D.M.YYYY'))
ws.write(2, 1, 603123456)
ws.write(2, 2, '3,25')
ws.write(2, 3, datetime.time(8, 30, 0), xlwt.easyxf(num_format_str='h:mm:ss'))
wb.save(sys.argv[1])
)");
    const QString path = dir.filePath(QStringLiteral("statement.xls"));
    teltest::RunXlwt(script, path);
    return path;
}

QString WriteXlsx(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("statement.xlsx"));
    lxw_workbook* workbook = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Hovory");
    lxw_format* dateTime = workbook_add_format(workbook);
    format_set_num_format(dateTime, "d.m.yyyy h:mm:ss");
    lxw_format* date = workbook_add_format(workbook);
    // Format 14 is built into the file format and is stored as a number without a pattern, so the
    // reader has to know by itself that it means a date.
    format_set_num_format_index(date, 14);
    lxw_format* time = workbook_add_format(workbook);
    format_set_num_format(time, "h:mm:ss");
    const char* headers[] = {"Datum", "Číslo", "Cena", "Čas"};
    for (lxw_col_t col = 0; col < 4; ++col)
        worksheet_write_string(sheet, 0, col, headers[col], nullptr);
    lxw_datetime first{2020, 1, 15, 10, 15, 0};
    worksheet_write_datetime(sheet, 1, 0, &first, dateTime);
    worksheet_write_number(sheet, 1, 1, 420603123456.0, nullptr);
    worksheet_write_number(sheet, 1, 2, 12.5, nullptr);
    lxw_datetime second{2020, 1, 16, 0, 0, 0};
    worksheet_write_datetime(sheet, 2, 0, &second, date);
    worksheet_write_number(sheet, 2, 1, 603123456.0, nullptr);
    worksheet_write_string(sheet, 2, 2, "3,25", nullptr);
    // A zero date makes this a time alone, stored as the fraction of a day 8.5 / 24, about 0.354.
    lxw_datetime clock{0, 0, 0, 8, 30, 0};
    worksheet_write_datetime(sheet, 2, 3, &clock, time);
    // Closing is what writes the file and frees the workbook with its sheet and formats, so none
    // of the pointers may be used afterwards. EXPECT is used because ASSERT cannot return from a
    // function that has a result.
    EXPECT_EQ(workbook_close(workbook), LXW_NO_ERROR);
    return path;
}

void ExpectStatement(const QString& path)
{
    const TTelSheet sheet = TTelSheet::Load(path, teltest::SheetReader());
    const TTelFormatSettings settings;
    EXPECT_EQ(sheet.LastRow(), 2);
    EXPECT_EQ(sheet.Cell(1, 1, settings), QStringLiteral("420603123456")); // a number, not "4.20603123456E11"
    EXPECT_EQ(sheet.Cell(1, 0, settings), QStringLiteral("15.01.2020 10:15:00"));
    EXPECT_EQ(sheet.Cell(2, 0, settings), QStringLiteral("16.01.2020"));
    EXPECT_EQ(sheet.Cell(1, 2, settings), QStringLiteral("12,5"));
    EXPECT_EQ(sheet.Cell(2, 3, settings), QStringLiteral("08:30:00"));
    EXPECT_EQ(sheet.Cell(7, 7, settings), QString());

    // From here the same file goes through the whole import, where the texts checked above become
    // typed values.
    TTelOperatorCallList list(teltest::OperatorDescription(SheetStatement));
    list.SetSheetReader(teltest::SheetReader());
    QStringList errors;
    list.OnReadError = [&](const QString& message) { errors.append(message); };
    ASSERT_TRUE(list.ImportFromFile(path)) << errors.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetCall(0).DateTime, At("2020-01-15 10:15:00"));
    EXPECT_EQ(list.GetCall(0).DestNumber, QStringLiteral("+420603123456"));
    // Raw counts ten-thousandths: 12,5 gives 125000 and 3,25 gives 32500, whether the cell was a
    // number or a text.
    EXPECT_EQ(list.GetCall(0).Price.Raw(), 125000);
    // Joined from two cells, the date in column 0 and the time in column 3. The first call has no
    // cell in column 3 and keeps the time from its date cell.
    EXPECT_EQ(list.GetCall(1).DateTime, At("2020-01-16 08:30:00"));
    // The cell holds 603123456 without a country code, yet ends as the same number as the first
    // call.
    EXPECT_EQ(list.GetCall(1).DestNumber, QStringLiteral("+420603123456"));
    EXPECT_EQ(list.GetCall(1).Price.Raw(), 32500);
}

} // namespace

TEST(TelSpreadsheet, XlsNumbersAndDatesBecomeTextsTheColumnsRead)
{
    QTemporaryDir dir;
    const QString path = WriteXls(dir);
    // A failure recorded while the workbook was being written ends the test here, so the reader is
    // not blamed for a file that may not exist.
    if (::testing::Test::HasFailure())
        return;
    ExpectStatement(path);
}

TEST(TelSpreadsheet, XlsxNumbersAndDatesBecomeTextsTheColumnsRead)
{
    QTemporaryDir dir;
    ExpectStatement(WriteXlsx(dir));
}

TEST(TelSpreadsheet, FileThatIsNoWorkbookFailsTheNode)
{
    QTemporaryDir dir;
    const QString path = teltest::WriteFile(dir, QStringLiteral("statement.xls"), "Datum;Číslo\n");
    EXPECT_THROW(TTelSheet::Load(path, teltest::SheetReader()), ETelReaderError);
    TTelOperatorCallList list(teltest::OperatorDescription(SheetStatement));
    list.SetSheetReader(teltest::SheetReader());
    // Where Load throws, the import turns the same failure into a false result, here with no
    // OnReadError handler set.
    EXPECT_FALSE(list.ImportFromFile(path));
}
