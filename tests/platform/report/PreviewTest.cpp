/*
 * Opens the preview window on a finished document and works its controls the way a user would, by
 * buttons, the page box, the search field and keys. The window's own state and the texts it shows
 * are compared after each step. One test goes through paging and searching, the other through
 * zooming by shortcuts and by a typed percent.
 */
#include "ReportFixture.h"

#include "report/PageView.h"
#include "report/PreviewWindow.h"

#include <QApplication>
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

    // The window shows the document it is given, so the document is declared first and outlives
    // it.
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
    // Pages count from zero in the window's methods but from one in the box, so page index 1 is
    // shown as 2.
    EXPECT_EQ(window.CurrentPage(), 1);
    EXPECT_EQ(page->value(), 2);
    page->setValue(3);
    EXPECT_EQ(window.CurrentPage(), 2);
    EXPECT_FALSE(next->isEnabled());
    // A page beyond the end leaves the last of the three pages shown.
    window.ShowPage(99);
    EXPECT_EQ(window.CurrentPage(), 2);

    // The search goes on from the last hit and wraps around to the first page.
    window.ShowPage(0);
    // The search ignores case: the page says Firma 110. It starts from the first page and finds
    // the firm on the last.
    ASSERT_TRUE(window.FindNext(QStringLiteral("firma 110")));
    EXPECT_EQ(window.CurrentPage(), 2);
    // The title stands on the first page, behind the current one, so finding it takes the wrap
    // past the end.
    ASSERT_TRUE(window.FindNext(QStringLiteral("SEZNAM")));
    EXPECT_EQ(window.CurrentPage(), 0);
    EXPECT_FALSE(window.FindNext(QStringLiteral("Nikde")));
    auto* search = window.findChild<QLineEdit*>(QStringLiteral("edSearch"));
    search->setText(QStringLiteral("Nikde"));
    // Enter in the search field runs the same search, and a miss is told in the status label.
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
              QStringLiteral("Text „Nikde“ nebyl nalezen."));

    search->setText(QStringLiteral("Zlínský"));
    QTest::keyClick(search, Qt::Key_Return);
    window.SetZoomIndex(
        window.findChild<QComboBox*>(QStringLiteral("cbZoom"))->findText(QStringLiteral("100 %")));
    window.grab().save(ArtifactPath(QStringLiteral("report-preview.png")));
}

// The zoom by the keys: Ctrl++ and Ctrl+- step through the zooms from the one shown, and a percent
// typed into the zoom box (reached by its label's letter) and taken by Enter zooms so.
TEST(ReportPreview, TheZoomGoesByTheKeysAndByATypedPercent)
{
    Report report;
    report.SetTemplate(FirmsLayout());
    auto firms = FirmsPipeline({QStringLiteral("Jihočeský")}, 10);
    report.AddPipeline(firms.get());
    report.SetMainPipeline(firms.get());
    const auto document = report.Run();

    PreviewWindow window(*document, QStringLiteral("Seznam firem"));
    window.resize(1000, 800);
    window.show();
    // Focus and shortcuts depend on the window being active, so without that there is no point in
    // going on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* zoom = window.findChild<QComboBox*>(QStringLiteral("cbZoom"));
    auto* page = window.findChild<PageView*>(QStringLiteral("pageView"));
    ASSERT_TRUE(zoom && page);
    window.SetZoomIndex(zoom->findText(QStringLiteral("100 %")));
    // The width at 100 % is the measure for the rest: dividing a later width by it gives the zoom
    // in effect. Widths are whole pixels, hence the tolerance in the comparisons.
    const double natural = page->sizeHint().width();
    const auto shownAt = [&] { return page->sizeHint().width() / natural; };

    page->setFocus();
    // The steps build on one another, from 100 % up to 150 % and back down to 75 %, so their order
    // must be kept.
    const struct
    {
        QKeySequence Keys;
        double Zoom;
        QString Shown;
    } steps[] = {{QKeySequence(Qt::CTRL | Qt::Key_Plus), 1.25, QStringLiteral("125 %")},
                 {QKeySequence(Qt::CTRL | Qt::Key_Plus), 1.5, QStringLiteral("150 %")},
                 {QKeySequence(Qt::CTRL | Qt::Key_Minus), 1.25, QStringLiteral("125 %")},
                 {QKeySequence(Qt::CTRL | Qt::Key_Minus), 1.0, QStringLiteral("100 %")},
                 {QKeySequence(Qt::CTRL | Qt::Key_Minus), 0.75, QStringLiteral("75 %")}};
    for (const auto& step : steps) {
        QTest::keySequence(&window, step.Keys);
        EXPECT_NEAR(shownAt(), step.Zoom, 0.02) << step.Keys.toString().toStdString();
        EXPECT_EQ(zoom->currentText(), step.Shown);
    }

    QTest::keyClick(page, Qt::Key_L, Qt::AltModifier);
    // The focus may lie in the line edit inside the combo box instead of the box itself, so either
    // is accepted.
    ASSERT_TRUE(zoom->hasFocus() || zoom->isAncestorOf(QApplication::focusWidget()));
    // The keys go to the widget that really has the focus, since that is the one that takes the
    // text.
    QWidget* keys = QApplication::focusWidget();
    // Selects the old text so that the typed number replaces it and is not added to the 75 %
    // shown.
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(keys, QStringLiteral("120"));
    QTest::keyClick(keys, Qt::Key_Return);
    // 120 lies between the zooms 100 % and 125 % of the key steps, so it shows that the box takes
    // a value of its own. The percent sign was not typed and is added to the shown text.
    EXPECT_NEAR(shownAt(), 1.2, 0.02);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("120 %"));
    // A text that is no zoom leaves the one shown.
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(keys, QStringLiteral("abc"));
    QTest::keyClick(keys, Qt::Key_Return);
    // Both the page and the text in the box have to be back at the last good zoom, so abc must not
    // stay there.
    EXPECT_NEAR(shownAt(), 1.2, 0.02);
    EXPECT_EQ(zoom->currentText(), QStringLiteral("120 %"));
}
