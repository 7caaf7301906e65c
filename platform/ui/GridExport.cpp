// What leaves the grid as it is shown: the clipboard, text, HTML, XML and XLSX files. Group rows
// and footers go along as rows; a collapsed group gives its group row only.
#include "FilterProxy.h"
#include "Grid.h"
#include "GridHeader.h"
#include "GridView.h"
#include "Texts.h"
#include "Values.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QMimeData>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <xlsxwriter.h>

namespace kis::ui {

// Flattens the group tree into the list that every writer here runs over, in the order the grid
// shows it. Each entry keeps its nesting level, the tree index and, for data rows, the filter row;
// the other kinds carry -1 there. With the Selected scope a group comes along as soon as one row
// beneath it is selected.
std::vector<Grid::OutputRow> Grid::OutputRows(RowScope scope) const
{
    // The walk reads the tree through rowCount and index, so the model is made to expose its rows
    // before the first of those calls.
    m_groups->ExposeAll();
    std::vector<bool> selected;
    if (scope == RowScope::Selected) {
        // One flag per filter row turns the selection into a direct lookup. For the All scope the
        // vector stays empty.
        selected.assign(std::size_t(m_filter->rowCount()), false);
        for (int row : SelectedFilterRows())
            selected[std::size_t(row)] = true;
    }
    // The scope is tested first, so the empty vector of the All scope is not indexed.
    const auto taken = [&](int filterRow) {
        return scope == RowScope::All || selected[std::size_t(filterRow)];
    };
    std::vector<OutputRow> rows;
    // A std::function, because the lambda has to call itself for nested groups. Each call has its
    // own groupTaken, so a nested group cannot disturb the answer kept for the outer one.
    std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& parent, int level) {
        bool groupTaken = false;
        for (int row = 0; row < m_groups->rowCount(parent); ++row) {
            const QModelIndex index = m_groups->index(row, 0, parent);
            switch (m_groups->KindOf(index)) {
            case RowKind::Data: {
                const int filterRow = m_groups->FilterRow(index);
                if (taken(filterRow))
                    rows.push_back({RowKind::Data, level, index, filterRow});
                break;
            }
            case RowKind::Group: {
                // The group is judged by the rows under it before its expansion is looked at, so a
                // collapsed group with a selected row still gives its group row.
                const std::vector<int> under = m_groups->FilterRowsUnder(index);
                groupTaken = std::any_of(under.begin(), under.end(), taken);
                // This leaves the switch, not the loop: the group's subtree is skipped and the
                // walk goes on with the next sibling.
                if (!groupTaken)
                    break;
                // The group row is pushed before the walk goes down, which puts it ahead of its
                // contents in the output.
                rows.push_back({RowKind::Group, level, index, -1});
                if (m_groups->IsExpanded(index))
                    walk(index, level + 1);
                break;
            }
            // A footer is a sibling that comes after its group, so groupTaken still holds that
            // group's answer. Footers of groups that were left out are dropped with them.
            case RowKind::GroupFooter:
                if (groupTaken)
                    rows.push_back({RowKind::GroupFooter, level, index, -1});
                break;
            }
        }
    };
    walk({}, 0);
    return rows;
}

// Gives the model columns in their order on screen, hidden ones left out. The place in the vector
// is the output column and the element is the model column: {2, 0} puts model column 2 first and
// model column 0 second.
std::vector<int> Grid::ShownColumns() const
{
    std::vector<int> columns;
    for (int column : VisualOrder())
        if (!m_header->isSectionHidden(column))
            columns.push_back(column);
    return columns;
}

// The shown text of one output cell. A data row is read from the filter model by its filter row,
// while group rows and footers exist in the group tree only and are read through their index. A
// group row has a single text, so the column is ignored for it.
QString Grid::CellText(const OutputRow& row, int column) const
{
    switch (row.Kind) {
    case RowKind::Data:
        return m_filter->Text(row.FilterRow, column);
    case RowKind::Group:
        return row.Index.data().toString();
    case RowKind::GroupFooter:
        // The stored index is the one taken at column 0 in the walk, so it is moved to the wanted
        // column first.
        return QModelIndex(row.Index).siblingAtColumn(column).data().toString();
    }
    return {};
}

