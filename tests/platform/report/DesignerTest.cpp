/*
 * Drives a shown designer window with synthetic mouse and key events and then reads the result
 * straight from the report's layout, which the designer edits in place. The fixture builds the
 * report, its data and the window, and offers helpers that turn page positions into events on the
 * canvas. The tests cover placing and dragging components, editing through the property panel, the
 * callbacks by which the host takes part in preview, saving and closing, and a report emptied on
 * close.
 */
#include "ReportFixture.h"

#include "report/DesignCanvas.h"
#include "report/DesignItems.h"
#include "report/DesignerWindow.h"
#include "report/LayoutXml.h"
#include "report/PreviewWindow.h"
#include "report/PropertyPanel.h"

#include "ModalDriver.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace kis::report;
using namespace kis::report::test;

namespace {

// The report gets a plain pointer to the pipeline, and the designer works on the report. The order
// of the fields matters: the designer is destroyed first, then the pipeline, then the report.
class ReportDesigner : public ::testing::Test
{
protected:
    void SetUp() override
    {
        report.SetTemplate(FirmsLayout());
        report.AddPipeline(firms.get());
        report.SetMainPipeline(firms.get());
        designer = std::make_unique<DesignerWindow>(report);
        designer->resize(1300, 900);
        designer->show();
        canvas = designer->findChild<DesignCanvas*>(QStringLiteral("canvas"));
        // Lets the window take its size and lay itself out before a test converts page positions
        // to pixels.
        QApplication::processEvents();
    }

    // Finds the item that draws the given band by comparing addresses, or returns null. It
    // searches the scene anew on each call, and the tests ask again after an edit rather than keep
    // an item from before it.
    BandItem* BandItemOf(const Band* band) const
    {
        for (QGraphicsItem* item : canvas->scene()->items())
            if (auto* b = dynamic_cast<BandItem*>(item); b && &b->Source() == band)
                return b;
        return nullptr;
    }

    // The result is in whole pixels, so a position loses a little precision. The tests count on
    // the snapping to half millimetres to hide that.
    QPoint ViewPoint(QPointF scene) const { return canvas->mapFromScene(scene); }

    // Events go to the viewport because that is where a graphics view receives its mouse input.
    // The buttons are those held after the event: the left one for a press or a move, none for a
    // release.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, at, canvas->viewport()->mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &event);
    }

    // Presses at one place of the page, moves in steps and lets go at another.
    void Drag(QPointF from, QPointF to)
    {

        // The moves go a quarter of the way at a time, so a drag by 20 passes 5, 10 and 15, and
        // the last one ends where the button is let go.
        Mouse(QEvent::MouseButtonPress, ViewPoint(from), Qt::LeftButton);
        for (int step = 1; step <= 4; ++step)
            Mouse(QEvent::MouseMove, ViewPoint(from + (to - from) * step / 4.0), Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, ViewPoint(to), Qt::NoButton);
        QApplication::processEvents();
    }

    Layout& TheLayout() { return report.Template(); }

    Report report;
    std::unique_ptr<MemoryPipeline> firms = FirmsPipeline({QStringLiteral("Jihočeský")}, 5);
    std::unique_ptr<DesignerWindow> designer;
    DesignCanvas* canvas = nullptr;
};

} // namespace

