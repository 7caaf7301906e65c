#include "CentreTestSupport.h"
#include "ModalDriver.h"
#include "SaneTestBackend.h"

#include "appframe/runtime/ac_Scanner.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include <unistd.h>

using kis::test::SaneTestBackend;

namespace {

// The test device takes whole millimetres and makes floor(millimetres / 25.4 * dpi) pixels.
int Pixels(int millimetres, int dpi)
{
    return static_cast<int>(std::floor(millimetres * dpi / 25.4));
}

int RunningThreads()
{
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The SANE test backend cancels its reader thread asynchronously: a thread cancelled inside glibc's
// message translation leaves the locale lock taken, and a library's exit handler that frees a
// locale (p11-kit's) then waits for ever. The results are printed by the end of the program, which
// therefore ends without the exit handlers.
class EndWithoutExitHandlers : public ::testing::EmptyTestEventListener
{
    void OnTestProgramEnd(const ::testing::UnitTest& test) override
    {
        std::fflush(nullptr);
        ::_exit(test.Passed() ? 0 : 1);
    }
};

const bool endsWithoutExitHandlers = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndWithoutExitHandlers);
    return true;
}();

// The scanner on the default test device, which scans a pattern of colours.
class ScannerTest : public ::testing::Test
{
protected:
    explicit ScannerTest(const QStringList& options = {})
        : backend(QStringList{QStringLiteral("test-picture \"Color pattern\"")} + options)
    {}

    void Select()
    {
        QStringList lines;
        ASSERT_TRUE(scanner.ListDSIdentities(lines));
        ASSERT_TRUE(scanner.SelectSourceFromList(-1));
    }

    SaneTestBackend backend;
    ShownErrors shown;
    std::unique_ptr<TacScanner> session = std::make_unique<TacScanner>();
    TacScanner& scanner = *session;
};

// A slow device: every piece of the picture comes after a delay.
class SlowScannerTest : public ScannerTest
{
protected:
    SlowScannerTest()
        : ScannerTest({QStringLiteral("read-limit true"), QStringLiteral("read-limit-size 1024"),
                       QStringLiteral("read-delay true"), QStringLiteral("read-delay-duration 200000")})
    {}
};

// A device whose feeder jams.
class JammedScannerTest : public ScannerTest
{
protected:
    JammedScannerTest() : ScannerTest({QStringLiteral("read-status-code \"SANE_STATUS_JAMMED\"")}) {}
    // The jam cancels the backend's reader thread asynchronously, which can leave the loader's
    // lock taken; ending SANE would then wait for ever, so the session is left to the process end.
    ~JammedScannerTest() override { static_cast<void>(session.release()); }
};

} // namespace

TEST_F(ScannerTest, DevicesAreListedAndSelected)
{
    ASSERT_TRUE(scanner.IsTwain());
    EXPECT_FALSE(scanner.IsSourceSelected());
    EXPECT_FALSE(scanner.Acquire());
    EXPECT_EQ(scanner.GetLastError(), 40);
    EXPECT_EQ(TacScanner::ErrorMsg(40), QStringLiteral("Nebylo vybráno zařízení před zahájením snímání"));

    QStringList lines;
    ASSERT_TRUE(scanner.ListDSIdentities(lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("ID - 1 : Noname frontend-tester - implicitní"),
                                  QStringLiteral("ID - 2 : Noname frontend-tester")}));
    for (const int number : {0, 3, -2}) {
        EXPECT_FALSE(scanner.SelectSourceFromList(number));
        EXPECT_EQ(scanner.GetLastError(), 23) << number;
    }
    ASSERT_TRUE(scanner.SelectSourceFromList(2));
    EXPECT_EQ(scanner.GetTwainName(), QStringLiteral("frontend-tester"));
    EXPECT_EQ(scanner.GetTwainManufacturer(), QStringLiteral("Noname"));
    EXPECT_EQ(scanner.GetLastError(), 0);

    // What the test device offers: 1 to 1200 dots an inch (shown as the eleven nearest to the usual
    // ones), grey and colour (black and white as grey of one bit), no brightness or contrast.
    EXPECT_TRUE(scanner.GetCapInfo(scDPI));
    EXPECT_TRUE(scanner.GetCapInfo(scBitDepth));
    EXPECT_TRUE(scanner.GetCapInfo(scOrientation));
    EXPECT_FALSE(scanner.GetCapInfo(scBrightness));
    EXPECT_FALSE(scanner.GetCapInfo(scContrast));
    EXPECT_FALSE(scanner.GetCapInfo(scAutoBright));
    EXPECT_EQ(scanner.Resolution().Count, 11);
    EXPECT_DOUBLE_EQ(scanner.Resolution().Values.First(), 50);
    EXPECT_DOUBLE_EQ(scanner.Resolution().Values.Last(), 1200);

    // The chooser: cancelled, then the second device taken.
    kis::test::WhenModal([](QWidget* dialog) {
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))
            ->button(QDialogButtonBox::Cancel)
            ->click();
    });
    EXPECT_FALSE(scanner.SelectSource());
    EXPECT_EQ(scanner.GetLastError(), 101);
    kis::test::WhenModal([](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("lbSources"));
        EXPECT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("Noname frontend-tester (test:1)"));
        list->setCurrentRow(1);
        dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))
            ->button(QDialogButtonBox::Ok)
            ->click();
    });
    EXPECT_TRUE(scanner.SelectSource());
    EXPECT_TRUE(scanner.IsSourceSelected());
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

