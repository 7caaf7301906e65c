#pragma once

#include <QString>

namespace kis::report {

struct Document;

enum class ExportFormat
{
    Pdf,
    Html,
    Csv,
    Xlsx,
    Text
};

// The file dialog's filter of all formats, and the format a filter or a file name stands for
// (PDF when unknown).
QString ExportFilter();
ExportFormat FormatOfFilter(const QString& filter, const QString& fileName);
QString DefaultSuffix(ExportFormat format);

// Writes the document to the file in the format; the file appears whole or not at all.
// ReportError with a Czech text when it cannot be written.
void ExportDocument(const Document& document, ExportFormat format, const QString& fileName,
                    const QString& title = {});

void ExportPdf(const Document& document, const QString& fileName, const QString& title);
void ExportHtml(const Document& document, const QString& fileName, const QString& title);
void ExportCsv(const Document& document, const QString& fileName);
void ExportXlsx(const Document& document, const QString& fileName, const QString& title);
void ExportText(const Document& document, const QString& fileName);

} // namespace kis::report
