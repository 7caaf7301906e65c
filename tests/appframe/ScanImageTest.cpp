/*
 * Drives the scan dialog from opening to closing, with a SANE test device in place of a scanner
 * and queued handlers in place of a user. The fixture holds the caller's parameter list: a dialog
 * is created from it, and ShowModal gets the same list to hand back the picture, the name and the
 * success flag. Since ShowModal and the message boxes block, what is to happen inside them is
 * queued before they open. The preview action returns only when its scan has ended, so the picture
 * can be checked right after it.
 */
#include "CentreTestSupport.h"
#include "FakeCentre.h"
#include "ModalDriver.h"
#include "SaneTestBackend.h"
#include "TestEnvironment.h"

#include "../db/DbSession.h"

#include "appframe/models/ac_Messages.h"
#include "appframe/models/ac_UserSettings.h"
#include "appframe/runtime/ac_Component.h"
#include "appframe/runtime/ac_Scanner.h"
#include "appframe/runtime/ac_Utils.h"
#include "appframe/ui/ac_ModalResult.h"
#include "repository/forms/rps_ScanImage.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using kis::test::FindChild;
using kis::test::SaneTestBackend;
using kis::test::WhenModal;

namespace {

// The test device makes floor(millimetres / 25.4 * dpi) pixels; its whole area is 200 mm square.
int Pixels(int millimetres, int dpi)
{
    // The product is a whole number and only the division is fractional, so one rounding takes
    // place, downwards: 200 mm at 50 dpi is 10000 / 25.4 = 393.7, thus 393 pixels.
    return static_cast<int>(std::floor(millimetres * dpi / 25.4));
}

// The centre with the program's own texts.
class TextsCentre : public kis::test::FakeCentre
{
public:
    TextsCentre() { m_messages.Load(QDir(kis::test::ProgramDir()).filePath(QStringLiteral("messages.xml"))); }
    QString GetMessage(const QString& key) override { return m_messages.GetMessage(key); }

private:
    TacMessages m_messages;
};

// Answers the input box of the document name: the text, or Cancel for none.
void AnswerName(const std::optional<QString>& name, QWidget* current = nullptr)
{
    // Call this before the action that opens the box, because that action does not return until
    // the box is closed. The name is captured by copy, as the handler runs after this function has
    // returned.
    WhenModal(
        [name](QWidget* box) {
            if (name) {
                FindChild<QLineEdit>(box, QStringLiteral("Edit"))->setText(*name);
                FindChild<QPushButton>(box, QStringLiteral("OK"))->click();
            } else {
                FindChild<QPushButton>(box, QStringLiteral("Cancel"))->click();
            }
        },
        current);
}

void Answer(const char* button, QWidget* current = nullptr)
{
    // Only the pointer is captured, not the text, so the button name must still exist when the box
    // opens; string literals do.
    WhenModal([button](QWidget* box) { FindChild<QPushButton>(box, QLatin1String(button))->click(); },
              current);
}

class ScanImageTest : public ::testing::Test
{
protected:
    explicit ScanImageTest(const QStringList& options = {})
        : backend(QStringList{QStringLiteral("test-picture \"Color pattern\"")} + options)
    {
        // An empty picture is enough, but the entry has to be there: the dialog refuses to open
        // when the list lacks it. The false values show later whether the dialog wrote a result.
        internal.PutValue(QLatin1String(csScanPicture), QByteArray());
        internal.PutValue(QLatin1String(csPictureName), false);
        internal.PutValue(QLatin1String(csResultParam), false);
    }

    std::unique_ptr<TrpsScanImage> Open(const TVarList& internalParameters)
    {
        return std::unique_ptr<TrpsScanImage>(
            CreateComponent<TrpsScanImage>(nullptr, nullptr, &internalParameters));
    }

    // Shows the dialog modally, runs the step in it and gives back the caller's lists.
    int ShowModal(TrpsScanImage& dialog, std::function<void(TrpsScanImage&)> step)
    {
        // The step is queued first because the modal call blocks. Something the step does or sets
        // off must close the dialog, or ShowModal does not return. The dialog can be captured by
        // reference since it outlives that call.
        WhenModal([&dialog, step = std::move(step)](QWidget*) { step(dialog); });
        return dialog.ShowModal(nullptr, &internal);
    }

    static QString Panel(TrpsScanImage& dialog, int index)
    {
        return FindChild<QLabel>(&dialog, QStringLiteral("StatusBarPanel%1").arg(index))->text();
    }