// Scans of a part of the area at the resolution asked for, in the pixel type asked for; the
// picture also comes as PNG, and the listener hears of it.
TEST_F(ScannerTest, ScansHaveTheSizeOfTheAreaAtTheResolution)
{
    Select();
    int heard = 0;
    scanner.OnScannedBitmap = [&](QObject* sender) {
        EXPECT_EQ(sender, &scanner);
        ++heard;
    };
    scanner.SetLeft(10);
    scanner.SetTop(20);
    scanner.SetWidth(100);
    scanner.SetHeight(50);
    const struct
    {
        int dpi;
        quint8 bitDepth;
        bool grey;
    } cases[] = {{75, 1, true}, {75, 2, false}, {150, 1, true}, {150, 2, false}, {150, 0, true}};
    for (const auto& c : cases) {
        scanner.SetDPI(c.dpi);
        scanner.SetBitDepth(c.bitDepth);
        ASSERT_TRUE(scanner.Acquire()) << scanner.GetLastError() << shown.texts.join(u'\n').toStdString();
        const QSize size(Pixels(100, c.dpi), Pixels(50, c.dpi));
        EXPECT_EQ(scanner.DataBitmap().size(), size) << c.dpi << " " << int(c.bitDepth);
        const QImage::Format format = c.bitDepth == 0 ? QImage::Format_Mono
                                      : c.grey        ? QImage::Format_Grayscale8
                                                      : QImage::Format_RGB888;
        EXPECT_EQ(scanner.DataBitmap().format(), format) << c.dpi << " " << int(c.bitDepth);
        // The pattern's colours come as colours, or as greys.
        if (c.bitDepth != 0) {
            EXPECT_EQ(scanner.DataBitmap().isGrayscale(), c.grey) << c.dpi << " " << int(c.bitDepth);
        }
        EXPECT_EQ(QImage::fromData(scanner.PNGImage(), "PNG").size(), size);
        EXPECT_EQ(scanner.GetImageXRes(), size.width());
    }
    EXPECT_EQ(heard, 5);

    // The whole area, turned by a quarter.
    scanner.SetLeft(0);
    scanner.SetTop(0);
    scanner.SetWidth(-1);
    scanner.SetHeight(-1);
    scanner.SetDPI(50);
    scanner.SetOrientation(1);
    ASSERT_TRUE(scanner.Acquire());
    EXPECT_EQ(scanner.DataBitmap().size(), QSize(Pixels(200, 50), Pixels(200, 50)));
    scanner.SetHeight(30);
    ASSERT_TRUE(scanner.Acquire());
    EXPECT_EQ(scanner.DataBitmap().size(), QSize(Pixels(30, 50), Pixels(200, 50)));
    // An area beyond the right edge ends a millimetre before it.
    scanner.SetOrientation(0);
    scanner.SetLeft(10);
    scanner.SetWidth(200);
    ASSERT_TRUE(scanner.Acquire());
    EXPECT_EQ(scanner.DataBitmap().width(), Pixels(189, 50));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

// Each status of the scanning library stands for a numbered condition with its text.
TEST(ScannerConditionTest, StatusesMapToTheConditionTexts)
{
    using kis::scan::Status;
    const struct
    {
        Status status;
        const char* text;
    } cases[] = {
        {Status::Good, "Bez chyby"},
        {Status::Cancelled, "Bez chyby"},
        {Status::Unsupported, "Zařízení nepodporuje tuto vlastnost"},
        {Status::DeviceBusy, "Zařízení je už připojené k maximálnímu počtu aplikací"},
        {Status::Invalid, "Předaná data jsou mimo povolený rozsah"},
        {Status::Jammed, "Podavač se ucpal"},
        {Status::CoverOpen, "Chyba během operace"},
        {Status::IoError, "Zařízení bylo vypnuto před nebo během této operace"},
        {Status::NoMemory, "Nedostatek paměti pro dokončení operace"},
        {Status::AccessDenied, "Operace se souborem není povolena"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TacScanner::TwainErrorMsg(TacScanner::ConditionOf(c.status)), QString::fromUtf8(c.text))
            << static_cast<int>(c.status);
    EXPECT_EQ(TacScanner::TwainErrorMsg(7), QStringLiteral("Nepodporovaný kód chyby: 7"));
}

// A scan is also kept as a bitmap file while asked to: a bare name in the program's own folder.
TEST_F(ScannerTest, AScanIsKeptInTheTemporaryFile)
{
    Select();
    EXPECT_EQ(scanner.TempFile(), QStringLiteral("temp.tmp"));
    EXPECT_TRUE(scanner.SaveToTemp());
    QTemporaryDir folder;
    scanner.SetTempFile(folder.filePath(QStringLiteral("sken.bmp")));
    scanner.SetDPI(50);
    ASSERT_TRUE(scanner.Acquire());
    QImage kept(folder.filePath(QStringLiteral("sken.bmp")), "BMP");
    EXPECT_EQ(kept.size(), scanner.DataBitmap().size());

    QFile::remove(folder.filePath(QStringLiteral("sken.bmp")));
    scanner.SetSaveToTemp(false);
    ASSERT_TRUE(scanner.Acquire());
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("sken.bmp"))));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

