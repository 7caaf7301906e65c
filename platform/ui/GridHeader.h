#pragma once

#include "GridRoles.h"

#include <QHeaderView>
#include <QPointer>

#include <functional>
#include <vector>

class QLineEdit;
class QMimeData;

namespace kis::ui {

// The grid's column header: sort marks for several columns (Ctrl+click adds a column), a
// filter button in each section, the filter row below the captions, and dragging a caption
// down out of the header (into the group-by box).
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    static constexpr const char* ColumnMimeType = "application/x-kis-grid-column";

    explicit GridHeader(QWidget* parent = nullptr);

    // What a dragged caption carries: this header's token and the column.
    QMimeData* ColumnMime(int logicalIndex) const;
    const QByteArray& DragToken() const { return m_dragToken; }
    // The column a drag from this header carries, -1 for anything else.
    int ColumnOfMime(const QMimeData* mime) const;

    void SetSorting(const std::vector<SortColumn>& sorting);
    void SetFilterButtons(bool shown);
    bool FilterButtons() const { return m_filterButtons; }
    // Which columns have a filter (their buttons are marked).
    void SetFilteredColumns(std::vector<bool> filtered);

    void SetFilterRowVisible(bool visible);
    bool FilterRowVisible() const { return m_filterRow; }
    // The text each column's filter-row cell shows.
    void SetFilterRowTexts(std::vector<QString> texts);
    // The invitation an unused filter row shows (list windows word it their own way).
    void SetFilterRowInfo(const QString& text);
    // Opens the filter row's editor in a column (as a click into its cell does).
    void EditFilterRow(int logicalIndex);
    QLineEdit* FilterRowEditor() const;

    // Captions above groups of columns (a banded view); none leaves the header plain. A band spans
    // its visible columns.
    struct Band
    {
        QString Caption;
        std::vector<int> Columns;
    };
    void SetBands(std::vector<Band> bands);
    const std::vector<Band>& Bands() const { return m_bands; }
    // Where a band's caption is painted, in viewport coordinates; empty when none of its columns shows.
    QRect BandRect(std::size_t band) const;

    // Columns kept in place while the others scroll sideways beneath them: the left ones at the
    // left edge, the right ones at the right edge. They stand first and last in the visual order.
    void SetPinnedColumns(std::vector<int> left, std::vector<int> right);
    bool HasPinnedColumns() const { return !m_pinnedLeft.empty() || !m_pinnedRight.empty(); }
    bool IsPinned(int logicalIndex) const;
    std::vector<int> PinnedColumns() const;
    // Where a section is shown, in viewport coordinates: a pinned one where it is kept.
    int SectionShownPosition(int logicalIndex) const;
    // The section shown at x: a pinned one over what scrolls beneath it; -1 when none.
    int LogicalIndexShownAt(int x) const;
    // The widths the shown pinned sections take at the left and at the right edge.
    int PinnedLeftWidth() const;
    int PinnedRightWidth() const;

    QSize sizeHint() const override;
    // The area of a section's filter button, in header coordinates.
    QRect FilterButtonRect(int logicalIndex) const;
    // The width a section's caption is painted in now, beside the section's marks.
    int CaptionRoom(int logicalIndex) const;
    // The narrowest section that shows its whole caption beside its marks as they stand.
    int WholeCaptionWidth(int logicalIndex) const;

signals:
    void SortRequested(int logicalIndex, bool addToSorting);
    void FilterButtonClicked(int logicalIndex, const QRect& globalButtonRect);
    void FilterRowEdited(int logicalIndex, const QString& text);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PaintMarks(QPainter& painter, int logicalIndex) const;
    void PaintBands(QPainter& painter) const;
    void PaintPinnedSections(QPainter& painter) const;
    int ShownWidth(const std::vector<int>& columns) const;
    int BandHeight() const;
    // How much of the caption's right end the sort and filter marks take (0: none).
    int MarksWidth(int logicalIndex) const;
    // The style's room for a caption in a section of that width.
    int LabelWidth(int logicalIndex, int sectionWidth) const;
    // The sort triangle and, when several columns sort, the column's place before it (0: unsorted).
    int SortMarkWidth(int logicalIndex) const;
    int CaptionHeight() const;
    int FilterRowHeight() const;
    void CloseEditor(bool apply);

    std::vector<Band> m_bands;
    std::vector<int> m_pinnedLeft;
    std::vector<int> m_pinnedRight;
    std::vector<SortColumn> m_sorting;
    std::vector<bool> m_filtered;
    std::vector<QString> m_filterTexts;
    QString m_filterRowInfo;
    bool m_filterButtons = true;
    bool m_filterRow = false;
    int m_pressed = -1;
    QPoint m_pressPos;
    bool m_dragStarted = false;
    QByteArray m_dragToken;
    QPointer<QLineEdit> m_editor;
    int m_editedSection = -1;
};

} // namespace kis::ui
