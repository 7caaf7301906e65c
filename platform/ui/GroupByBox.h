#pragma once

#include <QWidget>

#include <vector>

class QMimeData;

namespace kis::ui {

class GridHeader;

// The strip above the grid that shows the grouping: a caption per grouped column in group
// order, and the place to drop a column header to group by it.
class GroupByBox : public QWidget
{
    Q_OBJECT
public:
    struct Entry
    {
        QString Caption;
        Qt::SortOrder Order = Qt::AscendingOrder;
    };

    explicit GroupByBox(QWidget* parent = nullptr);

    void SetEntries(std::vector<Entry> entries);
    // Only columns dragged from this grid's header are taken.
    void SetHeader(const GridHeader* header) { m_header = header; }
    const std::vector<Entry>& Entries() const { return m_entries; }
    QRect EntryRect(int level) const;
    // What a drop of a header caption at that point does; false for anything not from the header.
    bool Drop(const QMimeData* mime, const QPoint& pos);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    // A column header dropped here: group by it at that level.
    void ColumnDropped(int column, int level);
    void OrderToggled(int level);
    void RemoveRequested(int level);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    int LevelAt(const QPoint& pos) const;
    int DropLevel(const QPoint& pos) const;

    bool Accepts(const QDropEvent* event) const;

    std::vector<Entry> m_entries;
    const GridHeader* m_header = nullptr;
};

} // namespace kis::ui