TEST_F(ScannerTest, PropertiesIgnoreValuesOutsideTheirRange)
{
    scanner.SetLeft(5);
    scanner.SetLeft(-1);
    scanner.SetWidth(20);
    scanner.SetWidth(-2);
    scanner.SetBrightness(300);
    scanner.SetBrightness(1001);
    scanner.SetContrast(-1000);
    scanner.SetContrast(-1001);
    scanner.SetOrientation(3);
    scanner.SetOrientation(4);
    EXPECT_EQ(scanner.Left(), 5);
    EXPECT_EQ(scanner.Width(), 20);
    EXPECT_EQ(scanner.Brightness(), 300);
    EXPECT_EQ(scanner.Contrast(), -1000);
    EXPECT_EQ(scanner.Orientation(), 3);
    EXPECT_EQ(scanner.DPI(), 100);
    EXPECT_EQ(scanner.Height(), -1);
    EXPECT_EQ(scanner.GetImageXRes(), -1);
    EXPECT_EQ(TacScanner::ErrorMsg(104), QStringLiteral("Neznámá chyba"));
}

// Cancelling a running scan stops it at once: Acquire answers False with error 100, no picture,
// no message, and no thread of the scan is left.
TEST_F(SlowScannerTest, CancelStopsTheScanAndLeavesNoThread)
{
    Select();
    const int threads = RunningThreads();
    int reports = 0;
    QObject::connect(&scanner, &TacScanner::Progress, [&] {
        if (++reports == 1)
            scanner.Cancel();
    });
    EXPECT_FALSE(scanner.Acquire());
    EXPECT_EQ(scanner.GetLastError(), 100);
    EXPECT_GE(reports, 1);
    EXPECT_FALSE(scanner.IsAcquiring());
    EXPECT_FALSE(scanner.IsDataValid());
    // The reading thread has been waited for; the system may take a moment to let it go.
    EXPECT_TRUE(kis::test::WaitFor([&] { return RunningThreads() == threads; }, 2000)) << RunningThreads();
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}

// A failing device is reported with the numbered error and what the device said.
TEST_F(JammedScannerTest, TransferFailureIsShown)
{
    Select();
    EXPECT_FALSE(scanner.Acquire());
    EXPECT_EQ(scanner.GetLastError(), 32);
    EXPECT_EQ(scanner.GetTwainError(), 6);
    EXPECT_EQ(TacScanner::TwainErrorMsg(scanner.GetETwainError()), QStringLiteral("Podavač se ucpal"));
    ASSERT_EQ(shown.texts.size(), 1);
    EXPECT_TRUE(shown.texts[0].startsWith(QStringLiteral("Nedostatek paměti pro přenos obrázku\n")));
    EXPECT_TRUE(shown.texts[0].contains(QStringLiteral("V podavači uvízl papír")))
        << shown.texts[0].toStdString();
    EXPECT_FALSE(scanner.IsDataValid());
}
