#include "tel_u_spreadsheet.h"

#include "tel_u_datetime.h"
#include "tel_u_errors.h"

#include <QFile>

#include <freexl.h>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>

#include <cmath>
#include <map>
#include <memory>

namespace telefony {

namespace {

ETelReaderError Unreadable(const QString& fileName, const QString& reason)
{
    return ETelReaderError(QStringLiteral("Sešit „%1“ nelze přečíst: %2").arg(fileName, reason));
}

enum class ValueKind
{
    Number,
    Date,
    Time,
    DateTime
};

// What a number format shows: builtin formats by their id, others by their date and time codes.
ValueKind KindOfFormat(std::size_t id, const std::string_view& code)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return ValueKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return ValueKind::Time;
    if (id == 22)
        return ValueKind::DateTime;
    bool date = false, time = false, month = false;
    bool quoted = false, bracket = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = char(std::tolower(static_cast<unsigned char>(code[i])));
        if (quoted) {
            quoted = c != '"';
        } else if (c == '"') {
            quoted = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i; // the next character is shown as it is
        } else if (bracket) {
            // [h], [mm] and [ss] are elapsed times; colours and conditions say nothing here.
            time = time || c == 'h' || c == 's' || (c == 'm' && i + 1 < code.size() && code[i + 1] != ']');
            bracket = c != ']';
        } else if (c == '[') {
            bracket = true;
        } else if (c == 'd' || c == 'y') {
            date = true;
        } else if (c == 'h' || c == 's') {
            time = true;
        } else if (c == 'm') {
            month = true;
        }
    }
    date = date || (month && !time);
    if (date && time)
        return ValueKind::DateTime;
    return date ? ValueKind::Date : time ? ValueKind::Time : ValueKind::Number;
}

QString SerialText(double serial, ValueKind kind, QDate origin, const TTelFormatSettings& settings)
{
    TTelDateTime ms = std::llround(serial * double(MsPerDay));
    ms = (ms + MsPerSecond / 2) / MsPerSecond * MsPerSecond; // whole seconds, as the cell shows them
    const QDateTime value = ToQDateTime(EncodeDate(origin) - EncodeDate(QDate(1899, 12, 30)) + ms);
    switch (kind) {
    case ValueKind::Date:
        return DateText(value.date(), settings);
    case ValueKind::Time:
        return TimeText(value.time(), settings);
    case ValueKind::DateTime:
        return DateText(value.date(), settings) + QLatin1Char(' ') + TimeText(value.time(), settings);
    case ValueKind::Number:
        break;
    }
    return TTelSheet::NumberText(serial, settings.DecimalSeparator);
}

// freexl gives dates as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "HH:MM:SS".
QString FreexlDateText(const char* text, int type, const TTelFormatSettings& settings)
{
    const QString value = QString::fromUtf8(text);
    switch (type) {
    case FREEXL_CELL_DATE:
        return DateText(QDate::fromString(value, QStringLiteral("yyyy-MM-dd")), settings);
    case FREEXL_CELL_TIME:
        return TimeText(QTime::fromString(value, QStringLiteral("HH:mm:ss")), settings);
    default: {
        const QDateTime dateTime = QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return DateText(dateTime.date(), settings) + QLatin1Char(' ') + TimeText(dateTime.time(), settings);
    }
    }
}

struct FreexlCloser
{
    void operator()(const void* handle) const { freexl_close(handle); }
};

} // namespace

TTelSheet TTelSheet::Load(const QString& fileName, const TTelFormatSettings& settings)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Unreadable(fileName, file.errorString());
    const QByteArray head = file.read(4);
    if (head == QByteArray("PK\x03\x04", 4))
        return LoadXlsx(fileName, settings);
    if (head == QByteArray("\xD0\xCF\x11\xE0", 4))
        return LoadXls(fileName, settings);
    throw Unreadable(fileName, QStringLiteral("soubor není sešit .xls ani .xlsx"));
}

QString TTelSheet::Cell(int row, int column) const
{
    if (row < 0 || column < 0 || size_t(row) >= m_rows.size() || size_t(column) >= m_rows[size_t(row)].size())
        return {};
    return m_rows[size_t(row)][size_t(column)];
}

