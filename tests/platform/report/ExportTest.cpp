/*
 * Runs one report of 120 firms and writes the finished document out as PDF, CSV, XLSX, HTML and
 * plain text, then reads the files back and compares their contents. The paged formats must keep
 * the three pages, while the table formats join them into one list. The last tests take an
 * unwritable path, which must raise a report error, and the print dialog, whose choice is handed
 * on to the printing function.
 */
#include "ReportFixture.h"

#include "report/Export.h"
#include "report/PrintDialog.h"
#include "report/ReportError.h"

#include "ModalDriver.h"
#include "zip/Zip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace kis::report;
using namespace kis::report::test;

namespace {

// Each test gets a fresh run of the report and a temporary directory of its own, which is removed
// with the fixture.
class ReportExports : public ::testing::Test
{
protected:
    void SetUp() override
    {
        report.SetTemplate(FirmsLayout());
        report.AddPipeline(firms.get());
        report.SetMainPipeline(firms.get());
        document = report.Run();
    }

    QString Path(const QString& name) const { return dir.filePath(name); }

    // A file that does not open is recorded as a failure, but the test goes on with an empty text.
    // An assertion that stops the test could not be used in a function that returns a value.
    static QString Read(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir dir;
    Report report;
    // Two regions of 60 firms each; the firms are numbered through, so the last one is Firma 120.
    std::unique_ptr<MemoryPipeline> firms =
        FirmsPipeline({QStringLiteral("Jihočeský"), QStringLiteral("Zlínský")}, 60);
    std::unique_ptr<Document> document;
};

} // namespace

TEST_F(ReportExports, PdfHoldsThePagesAsText)
{
    ASSERT_EQ(document->PageCount(), 3);
    ExportPdf(*document, Path(QStringLiteral("firmy.pdf")), QStringLiteral("Firmy"));
    // Copying does not overwrite an existing file, so the one left by an earlier run has to go
    // first.
    QFile::remove(ArtifactPath(QStringLiteral("report-firmy.pdf")));
    QFile::copy(Path(QStringLiteral("firmy.pdf")), ArtifactPath(QStringLiteral("report-firmy.pdf")));
    const QStringList pages = PdfPages(Path(QStringLiteral("firmy.pdf")));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Seznam firem")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Jihočeský")));
    // The page number is counted from one and stands with the total, so the first page must hold 1
    // / 3. That total is known only once the whole report has been laid out.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("%1 / 3").arg(i + 1))) << pages[i].toStdString();
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Firma 120")));
}

