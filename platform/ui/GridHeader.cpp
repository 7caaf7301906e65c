/*
 * Draws a grid's horizontal header as up to three strips, from top to bottom the bands, the
 * captions with sort marks and filter buttons, and a filter row, and turns mouse and keyboard
 * input on them into signals. Sorting, filter texts, bands and pinned columns are handed in
 * through setters; a click or an edit does not change them here but is announced, and the owner
 * hands the new state back. Pinned columns are painted over the scrolling ones, and both painting
 * and hit testing take a column's place from SectionShownPosition, so they agree. At most one
 * filter editor is open, and it ends through CloseEditor.
 */
#include "GridHeader.h"

#include "Texts.h"

#include <QApplication>
#include <QDrag>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QStyleOption>
#include <QUuid>

#include <algorithm>
#include <climits>
#include <cmath>

namespace kis::ui {

namespace {
// The side of the square filter button, in pixels.
constexpr int ButtonWidth = 14;
// The strip at either edge of a section that is left to resizing. The filter button and sort mark
// keep the same distance from the right edge.
constexpr int HandleWidth = 4;
constexpr int ArrowWidth = 10;
} // namespace

// The drag token is unique to this header object, which lets ColumnOfMime tell its own columns
// from those of another grid.
GridHeader::GridHeader(QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), m_filterRowInfo(Texts::FilterRowInfo()),
      m_dragToken(QUuid::createUuid().toByteArray(QUuid::WithoutBraces))
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    // Qt's own indicator is switched off because PaintMarks draws the sort marks, which can cover
    // several columns with their places.
    setSortIndicatorShown(false);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setTextElideMode(Qt::ElideRight);
    // The editor is placed once, when it opens, so a section that is resized or moved would leave
    // it in the wrong spot. The typed text is applied rather than lost.
    connect(this, &QHeaderView::sectionResized, this, [this] { CloseEditor(true); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { CloseEditor(true); });
}

// Packs a column as the token, a colon and the logical index, so column 3 ends in ":3". The caller
// receives a new object to own.
QMimeData* GridHeader::ColumnMime(int logicalIndex) const
{
    auto* mime = new QMimeData;
    mime->setData(QString::fromLatin1(ColumnMimeType), m_dragToken + ':' + QByteArray::number(logicalIndex));
    return mime;
}

// The reverse of ColumnMime: gives the logical column, or -1 for null or foreign data, another
// header's token, or a number that is not a present column.
int GridHeader::ColumnOfMime(const QMimeData* mime) const
{
    const QByteArray data = mime ? mime->data(QString::fromLatin1(ColumnMimeType)) : QByteArray();
    // The last colon is the separator, as the index after it holds digits only.
    const qsizetype colon = data.lastIndexOf(':');
    if (colon < 0 || data.left(colon) != m_dragToken)
        return -1;
    bool ok = false;
    const int column = data.mid(colon + 1).toInt(&ok);
    return ok && column >= 0 && column < count() ? column : -1;
}

// The order of the list matters: with several entries, each column's mark shows its place in it,
// counted from 1.
void GridHeader::SetSorting(const std::vector<SortColumn>& sorting)
{
    m_sorting = sorting;
    viewport()->update();
}

void GridHeader::SetFilterButtons(bool shown)
{
    m_filterButtons = shown;
    viewport()->update();
}

// Flags by logical column. The list may be shorter than the column count; columns beyond its end
// count as unfiltered.
void GridHeader::SetFilteredColumns(std::vector<bool> filtered)
{
    m_filtered = std::move(filtered);
    viewport()->update();
}

void GridHeader::SetFilterRowVisible(bool visible)
{
    if (visible == m_filterRow)
        return;
    // An open editor belongs to the strip that is about to vanish, so its text is dropped.
    CloseEditor(false);
    m_filterRow = visible;
    updateGeometry();
    // The header's height has changed. The view lays out its header and rows again on this signal;
    // a repaint alone would leave the old height.
    emit geometriesChanged();
    viewport()->update();
}

void GridHeader::SetFilterRowTexts(std::vector<QString> texts)
{
    m_filterTexts = std::move(texts);
    viewport()->update();
}

void GridHeader::SetFilterRowInfo(const QString& text)
{
    m_filterRowInfo = text;
    viewport()->update();
}

// Gaining or losing bands shifts the filter row, so an open editor is closed without applying and
// the layout is renewed as for the filter row.
void GridHeader::SetBands(std::vector<Band> bands)
{
    CloseEditor(false);
    m_bands = std::move(bands);
    updateGeometry();
    emit geometriesChanged();
    viewport()->update();
}

// A band is as high as a caption. The base class's hint is asked on purpose: this class's sizeHint
// adds BandHeight() and would recurse.
int GridHeader::BandHeight() const
{
    return m_bands.empty() ? 0 : QHeaderView::sizeHint().height();
}

// The area from the leftmost to the rightmost shown column of a band. Columns at 100 (80 wide) and
// 180 (60 wide) give 100 to 240. An unknown band, or one with no column in sight, gives an empty
// rectangle.
QRect GridHeader::BandRect(std::size_t band) const
{
    if (band >= m_bands.size())
        return {};
    // The starting values are crossed, so a band whose columns are all hidden ends with left above
    // right and falls out at the return.
    int left = INT_MAX;
    int right = INT_MIN;
    bool pinned = false;
    for (const int column : m_bands[band].Columns) {
        if (column < 0 || column >= count() || isSectionHidden(column))
            continue;
        left = std::min(left, SectionShownPosition(column));
        right = std::max(right, SectionShownPosition(column) + sectionSize(column));
        pinned = pinned || IsPinned(column);
    }
    // A band that scrolls shows between the pinned ones.
    if (!pinned && HasPinnedColumns()) {
        // Clipping can cross the edges too: a band from 20 to 90 behind 100 pixels of pinned
        // columns gets left 100 and right 90, and so is not shown.
        left = std::max(left, PinnedLeftWidth());
        right = std::min(right, viewport()->width() - PinnedRightWidth());
    }
    return left < right ? QRect(left, 0, right - left, BandHeight()) : QRect();
}

// Only the lists are stored; no section is moved. SectionShownPosition gives a left-pinned column
// its unscrolled position, so such columns have to come first in the visual order to stand at the
// left edge.
void GridHeader::SetPinnedColumns(std::vector<int> left, std::vector<int> right)
{
    m_pinnedLeft = std::move(left);
    m_pinnedRight = std::move(right);
    viewport()->update();
}

bool GridHeader::IsPinned(int logicalIndex) const
{
    return std::find(m_pinnedLeft.begin(), m_pinnedLeft.end(), logicalIndex) != m_pinnedLeft.end() ||
           std::find(m_pinnedRight.begin(), m_pinnedRight.end(), logicalIndex) != m_pinnedRight.end();
}

std::vector<int> GridHeader::PinnedColumns() const
{
    std::vector<int> columns = m_pinnedLeft;
    columns.insert(columns.end(), m_pinnedRight.begin(), m_pinnedRight.end());
    return columns;
}

// Indexes outside the present columns are passed over, so pinned lists that outlive a change of
// columns do no harm to the sum.
int GridHeader::ShownWidth(const std::vector<int>& columns) const
{
    int width = 0;
    for (const int column : columns)
        if (column >= 0 && column < count() && !isSectionHidden(column))
            width += sectionSize(column);
    return width;
}

int GridHeader::PinnedLeftWidth() const
{
    return ShownWidth(m_pinnedLeft);
}

int GridHeader::PinnedRightWidth() const
{
    return ShownWidth(m_pinnedRight);
}

// Gives a section's x in the viewport. Left-pinned sections ignore scrolling, right-pinned ones
// stand as if scrolled to the end, and the rest follow the scroll offset. With a length of 1000
// and a viewport of 600, a right-pinned section at 900 is shown at 500. When everything fits, the
// shift is 0.
int GridHeader::SectionShownPosition(int logicalIndex) const
{
    if (std::find(m_pinnedLeft.begin(), m_pinnedLeft.end(), logicalIndex) != m_pinnedLeft.end())
        return sectionPosition(logicalIndex);
    // The right ones stand where the rows scrolled to their end show them.
    if (std::find(m_pinnedRight.begin(), m_pinnedRight.end(), logicalIndex) != m_pinnedRight.end())
        return sectionPosition(logicalIndex) - std::max(0, length() - viewport()->width());
    return sectionViewportPosition(logicalIndex);
}

// Pinned sections are tried first because they lie over the scrolled ones at the same x. The right
// edge is exclusive: a section at 0 with width 80 takes 79 but not 80. Past the last section the
// result is -1.
int GridHeader::LogicalIndexShownAt(int x) const
{
    for (const int column : PinnedColumns()) {
        if (column < 0 || column >= count() || isSectionHidden(column))
            continue;
        const int left = SectionShownPosition(column);
        if (x >= left && x < left + sectionSize(column))
            return column;
    }
    return logicalIndexAt(x);
}

void GridHeader::PaintPinnedSections(QPainter& painter) const
{
    for (const int column : PinnedColumns()) {
        if (column < 0 || column >= count() || isSectionHidden(column))
            continue;
        const QRect rect(SectionShownPosition(column), 0, sectionSize(column), viewport()->height());
        // Scrolled sections may already have been painted at this place, so the background is
        // wiped before the pinned section and its marks go on top.
        painter.fillRect(rect, palette().button());
        paintSection(&painter, rect, column);
        PaintMarks(painter, column);
    }
}

void GridHeader::PaintBands(QPainter& painter) const
{
    for (std::size_t band = 0; band < m_bands.size(); ++band) {
        const QRect rect = BandRect(band);
        if (rect.isEmpty())
            continue;
        // A band that scrolls beneath the pinned ones is wiped where they stand.
        painter.fillRect(rect, palette().button());
        // Each band is drawn as a header section of the style, so it looks like the captions
        // beneath it.
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = rect;
        option.section = int(band);
        option.text = m_bands[band].Caption;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
}

// The base class's hint is the height of the caption strip alone, without the bands and the filter
// row.
int GridHeader::CaptionHeight() const
{
    return QHeaderView::sizeHint().height();
}

// Zero while the row is off, so the sums of strip heights need no case of their own. A font height
// of 16 gives a row of 24.
int GridHeader::FilterRowHeight() const
{
    return m_filterRow ? fontMetrics().height() + 8 : 0;
}

QSize GridHeader::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.rheight() += BandHeight() + FilterRowHeight();
    return size;
}

// The button's place in the viewport, centred in the caption strip. A section at 100, 80 wide, has
// it from x 162, as 100 + 80 - 4 - 14. Without a button the rectangle is empty and contains no
// point, which mousePressEvent relies on.
QRect GridHeader::FilterButtonRect(int logicalIndex) const
{
    if (!m_filterButtons || logicalIndex < 0 || isSectionHidden(logicalIndex))
        return {};
    const int right = SectionShownPosition(logicalIndex) + sectionSize(logicalIndex) - HandleWidth;
    const int height = CaptionHeight();
    return {right - ButtonWidth, BandHeight() + (height - ButtonWidth) / 2, ButtonWidth, ButtonWidth};
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The captions keep their own height below the bands; the filter row below them is painted with the marks.
    const QRect caption(rect.left(), rect.top() + BandHeight(), rect.width(), CaptionHeight());
    const int marks = MarksWidth(logicalIndex);
    // With no marks to make room for, the base class can paint the whole caption.
    if (marks == 0 || !caption.isValid()) {
        QHeaderView::paintSection(painter, caption, logicalIndex);
        return;
    }
    // The caption's text ends (elided) before the marks, which are painted over its right end.
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = caption;
    option.textElideMode = textElideMode();
    style()->drawControl(QStyle::CE_HeaderSection, &option, painter, this);
    // The label's area is asked for while the option still has the full section; only then is it
    // narrowed. Taking at most the label's own width keeps it from turning negative: 60 less 30
    // leaves 30, 20 less 30 leaves 0.
    const QRect label = style()->subElementRect(QStyle::SE_HeaderLabel, &option, this);
    option.rect = label.adjusted(0, 0, -std::min(marks, label.width()), 0);
    style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
}

// The room that the marks take from the caption's right end, with the resize strip. A filter
// button and a single sort arrow need 14 + 2 + 10 + 4 = 30; a column with neither needs 0.
int GridHeader::MarksWidth(int logicalIndex) const
{
    const int width = (m_filterButtons ? ButtonWidth + 2 : 0) + SortMarkWidth(logicalIndex);
    return width > 0 ? width + HandleWidth : 0;
}

// Asks the style how wide the label would be in a section of the given width, which need not be
// its present one.
int GridHeader::LabelWidth(int logicalIndex, int sectionWidth) const
{
    QStyleOptionHeaderV2 option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = QRect(0, 0, sectionWidth, CaptionHeight());
    return style()->subElementRect(QStyle::SE_HeaderLabel, &option, this).width();
}

// The width left for the caption's text. It is negative when the marks need more than a narrow
// section offers.
int GridHeader::CaptionRoom(int logicalIndex) const
{
    return LabelWidth(logicalIndex, sectionSize(logicalIndex)) - MarksWidth(logicalIndex);
}

int GridHeader::WholeCaptionWidth(int logicalIndex) const
{
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    // What the style keeps around the label, measured on a section wide enough for any caption.
    constexpr int Wide = 1000;
    // If the style leaves 992 of 1000 pixels, its margins are 8. A text of 50.3, rounded up to 51,
    // with 30 for the marks then needs a section 89 wide.
    const int styleMargins = Wide - LabelWidth(logicalIndex, Wide);
    // The text's advance rounded up: eliding measures it to the fraction of a pixel.
    const int text = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(caption)));
    return text + styleMargins + MarksWidth(logicalIndex);
}

