/*
 * Paints and steers a tree of data, group and group footer rows, adding pinned columns, a footer
 * strip, cell editing and incremental search to QTreeView. drawRow chooses the painting by
 * RowKindRole; a data row is painted by the base class, then its current cell, then the pinned
 * cells on top. The header knows where pinned columns stand, and visualRect, indexAt and scrollTo
 * ask it through Pins, so that clicks, editors and scrolling agree with what is painted. Moves
 * between cells rest on NextCell, in and out of an editor, while the search rests on Find and
 * Show.
 */
#include "GridView.h"

#include "GridHeader.h"
#include "GridRoles.h"
#include "GroupingProxy.h"
#include "Texts.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

namespace kis::ui {

GridView::GridView(QWidget* parent) : QTreeView(parent), m_noData(Texts::NoData())
{
    // The view takes one row's height for the others too, so a delegate that asks for more in some
    // rows does not get it.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Until other triggers are set, edit() with EditKeyPressed, as keyPressEvent calls it, opens
    // no new editor.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    setItemsExpandable(true);
    // The base class then keeps no branch space beside top-level rows; drawRow makes room for the
    // group marks itself.
    setRootIsDecorated(false);
    setIndentation(16);
    setSortingEnabled(false);
    setAlternatingRowColors(false);
}

void GridView::SetNoDataText(const QString& text)
{
    m_noData = text;
    viewport()->update();
}

// The footer must not be null, as it is used at once. A change of parent hides a widget and
// updateGeometries gives a hidden one no room, so the footer gets its strip after it is shown and
// the geometries are updated again.
void GridView::SetFooterWidget(QWidget* footer)
{
    m_footer = footer;
    footer->setParent(this);
    // Its cells stand under the header's sections, which move when the rows scroll sideways.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer, qOverload<>(&QWidget::update));
    updateGeometries();
}

// The base class sets the viewport's margins for its header, so the room for the footer is added
// after it has run.
void GridView::updateGeometries()
{
    QTreeView::updateGeometries();
    const int height = m_footer && !m_footer->isHidden() ? m_footer->sizeHint().height() : 0;
    const QMargins margins = viewportMargins();
    // Margins that already stand are left alone, because setting them lays out the viewport again
    // and can lead back here.
    if (margins.bottom() != height)
        setViewportMargins(margins.left(), margins.top(), margins.right(), height);
    if (m_footer && height > 0) {
        // Read after the margins are set, when the viewport is already shorter. bottom() is the
        // last row of pixels, hence the + 1: a viewport at 24 and 300 high has its bottom at 323,
        // and the footer starts at 324.
        const QRect rows = viewport()->geometry();
        m_footer->setGeometry(rows.left(), rows.bottom() + 1, rows.width(), height);
    }
}

// Null when the header is of another type or pins nothing; the callers then keep to what QTreeView
// does.
const GridHeader* GridView::Pins() const
{
    const auto* pins = qobject_cast<const GridHeader*>(header());
    return pins && pins->HasPinnedColumns() ? pins : nullptr;
}

QRect GridView::visualRect(const QModelIndex& index) const
{
    const QRect rect = QTreeView::visualRect(index);
    const GridHeader* pins = Pins();
    if (!pins || !rect.isValid() || !pins->IsPinned(index.column()))
        return rect;
    // Moves the rectangle from where the column would have scrolled to where it is shown. A column
    // pinned at 0 whose scrolled position is -120 is shifted by 120.
    return rect.translated(
        pins->SectionShownPosition(index.column()) - columnViewportPosition(index.column()), 0);
}

QModelIndex GridView::indexAt(const QPoint& point) const
{
    const QModelIndex index = QTreeView::indexAt(point);
    const GridHeader* pins = Pins();
    if (!pins || !index.isValid())
        return index;
    // The base class finds the right row, but under a pinned cell it names the column scrolled
    // beneath it. The header tells which column is seen there.
    const int column = pins->LogicalIndexShownAt(point.x());
    return pins->IsPinned(column) ? index.siblingAtColumn(column) : index;
}

// The base class does the vertical scrolling but counts the whole viewport as free to show a cell.
// The sideways position is therefore put right afterwards for the strips the pinned columns cover.
void GridView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QScrollBar& sideways = *horizontalScrollBar();
    const int before = sideways.value();
    QTreeView::scrollTo(index, hint);
    const GridHeader* pins = Pins();
    if (!pins || !index.isValid())
        return;
    // A pinned cell is in view wherever the rows stand; another one scrolls in between them.
    if (pins->IsPinned(index.column())) {
        sideways.setValue(before);
        return;
    }
    const int left = columnViewportPosition(index.column());
    const int right = left + columnWidth(index.column());
    // With 100 pinned on the left, a cell at 60 to 140 moves the bar back by 40. In a viewport of
    // 500 with 80 pinned on the right, the free part ends at 420: a cell at 380 to 460 moves the
    // bar on by 40. A cell at 150 to 600 does not fit, so it moves by 50, not 180, and its left
    // edge stays in view.
    const int from = pins->PinnedLeftWidth();
    const int to = viewport()->width() - pins->PinnedRightWidth();
    if (left < from)
        sideways.setValue(sideways.value() - (from - left));
    else if (right > to)
        sideways.setValue(sideways.value() + std::min(right - to, left - from));
}

