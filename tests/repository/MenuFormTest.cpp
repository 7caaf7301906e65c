/*
 * Checks a menu form from outside: what its base menus hold, where its builder methods put items,
 * buttons and tool bars, and what they return when a parent is absent or of the wrong kind. Each
 * test starts from a fresh form that is already shown. It makes named actions, hands them to the
 * builders and reads the outcome back from the Qt widgets by object name. Order on screen is
 * compared as lists of names, so a failure shows the whole menu or bar row at once. The last test
 * saves a picture.
 */
#include "../appframe/FakeCentre.h"
#include "MenuCaptions.h"
#include "RepositoryTestSupport.h"

#include "repository/forms/rps_MenuForm.h"

#include "appframe/runtime/ac_Component.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

using kis::test::FakeCentre;

namespace {

// Texts of a menu's entries, "-" for a separator.
QStringList Entries(const QWidget* menu)
{
    // Takes any widget, so menu bars, menus and tool bars are read alike. The widget must not be
    // null.
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return entries;
}

// Gives one string per row with the names joined by spaces, such as "A B" for two bars side by
// side. It reads real positions, so the window must be laid out before the call.
QStringList BarNames(const QMainWindow& host, Qt::ToolBarArea area)
{
    QStringList rows;
    QString row;
    // Bars of the area ordered by their place: rows top to bottom, left to right.
    QList<QToolBar*> bars;
    for (QToolBar* bar : host.findChildren<QToolBar*>())
        if (host.toolBarArea(bar) == area)
            bars << bar;
    std::sort(bars.begin(), bars.end(), [](const QToolBar* a, const QToolBar* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    int y = -1;
    for (const QToolBar* bar : bars) {
        // A change of y closes the row: with bars at y 0, 0 and 30 the third one stores the first
        // two and starts anew. The -1 stands for "no bar seen yet", so no empty row is stored
        // first.
        if (bar->y() != y && y != -1) {
            rows << row;
            row.clear();
        }
        y = bar->y();
        row += (row.isEmpty() ? QString() : QStringLiteral(" ")) + bar->objectName();
    }
    // No change of y follows the last row, so it is added here; without bars the list stays empty.
    if (!row.isEmpty())
        rows << row;
    return rows;
}

// A window that only builds the base menus, with actions for the builders' tests.
class TBareMenuForm : public TrpsMenuForm
{
public:
    using TrpsMenuForm::TrpsMenuForm;

    // The form is the parent and so owns the action. The object name matters most: Entries reports
    // it, and the form derives the button's name from it, as in "miactSave" for "actSave".
    QAction* NewAction(const char* name)
    {
        auto* action = new QAction(QString::fromLatin1(name), this);
        action->setObjectName(QLatin1String(name));
        return action;
    }
};

class MenuFormTest : public ::testing::Test
{
protected:
    // Members are built in the order of their declaration, so the centre and the main window
    // already exist when the form is created and shown. Keep form declared last.
    MenuFormTest() : form(CreateComponent<TBareMenuForm>(nullptr)) { form->ShowForm(); }

    // The tool bars are laid out in the bar manager's own main window, which is therefore the one
    // to ask for areas and positions.
    QMainWindow& Host() { return form->BarManager()->Host(); }

    FakeCentre centre;
    kis::test::MainWindow main;
    TBareMenuForm* form;
};

TEST_F(MenuFormTest, BaseMenusHoldViewAndHelp)
{
    QMenuBar* bar = form->GetMainMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->objectName(), QStringLiteral("tbMenu"));
    EXPECT_EQ(Entries(bar), (QStringList{"siZobrazeni", "siNapoveda"}));
    auto* view = form->findChild<QMenu*>(QStringLiteral("siZobrazeni"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(kis::test::PlainCaption(view->title()), QStringLiteral("Text of messages.menus.captions.view"));
    // The tool-bar list first, then the base setting, each beginning a group.
    EXPECT_EQ(Entries(view), (QStringList{"BarToolbarsListItem", "-", "actBaseSetting"}));
    EXPECT_EQ(Entries(form->findChild<QMenu*>(QStringLiteral("siNapoveda"))), QStringList{"actHelp"});
    // The button is an object of its own beside the action, found under the action's name with
    // "mi" in front.
    EXPECT_NE(form->findChild<QObject*>(QStringLiteral("miactBaseSetting")), nullptr);
    EXPECT_NE(form->findChild<QStatusBar*>(QStringLiteral("StatusBar")), nullptr);
    EXPECT_TRUE(
        form->BarManager()->Categories().contains(QStringLiteral("Text of messages.menus.categories.help")));
}

TEST_F(MenuFormTest, ItemsGoOnlyWhereTheirParentExists)
{
    QAction* save = form->NewAction("actSave");
    QAction* print = form->NewAction("actPrint");
    form->CreateToolBar(QStringLiteral("Hlavní"), dsTop, 0, -1, false, true);
    // A tool bar is no sub-menu.
    EXPECT_EQ(form->CreateMenuItem(save, QStringLiteral("Hlavní"), -1, false), nullptr);
    // The refused call must leave no button behind, or the name would be taken when the same
    // action is added properly below.
    EXPECT_EQ(form->findChild<QObject*>(QStringLiteral("miactSave")), nullptr);
    EXPECT_EQ(form->CreateToolBarButton(save, QStringLiteral("Neni"), -1, false), nullptr);
    EXPECT_EQ(form->CreateMenuSubItem(QStringLiteral("Pod"), QString(), QStringLiteral("siPod"),
                                      QStringLiteral("siNeni"), -1, false),
              nullptr);

    // Place 1 puts the item after the tool-bar list, and the true begins a group, which gives it a
    // separator of its own. The base setting keeps the separator it had.
    TrpsBarButton* button = form->CreateMenuItem(save, QStringLiteral("siZobrazeni"), 1, true);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->objectName(), QStringLiteral("miactSave"));
    EXPECT_EQ(Entries(form->findChild<QMenu*>(QStringLiteral("siZobrazeni"))),
              (QStringList{"BarToolbarsListItem", "-", "actSave", "-", "actBaseSetting"}));
    // A second menu button of the action is refused by its name.
    EXPECT_THROW(form->CreateMenuItem(save, QStringLiteral("siNapoveda"), -1, false), EacException);
    // Linking reuses the action's button; an action without a button links nothing.
    EXPECT_EQ(form->LinkMenuItem(save, QStringLiteral("siNapoveda"), 0, false), button);
    EXPECT_EQ(Entries(form->findChild<QMenu*>(QStringLiteral("siNapoveda"))),
              (QStringList{"actSave", "actHelp"}));
    // This menu is passed by address, not looked up by name, so it needs no object name and no
    // place in the form.
    QMenu popup;
    EXPECT_EQ(form->LinkPopupMenuItem(print, &popup, -1, false), nullptr);
    // Only after this call has print a button. Its prefix is "pmi" where a main menu's button has
    // "mi".
    EXPECT_NE(form->CreatePopupMenuItem(print, &popup, -1, false), nullptr);
    // The button made for the main menu serves here too, and place 0 puts it before the one just
    // created.
    EXPECT_EQ(form->LinkPopupMenuItem(save, &popup, 0, false), button);
    EXPECT_EQ(Entries(&popup), (QStringList{"actSave", "actPrint"}));
    EXPECT_NE(form->findChild<QObject*>(QStringLiteral("pmiactPrint")), nullptr);
    // The shortcut acts while the focus is in this window only.
    EXPECT_EQ(save->shortcutContext(), Qt::WidgetWithChildrenShortcut);
}

TEST_F(MenuFormTest, ToolBarsTakeTheirRowAndPlace)
{
    // After the side come the row and the place in it, where -1 appends; the last argument is
    // visibility. The top row grows as A, A B, A B C, D A B C and then D A B C E.
    form->CreateToolBar(QStringLiteral("A"), dsTop, 0, -1, false, true);
    form->CreateToolBar(QStringLiteral("B"), dsTop, 0, -1, false, true);
    form->CreateToolBar(QStringLiteral("C"), dsTop, 0, 99, false, true);  // after the last of the row
    form->CreateToolBar(QStringLiteral("D"), dsTop, 0, 0, false, true);   // before the first
    form->CreateToolBar(QStringLiteral("E"), dsTop, -3, -1, false, true); // row 0
    form->CreateToolBar(QStringLiteral("F"), dsTop, 5, -1, false, true);  // a new row
    form->CreateToolBar(QStringLiteral("G"), dsBottom, 0, -1, false, false);
    form->resize(900, 400);
    // Positions are settled by the layout, which needs the pending events to run before BarNames
    // compares them.
    QCoreApplication::processEvents();
    // F asked for row 5 but is simply the second string, as BarNames sees only rows that hold a
    // bar.
    EXPECT_EQ(BarNames(Host(), Qt::TopToolBarArea), (QStringList{"D A B C E", "F"}));
    EXPECT_EQ(Host().toolBarArea(form->findChild<QToolBar*>(QStringLiteral("G"))), Qt::BottomToolBarArea);
    EXPECT_FALSE(form->findChild<QToolBar*>(QStringLiteral("G"))->isVisible());
}

TEST_F(MenuFormTest, CustomItemsAndButtonsOnToolBars)
{
    QToolBar* bar = form->CreateToolBar(QStringLiteral("Hlavní"), dsTop, 0, -1, false, true);
    QAction* refresh = form->NewAction("actRefresh");
    QAction* hidden = form->NewAction("actHidden");
    // The bar is found although the name differs in case, and bsChecked is what makes the action
    // checkable.
    ASSERT_NE(form->CreateToolBarButton(refresh, QStringLiteral("hlavní"), -1, false, bsChecked), nullptr);
    // The last argument hides the button: it is created and returned, yet the bar's entries leave
    // it out.
    ASSERT_NE(form->CreateToolBarButton(hidden, QStringLiteral("Hlavní"), -1, true, bsDefault, false),
              nullptr);
    EXPECT_TRUE(refresh->isCheckable());
    EXPECT_EQ(Entries(bar), QStringList{"actRefresh"});
    TrpsCustomBarItem* first =
        form->CreateCustomItem(TrpsToolbarsListItem::staticMetaObject, QStringLiteral("Vlastní"),
                               QStringLiteral("Hlavní"), QStringLiteral("Panely"), 0);
    TrpsCustomBarItem* second =
        form->CreateCustomItem(TrpsToolbarsListItem::staticMetaObject, QString(), QStringLiteral("Hlavní"),
                               QStringLiteral("Panely"), -1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The name is the class name without its leading T plus a running number, so two items of one
    // class can share a form. The list in the View menu has a fixed name and takes no number.
    EXPECT_EQ(first->objectName(), QStringLiteral("rpsToolbarsListItem1"));
    EXPECT_EQ(second->objectName(), QStringLiteral("rpsToolbarsListItem2"));
    EXPECT_EQ(Entries(bar), (QStringList{"rpsToolbarsListItem1", "actRefresh", "rpsToolbarsListItem2"}));
    EXPECT_TRUE(form->BarManager()->Categories().contains(QStringLiteral("Vlastní")));

    // The View menu lists the tool bars with their state.
    auto* list = form->findChild<TrpsToolbarsListItem*>(QStringLiteral("BarToolbarsListItem"));
    ASSERT_NE(list, nullptr);
    // Emitting the signal by hand lets the list bring itself up to date without opening a popup.
    emit list->menu()->aboutToShow();
    ASSERT_EQ(list->menu()->actions().size(), 1);
    EXPECT_EQ(kis::test::PlainCaption(*list->menu()->actions().front()), QStringLiteral("Hlavní"));
    list->menu()->actions().front()->setChecked(false);
    // Asks whether the bar itself is hidden within its host, whatever the state of the windows
    // around it.
    EXPECT_FALSE(bar->isVisibleTo(&Host()));
}

TEST_F(MenuFormTest, WindowLooksAsAUserExpects)
{
    QAction* save = form->NewAction("actSave");
    // The new text replaces the one NewAction set, while the object name stays and still gives the
    // button its name.
    save->setText(QStringLiteral("&Uložit"));
    save->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogSaveButton));
    form->setWindowTitle(QStringLiteral("Záznamy"));
    form->CreateToolBar(QStringLiteral("Hlavní"), dsTop, 0, -1, false, true);
    form->CreateToolBarButton(save, QStringLiteral("Hlavní"), -1, false);
    form->CreateMenuItem(save, QStringLiteral("siZobrazeni"), -1, false);
    form->StatusBar()->showMessage(QStringLiteral("Záznamů: 0"));
    // The form sits in an MDI sub-window, so that is what gets the size; the main window is made
    // larger to show it whole.
    form->MDISubWindow()->resize(520, 320);
    main.window.resize(700, 450);
    QCoreApplication::processEvents();
    // Only the saving is checked here; the look is left to whoever opens the picture.
    EXPECT_TRUE(kis::test::SaveArtifact(main.window, QStringLiteral("rps-menu-form.png")));
}

} // namespace
