// Printing the grid as it is shown: a title, the column header repeated on every page, group
// rows, group footers and the footer, scaled to the page width, with page numbers.
#include "FilterProxy.h"
#include "Grid.h"
#include "GridHeader.h"
#include "GridView.h"
#include "PreviewKeys.h"
#include "Texts.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace kis::ui {

namespace {
// SetPrintSettings checks these four characters before it reads any field, so foreign bytes are
// refused early. They are written raw, without the closing null, which is why the reader goes on
// at byte 4.
constexpr char PrintMagic[] = "KISP";
// SetPrintSettings takes no other number. Whoever changes the fields or their order raises it, or
// settings saved earlier would be read as if they had the new form.
constexpr quint16 PrintVersion = 1;
} // namespace

QPageLayout Grid::PageLayout() const
{
    return *m_pageLayout;
}

// An invalid layout is dropped silently and the present one stays.
void Grid::SetPageLayout(const QPageLayout& layout)
{
    if (layout.isValid())
        *m_pageLayout = layout;
}

// Writes the magic, version, page size id, page size, orientation and margins: 4 + 2 + 4 + 16 + 1
// + 32 = 59 bytes. SetPrintSettings reads the same types in the same order, so the two must change
// together.
QByteArray Grid::PrintSettings() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // The stream format is pinned on both sides, so that settings saved under one Qt release can
    // be read under another.
    out.setVersion(QDataStream::Qt_6_4);
    out.writeRawData(PrintMagic, 4);
    const QMarginsF margins = m_pageLayout->margins(QPageLayout::Millimeter);
    // The size goes along with the id because a custom page can be rebuilt from nothing else.
    out << PrintVersion << qint32(m_pageLayout->pageSize().id())
        << m_pageLayout->pageSize().size(QPageSize::Millimeter) << quint8(m_pageLayout->orientation())
        << margins.left() << margins.top() << margins.right() << margins.bottom();
    return bytes;
}

// Everything is read into locals and checked before the layout is replaced: when this returns
// false, the layout in use is untouched.
bool Grid::SetPrintSettings(const QByteArray& settings)
{
    if (!settings.startsWith(PrintMagic))
        return false;
    QDataStream in(settings.mid(4));
    in.setVersion(QDataStream::Qt_6_4);
    quint16 version = 0;
    qint32 id = 0;
    QSizeF size;
    quint8 orientation = 0;
    qreal left = 0, top = 0, right = 0, bottom = 0;
    in >> version >> id >> size >> orientation >> left >> top >> right >> bottom;
    // Bytes that end too early show as a status other than Ok. The limits on orientation and id
    // make sure that the casts below yield values their enums have.
    if (in.status() != QDataStream::Ok || version != PrintVersion || orientation > 1 || id < 0 ||
        id > QPageSize::LastPageSize || size.isEmpty())
        return false;
    const QPageSize pageSize = id == QPageSize::Custom ? QPageSize(size, QPageSize::Millimeter)
                                                       : QPageSize(QPageSize::PageSizeId(id));
    // The minimum margins are not among the saved fields, so they are taken over from the present
    // layout.
    QPageLayout layout(pageSize, QPageLayout::Orientation(orientation), QMarginsF(left, top, right, bottom),
                       QPageLayout::Millimeter, m_pageLayout->minimumMargins());
    if (!layout.isValid())
        return false;
    *m_pageLayout = layout;
    return true;
}