void GridView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    if (dx == 0 || !Pins())
        return;
    // What moved sideways was shifted as pixels, the pinned cells and their captions with it.
    viewport()->update();
    header()->viewport()->update();
    // Editors were shifted with the rest; this puts them back at what visualRect gives, which
    // matters for one open in a pinned cell.
    updateEditorGeometries();
}

// Has to run after the row's other cells, since it covers whatever has scrolled beneath the pinned
// ones.
void GridView::DrawPinnedCells(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const GridHeader* pins = Pins();
    if (!pins)
        return;
    for (const int column : pins->PinnedColumns()) {
        // The pinned list may name a column that is hidden or that the header does not have; it is
        // passed over.
        if (column < 0 || column >= header()->count() || isColumnHidden(column))
            continue;
        const QModelIndex cell = index.siblingAtColumn(column);
        QStyleOptionViewItem cellOption = option;
        cellOption.rect = QRect(pins->SectionShownPosition(column), option.rect.top(), columnWidth(column),
                                option.rect.height());
        // Even without a cell the place is filled, or the scrolled cells would show through.
        if (cell.isValid())
            DrawCell(painter, cellOption, cell);
        else
            painter->fillRect(cellOption.rect, cellOption.palette.base());
    }
    // The edges of the pinned cells, over which the others scroll.
    painter->save();
    painter->setPen(palette().mid().color());
    if (const int left = pins->PinnedLeftWidth(); left > 0)
        painter->drawLine(left - 1, option.rect.top(), left - 1, option.rect.bottom());
    // When all columns fit into the viewport nothing scrolls under the right-hand ones, and no
    // edge is drawn.
    if (const int right = pins->PinnedRightWidth(); right > 0 && header()->length() > viewport()->width())
        painter->drawLine(viewport()->width() - right, option.rect.top(), viewport()->width() - right,
                          option.rect.bottom());
    painter->restore();
}

// Data is 0 in RowKind, and a missing role also reads as 0, so rows of a model that does not
// answer RowKindRole count as data rows.
bool GridView::IsCurrentCell(const QModelIndex& index) const
{
    return EditsCells() && index.isValid() && index == currentIndex() &&
           RowKind(index.data(RowKindRole).toInt()) == RowKind::Data;
}

// Works on its own copy of the option, so the flags set here do not reach the row's next cells.
void GridView::DrawCell(QPainter* painter, QStyleOptionViewItem option, const QModelIndex& cell) const
{
    const bool current = IsCurrentCell(cell);
    // The current cell is drawn as not selected, so that it differs from the rest of its selected
    // row.
    option.state.setFlag(QStyle::State_Selected,
                         !current && selectionModel() && selectionModel()->isSelected(cell));
    option.state.setFlag(QStyle::State_HasFocus, current && (hasFocus() || viewport()->hasFocus()));
    // The base class has already painted here, so its traces are covered before the delegate
    // draws.
    painter->fillRect(option.rect, option.palette.base());
    itemDelegateForIndex(cell)->paint(painter, option, cell);
    if (!current)
        return;
    // Framed in the selection's colour, the cell stands out of its chosen row.
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
    painter->setBrush(Qt::NoBrush);
    // A pen 2 wide paints 1 to either side of its path. Moved in by 1, the frame of a cell from 0
    // to 100 runs along 1 and 99 and stays inside the cell.
    painter->drawRect(QRectF(option.rect).adjusted(1, 1, -1, -1));
    painter->restore();
}