// The typed counterpart of CellText, with the same three sources. Writers that need both must pass
// the same row and column to each, so that the value belongs to the text beside it.
QVariant Grid::CellValue(const OutputRow& row, int column) const
{
    switch (row.Kind) {
    case RowKind::Data:
        return m_filter->Value(row.FilterRow, column);
    case RowKind::Group:
        return row.Index.data(ValueRole);
    case RowKind::GroupFooter:
        return QModelIndex(row.Index).siblingAtColumn(column).data(ValueRole);
    }
    return {};
}

// ---- text ----

QString Grid::TableText(const std::vector<OutputRow>& rows, RowScope scope, bool withCaptions) const
{
    // The captions, data rows, group footers and the grid's footer all run over this one list,
    // which keeps their cells under each other.
    const std::vector<int> columns = ShownColumns();
    // Tabs separate cells and line feeds separate rows here, so either one inside a text would
    // shift what follows; both become spaces.
    const auto clean = [](QString text) {
        return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    };
    QStringList lines;
    // Builds one line by asking the callback for each shown column, so that the kinds of row
    // differ in the callback alone.
    const auto line = [&](const std::function<QString(int)>& cell) {
        QStringList cells;
        for (int column : columns)
            cells << clean(cell(column));
        lines << cells.join(QLatin1Char('\t'));
    };
    if (withCaptions)
        line([this](int column) { return m_filter->Columns().At(column).Title(); });
    for (const OutputRow& row : rows) {
        // A group row is one text without tabs, indented by two spaces a level: level 0 starts at
        // the margin, level 2 after four spaces.
        if (row.Kind == RowKind::Group)
            lines << QString(row.Level * 2, QLatin1Char(' ')) + clean(CellText(row, 0));
        else
            line([&](int column) { return CellText(row, column); });
    }
    // The footer gets the same scope as the rows, so that its summaries can be asked for the rows
    // being written.
    if (FooterVisible())
        line([this, scope](int column) { return FooterText(column, scope); });
    // The last line is closed as well. With no lines at all the result is a single line feed.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

namespace {

// QSaveFile writes to a temporary file and replaces the target on commit, so a failed or short
// write leaves an existing file as it was. The error text is set on failure only, and a caller may
// pass null for it.
bool WriteFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = Texts::CannotWrite(path);
    return false;
}

// Turns alignment flags into the HTML attribute's value. The flags may carry a vertical part too,
// hence the bit tests; whatever is neither right nor centred counts as left.
QString AlignName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    return QStringLiteral("left");
}

// A value as plain data for XML: numbers with a point, times in ISO form.
QString DataText(const QVariant& value)
{
    if (!value.isValid())
        return {};
    // Seventeen significant digits let a double be read back unchanged, at the price of looks: 0.1
    // becomes 0.10000000000000001. Other numbers are written as whole numbers.
    if (IsNumber(value))
        return value.typeId() == QMetaType::Double ? QString::number(value.toDouble(), 'g', 17)
                                                   : QString::number(value.toLongLong());
    // Dates and date-times are kept apart so that a plain date gets no time part. The ISO form
    // used for times ends at whole seconds.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(Qt::ISODate);
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(Qt::ISODate);
    return value.toString();
}

} // namespace

// The scope goes in twice: once to choose the rows and once for the footer's summaries. A text
// file gets the caption line in any case.
bool Grid::ExportToText(const QString& path, RowScope scope, QString* error) const
{
    return WriteFile(path, TableText(OutputRows(scope), scope, true).toUtf8(), error);
}

// ---- HTML ----