TEST_F(ReportDesigner, ComponentsArePlacedMovedAndSizedWithTheMouse)
{
    Band& detail = *TheLayout().Main.Detail;
    const std::size_t before = detail.Components.size();
    designer->findChild<QAction*>(QStringLiteral("actInsertText"))->trigger();
    BandItem* detailItem = BandItemOf(&detail);
    ASSERT_NE(detailItem, nullptr);
    // The insert action has only armed the canvas; the click decides the band and the place. The
    // tenths are there to be snapped away: 50.1 and 1.1 become 50 and 1.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {},
                      ViewPoint(detailItem->AreaOrigin() + QPointF(50.1, 1.1)));
    QApplication::processEvents();
    ASSERT_EQ(detail.Components.size(), before + 1);
    // The band holds its components by pointer, so this reference stays good when the component
    // later moves to another band. It ends with the deletion at the end of the test.
    Component& placed = *detail.Components.back();
    EXPECT_EQ(placed.Name, QStringLiteral("lbl1"));
    EXPECT_DOUBLE_EQ(placed.Left, 50);
    EXPECT_DOUBLE_EQ(placed.Top, 1);
    EXPECT_TRUE(designer->Modified());
    EXPECT_EQ(canvas->Selected(), &placed);

    // Moved within its band, in half millimetres.
    detailItem = BandItemOf(&detail);
    // The grip lies inside the component, away from its edges, so that the drag moves it and does
    // not size it. From 50 and 1, a drag by 20.1 and 0.5 gives 70.1 and 1.5, snapped to 70 and
    // 1.5.
    const QPointF grip = detailItem->AreaOrigin() + QPointF(placed.Left + 3, placed.Top + 1);
    Drag(grip, grip + QPointF(20.1, 0.5));
    EXPECT_DOUBLE_EQ(placed.Left, 70);
    EXPECT_DOUBLE_EQ(placed.Top, 1.5);

    // Sized by its corner.
    detailItem = BandItemOf(&detail);
    // Half a millimetre inside the lower right corner, near enough to take hold of the corner. The
    // drag adds 10 to the width and 2 to the height.
    const QPointF corner = detailItem->AreaOrigin() +
                           QPointF(placed.Left + placed.Width - 0.5, placed.Top + placed.Height - 0.5);
    Drag(corner, corner + QPointF(10, 2));
    EXPECT_DOUBLE_EQ(placed.Width, 40);
    EXPECT_DOUBLE_EQ(placed.Height, 7);

    // Dropped into the summary, it belongs to the summary.
    Band& summary = *TheLayout().Main.Summary;
    detailItem = BandItemOf(&detail);
    const QPointF start = detailItem->AreaOrigin() + QPointF(placed.Left + 2, placed.Top + 2);
    // The component is held 2 below its top and let go 3 below the summary's top, so its new top
    // is 3 - 2 = 1, measured from the new band.
    const QPointF target = BandItemOf(&summary)->AreaOrigin() + QPointF(placed.Left + 2, 3);
    Drag(start, target);
    ASSERT_EQ(detail.Components.size(), before);
    // Comparing addresses shows that the very same component changed its band, not a copy of it.
    ASSERT_EQ(summary.Components.back().get(), &placed);
    EXPECT_DOUBLE_EQ(placed.Top, 1);

    // A band's lower edge sets its height.
    detailItem = BandItemOf(&detail);
    const QPointF edge(detailItem->AreaOrigin().x() + 110, detailItem->AreaOrigin().y() + detail.Height);
    Drag(edge, edge + QPointF(0, 3.1));
    EXPECT_DOUBLE_EQ(detail.Height, 8);

    // Delete removes the selected component.
    canvas->Select(&placed);
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Delete);
    // Three components are left in the summary, the number it had before the drop. From here on
    // the reference to the placed component must not be used.
    EXPECT_EQ(summary.Components.size(), 3u);
    EXPECT_EQ(TheLayout().FindElement(QStringLiteral("lbl1")), nullptr);
}

TEST_F(ReportDesigner, ThePropertyPanelWritesIntoTheElement)
{
    auto* title = static_cast<StaticText*>(TheLayout().FindElement(QStringLiteral("lblTitle")));
    ASSERT_NE(title, nullptr);
    // The signal is also emitted by hand, so that the panel loads the title for certain before its
    // rows are searched.
    canvas->Select(title);
    emit canvas->SelectionChanged(title);
    auto* panel = designer->findChild<PropertyPanel*>(QStringLiteral("properties"));
    ASSERT_EQ(panel->CurrentElement(), title);
    int row = 0;
    // Rows are found by the tooltip of their first cell, which holds the property's name. If none
    // matches, the row ends up past the last one, the cell has no widget and the assertion below
    // stops the test.
    while (row < panel->rowCount() && panel->item(row, 0)->toolTip() != QLatin1String("Left"))
        ++row;
    auto* left = qobject_cast<QDoubleSpinBox*>(panel->cellWidget(row, 1));
    ASSERT_NE(left, nullptr);
    left->setValue(12.5);
    EXPECT_DOUBLE_EQ(title->Left, 12.5);

    // A name that another element has is refused.
    row = 0;
    while (row < panel->rowCount() && panel->item(row, 0)->toolTip() != QLatin1String("Name"))
        ++row;
    auto* name = qobject_cast<QLineEdit*>(panel->cellWidget(row, 1));
    ASSERT_NE(name, nullptr);
    // Has to be set up before the edit, because the message box of the refusal runs its own event
    // loop and would wait there for an answer.
    kis::test::WhenModal([](QWidget* box) { static_cast<QMessageBox*>(box)->accept(); });
    name->setText(QStringLiteral("dbName"));
    // Setting the text from code does not emit this signal, so the end of the edit is signalled by
    // hand.
    emit name->editingFinished();
    EXPECT_EQ(title->Name, QStringLiteral("lblTitle"));
    // The editor is looked up again, so the test does not rely on the refused edit having left the
    // same widget in the cell.
    name = qobject_cast<QLineEdit*>(panel->cellWidget(row, 1));
    name->setText(QStringLiteral("lblNadpis"));
    emit name->editingFinished();
    EXPECT_EQ(title->Name, QStringLiteral("lblNadpis"));
}