void GridView::DrawCurrentCell(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const QModelIndex current = currentIndex();
    // index may be any cell of the row being drawn, so the row is compared through its sibling in
    // the current column.
    if (!current.isValid() || index.siblingAtColumn(current.column()) != current || !IsCurrentCell(current) ||
        isColumnHidden(current.column()))
        return;
    // A pinned current cell is left to DrawPinnedCells, which frames it through DrawCell at its
    // pinned place.
    const GridHeader* pins = Pins();
    if (pins && pins->IsPinned(current.column()))
        return;
    QStyleOptionViewItem cellOption = option;
    cellOption.rect = QRect(columnViewportPosition(current.column()), option.rect.top(),
                            columnWidth(current.column()), option.rect.height());
    DrawCell(painter, cellOption, current);
}

// The order counts: the current cell may be partly scrolled under a pinned column, so the pinned
// cells come last and cover it.
void GridView::DrawDataRow(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    DrawCurrentCell(painter, option, index);
    DrawPinnedCells(painter, option, index);
}

// Null when the model is not a GroupingProxy; the search methods check for that.
GroupingProxy* GridView::Groups() const
{
    return qobject_cast<GroupingProxy*>(model());
}

// drawRow calls emphasis for every data row it paints, so it should be quick. An empty function
// turns the emphasis off.
void GridView::SetRowEmphasis(RowEmphasis emphasis, const QColor& background, const QColor& text,
                              const QColor& selectedText)
{
    m_emphasis = std::move(emphasis);
    m_emphasisBackground = background;
    m_emphasisText = text;
    m_emphasisSelectedText = selectedText;
    viewport()->update();
}

void GridView::drawRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const auto kind = RowKind(index.data(RowKindRole).toInt());
    if (kind == RowKind::Data) {
        if (!m_emphasis || !m_emphasis(index)) {
            DrawDataRow(painter, option, index);
            return;
        }
        QStyleOptionViewItem emphasised = option;
        // DrawCell fills with Base, so the colour set here also reaches the pinned cells and the
        // current one.
        emphasised.palette.setColor(QPalette::Base, m_emphasisBackground);
        emphasised.palette.setColor(QPalette::AlternateBase, m_emphasisBackground);
        emphasised.palette.setColor(QPalette::Text, m_emphasisText);
        emphasised.palette.setColor(QPalette::HighlightedText, m_emphasisSelectedText);
        painter->fillRect(option.rect, m_emphasisBackground);
        DrawDataRow(painter, emphasised, index);
        return;
    }
    // darker(100) leaves a colour as it is: group footers take the alternate base itself, group
    // rows a slightly darker shade.
    const QColor shade = palette().color(QPalette::AlternateBase).darker(kind == RowKind::Group ? 104 : 100);
    if (kind == RowKind::GroupFooter) {
        painter->fillRect(option.rect, shade);
        QTreeView::drawRow(painter, option, index);
        DrawPinnedCells(painter, option, index);
        return;
    }
    // A group row: its branch mark, then its text across every column.
    const bool selected = selectionModel() && selectionModel()->isSelected(index);
    painter->fillRect(option.rect, selected ? palette().highlight().color() : shade);
    const int level = index.data(GroupLevelRole).toInt();
    // treePosition() is -1 unless a column was set for the tree; column 0 is taken then.
    const int left = columnViewportPosition(std::max(0, treePosition()));
    // With an indentation of 16, a group at level 0 gets 16 for its mark and one at level 2 gets
    // 48.
    const int branchWidth = indentation() * (level + 1);
    const QRect branches(left, option.rect.top(), branchWidth, option.rect.height());
    drawBranches(painter, branches, index);
    QFont font = option.font;
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(selected ? palette().highlightedText().color() : palette().text().color());
    // The text leaves 4 free at both ends. With the mark ending at 47 in a viewport of 500 it
    // starts at 51, is 445 wide and ends at 496.
    const QRect text(branches.right() + 4, option.rect.top(), viewport()->width() - branches.right() - 8,
                     option.rect.height());
    painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, index.siblingAtColumn(0).data().toString());
    painter->setPen(palette().mid().color());
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
}