// Must match what PaintMarks draws: the arrow alone when one column sorts, and the place number
// before it when several do. The second entry of the list shows 2.
int GridHeader::SortMarkWidth(int logicalIndex) const
{
    const auto sort = std::find_if(m_sorting.begin(), m_sorting.end(),
                                   [logicalIndex](const SortColumn& s) { return s.Column == logicalIndex; });
    if (sort == m_sorting.end())
        return 0;
    if (m_sorting.size() == 1)
        return ArrowWidth;
    return ArrowWidth + fontMetrics().horizontalAdvance(QString::number(sort - m_sorting.begin() + 1)) + 1;
}

// Paints in layers, and the order is what hides scrolled content: the base sections, the marks of
// unpinned columns, the pinned sections over them, the bands, and last the filter row's hint.
void GridHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    for (int visual = 0; visual < count(); ++visual) {
        const int logical = logicalIndex(visual);
        // Pinned columns get their marks in PaintPinnedSections, after their background is wiped;
        // marks painted here would be covered.
        if (!isSectionHidden(logical) && !IsPinned(logical))
            PaintMarks(painter, logical);
    }
    PaintPinnedSections(painter);
    PaintBands(painter);
    // An empty list also counts as an unused filter row.
    const bool empty = std::all_of(m_filterTexts.begin(), m_filterTexts.end(),
                                   [](const QString& text) { return text.isEmpty(); });
    if (!m_filterRow || !empty || m_editor)
        return;
    // An unused filter row invites the user across its whole width.
    const QRect strip(0, BandHeight() + CaptionHeight(), viewport()->width(), FilterRowHeight());
    // One pixel less at the bottom keeps the line that PaintMarks drew there.
    painter.fillRect(strip.adjusted(0, 0, 0, -1), palette().base());
    painter.setPen(palette().placeholderText().color());
    painter.drawText(strip.adjusted(6, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, m_filterRowInfo);
}

