/*
 * Lays out tool buttons and separators in rows, starting a further row where the width ends. Qt
 * first asks the layout how high it would be at a given width and later hands it a rectangle; both
 * requests go through the same row-breaking pass, so the height promised is the height used. The
 * tool bar creates the child widgets, adds them to the layout and finds a button again by its
 * default action. The widgets belong to the bar, the layout items to the layout.
 */
#include "FlowToolBar.h"

#include <QAction>
#include <QFrame>
#include <QLayout>
#include <QStyle>
#include <QToolButton>

#include <memory>
#include <vector>

namespace kis::ui {

namespace {

// Items left to right, going on in a further row where the width ends.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget* parent) : QLayout(parent) {}

    void addItem(QLayoutItem* item) override { m_items.emplace_back(item); }
    int count() const override { return int(m_items.size()); }
    QLayoutItem* itemAt(int index) const override
    {
        return index >= 0 && index < count() ? m_items[std::size_t(index)].get() : nullptr;
    }
    // The item passes to the caller, as QLayout demands: it is released before its slot is erased,
    // so the erase deletes nothing. Null for an index out of range tells a loop emptying the
    // layout to stop.
    QLayoutItem* takeAt(int index) override
    {
        if (index < 0 || index >= count())
            return nullptr;
        QLayoutItem* item = m_items[std::size_t(index)].release();
        m_items.erase(m_items.begin() + index);
        return item;
    }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run: only the width decides where rows break, so the rectangle needs no height and no
    // item is moved.
    int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
    void setGeometry(const QRect& rect) override
    {
        QLayout::setGeometry(rect);
        Arrange(rect, true);
    }
    QSize sizeHint() const override
    {
        // One row of every item.
        QSize size;
        for (const auto& item : m_items) {
            size.rwidth() += item->sizeHint().width() + spacing();
            size.setHeight(std::max(size.height(), item->sizeHint().height()));
        }
        const QMargins margins = contentsMargins();
        return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }
    QSize minimumSize() const override
    {
        // The widest item alone in its row.
        QSize size;
        for (const auto& item : m_items)
            size = size.expandedTo(item->minimumSize());
        const QMargins margins = contentsMargins();
        return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    }

private:
    // Places the items in the rectangle when asked; the height the rows take.
    int Arrange(const QRect& rect, bool place) const
    {
        const QRect area = rect.marginsRemoved(contentsMargins());
        int x = area.x();
        int y = area.y();
        int rowHeight = 0;
        for (const auto& item : m_items) {
            const QSize size = item->sizeHint();
            // QRect::right() is the last pixel inside, hence the + 1. In a width of 100 with
            // margins of 2 an item may end at 98. The first item of a row stays there even when it
            // is too wide, since wrapping it would only leave an empty row.
            if (x > area.x() && x + size.width() > area.right() + 1) {
                x = area.x();
                y += rowHeight + spacing();
                rowHeight = 0;
            }
            if (place)
                item->setGeometry(QRect(QPoint(x, y), size));
            x += size.width() + spacing();
            rowHeight = std::max(rowHeight, size.height());
        }
        // Two rows of 22 with margins and spacing of 2 give y = 26, then 26 + 22 + 2 = 50. The top
        // margin is already part of y.
        return y + rowHeight - rect.y() + contentsMargins().bottom();
    }

    std::vector<std::unique_ptr<QLayoutItem>> m_items;
};

} // namespace

FlowToolBar::FlowToolBar(QWidget* parent) : QWidget(parent)
{
    auto* flow = new FlowLayout(this);
    flow->setContentsMargins(2, 2, 2, 2);
    flow->setSpacing(2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QToolButton* FlowToolBar::AddAction(QAction* action)
{
    auto* button = new QToolButton(this);
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::TabFocus);
    // The name is copied once; renaming the action later does not rename its button.
    button->setObjectName(action->objectName());
    layout()->addWidget(button);
    return button;
}

void FlowToolBar::AddSeparator()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(style()->pixelMetric(QStyle::PM_ToolBarSeparatorExtent, nullptr, this),
                       fontMetrics().height() + 6);
    layout()->addWidget(line);
}

QToolButton* FlowToolBar::ButtonOf(const QAction* action) const
{
    for (auto* button : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

} // namespace kis::ui