// Lays out and paints the pages in the device's painting area; the painter works in screen
// pixels scaled so that the table fills the page width (or keeps its size when narrower).
void Grid::RenderPages(QPainter& painter, const QRect& area, const QString& title,
                       const std::vector<OutputRow>& rows, RowScope scope,
                       const std::function<void()>& newPage) const
{
    // From here on columns, widths and the rectangles of cellRects run in parallel: position c
    // stands for the same column in all three.
    const std::vector<int> columns = ShownColumns();
    QFont font = m_view->font();
    // A font set in points has no pixel size of its own, so QFontInfo is asked for the resolved
    // one; 8 is the smallest taken.
    font.setPixelSize(std::max(8, QFontInfo(m_view->font()).pixelSize()));
    QFont bold = font;
    bold.setBold(true);
    // Columns as wide as on screen, and wide enough for their caption and summaries.
    const QFontMetrics boldMetrics(bold);
    std::vector<int> widths;
    for (int column : columns) {
        // The 8 covers the 3 units drawCells leaves free on either side, with 2 to spare, so that
        // a caption measured here is not elided there.
        int width = std::max(ColumnWidth(column),
                             boldMetrics.horizontalAdvance(m_filter->Columns().At(column).Title()) + 8);
        width = std::max(width, boldMetrics.horizontalAdvance(FooterText(column, scope)) + 8);
        // Data rows are not measured: text longer than its column is elided when drawn.
        for (const OutputRow& row : rows)
            if (row.Kind == RowKind::GroupFooter)
                width = std::max(width, boldMetrics.horizontalAdvance(CellText(row, column)) + 8);
        widths.push_back(width);
    }
    int tableWidth = 0;
    for (int width : widths)
        tableWidth += width;
    // Without columns the sum is 0, and the scale below divides by it.
    tableWidth = std::max(tableWidth, 1);
    // At 300 dpi natural is 3.125. On an area 2400 wide a table of 600 could grow by 4 but keeps
    // 3.125 and covers 1875; a table of 1200 is held to 2 and fills the width.
    const qreal natural = painter.device()->logicalDpiX() / 96.0;
    const qreal scale = std::min(natural, area.width() / qreal(tableWidth));
    // The page measured in the painter's scaled units, in which all that follows is laid out.
    const qreal pageWidth = area.width() / scale;
    const qreal pageHeight = area.height() / scale;

    QFont titleFont = bold;
    titleFont.setPixelSize(font.pixelSize() * 3 / 2);
    const qreal rowHeight = QFontMetricsF(font).height() + 6;
    const qreal titleHeight = title.isEmpty() ? 0 : QFontMetricsF(titleFont).height() + 10;
    const qreal pageFooter = rowHeight + 4;

    // Pages first, to number them.
    std::vector<std::size_t> pageStarts{0};
    // With rows 20 high, a page of 300 and no title, y starts at 20 below the header and rows must
    // end by 300 - 24 = 276. Twelve rows fit, the last ending at 260; the thirteenth would end at
    // 280 and starts page two.
    qreal y = titleHeight + rowHeight;
    // The grid's footer counts as one more line, with the index rows.size(), and can move to a new
    // page like a row.
    const std::size_t lines = rows.size() + (FooterVisible() ? 1 : 0);
    for (std::size_t i = 0; i < lines; ++i) {
        if (y + rowHeight > pageHeight - pageFooter && i > pageStarts.back()) {
            pageStarts.push_back(i);
            y = rowHeight;
        }
        y += rowHeight;
    }

    const auto cellRects = [&](qreal top) {
        std::vector<QRectF> rects;
        qreal x = 0;
        for (int width : widths) {
            rects.emplace_back(x, top, width, rowHeight);
            x += width;
        }
        return rects;
    };
    const QColor line(150, 150, 150);
    // Draws with the font the painter has at the call, which also measures the elision, so callers
    // set the font first. Both functions are asked by column number, not by position, and an
    // invalid fill leaves the paper bare.
    const auto drawCells = [&](qreal top, const std::function<QString(int)>& text,
                               const std::function<Qt::Alignment(int)>& alignment, const QColor& fill) {
        const auto rects = cellRects(top);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (fill.isValid())
                painter.fillRect(rects[c], fill);
            painter.setPen(line);
            painter.drawRect(rects[c]);
            painter.setPen(Qt::black);
            const QRectF inner = rects[c].adjusted(3, 0, -3, 0);
            painter.drawText(
                inner, int(alignment(columns[c]) | Qt::AlignVCenter),
                painter.fontMetrics().elidedText(text(columns[c]), Qt::ElideRight, int(inner.width())));
        }
    };
    const auto left = [](int) { return Qt::Alignment(Qt::AlignLeft); };

    for (std::size_t page = 0; page < pageStarts.size(); ++page) {
        if (page > 0)
            newPage();
        // The painter keeps its transformation across newPage. Without save and restore, the scale
        // of one page would multiply into the next.
        painter.save();
        painter.translate(area.topLeft());
        painter.scale(scale, scale);
        qreal top = 0;
        if (page == 0 && !title.isEmpty()) {
            painter.setFont(titleFont);
            painter.drawText(QRectF(0, 0, pageWidth, titleHeight), Qt::AlignLeft | Qt::AlignTop, title);
            top = titleHeight;
        }
        painter.setFont(bold);
        drawCells(
            top, [this](int column) { return m_filter->Columns().At(column).Title(); }, left,
            QColor(225, 225, 225));
        top += rowHeight;
        const std::size_t end = page + 1 < pageStarts.size() ? pageStarts[page + 1] : lines;
        // top must advance just as y did when the pages were counted, or rows would run into the
        // page number. It moves in the loop's own step, so the continue statements below advance
        // it too.
        for (std::size_t i = pageStarts[page]; i < end; ++i, top += rowHeight) {
            if (i == rows.size()) { // the footer
                painter.setFont(bold);
                drawCells(
                    top, [this, scope](int column) { return FooterText(column, scope); },
                    [this, scope](int column) {
                        return m_filter->Columns().AlignmentOf(column, FooterValue(column, scope));
                    },
                    QColor(240, 240, 220));
                continue;
            }
            const OutputRow& row = rows[i];
            if (row.Kind == RowKind::Group) {
                const QRectF band(0, top, columns.empty() ? pageWidth : qreal(tableWidth), rowHeight);
                painter.fillRect(band, QColor(235, 235, 235));
                painter.setPen(line);
                painter.drawRect(band);
                painter.setPen(Qt::black);
                painter.setFont(bold);
                // Each level indents the text by 16: level 2 starts at 3 + 32 = 35.
                painter.drawText(band.adjusted(3 + 16 * row.Level, 0, -3, 0),
                                 Qt::AlignLeft | Qt::AlignVCenter, CellText(row, 0));
                continue;
            }
            painter.setFont(row.Kind == RowKind::GroupFooter ? bold : font);
            drawCells(
                top, [&](int column) { return CellText(row, column); },
                [&](int column) { return m_filter->Columns().AlignmentOf(column, CellValue(row, column)); },
                row.Kind == RowKind::GroupFooter ? QColor(245, 245, 230) : QColor());
        }
        // The page number stands in the strip of pageFooter height that the counting loop kept
        // free of rows.
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, pageHeight - rowHeight, pageWidth, rowHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         Texts::PageOf(int(page) + 1, int(pageStarts.size())));
        painter.restore();
    }
}

