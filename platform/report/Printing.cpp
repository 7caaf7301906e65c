/*
 * Sends a finished document to a printer or hands it over to the file export. PrintDocument checks
 * the choice and sets up the QPrinter, then PrintPages gives it the document's page format and
 * paints the chosen pages in order. The failures found here leave as ReportError.
 */
#include "Printing.h"

#include "Document.h"
#include "PagePainter.h"
#include "ReportError.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace kis::report {

void PrintPages(const Document& document, QPrinter& printer, int fromPage, int toPage)
{
    const QSizeF size = document.PageSize;
    // The document's positions count from the sheet's edge, so the printer must add no margins of
    // its own. The format has to be set before the painter begins the job.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(size, QPageSize::Millimeter));
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(
            QStringLiteral("Tiskárna \"%1\" nepřijala tiskovou úlohu.").arg(printer.printerName()));
    const double dotsPerMm = printer.resolution() / 25.4;
    // On a five-page document 0 to 0 becomes 1 to 5, and 3 to 9 becomes 3 to 5.
    const int first = std::max(1, fromPage);
    const int last = std::min(document.PageCount(), toPage > 0 ? toPage : document.PageCount());
    for (int page = first; page <= last; ++page) {
        // The painter's begin has already opened the first sheet.
        if (page > first)
            printer.newPage();
        PaintPage(painter, document.Pages[page - 1], dotsPerMm);
    }
    painter.end();
}

void PrintDocument(const Document& document, const PrintChoice& choice, const QString& title)
{
    if (choice.ToFile) {
        if (choice.FileName.isEmpty())
            throw ReportError(QStringLiteral("Není zadán soubor, do kterého se má tisknout."));
        ExportDocument(document, choice.Format, choice.FileName, title);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    if (!choice.PrinterName.isEmpty())
        printer.setPrinterName(choice.PrinterName);
    if (!printer.isValid())
        throw ReportError(QStringLiteral("Tiskárna není k dispozici."));
    printer.setDocName(title);
    printer.setCopyCount(std::max(1, choice.Copies));
    PrintPages(document, printer, choice.FromPage, choice.ToPage);
}

} // namespace kis::report