// Paints what the base class does not know of for one column: from the right the filter button,
// then the sort arrow, then its place number, and below the caption the cell of the filter row.
void GridHeader::PaintMarks(QPainter& painter, int logicalIndex) const
{
    const QRect caption(SectionShownPosition(logicalIndex), BandHeight(), sectionSize(logicalIndex),
                        CaptionHeight());
    // Sort mark: a triangle, with the column's place when several columns sort.
    int markRight = caption.right() - HandleWidth - (m_filterButtons ? ButtonWidth + 2 : 0);
    for (std::size_t i = 0; i < m_sorting.size(); ++i) {
        if (m_sorting[i].Column != logicalIndex)
            continue;
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = QRect(markRight - ArrowWidth, caption.center().y() - 4, ArrowWidth - 1, 9);
        style()->drawPrimitive(m_sorting[i].Order == Qt::AscendingOrder ? QStyle::PE_IndicatorArrowUp
                                                                        : QStyle::PE_IndicatorArrowDown,
                               &arrow, &painter, this);
        if (m_sorting.size() > 1) {
            // The width covers number and arrow together, so the number's box is what remains to
            // the left of the arrow.
            const int width = SortMarkWidth(logicalIndex);
            painter.setPen(palette().buttonText().color());
            painter.drawText(QRect(markRight - width, caption.top(), width - ArrowWidth, caption.height()),
                             Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
        }
    }
    if (m_filterButtons) {
        const QRect button = FilterButtonRect(logicalIndex);
        // The size is checked first, since the list may not reach this column.
        const bool filtered =
            std::size_t(logicalIndex) < m_filtered.size() && m_filtered[std::size_t(logicalIndex)];
        // A filtered column's button is filled with the highlight colour, and its arrow takes the
        // matching text colour below to stay visible.
        if (filtered)
            painter.fillRect(button, palette().highlight());
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.adjusted(2, 3, -2, -3);
        if (filtered)
            arrow.palette.setColor(QPalette::ButtonText, palette().highlightedText().color());
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    }
    if (m_filterRow) {
        // QRect's bottom is the last pixel inside the rectangle, so the filter row starts one
        // below it.
        const QRect cell(caption.left(), caption.bottom() + 1, caption.width(), FilterRowHeight());
        painter.fillRect(cell, palette().base());
        painter.setPen(palette().mid().color());
        painter.drawLine(cell.topRight(), cell.bottomRight());
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        const QString text = m_filterTexts.size() > std::size_t(logicalIndex)
                                 ? m_filterTexts[std::size_t(logicalIndex)]
                                 : QString();
        painter.setPen(palette().text().color());
        painter.drawText(cell.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text, Qt::ElideRight, cell.width() - 8));
    }
}