// Print and the preview both come here. If the printer cannot be painted on, nothing is printed
// and the caller is not told.
void Grid::PrintTo(QPrinter* printer, const QString& title, RowScope scope) const
{
    QPainter painter;
    if (!painter.begin(printer))
        return;
    RenderPages(painter, QRect(0, 0, printer->width(), printer->height()), title, OutputRows(scope), scope,
                [printer] { printer->newPage(); });
}

bool Grid::PrintToPdf(const QString& path, const QString& title, RowScope scope) const
{
    QPdfWriter writer(path);
    writer.setPageLayout(*m_pageLayout);
    // width() and height() below are counted in this resolution, so it has to be set before they
    // are read.
    writer.setResolution(300);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Kestrovan IS"));
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    RenderPages(painter, QRect(0, 0, writer.width(), writer.height()), title, OutputRows(scope), scope,
                [&writer] { writer.newPage(); });
    return painter.end();
}

namespace {

// Gives a dialog its own printer with a copy of the layout. What the user changes there reaches
// the grid only through SetPageLayout.
std::unique_ptr<QPrinter> PrinterWith(const QPageLayout& layout)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageLayout(layout);
    return printer;
}

} // namespace

void Grid::Print(const QString& title)
{
    auto printer = PrinterWith(*m_pageLayout);
    QPrintDialog dialog(printer.get(), this);
    // The choice to print the selection is offered only when there are selected rows.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, SelectedCount() > 0);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintTo(printer.get(), title,
            printer->printRange() == QPrinter::Selection ? RowScope::Selected : RowScope::All);
}

void Grid::PrintPreview(const QString& title)
{
    auto printer = PrinterWith(*m_pageLayout);
    QPrintPreviewDialog preview(printer.get(), this);
    preview.setWindowTitle(Texts::PrintPreview());
    // Where no window manager maximises it, it still opens at a size to read the page in.
    const QScreen* screen = window()->screen() ? window()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        preview.resize(screen->availableGeometry().size() * 9 / 10);
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    // The preview asks for its pages while exec runs, and again when the page is changed there, so
    // each request lays the grid out anew for the printer it is given.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [this, title](QPrinter* target) { PrintTo(target, title); });
    ReadPreviewByKeys(preview);
    preview.exec();
    // The layout is kept however the preview was closed, unlike in PageSetup, where cancelling
    // leaves it alone.
    SetPageLayout(printer->pageLayout());
}

bool Grid::PageSetup()
{
    auto printer = PrinterWith(*m_pageLayout);
    QPageSetupDialog dialog(printer.get(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    SetPageLayout(printer->pageLayout());
    return true;
}

} // namespace kis::ui