// The text is drawn when there are no rows or no model at all; an empty m_noData turns it off.
void GridView::paintEvent(QPaintEvent* event)
{
    QTreeView::paintEvent(event);
    if ((model() && model()->rowCount() > 0) || m_noData.isEmpty())
        return;
    QPainter painter(viewport());
    painter.setPen(palette().placeholderText().color());
    painter.drawText(viewport()->rect().adjusted(0, 12, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_noData);
}

// Setting the state it already has emits nothing. A real switch drops the typed text, and
// listeners hear of the switch first, then of the empty text.
void GridView::SetIncrementalSearch(bool on)
{
    if (on == m_incrementalSearch)
        return;
    m_incrementalSearch = on;
    m_search.clear();
    emit IncrementalSearchSwitched(on);
    emit SearchChanged(m_search);
}

// The base class's own search is never called, so typing does nothing while incremental search is
// off. With "ab" typed so far and "c" added, "abc" is looked for; if no row starts with it,
// m_search stays "ab" and no signal goes out.
void GridView::keyboardSearch(const QString& search)
{
    if (!m_incrementalSearch || search.isEmpty())
        return;
    if (Groups())
        Groups()->ExposeAll();
    const QString wanted = m_search + search;
    const QModelIndex found = Find(wanted);
    if (!found.isValid())
        return; // a key that matches nothing is not taken
    m_search = wanted;
    Show(found);
    emit SearchChanged(m_search);
}

// The search takes Escape and Backspace before the base class sees them. Backspace on an empty
// search text is not taken and goes on to it.
void GridView::keyPressEvent(QKeyEvent* event)
{
    if (m_incrementalSearch && event->key() == Qt::Key_Escape) {
        SetIncrementalSearch(false);
        event->accept();
        return;
    }
    if (m_incrementalSearch && event->key() == Qt::Key_Backspace && !m_search.isEmpty()) {
        m_search.chop(1);
        // The empty text would match any row, so deleting the last letter leaves the current row
        // where it is.
        if (const QModelIndex found = Find(m_search); found.isValid() && !m_search.isEmpty())
            Show(found);
        emit SearchChanged(m_search);
        event->accept();
        return;
    }
    // Alt+Down opens the list of a cell that has one, as it opens a combo box's.
    if (event->key() == Qt::Key_Down && (event->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier &&
        state() != EditingState && currentIndex().isValid() && edit(currentIndex(), EditKeyPressed, event)) {
        // The focus may be in a part of the editor, so its parents are searched too. Stopping at
        // the viewport keeps a combo box outside the cells from opening.
        for (QWidget* editor = QApplication::focusWidget(); editor && editor != viewport();
             editor = editor->parentWidget())
            if (auto* combo = qobject_cast<QComboBox*>(editor)) {
                combo->showPopup();
                break;
            }
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool GridView::focusNextPrevChild(bool next)
{
    // Tab walks the cells of a grid that edits them, and leaves it past the last one.
    if (EditsCells() && hasFocus())
        if (const QModelIndex cell = NextCell(currentIndex(), next, true); cell.isValid()) {
            setCurrentIndex(cell);
            return true;
        }
    return QTreeView::focusNextPrevChild(next);
}

// Reopening an editor does no harm: Qt keeps an event filter installed twice on one object just
// once.
bool GridView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTreeView::edit(index, trigger, event))
        return false;
    // The arrows of the editor that opened (it has the focus now) are watched.
    if (QWidget* focus = QApplication::focusWidget(); focus && viewport()->isAncestorOf(focus))
        focus->installEventFilter(this);
    return true;
}

// Tells whether an arrow has nothing left to do in the editor. In "120" with nothing selected,
// Right leaves from position 3 and Left from 0. With the whole text selected, as before typing
// over it, both leave; with a part selected neither does. A combo box without a text field has no
// cursor to move.
bool GridView::ArrowLeavesEditor(const QWidget& focus, bool right)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(&focus)) {
        if (line->hasSelectedText())
            return line->selectedText() == line->text();
        return line->cursorPosition() == (right ? line->text().size() : 0);
    }
    const auto* combo = qobject_cast<const QComboBox*>(&focus);
    return combo && !combo->isEditable();
}