// Opens the editor over the column's filter cell. Nothing happens without a filter row, for a
// hidden column, or for -1, which a click past the last section gives.
void GridHeader::EditFilterRow(int logicalIndex)
{
    if (!m_filterRow || logicalIndex < 0 || isSectionHidden(logicalIndex))
        return;
    // Must come before m_editedSection changes: the text of an editor still open belongs to the
    // earlier column, and CloseEditor reads that member.
    CloseEditor(true);
    m_editedSection = logicalIndex;
    m_editor = new QLineEdit(viewport());
    m_editor->setObjectName(QStringLiteral("filterRowEditor"));
    m_editor->setFrame(false);
    // One pixel short of the row, so that its bottom line stays visible.
    m_editor->setGeometry(SectionShownPosition(logicalIndex), BandHeight() + CaptionHeight(),
                          sectionSize(logicalIndex), FilterRowHeight() - 1);
    if (std::size_t(logicalIndex) < m_filterTexts.size())
        m_editor->setText(m_filterTexts[std::size_t(logicalIndex)]);
    // Enter gives both signals and loss of focus gives the second. Whichever comes first closes
    // the editor, and the other finds none open.
    connect(m_editor, &QLineEdit::returnPressed, this, [this] { CloseEditor(true); });
    connect(m_editor, &QLineEdit::editingFinished, this, [this] { CloseEditor(true); });
    m_editor->installEventFilter(this);
    m_editor->show();
    m_editor->setFocus();
    viewport()->update();
}

