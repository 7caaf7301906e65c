/*
 * Drives the program's windows by simulated mouse and keyboard input and reads back what they show
 * and what the database holds. The input helpers build on one another: a window is brought to the
 * front, a control gets the focus, and keys go to the widget that holds it. Events are processed
 * after most steps so that the program reacts before the next one. Grid helpers address cells by
 * source row and field name, and they move the grid's current row as they work. Stored values are
 * read over a separate connection, so they show committed data and not what an editor still holds.
 */
#include "AgendaRoad.h"

#include "Artifacts.h"
#include "RoadMachine.h"

#include "data/DataSet.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "ui/FlowToolBar.h"
#include "ui/Grid.h"
#include "ui/GridHeader.h"
#include "ui/GridView.h"
#include "ui/LookupCombo.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

namespace kis::test {

namespace {

// The machine these roads run on.
const bool machine = UseRoadMachine(KIS_ROAD_SCREEN);

} // namespace

QList<QStringList> StoredRows(const QString& database, const QString& sql)
{
    kis::fb::Attachment company;
    company.Attach(FirebirdServer::Shared().Params(database));
    kis::fb::Transaction transaction(company);
    transaction.Start();
    // The select runs in its own attachment and transaction, so a change the program has not
    // committed yet is not in the result.
    kis::fb::Statement select(company, transaction, sql);
    select.Execute();
    QList<QStringList> rows;
    while (select.Fetch()) {
        QStringList values;
        for (int column = 0; column < select.ColumnCount(); ++column)
            values << (select.Value(column).IsEmptyOrNull() ? QString() : select.Value(column).AsString());
        rows << values;
    }
    return rows;
}

QString Stored(const QString& database, const QString& sql)
{
    // No row, a null and an empty text all come back as an empty string; use StoredRows where the
    // difference matters.
    const QList<QStringList> rows = StoredRows(database, sql);
    return rows.isEmpty() || rows.first().isEmpty() ? QString() : rows.first().first();
}

QWidget* Focused()
{
    QWidget* focused = QApplication::focusWidget();
    // The failure is recorded but the helper goes on: it tries the active window, then the first
    // top-level widget. The result is null only when the application has no top-level widget.
    EXPECT_NE(focused, nullptr);
    if (focused == nullptr)
        focused = QApplication::activeWindow();
    if (focused == nullptr && !QApplication::topLevelWidgets().isEmpty())
        focused = QApplication::topLevelWidgets().constFirst();
    return focused;
}

void BringToFront(QWidget* control)
{
    if (control->window()->isActiveWindow())
        return;
    control->window()->activateWindow();
    // Activation is up to the window system and arrives later, so the helper waits for it before
    // input is sent.
    EXPECT_TRUE(QTest::qWaitForWindowActive(control->window()));
}

void FocusOn(QWidget* control)
{
    BringToFront(control);
    control->setFocus(Qt::MouseFocusReason);
    // A composite control may pass the focus to a child, such as a spin box to its line edit, so a
    // focused descendant or ancestor counts as well as the control itself.
    const auto holds = [control] {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr &&
               (focused == control || control->isAncestorOf(focused) || focused->isAncestorOf(control));
    };
    EXPECT_TRUE(QTest::qWaitFor(holds, 5000)) << control->objectName().toStdString();
}

void ClickInto(QWidget* control)
{
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    // In a spin box the click is aimed at the inner line edit, away from the arrow buttons.
    QWidget* target = control;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        target = spin->findChild<QLineEdit*>();
    BringToFront(target);
    // The click lands at most 12 pixels from the left edge, and in the middle of narrower
    // controls: a width of 100 gives 12, a width of 16 gives 8.
    QTest::mouseClick(target, Qt::LeftButton, {},
                      QPoint(std::min(12, target->width() / 2), target->height() / 2));
    QCoreApplication::processEvents();
}

void ClickMiddle(QWidget* field)
{
    ASSERT_NE(field, nullptr);
    BringToFront(field);
    const QPoint middle = field->rect().center();
    // childAt finds the innermost visible child at that point, or null when the field has none
    // there; then the field takes the click itself. The point is translated into the target's
    // coordinates.
    QWidget* hit = field->childAt(middle);
    QWidget* target = hit ? hit : field;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(field, middle));
    QCoreApplication::processEvents();
}

