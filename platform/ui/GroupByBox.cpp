/*
 * Draws the grouped columns as a row of buttons and turns clicks, the context menu and header
 * drops into signals. EntryRect is the one source of geometry: painting, hit testing and the drop
 * position all ask it, so they cannot disagree. No handler changes the entries; the strip shows a
 * new grouping only after its owner answers a signal with SetEntries. Drops need the header given
 * by SetHeader, which reads the column out of the dragged data, and are refused while there is
 * none.
 */
#include "GroupByBox.h"

#include "GridHeader.h"
#include "Texts.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QStyleOption>

namespace kis::ui {

namespace {
constexpr int Margin = 6;
// Also the room for the line joining two boxes, which keeps 2 pixels clear at either end.
constexpr int Gap = 14;
} // namespace

GroupByBox::GroupByBox(QWidget* parent) : QWidget(parent)
{
    setAcceptDrops(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
}

void GroupByBox::SetEntries(std::vector<Entry> entries)
{
    m_entries = std::move(entries);
    update();
}

QSize GroupByBox::sizeHint() const
{
    // The box height of EntryRect plus a margin above and below: a font 16 high gives boxes of 26
    // and a strip of 38. The two formulas must change together.
    return {200, fontMetrics().height() + 10 + 2 * Margin};
}

// Adds up the widths from the left, as each depends on its caption. Captions 40 and 60 wide give
// boxes at 6 and 90, 70 and 90 wide. A level out of range gives an empty rectangle.
QRect GroupByBox::EntryRect(int level) const
{
    int x = Margin;
    const int height = fontMetrics().height() + 10;
    for (int i = 0; i < int(m_entries.size()); ++i) {
        const int width = fontMetrics().horizontalAdvance(m_entries[std::size_t(i)].Caption) + 30;
        if (i == level)
            return {x, Margin, width, height};
        x += width + Gap;
    }
    return {};
}

void GroupByBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_entries.empty()) {
        painter.setPen(palette().color(QPalette::Light));
        painter.drawText(rect().adjusted(Margin + 2, 0, -Margin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         Texts::GroupByBox());
        return;
    }
    for (int level = 0; level < int(m_entries.size()); ++level) {
        const QRect box = EntryRect(level);
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = box;
        button.state |= QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &button, &painter, this);
        painter.setPen(palette().buttonText().color());
        // The 20 pixels left free on the right hold the sort arrow; together with the 8 on the
        // left they fit in the 30 that EntryRect adds to the caption.
        painter.drawText(box.adjusted(8, 0, -20, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         m_entries[std::size_t(level)].Caption);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = QRect(box.right() - 16, box.center().y() - 4, 9, 9);
        style()->drawPrimitive(m_entries[std::size_t(level)].Order == Qt::AscendingOrder
                                   ? QStyle::PE_IndicatorArrowUp
                                   : QStyle::PE_IndicatorArrowDown,
                               &arrow, &painter, this);
        if (level + 1 < int(m_entries.size())) {
            painter.setPen(palette().color(QPalette::Light));
            const int y = box.center().y();
            painter.drawLine(box.right() + 2, y, box.right() + Gap - 2, y);
        }
    }
}

int GroupByBox::LevelAt(const QPoint& pos) const
{
    for (int level = 0; level < int(m_entries.size()); ++level)
        if (EntryRect(level).contains(pos))
            return level;
    return -1;
}

// Only the horizontal position counts, and the middle of a box divides before from after. With
// boxes at 6 to 75 and 90 to 179, x = 100 gives level 1 and x = 200 gives 2, the end. An empty
// strip gives 0.
int GroupByBox::DropLevel(const QPoint& pos) const
{
    for (int level = 0; level < int(m_entries.size()); ++level)
        if (pos.x() < EntryRect(level).center().x())
            return level;
    return int(m_entries.size());
}

void GroupByBox::mouseReleaseEvent(QMouseEvent* event)
{
    const int level = LevelAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && level >= 0)
        emit OrderToggled(level);
}

void GroupByBox::contextMenuEvent(QContextMenuEvent* event)
{
    const int level = LevelAt(event->pos());
    if (level < 0)
        return;
    QMenu menu(this);
    menu.addAction(Texts::RemoveFromGrouping(), this, [this, level] { emit RemoveRequested(level); });
    menu.exec(event->globalPos());
}

bool GroupByBox::Accepts(const QDropEvent* event) const
{
    return m_header && m_header->ColumnOfMime(event->mimeData()) >= 0;
}

void GroupByBox::dragEnterEvent(QDragEnterEvent* event)
{
    if (Accepts(event))
        event->acceptProposedAction();
}

void GroupByBox::dragMoveEvent(QDragMoveEvent* event)
{
    if (Accepts(event))
        event->acceptProposedAction();
}

void GroupByBox::dropEvent(QDropEvent* event)
{
    if (!Drop(event->mimeData(), event->position().toPoint()))
        return;
    // The action is set to a move whatever was proposed; acceptProposedAction would put the
    // proposed one back.
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

bool GroupByBox::Drop(const QMimeData* mime, const QPoint& pos)
{
    const int column = m_header ? m_header->ColumnOfMime(mime) : -1;
    if (column < 0)
        return false;
    // The level counts the boxes as they are shown, including the dropped column's own when it is
    // already grouped.
    emit ColumnDropped(column, DropLevel(pos));
    return true;
}

} // namespace kis::ui
