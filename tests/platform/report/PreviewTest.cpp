#include "ReportFixture.h"

#include "report/PreviewWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

using namespace kis::report;
using namespace kis::report::test;

TEST(ReportPreview, PagesZoomAndSearch)
{
    Report report;
    report.SetTemplate(FirmsLayout());
    auto firms = FirmsPipeline({QStringLiteral("Jihočeský"), QStringLiteral("Zlínský")}, 60);
    report.AddPipeline(firms.get());
    report.SetMainPipeline(firms.get());
    const auto document = report.Run();

    PreviewWindow window(*document, QStringLiteral("Seznam firem"));
    window.resize(1000, 800);
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Náhled tisku - Seznam firem"));
    auto* page = window.findChild<QSpinBox*>(QStringLiteral("sePage"));
    auto* prior = window.findChild<QToolButton*>(QStringLiteral("btnPrior"));
    auto* next = window.findChild<QToolButton*>(QStringLiteral("btnNext"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblPageCount"))->text(), QStringLiteral("z 3"));
    EXPECT_FALSE(prior->isEnabled());
    next->click();
    EXPECT_EQ(window.CurrentPage(), 1);
    EXPECT_EQ(page->value(), 2);
    page->setValue(3);
    EXPECT_EQ(window.CurrentPage(), 2);
    EXPECT_FALSE(next->isEnabled());
    window.ShowPage(99);
    EXPECT_EQ(window.CurrentPage(), 2);

    // The search goes on from the last hit and wraps around to the first page.
    window.ShowPage(0);
    ASSERT_TRUE(window.FindNext(QStringLiteral("firma 110")));
    EXPECT_EQ(window.CurrentPage(), 2);
    ASSERT_TRUE(window.FindNext(QStringLiteral("SEZNAM")));
    EXPECT_EQ(window.CurrentPage(), 0);
    EXPECT_FALSE(window.FindNext(QStringLiteral("Nikde")));
    auto* search = window.findChild<QLineEdit*>(QStringLiteral("edSearch"));
    search->setText(QStringLiteral("Nikde"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
              QStringLiteral("Text „Nikde“ nebyl nalezen."));

    search->setText(QStringLiteral("Zlínský"));
    QTest::keyClick(search, Qt::Key_Return);
    window.SetZoomIndex(
        window.findChild<QComboBox*>(QStringLiteral("cbZoom"))->findText(QStringLiteral("100 %")));
    window.grab().save(ArtifactPath(QStringLiteral("report-preview.png")));
}