// Watches the widget that edit() found in focus. Tab is tried first because Shift+Tab carries a
// modifier, which the next test would turn away.
bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    auto* focus = qobject_cast<QWidget*>(watched);
    const bool keyEvent = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    const auto* key = keyEvent ? static_cast<QKeyEvent*>(event) : nullptr;
    if (focus && key && event->type() == QEvent::KeyPress && LeaveByTab(*focus, *key))
        return true;
    // Arrows and Enter on the number pad carry KeypadModifier, so it is not counted as a modifier
    // here.
    if (!focus || !key || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QTreeView::eventFilter(watched, event);
    // Enter takes what was typed into the cell, whatever the window's Enter does elsewhere.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting the override makes Qt deliver the key to the editor as a plain key press
        // instead of running a shortcut.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            event->accept();
        return QTreeView::eventFilter(watched, event);
    }
    // Left and Right go on to the next cell from an editor that has nothing to move in: what is
    // typed next goes into the cell the user went to.
    if ((key->key() != Qt::Key_Left && key->key() != Qt::Key_Right) ||
        !ArrowLeavesEditor(*focus, key->key() == Qt::Key_Right))
        return QTreeView::eventFilter(watched, event);
    const QModelIndex next = NextCell(currentIndex(), key->key() == Qt::Key_Right, false);
    QWidget* editor = EditorHolding(focus);
    if (!next.isValid() || !editor)
        return QTreeView::eventFilter(watched, event);
    // closeEditor with NoHint neither saves nor moves, so the commit has to come before it and the
    // move after it.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    setCurrentIndex(next);
    return true;
}

bool GridView::LeaveByTab(QWidget& focus, const QKeyEvent& key)
{
    // The delegate takes Tab from the editor itself; from a part of an editor (a drop-down cell's
    // combo box) it never sees Tab, which would leave the grid and lose what is typed next. Tab
    // there goes on to the next cell as from a line editor, Shift+Tab back.
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Shift+Tab usually arrives as Key_Backtab, but it may also come as Key_Tab with Shift; both
    // mean back.
    const bool back =
        key.key() == Qt::Key_Backtab || (key.key() == Qt::Key_Tab && key.modifiers() & Qt::ShiftModifier);
    if (key.key() != Qt::Key_Tab && !back)
        return false;
    // When the focus is the editor itself, the key is left to the delegate; handling it here too
    // would commit and move twice.
    QWidget* editor = EditorHolding(&focus);
    if (!editor || editor == &focus)
        return false;
    commitData(editor);
    // These hints make the view ask moveCursor for the next or previous cell and edit it, so the
    // step follows NextCell and can go on to another row.
    closeEditor(editor, back ? QAbstractItemDelegate::EditPreviousItem : QAbstractItemDelegate::EditNextItem);
    return true;
}

// Climbs from a part, such as the line edit inside a combo box, to the widget directly under the
// viewport, which is the one commitData and closeEditor need. The test above the loop guarantees
// that the climb meets the viewport.
QWidget* GridView::EditorHolding(QWidget* part) const
{
    if (!part || !viewport()->isAncestorOf(part))
        return nullptr;
    while (part->parentWidget() != viewport())
        part = part->parentWidget();
    return part;
}

// Walks visual positions, so moved columns come in the order the user sees. With position 1
// hidden, a walk from 1 with step 1 gives the column at position 2. A start outside the header, or
// no shown column on the way, gives -1.
int GridView::ShownColumnFrom(int visual, int step) const
{
    for (; visual >= 0 && visual < header()->count(); visual += step)
        if (const int column = header()->logicalIndex(visual); !isColumnHidden(column))
            return column;
    return -1;
}

// Keeps a column that can be seen; a hidden or unknown one gives way to the first shown column, or
// -1 if there is none.
int GridView::ShownColumn(int column) const
{
    if (column >= 0 && column < header()->count() && !isColumnHidden(column))
        return column;
    return ShownColumnFrom(0, 1);
}

