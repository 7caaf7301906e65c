#pragma once

#include "Export.h"

#include <QString>

class QPrinter;

namespace kis::report {

struct Document;

// What the print dialog asks for: a printer with copies and pages, or a file in a format.
struct PrintChoice
{
    bool ToFile = false;
    QString PrinterName; // empty: the default printer
    int Copies = 1;
    int FromPage = 1;
    int ToPage = 0; // 0: the last page
    ExportFormat Format = ExportFormat::Pdf;
    QString FileName;
};

// Prints as chosen; ReportError with a Czech text when it cannot.
void PrintDocument(const Document& document, const PrintChoice& choice, const QString& title);
// The pages from..to (1-based, inclusive) on a printer set up for them.
void PrintPages(const Document& document, QPrinter& printer, int fromPage, int toPage);

} // namespace kis::report
