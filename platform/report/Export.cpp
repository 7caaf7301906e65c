/*
 * Writes a rendered document as PDF, HTML, CSV, an Excel workbook or plain text, and maps file
 * dialog filters and suffixes to these formats. ExportDocument hands over to one function per
 * format. PDF, HTML and text work from the positioned items of each page, while CSV and Excel
 * first reduce the document to a DocumentTable. Excel goes to a temporary file that is then
 * renamed; the others write through OutputFile, which replaces the target only on Commit. Failures
 * to open, write or commit are thrown as ReportError by CannotWrite.
 */
#include "Export.h"

#include "Document.h"
#include "DocumentTable.h"
#include "PagePainter.h"
#include "ReportError.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <cmath>
#include <filesystem>
#include <map>

namespace kis::report {

namespace {

// Filter is UTF-8 text as the file dialog shows it. Suffix must be lower case and without a dot,
// because FormatOfFilter compares it with a lowered file suffix.
struct FormatText
{
    ExportFormat Format;
    const char* Filter;
    const char* Suffix;
};

const FormatText Formats[] = {
    {ExportFormat::Pdf, "Dokument PDF (*.pdf)", "pdf"},
    {ExportFormat::Html, "Stránka HTML (*.html *.htm)", "html"},
    {ExportFormat::Csv, "Hodnoty oddělené středníkem (*.csv)", "csv"},
    {ExportFormat::Xlsx, "Sešit Excel (*.xlsx)", "xlsx"},
    {ExportFormat::Text, "Prostý text (*.txt)", "txt"},
};

[[noreturn]] void CannotWrite(const QString& fileName, const QString& reason)
{
    // Both texts go into one arg call, so a "%2" inside the file name is not taken for a
    // placeholder.
    throw ReportError(QStringLiteral("Soubor \"%1\" se nepodařilo zapsat: %2").arg(fileName, reason));
}

// Opens a save file that replaces the target only when committed.
class OutputFile
{
public:
    explicit OutputFile(const QString& fileName) : m_file(fileName)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            CannotWrite(fileName, m_file.errorString());
    }

    // For writers that need a device, such as QPdfWriter. What they write bypasses the check in
    // Write, so their errors come to light in Commit.
    QSaveFile& Device() { return m_file; }

    // A short write counts as a failure. The exception skips Commit, and QSaveFile then drops what
    // was written, leaving an existing target as it was.
    void Write(const QByteArray& data)
    {
        if (m_file.write(data) != data.size())
            CannotWrite(m_file.fileName(), m_file.errorString());
    }

