// The telephony reports ask their parameters in the module's frames; what the user chooses there
// is what the report prints.
#include "TelWindowsFixture.h"

#include "ModalDriver.h"
#include "TestEnvironment.h"

#include "repository/lists/rps_GridForm.h"
#include "repository/reportframes/rps_ReportFrame.h"
#include "repository/reportframes/rps_ReportFrameRegistry.h"

#include "appframe/runtime/ac_VarList.h"

#include "appframe/centre/ac_AppCentre.h"
#include "appframe/models/ac_Reports.h"
#include "appframe/models/ac_ppReport.h"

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
        QRadioButton* summary = nullptr;
        for (QRadioButton* button : dialog->findChildren<QRadioButton*>())
            if (button->text() == QStringLiteral("Souhrnný"))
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

// Each frame of the module opens its lists on the demo company and, with nothing chosen, delivers
// its keys with empty selections (never "()"), its period and its choices.
TEST_F(TelReportFramesTest, EveryFrameDeliversItsKeys)
{
    const struct
    {
        const char* ClassName;
        QStringList Keys;
    } frames[] = {
        {"TfraDatumOdDatumDoPlatce", {"Platce"}},
        {"TfraDatumOdDatumDoPlatceDetail", {"Platce", "Detail"}},
        {"TfraDatumOdDatumDoTelefonGraf", {"Telefon", "SeznamTelCisel", "Graf"}},
        {"TfraDatumOdDoSubInterval", {"Subjekt", "Interval"}},
        {"TfraDatumOdDatumDoVolany", {"Subjekt", "SeznamSubjektu"}},
        {"TfraDatumOdDoTelefonGrafPob",
         {"Telefon", "SeznamTelCisel", "Pobocka", "SeznamPobocek", "Graf", "PobTel"}},
    };
    QWidget host;
    for (const auto& frame : frames) {
        SCOPED_TRACE(frame.ClassName);
        std::unique_ptr<TrpsReportFrame> created(qobject_cast<TrpsReportFrame*>(
            CreateReportFrame(QLatin1String(frame.ClassName), &host, TVarList())));
        ASSERT_TRUE(created) << Errors().toStdString();
        created->resize(540, 400);
        EXPECT_TRUE(SaveArtifact(*created, QStringLiteral("%1.png").arg(QLatin1String(frame.ClassName))));
        ASSERT_TRUE(created->SetParameters());
        const TVarList& delivered = created->Parameters();
        EXPECT_EQ(delivered.GetValue(QStringLiteral("DatumOd")).AsDate(), QDate::currentDate());
        for (const QString& key : frame.Keys) {
            ASSERT_TRUE(delivered.Exists(key)) << key.toStdString();
            const QString value = delivered.GetValue(key).AsString();
            EXPECT_TRUE(value == QLatin1String("0") || value == QLatin1String("1") || value.isEmpty())
                << key.toStdString() << " = " << value.toStdString();
        }
    }
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

// A caller's payer is shown chosen and delivered again; in the branch frame, branches chosen
// instead of numbers leave the numbers out and deliver the chart type the user took.
TEST_F(TelReportFramesTest, HandedPayersAndChosenBranchesAreDelivered)
{
    QWidget host;
    const int payer = DemoInt(QStringLiteral("SELECT MIN(ID) FROM TEL_PLATCI"));
    std::unique_ptr<TrpsReportFrame> payers(qobject_cast<TrpsReportFrame*>(
        CreateReportFrame(QStringLiteral("TfraDatumOdDatumDoPlatce"), &host, TVarList())));
    ASSERT_TRUE(payers);
    payers->Parameters().PutValue(QStringLiteral("Platce"), QStringLiteral("(%1)").arg(payer));
    payers->Parameters().PutValue(QStringLiteral("DatumOd"), QDate(2024, 3, 1));
    payers->GetParameters();
    ASSERT_TRUE(payers->SetParameters());
    EXPECT_EQ(payers->Parameters().GetValue(QStringLiteral("Platce")).AsString(),
              QStringLiteral("(%1)").arg(payer));
    EXPECT_EQ(payers->Parameters().GetValue(QStringLiteral("DatumOd")).AsDate(), QDate(2024, 3, 1));

    std::unique_ptr<TrpsReportFrame> branches(qobject_cast<TrpsReportFrame*>(
        CreateReportFrame(QStringLiteral("TfraDatumOdDoTelefonGrafPob"), &host, TVarList())));
    ASSERT_TRUE(branches);
    host.show();
    Activate(&host);
    for (QRadioButton* button : branches->findChildren<QRadioButton*>())
        if (button->text() == QStringLiteral("pobočky ústředen") ||
            button->text() == QStringLiteral("Cena hovorů")) {
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
        }
    ASSERT_TRUE(branches->SetParameters());
    const TVarList& delivered = branches->Parameters();
    EXPECT_EQ(delivered.GetValue(QStringLiteral("PobTel")).AsInt(), 1);
    EXPECT_EQ(delivered.GetValue(QStringLiteral("Graf")).AsInt(), 2);
    EXPECT_EQ(delivered.GetValue(QStringLiteral("Telefon")).AsString(), QString());
    EXPECT_EQ(delivered.GetValue(QStringLiteral("SeznamTelCisel")).AsString(), QString());
    EXPECT_TRUE(Errors().isEmpty()) << Errors().toStdString();
}

} // namespace kis::test
