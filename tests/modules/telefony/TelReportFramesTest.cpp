// The telephony reports ask their parameters in the module's frames; what the user chooses there
// is what the report prints.
#include "TelWindowsFixture.h"

#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "repository/lists/rps_GridForm.h"

#include "appframe/ac_AppCentre.h"
#include "appframe/ac_Reports.h"
#include "appframe/ac_ppReport.h"

#include "report/Document.h"
#include "ui/DateEdit.h"

#include <QAbstractButton>
#include <QDate>
#include <QMenu>
#include <QRadioButton>
#include <QTest>

namespace kis::test {
namespace {

using TelReportFramesTest = TelWindowsFixture;

QAction* PrintMenuItem(TrpsGridForm& list, const char* name)
{
    auto* menu = list.findChild<QMenu*>(QStringLiteral("siTisk"));
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

void TypeDate(QWidget* dialog, const char* name, const QDate& date)
{
    auto* edit = Item<kis::ui::DateEdit>(dialog, name);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, date.toString(QStringLiteral("dd.MM.yyyy")));
    edit->Commit();
}

} // namespace

// Procházka prints the detailed listing of his payments from the payers' list, standing on himself:
// in the frame he types the period of the demo payment and chooses the summary listing by keyboard.
// The report prints his payment for that period, summed, without the calls behind it.
TEST_F(TelReportFramesTest, TheFramesPeriodPayersAndListingReachTheReport)
{
    TrpsGridForm* payers = OpenList(QStringLiteral("TTelGridPlatci"));
    ASSERT_NE(payers, nullptr) << Errors().toStdString();
    // The list hands the payer the user stands on to the frame, which shows him chosen.
    ASSERT_TRUE(Focus(*payers, QStringLiteral("SUBJEKT"), QStringLiteral("Procházka Tomáš")));
    QAction* report = PrintMenuItem(*payers, "actDetailniRozpisPlatebDleTelefonu");
    ASSERT_NE(report, nullptr);
    const QDate month = DemoValue(QStringLiteral("SELECT MIN(DATUM_OD) FROM TEL_PLATBY")).AsDate();
    const QString payment =
        DemoValue(QStringLiteral("SELECT MIN(PLNE_CISLO_DOKLADU) FROM TEL_PLATBY")).AsString();
    QString previewText;
    WhenModal([&](QWidget* dialog) {
        TypeDate(dialog, "cxDatumOd", month);
        TypeDate(dialog, "cxDatumDo", month.addMonths(1).addDays(-1));
        auto* summary = dialog->findChild<QRadioButton*>();
        for (QRadioButton* button : dialog->findChildren<QRadioButton*>())
            if (button->text() == QLatin1String("Souhrnný"))
                summary = button;
        ASSERT_NE(summary, nullptr);
        summary->setFocus();
        QTest::keyClick(summary, Qt::Key_Space);
        EXPECT_TRUE(summary->isChecked());
        EXPECT_TRUE(SaveArtifact(*dialog, QStringLiteral("TfraDatumOdDatumDoPlatceDetail.png")));
        WhenModal(
            [&](QWidget* preview) {
                const std::unique_ptr<kis::report::Document> document =
                    centre->Reports()->OutputPPReport()->Run();
                for (int page = 0; page < document->PageCount(); ++page)
                    previewText += document->PageText(page);
                QTest::keyClick(preview, Qt::Key_Escape);
            },
            dialog);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("btnPreview")), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QAbstractButton*>(QStringLiteral("btnClose")), Qt::LeftButton);
    });
    report->trigger();
    EXPECT_EQ(pendingModalSteps, 0);
    const QString period = QStringLiteral("Období %1 – %2")
                               .arg(month.toString(QStringLiteral("d.M.yyyy")),
                                    month.addMonths(1).addDays(-1).toString(QStringLiteral("d.M.yyyy")));
    EXPECT_TRUE(previewText.contains(period)) << previewText.toStdString();
    EXPECT_TRUE(previewText.contains(QStringLiteral("souhrnný výpis"))) << previewText.toStdString();
    EXPECT_TRUE(previewText.contains(payment)) << previewText.toStdString();
    // The calls of the payment are left out of the summary.
    EXPECT_FALSE(previewText.contains(QStringLiteral("777654321"))) << previewText.toStdString();
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

} // namespace kis::test
