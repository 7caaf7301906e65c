// A report's parameters as an ordinary user chooses them in the report's dialog, opened from a
// list's print menu.
#include "GloRoadFixture.h"
#include "ModalDriver.h"

#include "repository/lists/rps_GridForm.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using kis::test::DialogAnswers;

class GloReportRoadTest : public kis::test::GloRoadFixture
{};

const QString LaterFrom = QStringLiteral("Datum \"od\" nesmí být pozdější než datum \"do\"!");

} // namespace

// "Od" later than "do": the frame refuses them, and neither "Náhled" nor "Tisk" runs the report;
// the dialog stays open for the dates to be mended.
TEST_F(GloReportRoadTest, ADateRangeTheFrameRefusesRunsNoReportAndTheDialogStays)
{
    auto* list = qobject_cast<TrpsGridForm*>(OpenFromMenu(QStringLiteral("TGloGridTelefony")));
    ASSERT_NE(list, nullptr);
    auto* report = list->findChild<QAction*>(QStringLiteral("actSeznamSubjektuTelefonuObdobi"));
    ASSERT_NE(report, nullptr);
    bool stayedOpen = false;
    QStringList preview;
    QStringList print;
    kis::test::WhenModal([&](QWidget* dialog) {
        ClickInto(dialog->findChild<QWidget*>(QStringLiteral("cxDatumOd")));
        TypeOver(QStringLiteral("1.2.2026"));
        ClickInto(dialog->findChild<QWidget*>(QStringLiteral("cxDatumDo")));
        TypeOver(QStringLiteral("1.1.2026"));
        // What the buttons bring up: the warning is answered; a preview or a print dialog, which
        // the refusal must prevent, is closed again and counted.
        const auto press = [dialog](const char* button) {
            DialogAnswers answers([](const QString& text) {
                if (text != LaterFrom)
                    if (auto* opened = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                        opened->reject();
                return QStringLiteral("OK");
            });
            QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
            return answers.texts;
        };
        preview = press("btnPreview");
        print = press("btnPrint");
        stayedOpen = dialog->isVisible();
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    report->trigger();
    EXPECT_EQ(preview, QStringList{LaterFrom});
    EXPECT_EQ(print, QStringList{LaterFrom});
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(shown.texts.isEmpty()) << Errors().toStdString();
}