    SaneTestBackend backend;
    TextsCentre centre;
    ShownErrors shown;
    TVarList internal;
};

// A device that sends its picture slowly, piece by piece.
class SlowScanImageTest : public ScanImageTest
{
protected:
    // At most 1024 bytes come per read. At the default 100 dpi the area is 787 pixels square,
    // which even at one bit a pixel is 99 * 787 = 77913 bytes or 77 reads, so the first report
    // comes long before the end.
    SlowScanImageTest()
        : ScanImageTest({QStringLiteral("read-limit true"), QStringLiteral("read-limit-size 1024"),
                         QStringLiteral("read-delay true"), QStringLiteral("read-delay-duration 200000")})
    {}
};

} // namespace

// A scan at the chosen settings is shown with its size, saved under the trimmed name and handed
// back with "RESULT" and "PICTURENAME"; the caller's picture holds the PNG of the scan.
TEST_F(ScanImageTest, ScanIsShownSavedAndHandedBack)
{
    const auto dialog = Open(internal);
    ASSERT_FALSE(dialog->CloseForm());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" Vstup ze skenru.."));
    EXPECT_EQ(dialog->size(), QSize(660, 500));

    auto* dpi = FindChild<QComboBox>(dialog.get(), QStringLiteral("cbDPI"));
    auto* depth = FindChild<QComboBox>(dialog.get(), QStringLiteral("cbColorDepth"));
    auto* orientation = FindChild<QComboBox>(dialog.get(), QStringLiteral("cbOrientation"));
    ASSERT_EQ(dpi->count(), 11);
    EXPECT_EQ(dpi->itemText(0), QStringLiteral("50"));
    EXPECT_EQ(dpi->itemText(10), QStringLiteral("9600"));
    EXPECT_EQ(dpi->currentText(), QStringLiteral("100"));
    EXPECT_EQ(depth->currentText(), QStringLiteral("Černobíle"));
    EXPECT_EQ(orientation->itemText(3), QStringLiteral("Otočit o 180°"));
    for (QComboBox* combo : {dpi, depth, orientation})
        EXPECT_TRUE(combo->isEnabled()) << combo->objectName().toStdString();
    EXPECT_TRUE(dialog->actPreview()->isEnabled());
    EXPECT_FALSE(dialog->actSave()->isEnabled());
    EXPECT_EQ(Panel(*dialog, 0), QStringLiteral(" Výška: 0 px"));
    EXPECT_EQ(Panel(*dialog, 2), QStringLiteral("Velikost: 0 bajtů"));

    dpi->setCurrentText(QStringLiteral("50"));
    depth->setCurrentIndex(Color24bit);
    EXPECT_EQ(dialog->DPI(), 50);
    EXPECT_EQ(dialog->ColorDepth(), Color24bit);

    const int result = ShowModal(*dialog, [](TrpsScanImage& form) {
        form.actPreview()->trigger();
        const QSize size(Pixels(200, 50), Pixels(200, 50));
        EXPECT_EQ(form.Picture().size(), size);
        EXPECT_FALSE(form.Picture().isGrayscale());
        EXPECT_EQ(FindChild<QLabel>(&form, QStringLiteral("Image"))->size(), size);
        EXPECT_EQ(Panel(form, 1), QStringLiteral(" Šířka: %1 px").arg(size.width()));
        EXPECT_EQ(Panel(form, 2),
                  QStringLiteral("Velikost: ") + BytesToWords(form.Scanner().PNGImage().size()));
        ASSERT_TRUE(form.actSave()->isEnabled());

        const QString artifacts = QStringLiteral(KIS_TEST_ARTIFACTS_DIR);
        QDir().mkpath(artifacts);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // the new panel widths
        EXPECT_TRUE(form.grab().save(QDir(artifacts).filePath(QStringLiteral("scan-image.png"))));

        // Queued before Save is triggered, since the name box opens inside that call. The
        // surrounding spaces must be gone from the name, the inner ones kept.
        AnswerName(QStringLiteral("  Smlouva o dílo  "));
        form.actSave()->trigger();
        EXPECT_EQ(form.PictureName(), QStringLiteral("Smlouva o dílo"));
        EXPECT_FALSE(form.actSave()->isEnabled());
        // Saved: the window closes without a question.
        form.actExit()->trigger();
    });
    // Leaving through Exit gives mrAbort even after a save; whether something was saved is told by
    // the RESULT entry.
    EXPECT_EQ(result, mrAbort);
    EXPECT_EQ(internal.GetValue(QLatin1String(csResultParam)), kis::Variant(true));
    EXPECT_EQ(internal.GetValue(QLatin1String(csPictureName)),
              kis::Variant(QStringLiteral("Smlouva o dílo")));
    const QImage returned =
        QImage::fromData(internal.GetValue(QLatin1String(csScanPicture)).AsBytes(), "PNG");
    EXPECT_EQ(returned.size(), QSize(Pixels(200, 50), Pixels(200, 50)));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
    EXPECT_TRUE(centre.ErrorMessages.isEmpty()) << centre.ErrorMessages.join(u'\n').toStdString();
}