    // QSaveFile also fails here when an earlier write failed, so this must be the last call, made
    // once everything has been flushed to the device.
    void Commit()
    {
        if (!m_file.commit())
            CannotWrite(m_file.fileName(), m_file.errorString());
    }

private:
    QSaveFile m_file;
};

// QString::number writes a decimal point whatever the locale, as CSS requires: 25.4 gives
// "25.40mm".
QString Mm(double value)
{
    return QString::number(value, 'f', 2) + QStringLiteral("mm");
}

// An invalid colour means no fill, hence "transparent".
QString HtmlColor(const QColor& color)
{
    return color.isValid() ? color.name() : QStringLiteral("transparent");
}

QString HtmlItem(const Item& item)
{
    // Only the numbers are set here; the absolute positioning they depend on comes from the style
    // sheet in ExportHtml.
    const QString box =
        QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
            .arg(Mm(item.Rect.left()), Mm(item.Rect.top()), Mm(item.Rect.width()), Mm(item.Rect.height()));
    // Points to millimetres: the default pen of 0.5 becomes about 0.18 mm. The lower bound keeps a
    // pen of zero width visible.
    const double pen = std::max(0.1, item.PenWidth * 25.4 / 72.0);
    switch (item.Kind) {
    case ItemKind::Text: {
        // The text goes in as one block: its "\n" breaks work because the style sheet sets
        // white-space to pre, and the line height in millimetres keeps the lines as far apart as
        // the layout put them.
        QString style = box + QStringLiteral("font-family:'%1';font-size:%2pt;line-height:%3;color:%4;")
                                  .arg(item.Font.family().toHtmlEscaped())
                                  .arg(item.Font.pointSizeF())
                                  .arg(Mm(item.LineHeight), HtmlColor(item.Color));
        if (item.Font.bold())
            style += QStringLiteral("font-weight:bold;");
        if (item.Font.italic())
            style += QStringLiteral("font-style:italic;");
        if (item.Font.underline())
            style += QStringLiteral("text-decoration:underline;");
        if (item.Alignment != HorizontalAlignment::Left)
            style += item.Alignment == HorizontalAlignment::Right ? QStringLiteral("text-align:right;")
                                                                  : QStringLiteral("text-align:center;");
        if (item.Fill.isValid())
            style += QStringLiteral("background:%1;").arg(item.Fill.name());
        // An outline takes no room in the box, so unlike a border it does not shift the text.
        if (item.Border)
            style += QStringLiteral("outline:0.18mm solid %1;").arg(HtmlColor(item.Color));
        return QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, item.Text.toHtmlEscaped());
    }
    case ItemKind::Line:
        // A line is an empty box with a single border: the top one when the rectangle has a width,
        // the left one when it has none and the line is vertical.
        return QStringLiteral("<div style=\"%1border-%2:%3 solid %4;\"></div>\n")
            .arg(box, item.Rect.width() > 0 ? QStringLiteral("top") : QStringLiteral("left"), Mm(pen),
                 HtmlColor(item.Color));
    case ItemKind::Rectangle:
    case ItemKind::RoundRect:
    case ItemKind::Ellipse: {
        const QString radius = item.Kind == ItemKind::Ellipse     ? QStringLiteral("border-radius:50%;")
                               : item.Kind == ItemKind::RoundRect ? QStringLiteral("border-radius:2mm;")
                                                                  : QString();
        // With border-box the pen is drawn inside the given width and height, so a thick border
        // does not enlarge the shape.
        return QStringLiteral(
                   "<div style=\"%1box-sizing:border-box;border:%2 solid %3;background:%4;%5\"></div>\n")
            .arg(box, Mm(pen), HtmlColor(item.Color), HtmlColor(item.Fill), radius);
    }
    case ItemKind::Image: {
        // The picture is embedded as base64 PNG, which keeps the page a single file without
        // companions.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        item.Picture.save(&buffer, "PNG");
        return QStringLiteral("<img alt=\"\" style=\"%1\" src=\"data:image/png;base64,%2\">\n")
            .arg(box, QString::fromLatin1(png.toBase64()));
    }
    }
    return {};
}

QString CsvField(const QString& text)
{
    // Separators, quotes and line breaks would split the field, and outer blanks might be trimmed
    // by a reader, so such texts are quoted and inner quotes doubled: 5" pipe; steel becomes "5""
    // pipe; steel".
    const bool quote = text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('"')) ||
                       text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r')) ||
                       text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    if (!quote)
        return text;
    QString escaped = text;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// Places texts on a grid of characters: ten to the inch across, six lines to the inch down.
class TextGrid
{
public:
    // Rows and columns below zero are moved to zero. Where texts overlap, the later one overwrites
    // the earlier.
    void Put(int row, int column, const QString& text)
    {
        if (row < 0)
            row = 0;
        QString& line = m_lines[row];
        column = std::max(column, 0);
        // The line has to reach the end of the new text before the replacement: putting "xy" at
        // column 5 of "abc" first pads it to seven characters, then gives "abc  xy".
        if (line.size() < column + text.size())
            line = line.leftJustified(column + text.size(), QLatin1Char(' '));
        line.replace(column, text.size(), text);
    }

    QString Text() const
    {
        QString out;
        // Starts at the first used row, so the empty top of the page is not written. Gaps further
        // down become empty lines: rows 3 and 5 give a line, an empty line and a line.
        int next = m_lines.empty() ? 0 : m_lines.begin()->first;
        for (const auto& [row, line] : m_lines) {
            for (; next < row; ++next)
                out += QLatin1Char('\n');
            QString trimmed = line;
            while (trimmed.endsWith(QLatin1Char(' ')))
                trimmed.chop(1);
            out += trimmed + QLatin1Char('\n');
            next = row + 1;
        }
        return out;
    }

private:
    // Keyed by row; Text relies on the map's ascending order.
    std::map<int, QString> m_lines;
};

constexpr double MmPerColumn = 2.54;
constexpr double MmPerRow = 25.4 / 6;

