// Several windows open at once, worked by the keys: the window the menu opens takes them, the main
// menu is in their reach from any window, the lists mark what the keys reach and the print preview
// is read by them.
#include "AgendaRoad.h"

#include "ModalDriver.h"

#include "repository/editors/rps_EditForm.h"
#include "repository/lists/rps_GridForm.h"

#include "ui/Grid.h"
#include "ui/GridView.h"
#include "ui/LookupCombo.h"
#include "ui/Mnemonics.h"

#include <QCheckBox>
#include <QGraphicsView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>

using namespace kis::test;

namespace {

// The caption of the main menu's menu that is open now; empty when none is.
QString OpenMainMenu()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    return menu ? kis::ui::PlainCaption(menu->title()) : QString();
}

// Right pressed in the open menus until the menu of the caption opens; the captions passed.
QStringList RightTo(const QString& caption)
{
    QStringList passed{OpenMainMenu()};
    while (passed.last() != caption && passed.size() < 20 && QApplication::activePopupWidget()) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        passed << OpenMainMenu();
    }
    return passed;
}

} // namespace

// The list the menu opens comes to the front and takes the keys, whatever the state of the others:
// Insert there opens a new record of that list, not of the one behind it. NOVAK works in the firms'
// list maximized, opens the exchanges, opens them again as a box has just closed (a second window
// of them), and the municipalities while those are minimized.
TEST_F(AgendaRoad, AWindowOpenedFromTheMenuComesToTheFrontAndTakesTheKeys)
{
    const auto billing = BillFirmsCalls();
    Start(QStringLiteral("NOVAK"), NovakPassword);
    ASSERT_FALSE(HasFatalFailure());
    const auto opensInFront = [this](const char* module, const char* list, const char* editor) {
        TrpsGridForm* opened = OpenList(module, list);
        ASSERT_NE(opened, nullptr);
        EXPECT_FALSE(opened->MDISubWindow()->isMinimized());
        EXPECT_TRUE(opened->isAncestorOf(QApplication::focusWidget()))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "");
        QTest::keyClick(Focused(), Qt::Key_Insert);
        auto* record = qobject_cast<TrpsEditForm*>(Front());
        ASSERT_NE(record, nullptr) << shown.texts.join(u'\n').toStdString();
        EXPECT_STREQ(record->metaObject()->className(), editor);
        Close(record);
        EXPECT_EQ(Front(), static_cast<QWidget*>(opened));
    };
    TrpsGridForm* firms = OpenList("globalni", "TGloGridFirmy");
    ASSERT_NE(firms, nullptr);
    firms->MDISubWindow()->showMaximized();
    FocusOn(firms->GridTV());
    {
        SCOPED_TRACE("a list maximized");
        opensInFront("telefony", "TTelGridUstredny", "TTelEditUstredny");
    }
    {
        SCOPED_TRACE("a second window, a box closed");
        // The box has just closed, and the main window has not yet heard that it is in front again.
        QWidget box;
        box.show();
        box.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        QAction* exchanges = MenuItem("telefony", "TTelGridUstredny");
        ASSERT_NE(exchanges, nullptr);
        exchanges->trigger();
        box.close();
        Activate();
        auto* second = qobject_cast<TrpsGridForm*>(Front());
        ASSERT_NE(second, nullptr);
        EXPECT_STREQ(second->metaObject()->className(), "TTelGridUstredny");
        EXPECT_TRUE(second->isAncestorOf(QApplication::focusWidget()));
        second->MDISubWindow()->showMinimized();
    }
    {
        SCOPED_TRACE("another minimized");
        opensInFront("globalni", "TGloGridObce", "TGloEditObce");
    }
    EXPECT_EQ(shown.texts, QStringList());
}