QString Grid::TableHtml(const std::vector<OutputRow>& rows, RowScope scope, const QString& title) const
{
    const std::vector<int> columns = ShownColumns();
    QString html;
    // The stream writer escapes the texts and attributes, so captions and cell texts can hold < or
    // & without breaking the markup. No XML declaration is started, since the result is read as
    // HTML.
    QXmlStreamWriter out(&html);
    out.setAutoFormatting(true);
    out.writeDTD(QStringLiteral("<!DOCTYPE html>"));
    out.writeStartElement(QStringLiteral("html"));
    out.writeStartElement(QStringLiteral("head"));
    // Attributes belong to the element started last, so the charset has to follow at once. It
    // names the encoding that ExportToHtml writes the bytes in.
    out.writeEmptyElement(QStringLiteral("meta"));
    out.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    out.writeTextElement(QStringLiteral("title"), title);
    out.writeTextElement(
        QStringLiteral("style"),
        QStringLiteral("table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
                       "th,td{border:1px solid #999;padding:2px 4px}th{background:#ddd}"
                       "tr.group td{background:#eee;font-weight:bold}"
                       "tr.groupfooter td,tr.footer td{background:#f6f6e8}"));
    out.writeEndElement();
    out.writeStartElement(QStringLiteral("body"));
    out.writeStartElement(QStringLiteral("table"));
    out.writeStartElement(QStringLiteral("thead"));
    out.writeStartElement(QStringLiteral("tr"));
    for (int column : columns)
        out.writeTextElement(QStringLiteral("th"), m_filter->Columns().At(column).Title());
    out.writeEndElement();
    out.writeEndElement();
    // Writes one table row from two callbacks: the text is what the cell shows, the value only
    // helps to choose the alignment, as a column without a declared one puts numbers right and the
    // rest left.
    const auto cells = [&](const QString& rowClass, const std::function<QString(int)>& text,
                           const std::function<QVariant(int)>& value) {
        out.writeStartElement(QStringLiteral("tr"));
        if (!rowClass.isEmpty())
            out.writeAttribute(QStringLiteral("class"), rowClass);
        for (int column : columns) {
            out.writeStartElement(QStringLiteral("td"));
            out.writeAttribute(QStringLiteral("align"),
                               AlignName(m_filter->Columns().AlignmentOf(column, value(column))));
            out.writeCharacters(text(column));
            out.writeEndElement();
        }
        out.writeEndElement();
    };
    out.writeStartElement(QStringLiteral("tbody"));
    for (const OutputRow& row : rows) {
        if (row.Kind == RowKind::Group) {
            out.writeStartElement(QStringLiteral("tr"));
            out.writeAttribute(QStringLiteral("class"), QStringLiteral("group"));
            out.writeStartElement(QStringLiteral("td"));
            // The group's single cell spans all shown columns, and its indent is left padding: 4
            // pixels at level 0, 4 + 16 * 2 = 36 at level 2.
            out.writeAttribute(QStringLiteral("colspan"), QString::number(columns.size()));
            out.writeAttribute(QStringLiteral("style"),
                               QStringLiteral("padding-left:%1px").arg(4 + 16 * row.Level));
            out.writeCharacters(CellText(row, 0));
            out.writeEndElement();
            out.writeEndElement();
            continue;
        }
        cells(
            row.Kind == RowKind::GroupFooter ? QStringLiteral("groupfooter") : QString(),
            [&](int column) { return CellText(row, column); },
            [&](int column) { return CellValue(row, column); });
    }
    out.writeEndElement();
    if (FooterVisible()) {
        out.writeStartElement(QStringLiteral("tfoot"));
        cells(
            QStringLiteral("footer"), [this, scope](int column) { return FooterText(column, scope); },
            [this, scope](int column) { return FooterValue(column, scope); });
        out.writeEndElement();
    }
    // Closes the elements still open at this point: table, body and html.
    out.writeEndDocument();
    return html;
}

bool Grid::ExportToHtml(const QString& path, RowScope scope, QString* error) const
{
    return WriteFile(path, TableHtml(OutputRows(scope), scope, windowTitle()).toUtf8(), error);
}

// ---- XML ----