// Closing with an unsaved scan asks: Cancel keeps the window, No closes without "RESULT" (the
// caller's picture still gets the scan), Yes asks for the name, and a cancelled name box closes
// without "RESULT" too.
TEST_F(ScanImageTest, ClosingAnUnsavedScanAsks)
{
    struct Case
    {
        const char* answer;
        bool asksName;
        std::optional<QString> name;
        bool stays;
        bool saved;
    };
    const Case cases[] = {
        {"Cancel", false, std::nullopt, true, false},
        {"No", false, std::nullopt, false, false},
        {"Yes", true, std::nullopt, false, false},
        {"Yes", true, QStringLiteral("Faktura"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + (c.name ? " with a name" : ""));
        // The list is shared by all rounds, so the picture and flag of the round before are
        // cleared, or they could pass for this round's outcome.
        internal.PutValue(QLatin1String(csScanPicture), QByteArray());
        internal.PutValue(QLatin1String(csResultParam), false);
        const auto dialog = Open(internal);
        FindChild<QComboBox>(dialog.get(), QStringLiteral("cbDPI"))->setCurrentText(QStringLiteral("50"));
        int questions = 0;
        bool stayed = false;
        ShowModal(*dialog, [&](TrpsScanImage& form) {
            form.actPreview()->trigger();
            WhenModal(
                [&](QWidget* box) {
                    ++questions;
                    FindChild<QPushButton>(box, QLatin1String(c.answer))->click();
                    // The name box opens only after this handler has ended the question, so its
                    // answer is queued here.
                    if (c.asksName)
                        AnswerName(c.name, &form);
                    // The click has merely ended the question; the first Close() is still running
                    // beneath this handler. A zero timer puts the check and the second Close()
                    // behind it, once control is back in the event loop.
                    if (c.stays)
                        // Once the question is done with: still open, and closed again with No.
                        QTimer::singleShot(0, &form, [&] {
                            stayed = form.isVisible();
                            WhenModal(
                                [&](QWidget* again) {
                                    ++questions;
                                    FindChild<QPushButton>(again, QStringLiteral("No"))->click();
                                },
                                &form);
                            form.Close();
                        });
                },
                &form);
            form.Close();
        });
        // Cancel counts two questions, the first one and the one for the second Close(); the other
        // rounds count one, as the name box is not counted.
        EXPECT_EQ(questions, c.stays ? 2 : 1);
        EXPECT_EQ(stayed, c.stays);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(internal.GetValue(QLatin1String(csResultParam)), kis::Variant(c.saved));
        EXPECT_EQ(QImage::fromData(internal.GetValue(QLatin1String(csScanPicture)).AsBytes(), "PNG").size(),
                  dialog->Picture().size());
    }
    EXPECT_TRUE(centre.ErrorMessages.isEmpty()) << centre.ErrorMessages.join(u'\n').toStdString();
}

// Without "SCANPICTURE" the dialog reports the missing parameter and does not open.
TEST_F(ScanImageTest, MissingPictureParameterClosesTheDialog)
{
    internal.Delete(QLatin1String(csScanPicture));
    const auto dialog = Open(internal);
    EXPECT_TRUE(dialog->CloseForm());
    ASSERT_EQ(centre.ErrorMessages.size(), 1);
    EXPECT_EQ(centre.ErrorMessages[0], QStringLiteral("Chybí očekávaný parametr \"SCANPICTURE\"!"));
}

// The user's settings come back in the next dialog: a resolution not among the offered ones
// selects no item but is scanned with; landscape turns the page; the picture is fitted.
TEST_F(ScanImageTest, SettingsAreKeptPerUser)
{
    kis::test::TestDatabase db{kis::fb::DatabaseKind::Settings};
    kis::test::GrantRoles(db, QStringLiteral("NOVAK"), {QStringLiteral("USERS")});
    TestConnection connection(db, QStringLiteral("NOVAK"));
    // Each call builds a fresh object on the same transaction, so what the second dialog loads
    // cannot come from the first object's memory. Domain and transaction are set before
    // activation.
    const auto store = [&] {
        auto settings = std::make_unique<TacUserSettings>();
        settings->SetDomain(QStringLiteral("Forms.TrpsScanImage"));
        settings->SetTransaction(&connection.transaction);
        settings->SetActive(true);
        return settings;
    };
    {
        const auto dialog = Open(internal);
        auto first = store();
        dialog->LoadFormSettings(*first); // nothing stored yet: the defaults stay
        EXPECT_EQ(dialog->DPI(), 100);
        // 75 is not an offered value, so it is set directly and not through the box, which later
        // shows index -1 for it.
        dialog->SetDPI(75);
        FindChild<QComboBox>(dialog.get(), QStringLiteral("cbOrientation"))->setCurrentIndex(Landscape);
        FindChild<QComboBox>(dialog.get(), QStringLiteral("cbColorDepth"))->setCurrentIndex(Greyscale);
        dialog->actStrech()->trigger();
        dialog->SaveFormSettings(*first);
        first->Save();
    }
    const auto dialog = Open(internal);
    // The settings object is a temporary that dies at the end of this statement, so the dialog
    // must have taken over the values by then.
    dialog->LoadFormSettings(*store());
    EXPECT_EQ(dialog->DPI(), 75);
    EXPECT_EQ(FindChild<QComboBox>(dialog.get(), QStringLiteral("cbDPI"))->currentIndex(), -1);
    EXPECT_EQ(dialog->Orientation(), Landscape);
    EXPECT_EQ(FindChild<QComboBox>(dialog.get(), QStringLiteral("cbOrientation"))->currentIndex(), 1);
    EXPECT_EQ(dialog->ColorDepth(), Greyscale);
    EXPECT_TRUE(dialog->Stretch());
    EXPECT_TRUE(dialog->actStrech()->isChecked());

    // The whole area is square and would have the same size after a turn. With 30 mm the picture
    // at 75 dpi is 590 by 88 pixels before the turn and 88 by 590 after it.
    dialog->Scanner().SetHeight(30);
    ShowModal(*dialog, [](TrpsScanImage& form) {
        form.actPreview()->trigger();
        // 200 mm wide and 30 mm high, laid on its side.
        EXPECT_EQ(form.Picture().size(), QSize(Pixels(30, 75), Pixels(200, 75)));
        EXPECT_TRUE(form.Picture().isGrayscale());
        // Fitted: the picture fills the visible part of the window.
        EXPECT_EQ(FindChild<QLabel>(&form, QStringLiteral("Image"))->size(),
                  FindChild<QScrollArea>(&form, QStringLiteral("ScrollBox"))->viewport()->size());
        Answer("No", &form);
        form.Close();
    });
    EXPECT_EQ(internal.GetValue(QLatin1String(csResultParam)), kis::Variant(false));
}

// Closing the window while the device is read stops the scan first and then closes, with no
// picture and no question.
TEST_F(SlowScanImageTest, ClosingDuringAScanStopsItAndCloses)
{
    const auto dialog = Open(internal);
    int reports = 0;
    // The dialog is closed from within the running scan, at the first report only, since more
    // reports may follow before the scan ends. With the dialog as context, the connection ends
    // with it.
    QObject::connect(&dialog->Scanner(), &TacScanner::Progress, dialog.get(), [&] {
        if (++reports == 1)
            dialog->Close();
    });
    // Starts as true so that false proves two things: the preview action returned, and the scan
    // was over by then.
    bool scanning = true;
    const int result = ShowModal(*dialog, [&](TrpsScanImage& form) {
        form.actPreview()->trigger();
        scanning = form.Scanner().IsAcquiring();
    });
    EXPECT_EQ(result, mrAbort);
    EXPECT_GE(reports, 1);
    EXPECT_FALSE(scanning);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->Picture().isNull());
    // 100 is the scanner's error for a cancelled scan, set without any text being shown.
    EXPECT_EQ(dialog->Scanner().GetLastError(), 100);
    EXPECT_EQ(internal.GetValue(QLatin1String(csResultParam)), kis::Variant(false));
    // Unlike closing with an unsaved scan, a stopped scan hands nothing over: the caller's picture
    // keeps its empty value.
    EXPECT_TRUE(internal.GetValue(QLatin1String(csScanPicture)).AsBytes().isEmpty());
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(u'\n').toStdString();
}