// From the last shown column, forward with wrap goes to the first shown column of the row below,
// and backward from the first to the last one of the row above. Without wrap, or past the first or
// last row, the result is invalid, and the callers take that as staying put or leaving the grid.
QModelIndex GridView::NextCell(const QModelIndex& index, bool forward, bool wrap) const
{
    if (!index.isValid())
        return {};
    const int step = forward ? 1 : -1;
    if (const int column = ShownColumnFrom(header()->visualIndex(index.column()) + step, step); column >= 0)
        return index.siblingAtColumn(column);
    const QModelIndex row = !wrap ? QModelIndex() : forward ? indexBelow(index) : indexAbove(index);
    const int column = row.isValid() ? ShownColumnFrom(forward ? 0 : header()->count() - 1, step) : -1;
    return column >= 0 ? row.siblingAtColumn(column) : QModelIndex();
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // A grid that edits its cells moves from cell to cell, so that what is typed goes where the
    // user went: Tab (also out of a cell's editor) on to the next cell, the arrows to the side.
    const QModelIndex current = currentIndex();
    if (EditsCells() && current.isValid()) {
        switch (action) {
        case MoveNext:
        case MovePrevious:
            return NextCell(current, action == MoveNext, true);
        case MoveRight:
        case MoveLeft:
            if (const QModelIndex next = NextCell(current, action == MoveRight, false); next.isValid())
                return next;
            // At the edge the arrow stays on its cell; handed to the base class, it could scroll
            // the view or open and close a branch.
            return current;
        default:
            break;
        }
    }
    return QTreeView::moveCursor(action, modifiers);
}

QItemSelectionModel::SelectionFlags GridView::selectionCommand(const QModelIndex& index,
                                                               const QEvent* event) const
{
    // Ctrl+Home and Ctrl+End go to the first and the last row as Home and End do, marking only the
    // row reached; with Shift they add the rows on the way. Ctrl alone would leave the old row
    // marked, and a deletion would take it along.
    if (event && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<const QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Home || key->key() == Qt::Key_End) &&
            key->modifiers() & Qt::ControlModifier) {
            // The base class is shown a copy of the key without Ctrl: Ctrl+End is judged as End
            // and Ctrl+Shift+End as Shift+End. The event itself is unchanged.
            const QKeyEvent withoutControl(QEvent::KeyPress, key->key(),
                                           key->modifiers() & ~Qt::ControlModifier);
            return QTreeView::selectionCommand(index, &withoutControl);
        }
    }
    return QTreeView::selectionCommand(index, event);
}

// Looks for a data row whose text starts with the given one, in upper or lower case, in the
// current cell's column or the first one in the header.
QModelIndex GridView::Find(const QString& text) const
{
    GroupingProxy* groups = Groups();
    if (!groups || groups->DataRowCount() == 0)
        return {};
    const QModelIndex current = currentIndex();
    int column = current.isValid() ? current.column() : header()->logicalIndex(0);
    if (column < 0)
        column = 0;
    const int count = groups->DataRowCount();
    // Starting at the current row lets it stay current while a longer text still fits it. Of 10
    // rows with the start at 7, the order is 7, 8, 9, then 0 to 6. A negative position counts as
    // the first row.
    const int start = std::max(0, groups->PositionOfFilterRow(groups->FilterRow(current)));
    for (int step = 0; step < count; ++step) {
        const QModelIndex candidate = groups->DataRowAt((start + step) % count, column);
        if (candidate.data().toString().startsWith(text, Qt::CaseInsensitive))
            return candidate;
    }
    return {};
}

// Does nothing unless a cell is being edited, so groups the user closed stay closed at other
// times.
void GridView::KeepEditedRowShown()
{
    if (state() == EditingState)
        ExpandGroupsOf(currentIndex());
}

// Opens the nearest group first, then those around it. A row at the top level has no parent, and
// nothing happens.
void GridView::ExpandGroupsOf(const QModelIndex& index)
{
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        expand(parent);
}

// The groups are opened before the scrolling, because a row inside a closed group has no place in
// the view to scroll to.
void GridView::Show(const QModelIndex& index)
{
    // Expanding may add group footers: hold the row by a persistent index meanwhile.
    const QPersistentModelIndex row(index);
    ExpandGroupsOf(index);
    setCurrentIndex(row);
    scrollTo(row);
}

} // namespace kis::ui