TEST_F(ReportExports, CsvAndXlsxHaveARowPerBandAndAColumnPerEdge)
{
    ExportCsv(*document, Path(QStringLiteral("firmy.csv")));
    QFile csv(Path(QStringLiteral("firmy.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The byte order mark is checked on the raw bytes, because decoding them as UTF-8 drops it.
    // That is why the first line below is compared without it.
    EXPECT_TRUE(csv.readAll().startsWith("\xEF\xBB\xBFSeznam firem;;\r\n"))
        << "marked as UTF-8 for spreadsheets";
    const QStringList lines = Read(Path(QStringLiteral("firmy.csv"))).split(QStringLiteral("\r\n"));
    // Also keeps the fixed indexes below within the list.
    ASSERT_GT(lines.size(), 126);
    EXPECT_EQ(lines[0], QStringLiteral("Seznam firem;;"));
    EXPECT_EQ(lines[1], QStringLiteral("Název;;Obrat"));
    EXPECT_EQ(lines[2], QStringLiteral("Jihočeský;;"));
    EXPECT_EQ(lines[3], QStringLiteral("Firma 1;;1,23"));
    EXPECT_EQ(lines.count(QStringLiteral("Název;;Obrat")), 1) << "the page header of later pages is left out";
    // The total fits amounts of 1.2345 times the firm's number: the numbers 1 to 120 add up to
    // 7260, and 7260 times 1.2345 is 8962.47.
    EXPECT_TRUE(lines.contains(QStringLiteral("120;Celkem:;8962,47")))
        << lines.filter(QStringLiteral("Celkem")).join(QLatin1Char('|')).toStdString();

    ExportXlsx(*document, Path(QStringLiteral("firmy.xlsx")), QStringLiteral("Firmy"));
    kis::zip::Reader book(Path(QStringLiteral("firmy.xlsx")));
    // A part absent from the archive becomes an empty text, so the checks below fail in the usual
    // way.
    const QString sheet =
        QString::fromUtf8(book.Read(QStringLiteral("xl/worksheets/sheet1.xml")).value_or(""));
    const QString strings = QString::fromUtf8(book.Read(QStringLiteral("xl/sharedStrings.xml")).value_or(""));
    // The bracket of the closing tag ends the match; without it Firma 10 would satisfy the check
    // too.
    EXPECT_TRUE(strings.contains(QStringLiteral("Firma 1<"))) << "texts stay texts";
    // The sheet holds the full 1.2345, although the CSV above shows the same amount as 1,23.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<v>1.2345</v>"))) << "amounts are numbers, not their text";
}

TEST_F(ReportExports, HtmlAndTextKeepThePages)
{
    // The title holds characters that are markup in HTML and have to come out escaped.
    ExportHtml(*document, Path(QStringLiteral("firmy.html")), QStringLiteral("Firmy <a&b>"));
    const QString html = Read(Path(QStringLiteral("firmy.html")));
    EXPECT_EQ(html.count(QStringLiteral("<div class=\"page\"")), 3);
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Firmy &lt;a&amp;b&gt;</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Jihočeský</div>")));

    ExportText(*document, Path(QStringLiteral("firmy.txt")));
    const QString text = Read(Path(QStringLiteral("firmy.txt")));
    // Form feeds stand between the pages, none after the last, so three pages give three pieces.
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_EQ(pages.size(), 3);
    const QStringList lines = pages[0].split(QLatin1Char('\n'));
    // The space after the number keeps Firma 10 from being taken for Firma 1. The amounts of the
    // two firms differ in length, which gives the comparison of line lengths below its point.
    const auto first = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("    Firma 1 "));
    });
    ASSERT_NE(first, lines.end()) << pages[0].toStdString();
    const auto tenth = std::find_if(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("    Firma 10 "));
    });
    ASSERT_NE(tenth, lines.end());
    EXPECT_EQ(first->size(), tenth->size()) << "right-aligned amounts end in one column";
}

TEST_F(ReportExports, AFileThatCannotBeWrittenIsReported)
{
    // The subdirectory does not exist in the fresh temporary directory, so the file cannot be
    // opened for writing.
    const QString path = Path(QStringLiteral("chybí/firmy.csv"));
    try {
        ExportCsv(*document, path);
        ADD_FAILURE() << "written";
    } catch (const ReportError& error) {
        EXPECT_TRUE(
            error.Message().startsWith(QStringLiteral("Soubor \"%1\" se nepodařilo zapsat").arg(path)));
    }
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportExports, ThePrintDialogPrintsToTheChosenFile)
{
    PrintDialog dialog(document->PageCount());
    dialog.findChild<QGroupBox*>(QStringLiteral("gbFile"))->setChecked(true);
    auto* format = dialog.findChild<QComboBox*>(QStringLiteral("cbFormat"));
    // Another format is chosen first, so that the later switch to HTML is a real change of the
    // index; setting the index it already has would signal nothing. The name typed in between ends
    // in pdf, and the switch has to turn it into html.
    format->setCurrentIndex(format->findData(static_cast<int>(ExportFormat::Text)));
    dialog.findChild<QLineEdit*>(QStringLiteral("edFile"))->setText(Path(QStringLiteral("tisk.pdf")));
    format->setCurrentIndex(format->findData(static_cast<int>(ExportFormat::Html)));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Tisk"));
    dialog.grab().save(ArtifactPath(QStringLiteral("report-print-dialog.png")));

    const PrintChoice choice = dialog.Choice();
    EXPECT_TRUE(choice.ToFile);
    EXPECT_EQ(choice.FileName, Path(QStringLiteral("tisk.html"))) << "the file follows the format";
    PrintDocument(*document, choice, QStringLiteral("Firmy"));
    EXPECT_TRUE(Read(Path(QStringLiteral("tisk.html"))).contains(QStringLiteral("Seznam firem")));
}