// The work-record editor keeps the letters O, A and V for its own fields; F10 and the arrows open
// the main menu's "Okna" all the same, and Alt pressed alone its "Evidence vozidel", whose first
// item Enter opens. (NOVAK may not approve: the editor's "Schváleno" is not offered to him.)
TEST_F(AgendaRoad, F10AndAltAloneOpenTheMainMenuWhateverLettersTheWindowHolds)
{
    TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridWorkreports");
    ASSERT_NE(list, nullptr);
    TrpsEditForm* editor = NewRecord(*list);
    ASSERT_NE(editor, nullptr);
    // He may not approve records: the editor does not offer it.
    EXPECT_FALSE(Control<QCheckBox>(editor, "chbSchvaleno")->isEnabled());
    FocusOn(Control<QWidget>(editor, "edPopis"));

    QTest::keyClick(Focused(), Qt::Key_F10);
    EXPECT_FALSE(OpenMainMenu().isEmpty());
    EXPECT_EQ(RightTo(QStringLiteral("Okna")).last(), QStringLiteral("Okna"));
    // Escape closes the menus.
    for (int menus = 0; menus < 3 && QApplication::activePopupWidget(); ++menus) {
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Front(), static_cast<QWidget*>(editor));

    FocusOn(Control<QWidget>(editor, "edPopis"));
    QTest::keyPress(Focused(), Qt::Key_Alt);
    QTest::keyRelease(Focused(), Qt::Key_Alt);
    const QStringList passed = RightTo(QStringLiteral("Evidence vozidel"));
    ASSERT_EQ(passed.last(), QStringLiteral("Evidence vozidel")) << passed.join(u'|').toStdString();
    auto* vehicles = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QTest::keyClick(vehicles, Qt::Key_Down);
    QTest::keyClick(vehicles, Qt::Key_Return);
    QCoreApplication::processEvents();
    QWidget* opened = Front();
    EXPECT_NE(opened, static_cast<QWidget*>(editor));
    EXPECT_NE(qobject_cast<TrpsGridForm*>(opened), nullptr) << shown.texts.join(u'\n').toStdString();
    EXPECT_EQ(shown.texts, QStringList());
    Close(editor);
}

// In NOVAK's work records Ctrl+Home goes to the first row and marks it alone: Ctrl+Del then asks
// about that one record. The list's print preview is read to its last line by the keys.
TEST_F(AgendaRoad, CtrlHomeMarksOneRowAndThePreviewIsReadToItsEndByTheKeys)
{
    TrpsGridForm* list = OpenAsWorker("workreports", "TVprGridWorkreports");
    ASSERT_NE(list, nullptr);
    // Two records of his own, so that there is a row to leave.
    for (int record = 0; record < 2; ++record) {
        TrpsEditForm* editor = NewRecord(*list);
        ASSERT_NE(editor, nullptr);
        Choose(Control<kis::ui::LookupCombo>(editor, "cbUtvar"), QStringLiteral("VYR"));
        Type(Control<QWidget>(editor, "edPocetHodin"), QStringLiteral("2"));
        ASSERT_GT(SaveNew(*editor), 0);
        Close(editor);
    }
    window->MdiArea()->setActiveSubWindow(list->MDISubWindow());
    list->RefreshData();
    kis::ui::Grid& grid = *list->Grid();
    ASSERT_GE(grid.RecordCount(), 2);
    FocusOn(grid.View());
    QTest::keyClick(Focused(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Focused(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(grid.SelectedCount(), 1);
    EXPECT_EQ(grid.SelectedSourceRows(), std::vector<int>{grid.FocusedSourceRow()});
    QStringList asked;
    {
        DialogAnswers no([&asked](const QString& text) {
            asked << text;
            return QStringLiteral("No");
        });
        QTest::keyClick(Focused(), Qt::Key_Delete, Qt::ControlModifier);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(asked.size(), 1);
    EXPECT_FALSE(asked.first().contains(QStringLiteral("označené"))) << asked.first().toStdString();
    Activate();

    int last = -1;
    int end = -2;
    WhenModal([&last, &end](QWidget* preview) {
        auto* page = preview->findChild<QGraphicsView*>();
        ASSERT_NE(page, nullptr);
        // The page holds the preview's keys.
        EXPECT_EQ(preview->focusWidget(), page);
        QTest::keyClick(page, Qt::Key_End);
        last = page->verticalScrollBar()->value();
        end = page->verticalScrollBar()->maximum();
        preview->close();
    });
    QTest::keyClick(Focused(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([] { return pendingModalSteps == 0; }, 5000));
    EXPECT_EQ(last, end);
    EXPECT_EQ(shown.texts, QStringList());
}