void Type(QWidget* control, const QString& text)
{
    ClickInto(control);
    // The receiver is looked up after the click, as the focus may sit in a child of the control.
    // It is kept for all the keys, so the text and the closing Tab reach the same widget.
    QWidget* keys = Focused();
    QTest::keyClick(keys, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(keys, Qt::Key_Delete);
    QTest::keyClicks(keys, text);
    QTest::keyClick(keys, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

void Choose(kis::ui::LookupCombo* lookup, const QString& letters)
{
    ASSERT_NE(lookup, nullptr);
    ClickInto(lookup->Combo());
    QAbstractItemView* list = lookup->Combo()->view();
    // The click may have opened the list already; Alt+Down is sent only when it has not.
    if (!list->isVisible()) {
        QTest::keyClick(lookup->Combo(), Qt::Key_Down, Qt::AltModifier);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(list->isVisible()) << lookup->objectName().toStdString();
    // The letters go to the list in quick succession, so that its keyboard search joins them into
    // one prefix.
    QTest::keyClicks(list, letters);
    QTest::keyClick(list, Qt::Key_Return);
    QCoreApplication::processEvents();
    // This proves that some item was taken, not which one.
    EXPECT_FALSE(lookup->EditValue().isNull())
        << lookup->objectName().toStdString() << " " << letters.toStdString();
}

QString TextOf(QWidget* window, const char* name)
{
    QWidget* control = Control<QWidget>(window, name);
    // Date and number editors are spin boxes, not line edits, and their text includes any prefix
    // or suffix. Other kinds of control give an empty string.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        return spin->text();
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text();
    return {};
}

kis::ui::Grid* GridWith(QWidget* window, const QString& field)
{
    // Hidden grids are skipped, and the first visible one with the field wins.
    for (auto* grid : window->findChildren<kis::ui::Grid*>())
        if (grid->isVisible() && grid->ColumnOfField(field) >= 0)
            return grid;
    ADD_FAILURE() << "no grid of " << field.toStdString();
    return nullptr;
}

QString CellText(kis::ui::Grid& grid, int sourceRow, const QString& field)
{
    // A sorted or filtered view can number its rows differently from the source, so the row is
    // made current and the cell is read beside the current index. The focused row stays changed
    // afterwards.
    grid.SetFocusedSourceRow(sourceRow);
    const QModelIndex current = grid.View()->currentIndex();
    return current.sibling(current.row(), grid.ColumnOfField(field)).data().toString();
}

kis::ui::LookupCombo* OpenCellList(kis::ui::Grid& grid, int sourceRow, const QString& field)
{
    FocusOn(grid.View());
    grid.SetFocusedSourceRow(sourceRow);
    const QModelIndex current = grid.View()->currentIndex();
    // Only the column changes here; F2 then acts on the current cell.
    grid.View()->setCurrentIndex(current.sibling(current.row(), grid.ColumnOfField(field)));
    QTest::keyClick(grid.View(), Qt::Key_F2);
    QCoreApplication::processEvents();
    // An editor closed earlier may still await deletion, so only a visible one counts.
    for (auto* editor : grid.View()->viewport()->findChildren<kis::ui::LookupCombo*>())
        if (editor->isVisible())
            return editor;
    ADD_FAILURE() << "no list in the cell of " << field.toStdString();
    return nullptr;
}

void TypeCell(kis::ui::Grid& grid, int sourceRow, const QString& field, const QString& text)
{
    FocusOn(grid.View());
    grid.SetFocusedSourceRow(sourceRow);
    const QModelIndex current = grid.View()->currentIndex();
    grid.View()->setCurrentIndex(current.sibling(current.row(), grid.ColumnOfField(field)));
    QCoreApplication::processEvents();
    // The receiver is asked for before each character because the first one opens the editor,
    // which takes the focus. For "12" the grid gets the 1 and the editor gets the 2.
    for (const QChar character : text) {
        QTest::keyClicks(Focused(), QString(character));
        QCoreApplication::processEvents();
    }
    QTest::keyClick(Focused(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

void PickUnitCells(kis::ui::Grid& grid, int sourceRow)
{
    // The unit is picked before the item, since the item belongs to a unit. A cell without a list
    // ends the loop.
    for (const auto& [field, letters] :
         {std::pair{"ID_UTVARU", "VYR"}, std::pair{"ID_POLOZKY_UTVARU", "R"}}) {
        kis::ui::LookupCombo* cell = OpenCellList(grid, sourceRow, QLatin1String(field));
        ASSERT_NE(cell, nullptr) << field;
        Choose(cell, QLatin1String(letters));
        // The Return inside Choose goes to the open list; this one goes to the cell's combo,
        // before the next cell is opened.
        QTest::keyClick(cell->Combo(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
}

void ExpectLettersOfTheirOwn(QWidget& menuOrBar)
{
    // Menus that fill or change their items on opening do so on this signal; a menu bar has no
    // such step.
    if (auto* menu = qobject_cast<QMenu*>(&menuOrBar))
        emit menu->aboutToShow();
    // Each call has its own set, so the same letter may appear in two different menus but not
    // twice in one.
    QSet<QChar> letters;
    for (const QAction* item : menuOrBar.actions()) {
        if (item->isSeparator() || !item->isVisible())
            continue;
        const QChar letter = kis::ui::MnemonicOf(item->text());
        EXPECT_FALSE(letter.isNull())
            << menuOrBar.objectName().toStdString() << ": " << item->text().toStdString();
        EXPECT_FALSE(letters.contains(letter))
            << menuOrBar.objectName().toStdString() << ": " << item->text().toStdString();
        letters << letter;
        if (item->menu())
            ExpectLettersOfTheirOwn(*item->menu());
    }
}

testing::AssertionResult TabReaches(QWidget* control)
{
    QStringList passed;
    // The limit of 60 presses ends the walk when the focus circles without meeting the control; it
    // also ends when nothing has the focus.
    for (int i = 0; i < 60 && QApplication::focusWidget(); ++i) {
        if (QApplication::focusWidget() == control)
            return testing::AssertionSuccess();
        passed << QApplication::focusWidget()->objectName() + u'/' +
                      QLatin1String(QApplication::focusWidget()->metaObject()->className());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // The last press may have reached the control after the loop's final check.
    if (QApplication::focusWidget() == control)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << passed.join(u' ').toStdString();
}

testing::AssertionResult CaptionWhole(kis::ui::Grid& grid, const char* field)
{
    const int column = grid.ColumnOfField(QLatin1String(field));
    if (column < 0)
        return testing::AssertionFailure() << "no column " << field;
    const QString caption = grid.Column(column).Title();
    const kis::ui::GridHeader& header = *grid.Header();
    // Text that fits comes back unchanged, while text too wide for the room ends in an ellipsis,
    // so comparing it with the caption tells whether it is whole.
    const QString shown =
        header.fontMetrics().elidedText(caption, Qt::ElideRight, header.CaptionRoom(column));
    if (shown == caption)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << field << " shows \"" << shown.toStdString() << "\" in "
                                       << header.sectionSize(column) << " pixels";
}

QStringList UnseenBarControls(QWidget* window)
{
    QStringList unseen;
    const auto check = [&](QWidget* control, const QString& name) {
        // The control's area is measured in the window's coordinates; one cut off by even a pixel
        // counts as unseen.
        const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!control->isVisible() || !window->rect().contains(area))
            unseen << name;
    };
    // Going through the actions finds buttons the bar has hidden for lack of room, while actions
    // hidden on purpose and separators are left out.
    for (QToolBar* bar : window->findChildren<QToolBar*>())
        if (bar->isVisible())
            for (QAction* action : bar->actions())
                if (action->isVisible() && !action->isSeparator())
                    if (QWidget* control = bar->widgetForAction(action))
                        check(control, bar->objectName() + u'/' + action->iconText());
    // Here the buttons themselves are checked, so any hidden button of a visible bar is reported.
    for (auto* bar : window->findChildren<kis::ui::FlowToolBar*>())
        if (bar->isVisible())
            for (QToolButton* button : bar->findChildren<QToolButton*>())
                check(button, bar->objectName() + u'/' + button->text());
    return unseen;
}

QStringList Click(QWidget* window, const char* action)
{
    auto* button = window->findChild<QAction*>(QLatin1String(action));
    EXPECT_TRUE(button && button->isEnabled()) << action;
    // The answers must exist before the trigger, because a message box can run its own event loop
    // and hold trigger until it is closed.
    DialogAnswers answers;
    if (button)
        button->trigger();
    QCoreApplication::processEvents();
    return answers.texts;
}

QStringList Refused(QWidget* control, const QString& text)
{
    // Created before the typing, since the refusal comes when Tab leaves the control inside Type.
    // An empty result means that no message was caught.
    DialogAnswers answers;
    Type(control, text);
    return answers.texts;
}

} // namespace kis::test
