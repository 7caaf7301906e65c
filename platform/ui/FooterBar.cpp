/*
 * Paints a summary cell under each shown header section and lets a context menu choose the kind of
 * summary. No position or width is stored: each paint asks the header, so a moved, resized or
 * added section needs only a repaint. Texts and alignment come from the callbacks given to
 * SetCellSource, and a choice leaves as a signal, so whoever owns the summaries computes and
 * changes them.
 */
#include "FooterBar.h"

#include "GridHeader.h"
#include "Texts.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QPainter>

#include <vector>

namespace kis::ui {

FooterBar::FooterBar(QHeaderView* header, QWidget* parent) : QWidget(parent), m_header(header)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    // These two signals have the same parameters, so one loop can hold both pointers; the two
    // below differ and are connected singly.
    for (auto changed : {&QHeaderView::sectionResized, &QHeaderView::sectionMoved})
        connect(header, changed, this, [this] { update(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { update(); });
    connect(header, &QHeaderView::sectionCountChanged, this, [this] { update(); });
}

void FooterBar::SetCellSource(std::function<QString(int)> text, std::function<Qt::Alignment(int)> alignment,
                              std::function<QString(int)> shortText)
{
    m_text = std::move(text);
    m_alignment = std::move(alignment);
    m_shortText = std::move(shortText);
    update();
}

QSize FooterBar::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void FooterBar::paintEvent(QPaintEvent*)
{
    if (!m_header)
        return;
    QPainter painter(this);
    painter.setPen(palette().mid().color());
    painter.drawLine(0, 0, width(), 0);
    // Pinned columns' cells stand where their sections are kept, over what scrolls beneath them.
    const auto* pins = qobject_cast<const GridHeader*>(m_header.data());
    std::vector<int> columns;
    // Painting order matters: unpinned columns come first and pinned ones last, so that a pinned
    // cell covers what has scrolled under it. With a plain header all columns go through this
    // loop.
    for (int visual = 0; visual < m_header->count(); ++visual)
        if (const int column = m_header->logicalIndex(visual); !pins || !pins->IsPinned(column))
            columns.push_back(column);
    if (pins)
        for (const int column : pins->PinnedColumns())
            columns.push_back(column);
    for (const int column : columns) {
        if (column < 0 || column >= m_header->count() || m_header->isSectionHidden(column))
            continue;
        const int left =
            pins ? pins->SectionShownPosition(column) : m_header->sectionViewportPosition(column);
        const QRect cell(left, 2, m_header->sectionSize(column), height() - 4);
        if (cell.right() < 0 || cell.left() > width())
            continue;
        // The fill comes before the test for empty text, so a pinned column without a summary
        // still hides the cells beneath it.
        if (pins && pins->IsPinned(column))
            painter.fillRect(cell, palette().button());
        QString text = CellText(column);
        // The 9 pixels are the margins of 4 and 5 taken off below: a cell 60 wide keeps its long
        // text up to 51 pixels.
        if (m_shortText && fontMetrics().horizontalAdvance(text) > cell.width() - 9)
            text = m_shortText(column);
        if (text.isEmpty())
            continue;
        painter.setPen(palette().mid().color());
        painter.drawRect(cell.adjusted(1, 0, -2, -1));
        painter.setPen(palette().buttonText().color());
        const Qt::Alignment alignment = m_alignment ? m_alignment(column) : Qt::AlignLeft | Qt::AlignVCenter;
        // A narrow column's value is shown whole inside the frame rather than cut for the margins.
        const bool narrow = fontMetrics().horizontalAdvance(text) > cell.width() - 9;
        const QRect area = narrow ? cell.adjusted(2, 0, -3, 0) : cell.adjusted(4, 0, -5, 0);
        painter.drawText(area, int(alignment), fontMetrics().elidedText(text, Qt::ElideRight, area.width()));
    }
}

void FooterBar::contextMenuEvent(QContextMenuEvent* event)
{
    if (!m_header)
        return;
    const auto* pins = qobject_cast<const GridHeader*>(m_header.data());
    const int column =
        pins ? pins->LogicalIndexShownAt(event->pos().x()) : m_header->logicalIndexAt(event->pos().x());
    // A click beside the sections belongs to no column and opens no menu.
    if (column < 0)
        return;
    QMenu menu(this);
    for (SummaryKind kind : {SummaryKind::None, SummaryKind::Sum, SummaryKind::Min, SummaryKind::Max,
                             SummaryKind::Count, SummaryKind::Average})
        menu.addAction(Texts::SummaryName(kind), this,
                       [this, column, kind] { emit SummaryChosen(column, kind); });
    menu.exec(event->globalPos());
}

} // namespace kis::ui