QString PageAsText(const Page& page)
{
    TextGrid grid;
    for (const Item& item : page.Items) {
        if (item.Kind != ItemKind::Text || item.Text.isEmpty())
            continue;
        const QStringList lines = item.Text.split(QLatin1Char('\n'));
        // The row follows from the baseline, not the top, so texts of different font sizes
        // standing on one baseline share a row. A top of 20 mm with an ascent of 4 mm gives 24 /
        // 4.23, rounded to row 6.
        const int row = static_cast<int>(std::lround((item.Rect.top() + item.Ascent) / MmPerRow));
        for (int i = 0; i < lines.size(); ++i) {
            const int length = static_cast<int>(lines[i].size());
            // The column is taken from the edge the text is aligned to, then moved back by the
            // text's length: a right edge at 50.8 mm is column 20, so six characters start at
            // column 14.
            int column = static_cast<int>(std::lround(item.Rect.left() / MmPerColumn));
            if (item.Alignment == HorizontalAlignment::Right)
                column = static_cast<int>(std::lround(item.Rect.right() / MmPerColumn)) - length;
            else if (item.Alignment == HorizontalAlignment::Center)
                column = static_cast<int>(std::lround(item.Rect.center().x() / MmPerColumn)) - length / 2;
            grid.Put(row + i, column, lines[i]);
        }
    }
    return grid.Text();
}

lxw_datetime ExcelDate(const QDateTime& moment)
{
    const QDate d = moment.date();
    const QTime t = moment.time();
    // Milliseconds become a fraction of the seconds: 12 s and 250 ms give 12.25.
    return {d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
}

void WriteCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, const TableCell& cell, lxw_format* date,
               lxw_format* dateTime)
{
    const Variant& v = cell.Value;
    // The value decides the cell type, so numbers and dates can be calculated with, but a cell
    // with empty text stays empty even when it has a value. Numbers get no format, so the report's
    // mask is not carried over; values of other types, times among them, are written as the
    // printed text.
    if (v.IsNumeric() && !cell.Text.isEmpty()) {
        worksheet_write_number(sheet, row, column, v.AsDouble(), nullptr);
    } else if (v.Type() == VariantType::Date && !cell.Text.isEmpty()) {
        lxw_datetime value = ExcelDate(QDateTime(v.AsDate(), QTime(0, 0)));
        worksheet_write_datetime(sheet, row, column, &value, date);
    } else if (v.Type() == VariantType::DateTime && !cell.Text.isEmpty()) {
        lxw_datetime value = ExcelDate(v.AsDateTime());
        worksheet_write_datetime(sheet, row, column, &value, dateTime);
    } else if (!cell.Text.isEmpty()) {
        worksheet_write_string(sheet, row, column, cell.Text.toUtf8().constData(), nullptr);
    }
}

} // namespace

QString ExportFilter()
{
    QStringList filters;
    for (const FormatText& f : Formats)
        filters << QString::fromUtf8(f.Filter);
    // Qt file dialogs expect their filters separated by ";;".
    return filters.join(QStringLiteral(";;"));
}

ExportFormat FormatOfFilter(const QString& filter, const QString& fileName)
{
    // The suffix of the file name wins over the chosen filter: "report.csv" is CSV even under the
    // PDF filter. The filter decides only for an unknown or absent suffix, and PDF is the last
    // resort.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const FormatText& f : Formats)
        if (suffix == QLatin1String(f.Suffix) ||
            (f.Format == ExportFormat::Html && suffix == QLatin1String("htm")))
            return f.Format;
    for (const FormatText& f : Formats)
        if (filter == QString::fromUtf8(f.Filter))
            return f.Format;
    return ExportFormat::Pdf;
}

QString DefaultSuffix(ExportFormat format)
{
    for (const FormatText& f : Formats)
        if (f.Format == format)
            return QString::fromLatin1(f.Suffix);
    return QStringLiteral("pdf");
}

void ExportDocument(const Document& document, ExportFormat format, const QString& fileName,
                    const QString& title)
{
    // CSV and plain text have no place for a title, so it is dropped for them.
    switch (format) {
    case ExportFormat::Pdf:
        ExportPdf(document, fileName, title);
        break;
    case ExportFormat::Html:
        ExportHtml(document, fileName, title);
        break;
    case ExportFormat::Csv:
        ExportCsv(document, fileName);
        break;
    case ExportFormat::Xlsx:
        ExportXlsx(document, fileName, title);
        break;
    case ExportFormat::Text:
        ExportText(document, fileName);
        break;
    }
}