bool Grid::ExportToXml(const QString& path, RowScope scope, QString* error) const
{
    // Builds the whole document in memory and hands it to WriteFile at the end. Cells carry the
    // shown text as content and the plain value as an attribute, so a reader can take either.
    const std::vector<int> columns = ShownColumns();
    QByteArray bytes;
    QXmlStreamWriter out(&bytes);
    out.setAutoFormatting(true);
    out.writeStartDocument();
    out.writeStartElement(QStringLiteral("grid"));
    out.writeStartElement(QStringLiteral("columns"));
    for (int column : columns) {
        out.writeEmptyElement(QStringLiteral("column"));
        out.writeAttribute(QStringLiteral("field"), m_filter->Columns().At(column).FieldName);
        out.writeAttribute(QStringLiteral("caption"), m_filter->Columns().At(column).Title());
    }
    out.writeEndElement();
    const auto cells = [&](const std::function<QString(int)>& text,
                           const std::function<QVariant(int)>& value) {
        for (int column : columns) {
            const QString shown = text(column);
            const QVariant data = value(column);
            // A cell with neither text nor value is left out, so a row may hold fewer cells than
            // there are columns. Readers have to match cells by the field attribute, not by
            // position.
            if (shown.isEmpty() && !data.isValid())
                continue;
            out.writeStartElement(QStringLiteral("cell"));
            out.writeAttribute(QStringLiteral("field"), m_filter->Columns().At(column).FieldName);
            // The attribute must be written before the characters, which close the start tag. A
            // cell with text but no valid value goes without it.
            if (data.isValid())
                out.writeAttribute(QStringLiteral("value"), DataText(data));
            out.writeCharacters(shown);
            out.writeEndElement();
        }
    };
    out.writeStartElement(QStringLiteral("rows"));
    for (const OutputRow& row : OutputRows(scope)) {
        switch (row.Kind) {
        // Groups are not nested in the output: the element closes before the group's rows, which
        // follow as siblings. The level attribute is what tells the depth.
        case RowKind::Group:
            out.writeStartElement(QStringLiteral("group"));
            out.writeAttribute(QStringLiteral("level"), QString::number(row.Level));
            out.writeAttribute(QStringLiteral("value"), DataText(CellValue(row, 0)));
            out.writeCharacters(CellText(row, 0));
            out.writeEndElement();
            break;
        case RowKind::Data:
        case RowKind::GroupFooter:
            out.writeStartElement(row.Kind == RowKind::Data ? QStringLiteral("row")
                                                            : QStringLiteral("groupfooter"));
            if (row.Kind == RowKind::GroupFooter)
                out.writeAttribute(QStringLiteral("level"), QString::number(row.Level));
            cells([&](int column) { return CellText(row, column); },
                  [&](int column) { return CellValue(row, column); });
            out.writeEndElement();
            break;
        }
    }
    out.writeEndElement();
    if (FooterVisible()) {
        out.writeStartElement(QStringLiteral("footer"));
        cells([this, scope](int column) { return FooterText(column, scope); },
              [this, scope](int column) { return FooterValue(column, scope); });
        out.writeEndElement();
    }
    out.writeEndDocument();
    return WriteFile(path, bytes, error);
}

// ---- XLSX ----

