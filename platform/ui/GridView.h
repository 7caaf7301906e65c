#pragma once

#include <QColor>
#include <QTreeView>

#include <functional>

class QKeyEvent;

namespace kis::ui {

class GridHeader;
class GroupingProxy;

// The tree view under the grid: uniform rows, group rows painted across the whole width, group
// footers shaded, the empty-grid text, and the incremental search in the focused column.
class GridView : public QTreeView
{
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    GroupingProxy* Groups() const;
    // What an empty grid says.
    void SetNoDataText(const QString& text);
    // A widget kept under the rows, above the horizontal scroll bar (the footer row).
    void SetFooterWidget(QWidget* footer);
    // Lays out rows and footer again after the footer was shown or hidden.
    void UpdateFooter() { updateGeometries(); }

    // Data rows the predicate names are painted on their own background with their own text colour
    // (a selected one keeps the selection's background and takes the text colour given for it).
    using RowEmphasis = std::function<bool(const QModelIndex& index)>;
    void SetRowEmphasis(RowEmphasis emphasis, const QColor& background, const QColor& text,
                        const QColor& selectedText);

    bool IncrementalSearch() const { return m_incrementalSearch; }
    void SetIncrementalSearch(bool on);
    const QString& SearchText() const { return m_search; }
    void keyboardSearch(const QString& search) override;
    using QTreeView::edit;

    // Whether what is typed goes into the grid's cells (Tab and the arrows then walk them); a list
    // whose rows are edited in an editor window is left by Tab.
    bool EditsCells() const { return editTriggers().testFlag(AnyKeyPressed); }
    // Opens the groups of the row being typed into, so that a regroup moving it under a closed
    // group leaves its cell's editor and the keyboard where they are.
    void KeepEditedRowShown();
    // Opens every group the row lies in.
    void ExpandGroupsOf(const QModelIndex& index);
    // The cell after (or before) the index in the columns shown, in their order on the screen; with
    // wrapping past the row's last (first) cell the first (last) one of the next (previous) row.
    // Invalid when there is none.
    QModelIndex NextCell(const QModelIndex& index, bool forward, bool wrap) const;
    // The column itself while it is shown, else the first column shown; the row of a grid grouped
    // by a column it hides is never entered in that column.
    int ShownColumn(int column) const;
    // Whether the cell is drawn as the one what is typed goes into: the current cell of a grid that
    // edits its cells.
    bool IsCurrentCell(const QModelIndex& index) const;

    // Cells of pinned columns (GridHeader::SetPinnedColumns) are shown, hit and edited where their
    // sections are kept; the other cells scroll into view between them.
    QRect visualRect(const QModelIndex& index) const override;
    QModelIndex indexAt(const QPoint& point) const override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    // The search text after each key, empty when the search ends.
    void SearchChanged(const QString& text);
    void IncrementalSearchSwitched(bool on);

protected:
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // The first column shown from the visual position on in the step's direction; -1 when none.
    int ShownColumnFrom(int visual, int step) const;
    // Tab or Shift+Tab in the part of a cell's editor that holds the keyboard: true when it went
    // on to the next (previous) cell.
    bool LeaveByTab(QWidget& focus, const QKeyEvent& key);
    // The cell's editor the widget is or is a part of; null for any other widget.
    QWidget* EditorHolding(QWidget* part) const;
    // Whether the arrow leaves the cell's editor for the next cell: no text to move in any more.
    static bool ArrowLeavesEditor(const QWidget& focus, bool right);
    // The next data row from the current one whose text in the focused column starts with the text.
    QModelIndex Find(const QString& text) const;
    void Show(const QModelIndex& index);
    // The header when it pins columns; none otherwise.
    const GridHeader* Pins() const;
    // The row's cells of the pinned columns painted over what scrolled beneath them.
    void DrawPinnedCells(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;
    // The row's current cell painted over the row's selection (a pinned one with the pinned cells).
    void DrawCurrentCell(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const;
    // A cell painted by its delegate in the rectangle of the option: selected as the selection
    // says, the current cell of a grid that edits its cells unselected, focused and framed.
    void DrawCell(QPainter* painter, QStyleOptionViewItem option, const QModelIndex& cell) const;
    // The data row's cells as the tree view paints them, then its pinned and current cells.
    void DrawDataRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;

    RowEmphasis m_emphasis;
    QColor m_emphasisBackground;
    QColor m_emphasisText;
    QColor m_emphasisSelectedText;
    QWidget* m_footer = nullptr;
    QString m_noData;
    bool m_incrementalSearch = false;
    QString m_search;
};

} // namespace kis::ui