void ExportPdf(const Document& document, const QString& fileName, const QString& title)
{
    OutputFile file(fileName);
    {
        // The inner block ends the painter and the writer before Commit, because both still use
        // the file's device. The painter is declared after the writer so that it is destroyed
        // first, also when an exception is thrown.
        QPdfWriter writer(&file.Device());
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Kestrovan IS"));
        writer.setPageSize(QPageSize(document.PageSize, QPageSize::Millimeter));
        // Item positions count from the corner of the sheet, so a margin would shift the whole
        // page.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            CannotWrite(fileName, QStringLiteral("nelze začít kreslit"));
        const double dotsPerMm = writer.resolution() / 25.4;
        for (int i = 0; i < document.PageCount(); ++i) {
            // Beginning to paint already opens the first page; a new one is needed only before the
            // later ones.
            if (i > 0)
                writer.newPage();
            PaintPage(painter, document.Pages[i], dotsPerMm);
        }
        painter.end();
    }
    file.Commit();
}

void ExportHtml(const Document& document, const QString& fileName, const QString& title)
{
    // These rules place the items absolutely within their page and preserve blanks and line
    // breaks; the inline styles made by HtmlItem depend on both.
    QString html =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"cs\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
            "<style>\nbody{background:#909090;margin:0;padding:5mm 0}\n"
            ".page{position:relative;background:#fff;margin:0 auto 5mm auto;overflow:hidden}\n"
            ".page div,.page img{position:absolute;white-space:pre;overflow:hidden;margin:0}\n"
            "</style>\n</head>\n<body>\n")
            .arg(title.toHtmlEscaped());
    for (const Page& page : document.Pages) {
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                    .arg(Mm(document.PageSize.width()), Mm(document.PageSize.height()));
        for (const Item& item : page.Items)
            html += HtmlItem(item);
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    OutputFile file(fileName);
    file.Write(html.toUtf8());
    file.Commit();
}

void ExportCsv(const Document& document, const QString& fileName)
{
    const DocumentTable table = DocumentTable::Of(document);
    QString csv;
    // Empty cells are written as empty fields, so each line has the same number of separators and
    // the columns stay aligned.
    for (const auto& row : table.Rows) {
        QStringList fields;
        for (const TableCell& cell : row)
            fields << CsvField(cell.Text);
        csv += fields.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    OutputFile file(fileName);
    // The UTF-8 byte order mark lets spreadsheet programs recognise the encoding; without it
    // accented letters may come out wrong.
    file.Write(QByteArray("\xEF\xBB\xBF") + csv.toUtf8());
    file.Commit();
}

void ExportXlsx(const Document& document, const QString& fileName, const QString& title)
{
    const DocumentTable table = DocumentTable::Of(document);
    // Created in the target's own directory so that the final rename stays within one file system.
    QTemporaryFile temporary(QFileInfo(fileName).absoluteDir().filePath(QStringLiteral("XXXXXX.xlsx.part")));
    if (!temporary.open())
        CannotWrite(fileName, temporary.errorString());
    // Only the name is needed from here on, as the library opens the file itself. The object must
    // live to the end of the function, since its destructor removes the file when an error is
    // thrown.
    temporary.close();
    const QByteArray path = QFile::encodeName(temporary.fileName());
    lxw_workbook* book = workbook_new(path.constData());
    if (!book)
        CannotWrite(fileName, QStringLiteral("sešit nelze založit"));
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Sestava");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "d.m.yyyy");
    lxw_format* dateTime = workbook_add_format(book);
    format_set_num_format(dateTime, "d.m.yyyy h:mm");
    // A named variable, because the properties point into its bytes until they have been handed
    // over.
    QByteArray titleUtf8 = title.toUtf8();
    lxw_doc_properties properties{};
    properties.title = titleUtf8.data();
    workbook_set_properties(book, &properties);
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (int c = 0; c < table.Columns; ++c)
            WriteCell(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), table.Rows[r][c], date,
                      dateTime);
    // Closing is what writes the file. It also frees the workbook with its sheet and formats, so
    // none of them may be used afterwards.
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        CannotWrite(fileName, QString::fromUtf8(lxw_strerror(error)));
    std::error_code renamed;
    // Replaces an existing target only after the workbook is complete; the error code overload
    // lets the failure be reported as a ReportError like the others.
    std::filesystem::rename(QFile::encodeName(temporary.fileName()).toStdString(),
                            QFile::encodeName(fileName).toStdString(), renamed);
    if (renamed)
        CannotWrite(fileName, QString::fromStdString(renamed.message()));
}

void ExportText(const Document& document, const QString& fileName)
{
    QString text;
    for (int i = 0; i < document.PageCount(); ++i) {
        // A form feed stands between pages, not after the last one.
        if (i > 0)
            text += QLatin1Char('\f');
        text += PageAsText(document.Pages[i]);
    }
    OutputFile file(fileName);
    file.Write(text.toUtf8());
    file.Commit();
}

} // namespace kis::report