namespace {

// Takes the calendar and clock fields as the moment holds them, without converting the time zone.
// Milliseconds become a fraction of the second: 5 s and 250 ms give 5.25.
lxw_datetime ExcelTime(const QDateTime& moment)
{
    const QDate day = moment.date();
    const QTime time = moment.time();
    return {day.year(),  day.month(),   day.day(),
            time.hour(), time.minute(), time.second() + time.msec() / 1000.0};
}

// An Excel number format for a display format written the forms' way.
std::string ExcelFormat(const QVariant& value, const QString& displayFormat, const QString& label)
{
    QString format;
    // In the forms' formats n stands for minutes, while Excel writes m for both months and minutes
    // and tells them apart by the hours or seconds beside them. So h:nn becomes h:mm. Number
    // formats pass through unchanged.
    if (IsDateLike(value)) {
        format = displayFormat.isEmpty()
                     ? (value.typeId() == QMetaType::QDate ? QStringLiteral("d.m.yyyy")
                                                           : QStringLiteral("d.m.yyyy h:mm:ss"))
                     : QString(displayFormat).replace(QLatin1String("n"), QLatin1String("m"));
    } else {
        format = displayFormat.isEmpty() ? QStringLiteral("General") : displayFormat;
    }
    // The label becomes a quoted literal in the number format, so the cell shows it and still
    // holds a number to calculate with. Label Sum with #,##0.00 gives "Sum: "#,##0.00.
    if (!label.isEmpty())
        format = QLatin1Char('"') + label + QStringLiteral(": \"") + format;
    return format.toStdString();
}

// Owns the libxlsxwriter workbook and closes it exactly once, through Close() or else the
// destructor. Book() is null when the workbook could not be created, which has to be checked
// before anything else is called.
class Workbook
{
public:
    explicit Workbook(const QString& path) : m_book(workbook_new(QFile::encodeName(path).constData())) {}
    ~Workbook()
    {
        if (m_book)
            workbook_close(m_book); // only after a failure on the way; Close() took it otherwise
    }
    // Two copies would close the same workbook twice.
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* Book() const { return m_book; }
    // The format of that number format and weight, made once.
    lxw_format* Format(const std::string& numberFormat, bool bold, bool shaded)
    {
        // The key joins the number format and the two flags: 0.00 in bold and shaded gives
        // 0.00|bs, plain gives 0.00|. Without this map each written cell would add another format
        // to the workbook.
        const auto key = numberFormat + (bold ? "|b" : "|") + (shaded ? "s" : "");
        auto found = m_formats.find(key);
        if (found != m_formats.end())
            return found->second;
        lxw_format* format = workbook_add_format(m_book);
        if (!numberFormat.empty())
            format_set_num_format(format, numberFormat.c_str());
        if (bold)
            format_set_bold(format);
        if (shaded)
            format_set_bg_color(format, 0xEEEEEE);
        m_formats.emplace(key, format);
        return format;
    }
    lxw_error Close()
    {
        // The pointer is cleared before closing, because workbook_close frees the workbook even
        // when it reports an error. The formats are freed with it, so Format() must not be used
        // afterwards.
        lxw_workbook* book = std::exchange(m_book, nullptr);
        return workbook_close(book);
    }

private:
    lxw_workbook* m_book;
    std::map<std::string, lxw_format*> m_formats;
};

} // namespace