// Null while no filter cell is being edited.
QLineEdit* GridHeader::FilterRowEditor() const
{
    return m_editor;
}

// Ends the edit and, if asked to apply, announces the trimmed text when it differs from the stored
// one. The stored texts stay as they are until SetFilterRowTexts brings new ones.
void GridHeader::CloseEditor(bool apply)
{
    if (!m_editor)
        return;
    QLineEdit* editor = m_editor;
    m_editor = nullptr; // re-entered from editingFinished while closing
    const QString text = editor->text().trimmed();
    const int section = m_editedSection;
    // Hiding takes the focus away, which can fire editingFinished; the cleared pointer makes that
    // second call return at once.
    editor->hide();
    // Deleted later, because this may run inside one of the editor's own signals.
    editor->deleteLater();
    viewport()->update();
    const QString before =
        std::size_t(section) < m_filterTexts.size() ? m_filterTexts[std::size_t(section)] : QString();
    // The signal comes last, when the editor's state is already settled, so a slot may open
    // another editor or hand in new texts.
    if (apply && text != before)
        emit FilterRowEdited(section, text);
}

// Sorts a press by strip: bands ignore it, the filter row opens its editor, the filter button
// reports itself, and the rest of a caption is remembered as a possible click or drag.
void GridHeader::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int logical = LogicalIndexShownAt(pos.x());
    // Forgets an earlier press first, so that the returns below cannot leave an old column waiting
    // for the release.
    m_pressed = -1;
    m_dragStarted = false;
    // A band's caption neither sorts nor moves anything.
    if (pos.y() < BandHeight())
        return;
    if (event->button() == Qt::LeftButton && m_filterRow && pos.y() >= BandHeight() + CaptionHeight()) {
        EditFilterRow(logical);
        return;
    }
    if (event->button() == Qt::LeftButton && FilterButtonRect(logical).contains(pos)) {
        const QRect button = FilterButtonRect(logical);
        // The rectangle goes out in screen coordinates, ready for placing a popup window by it.
        emit FilterButtonClicked(logical, QRect(viewport()->mapToGlobal(button.topLeft()), button.size()));
        return;
    }
    if (event->button() == Qt::LeftButton && logical >= 0) {
        const int left = SectionShownPosition(logical);
        const int right = left + sectionSize(logical);
        // For a section from 100 to 180, x 103 and 177 are on the handle, while 104 and 176 are on
        // the caption. A press on the handle is not remembered, so resizing does not sort.
        const bool onHandle = pos.x() - left < HandleWidth || right - pos.x() < HandleWidth;
        if (!onHandle) {
            m_pressed = logical;
            m_pressPos = pos;
        }
    }
    // A pinned section keeps its width and place: it only sorts.
    if (IsPinned(logical))
        return;
    // The base class starts its own resizing or moving of sections from here. For a pinned column
    // m_pressed is already set, so its release can still sort.
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // A drag out of the header starts when the pointer is more than 6 pixels above or below it
    // with a caption pressed. Sideways movement stays with the base class, which moves the
    // section.
    if (m_pressed >= 0 && !m_dragStarted && (event->buttons() & Qt::LeftButton) &&
        (pos.y() > height() + 6 || pos.y() < -6)) {
        // Set before exec(), which runs an event loop of its own, so further moves do not start a
        // second drag.
        m_dragStarted = true;
        auto* drag = new QDrag(this);
        drag->setMimeData(ColumnMime(m_pressed));
        QPixmap picture(sectionSize(m_pressed), CaptionHeight());
        picture.fill(Qt::transparent);
        {
            // The painter lives in a block of its own because it must be finished before the
            // picture is used. The base class paints here, so the picture shows the plain caption
            // without band offset or marks.
            QPainter painter(&picture);
            QHeaderView::paintSection(&painter, picture.rect(), m_pressed);
        }
        drag->setPixmap(picture);
        // End the header's own section move where it began, so that nothing moves.
        QMouseEvent release(QEvent::MouseButtonRelease, m_pressPos, mapToGlobal(m_pressPos), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        // Sent to the base class directly: this class's own release handler would take it for a
        // click and ask for sorting.
        QHeaderView::mouseReleaseEvent(&release);
        drag->exec(Qt::MoveAction);
        // The drag takes the real release of the button, so the press is forgotten here.
        m_pressed = -1;
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    // The press is taken over and cleared at once, so it counts for one release whatever the
    // handlers below do.
    const int pressed = m_pressed;
    m_pressed = -1;
    // A click is a left release of a remembered press that started no drag, stayed within the drag
    // distance and ended on the same column.
    const bool click = pressed >= 0 && !m_dragStarted && event->button() == Qt::LeftButton &&
                       (pos - m_pressPos).manhattanLength() < QApplication::startDragDistance() &&
                       LogicalIndexShownAt(pos.x()) == pressed;
    // The base class finishes its own move or resize before the sort request goes out, as a slot
    // may change the header.
    QHeaderView::mouseReleaseEvent(event);
    // Shift adds the column to the sorting (Ctrl as well).
    if (click)
        emit SortRequested(pressed, event->modifiers().testAnyFlags(Qt::ShiftModifier | Qt::ControlModifier));
}

// Keeps double clicks on bands, the filter row and pinned columns from the base class, whose
// handling of the section edges would otherwise let them change a width. As nothing is remembered
// as pressed here, the second release does not sort again.
void GridHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (pos.y() < BandHeight() || (m_filterRow && pos.y() >= BandHeight() + CaptionHeight()) ||
        IsPinned(LogicalIndexShownAt(pos.x())))
        return;
    QHeaderView::mouseDoubleClickEvent(event);
}

bool GridHeader::eventFilter(QObject* watched, QEvent* event)
{
    // Enter applies the typed filter and Esc drops it: the keys are the editor's, not shortcuts of
    // the window around the grid.
    if (watched == m_editor && event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Accepting the override makes Qt deliver the key to the editor as an ordinary key
            // press instead of triggering a shortcut.
            event->accept();
            return true;
        }
    }
    // Esc is handled here because QLineEdit has no signal for it. Enter goes on to the editor,
    // whose returnPressed applies the text.
    if (watched == m_editor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        CloseEditor(false);
        return true;
    }
    return QHeaderView::eventFilter(watched, event);
}

} // namespace kis::ui