QString TTelSheet::NumberText(double value, QChar decimalSeparator)
{
    if (!std::isfinite(value))
        return {};
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        const int decimals = std::clamp(14 - int(std::floor(std::log10(std::fabs(value)))), 0, 30);
        text = QString::number(value, 'f', decimals);
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

void TTelSheet::SetCell(int row, int column, QString text)
{
    if (text.isEmpty())
        return;
    if (m_rows.size() <= size_t(row))
        m_rows.resize(size_t(row) + 1);
    auto& cells = m_rows[size_t(row)];
    if (cells.size() <= size_t(column))
        cells.resize(size_t(column) + 1);
    cells[size_t(column)] = std::move(text);
}

TTelSheet TTelSheet::LoadXls(const QString& fileName, const TTelFormatSettings& settings)
{
    const void* raw = nullptr;
    if (const int rc = freexl_open(QFile::encodeName(fileName).constData(), &raw); rc != FREEXL_OK)
        throw Unreadable(fileName, QStringLiteral("chyba knihovny freexl %1").arg(rc));
    const std::unique_ptr<const void, FreexlCloser> handle(raw);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(raw, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
        throw Unreadable(fileName, QStringLiteral("sešit nemá žádný list"));
    TTelSheet sheet;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(raw, row, column, &cell) != FREEXL_OK)
                continue;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                sheet.SetCell(int(row), column, QString::number(cell.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                sheet.SetCell(int(row), column,
                              NumberText(cell.value.double_value, settings.DecimalSeparator));
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
                sheet.SetCell(int(row), column, QString::fromUtf8(cell.value.text_value));
                break;
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                sheet.SetCell(int(row), column, FreexlDateText(cell.value.text_value, cell.type, settings));
                break;
            default:
                break;
            }
        }
    }
    return sheet;
}

TTelSheet TTelSheet::LoadXlsx(const QString& fileName, const TTelFormatSettings& settings)
{
    namespace ss = orcus::spreadsheet;
    ss::document document{ss::range_size_t{1048576, 16384}};
    try {
        ss::import_factory factory(document);
        orcus::orcus_xlsx filter(&factory);
        filter.read_file(QFile::encodeName(fileName).toStdString());
    } catch (const std::exception& error) {
        throw Unreadable(fileName, QString::fromUtf8(error.what()));
    }
    TTelSheet sheet;
    const ss::sheet* first = document.get_sheet(0);
    if (!first)
        return sheet;
    const ixion::abs_range_t range = first->get_data_range();
    if (!range.valid())
        return sheet;

    // Cell formats point at number formats by their id; custom ones are stored with their code.
    const ss::styles& styles = document.get_styles();
    std::map<std::size_t, std::string_view> codes;
    for (std::size_t i = 0; i < styles.get_number_format_count(); ++i) {
        if (const ss::number_format_t* format = styles.get_number_format(i))
            codes[format->identifier] = format->format_string;
    }
    const auto origin = document.get_origin_date();
    const QDate originDate(origin.year, origin.month, origin.day);

    const ixion::model_context& model = document.get_model_context();
    for (ss::row_t row = 0; row <= range.last.row; ++row) {
        for (ss::col_t column = 0; column <= range.last.column; ++column) {
            const ixion::cell_access cell = model.get_cell_access(ixion::abs_address_t(0, row, column));
            switch (cell.get_value_type()) {
            case ixion::cell_value_t::string:
                sheet.SetCell(row, column, QString::fromUtf8(cell.get_string_value()));
                break;
            case ixion::cell_value_t::boolean:
                sheet.SetCell(row, column,
                              cell.get_boolean_value() ? QStringLiteral("True") : QStringLiteral("False"));
                break;
            case ixion::cell_value_t::numeric: {
                ValueKind kind = ValueKind::Number;
                if (const ss::cell_format_t* format =
                        styles.get_cell_format(first->get_cell_format(row, column))) {
                    const auto code = codes.find(format->number_format);
                    kind = KindOfFormat(format->number_format,
                                        code != codes.end() ? code->second : std::string_view());
                }
                sheet.SetCell(row, column, SerialText(cell.get_numeric_value(), kind, originDate, settings));
                break;
            }
            default:
                break;
            }
        }
    }
    return sheet;
}

} // namespace telefony