bool Grid::ExportToXlsx(const QString& path, RowScope scope, QString* error) const
{
    // Stores the reason if the caller wants one and returns false, so that a failure can be
    // reported and returned in one statement.
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    Workbook book(path);
    if (!book.Book())
        return fail(Texts::CannotWrite(path));
    lxw_worksheet* sheet = workbook_add_worksheet(book.Book(), nullptr);
    const std::vector<int> columns = ShownColumns();
    // Writes one cell by the first kind that fits. Here col is the place in the sheet and column
    // the model column, whose display format applies. Numbers and dates go in as typed cells, with
    // the text unused, so that Excel can sort and calculate with them.
    const auto write = [&](lxw_row_t row, lxw_col_t col, const QVariant& value, const QString& text,
                           int column, const QString& label, bool bold, bool shaded) {
        const QString displayFormat = m_filter->Columns().At(column).DisplayFormat;
        if (IsNumber(value)) {
            worksheet_write_number(sheet, row, col, value.toDouble(),
                                   book.Format(ExcelFormat(value, displayFormat, label), bold, shaded));
        } else if (IsDateLike(value)) {
            lxw_datetime moment = ExcelTime(AsDateTime(value));
            worksheet_write_datetime(sheet, row, col, &moment,
                                     book.Format(ExcelFormat(value, displayFormat, label), bold, shaded));
        } else if (value.typeId() == QMetaType::Bool && label.isEmpty()) {
            worksheet_write_boolean(sheet, row, col, value.toBool(), book.Format({}, bold, shaded));
        } else if (!text.isEmpty()) {
            worksheet_write_string(sheet, row, col, text.toUtf8().constData(), book.Format({}, bold, shaded));
        } else if (shaded) {
            worksheet_write_blank(sheet, row, col, book.Format({}, bold, shaded));
        }
    };
    lxw_row_t row = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        worksheet_write_string(sheet, row, lxw_col_t(c),
                               m_filter->Columns().At(columns[c]).Title().toUtf8().constData(),
                               book.Format({}, true, true));
        // The sheet's widths are in characters, so the grid's width is divided by 7, with 8 as the
        // least: 140 gives 20, while 35 gives 5 and is raised to 8.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(8.0, ColumnWidth(columns[c]) / 7.0),
                             nullptr);
    }
    // The label names the summary that a footer cell shows, taken from the column's group or
    // grid-wide kind. It is empty for a column without a summary.
    const auto summaryLabel = [this](int column, bool groupFooter) {
        const GridColumn& declaration = m_filter->Columns().At(column);
        const SummaryKind kind = groupFooter ? declaration.GroupSummary : declaration.FooterSummary;
        return kind == SummaryKind::None ? QString() : Texts::SummaryName(kind);
    };
    for (const OutputRow& output : OutputRows(scope)) {
        // Advanced before writing, because row 0 holds the captions. Three output rows take sheet
        // rows 1 to 3, and the footer then goes to row 4.
        ++row;
        switch (output.Kind) {
        case RowKind::Group:
            worksheet_write_string(
                sheet, row, 0,
                (QString(output.Level * 2, QLatin1Char(' ')) + CellText(output, 0)).toUtf8().constData(),
                book.Format({}, true, true));
            // The group's text stands in the first cell; blanks carry its shading across the other
            // columns.
            for (std::size_t c = 1; c < columns.size(); ++c)
                worksheet_write_blank(sheet, row, lxw_col_t(c), book.Format({}, true, true));
            break;
        case RowKind::Data:
            for (std::size_t c = 0; c < columns.size(); ++c)
                write(row, lxw_col_t(c), CellValue(output, columns[c]), CellText(output, columns[c]),
                      columns[c], {}, false, false);
            break;
        case RowKind::GroupFooter:
            for (std::size_t c = 0; c < columns.size(); ++c)
                write(row, lxw_col_t(c), CellValue(output, columns[c]), CellText(output, columns[c]),
                      columns[c], summaryLabel(columns[c], true), false, true);
            break;
        }
    }
    if (FooterVisible()) {
        ++row;
        for (std::size_t c = 0; c < columns.size(); ++c)
            write(row, lxw_col_t(c), FooterValue(columns[c], scope), FooterText(columns[c], scope),
                  columns[c], summaryLabel(columns[c], false), true, true);
    }
    // Keeps the caption row in sight while the sheet scrolls.
    worksheet_freeze_panes(sheet, 1, 0);
    // The library assembles and writes the file when the workbook is closed, so an unwritable path
    // shows up here, after all the cells were accepted.
    const lxw_error result = book.Close();
    if (result != LXW_NO_ERROR)
        return fail(Texts::CannotWrite(path) + QLatin1Char('\n') + QString::fromUtf8(lxw_strerror(result)));
    return true;
}

// ---- clipboard ----

void Grid::CopyCellValue() const
{
    const QModelIndex current = m_view->currentIndex();
    if (m_groups->KindOf(current) != RowKind::Data)
        return;
    // The value only decides whether there is anything to copy; what goes to the clipboard is the
    // shown text. A cell without a valid value leaves the clipboard as it was.
    const QVariant value = m_filter->Value(m_groups->FilterRow(current), current.column());
    if (value.isValid())
        QApplication::clipboard()->setText(m_filter->Text(m_groups->FilterRow(current), current.column()));
}

// Offers the same rows as tab-separated text and as an HTML table, so the receiving program can
// take the form it prefers. The rows are gathered once for both. The captions flag steers the text
// alone.
void Grid::CopyRows(RowScope scope, bool withCaptions) const
{
    const std::vector<OutputRow> rows = OutputRows(scope);
    auto* mime = new QMimeData;
    mime->setText(TableText(rows, scope, withCaptions));
    mime->setHtml(TableHtml(rows, scope, windowTitle()));
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

} // namespace kis::ui