TEST_F(ReportDesigner, PreviewSaveAndCloseFollowTheHost)
{
    designer->SetQueries({{QStringLiteral("Firmy"), QStringLiteral("SELECT *\nFROM GLO_FIRMY")}});
    auto* tabs = designer->findChild<QTabWidget*>(QStringLiteral("tabs"));
    tabs->setCurrentWidget(designer->findChild<QWidget*>(QStringLiteral("tsData")));
    EXPECT_EQ(designer->findChild<QListWidget*>(QStringLiteral("lstQueries"))->item(0)->text(),
              QStringLiteral("Firmy"));
    designer->grab().save(ArtifactPath(QStringLiteral("report-designer-data.png")));

    int prepared = 0;
    // Counts the calls and returns true, which tells the designer that the preview may be shown.
    // Switching to the preview tab must ask the host exactly once.
    designer->OnPreparePreview = [&prepared] { return ++prepared > 0; };
    tabs->setCurrentWidget(designer->findChild<QWidget*>(QStringLiteral("tsPreview")));
    EXPECT_EQ(prepared, 1);
    auto* preview = designer->findChild<PreviewWindow*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());

    tabs->setCurrentWidget(designer->findChild<QWidget*>(QStringLiteral("tsDesign")));
    designer->grab().save(ArtifactPath(QStringLiteral("report-designer.png")));

    int saves = 0;
    // The host answers true for a save that succeeded, and after that the designer no longer
    // counts as modified.
    designer->OnSave = [&saves] { return ++saves > 0; };
    static_cast<StaticText*>(TheLayout().FindElement(QStringLiteral("lblTitle")))->Text =
        QStringLiteral("Jiný");
    // The text was written straight into the layout, past the designer, so the change has to be
    // reported by hand.
    designer->SetModified(true);
    designer->findChild<QAction*>(QStringLiteral("mniFileSave"))->trigger();
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(designer->Modified());

    // A modified design asks before it closes; a refusal keeps it open.
    designer->SetModified(true);
    bool allow = false;
    int asked = 0;
    // The answer is taken from a variable captured by reference, so the same callback refuses the
    // first close and allows the second.
    designer->OnCloseQuery = [&](bool& canClose) {
        ++asked;
        canClose = allow;
    };
    EXPECT_FALSE(designer->close());
    EXPECT_TRUE(designer->isVisible());
    allow = true;
    bool closed = false;
    designer->OnClose = [&closed] { closed = true; };
    EXPECT_TRUE(designer->close());
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(closed);
}

// The host empties the report when the designer closes; the closed designer shows nothing of it
// any more, so what the event loop still does with its page touches no freed component.
TEST_F(ReportDesigner, AClosedDesignerLetsGoOfTheEmptiedReport)
{
    designer->OnClose = [this] { report.ClearTemplate(); };
    EXPECT_TRUE(designer->close());
    QApplication::processEvents();
    // Closing hides the window but the fixture still owns it, so the canvas can be examined here.
    EXPECT_TRUE(canvas->scene()->items().isEmpty());
    EXPECT_EQ(designer->findChild<QTreeWidget*>(QStringLiteral("tvStructure"))->topLevelItemCount(), 0);
}
