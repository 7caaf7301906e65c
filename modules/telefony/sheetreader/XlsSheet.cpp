#include "XlsSheet.h"

#include "CellWriter.h"
#include "NumberFormat.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <freexl.h>

#include <cmath>
#include <cstdint>
#include <iconv.h>

namespace sheetreader {

namespace {

using telefony::TTelCellType;
using telefony::TTelSheetFailure;

// freexl writes dates as "YYYY-MM-DD", date-times as "YYYY-MM-DD HH:MM:SS" and times as
// "HH:MM:SS"; a value it could not write as such is no serial number (NaN), which the client
// refuses as a date for the row that reads it.
double SerialOf(const char* text, TTelCellType type)
{
    const QString value = QString::fromUtf8(text);
    const QString dateFormat = QStringLiteral("yyyy-MM-dd");
    const QString timeFormat = QStringLiteral("HH:mm:ss");
    QDate date(1899, 12, 30);
    QTime time(0, 0);
    if (type == TTelCellType::Date) {
        date = QDate::fromString(value, dateFormat);
    } else if (type == TTelCellType::Time) {
        time = QTime::fromString(value, timeFormat);
    } else if (value.size() == 19 && value[10] == u' ') {
        date = QDate::fromString(value.first(10), dateFormat);
        time = QTime::fromString(value.sliced(11), timeFormat);
    } else {
        date = QDate();
    }
    if (!date.isValid() || !time.isValid())
        return std::nan("");
    return SerialNumber(date, time);
}

TTelSheetFailure FailureOf(int freexlError)
{
    return freexlError == FREEXL_INSUFFICIENT_MEMORY ? TTelSheetFailure::OutOfMemory
                                                     : TTelSheetFailure::Damaged;
}

} // namespace

void PrepareXlsConversions()
{
    // The code pages freexl knows. Each conversion stays open, so that its module stays loaded.
    static const char* const codePages[] = {
        "ASCII",  "CP437",  "CP737",  "CP775",  "CP850",  "CP852",   "CP855",  "CP857",  "CP858",
        "CP860",  "CP861",  "CP862",  "CP863",  "CP864",  "CP865",   "CP866",  "CP869",  "CP874",
        "CP932",  "CP936",  "CP949",  "CP950",  "CP1250", "CP1251",  "CP1252", "CP1253", "CP1254",
        "CP1255", "CP1256", "CP1257", "CP1258", "CP1361", "UTF-16LE"};
    for (const char* codePage : codePages)
        iconv_open("UTF-8", codePage);
}

void XlsWorkbook::Closer::operator()(const void* handle) const
{
    freexl_close(handle);
}

XlsWorkbook::XlsWorkbook(const char* path)
{
    const void* raw = nullptr;
    if (const int rc = freexl_open(path, &raw); rc != FREEXL_OK)
        throw SheetError{FailureOf(rc)};
    m_handle.reset(raw);
}

XlsWorkbook::~XlsWorkbook() = default;

void XlsWorkbook::WriteCells(CellWriter& out) const
{
    const void* raw = m_handle.get();
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(raw, 0) != FREEXL_OK ||
        freexl_worksheet_dimensions(raw, &rows, &columns) != FREEXL_OK)
        throw SheetError{TTelSheetFailure::NoSheet};
    // freexl keeps the sheet as a grid; only the cells that hold something are written.
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(raw, row, column, &cell) != FREEXL_OK)
                continue;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                out.Number(row, column, cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                out.Number(row, column, cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
                out.Text(row, column, QByteArray(cell.value.text_value));
                break;
            case FREEXL_CELL_SST_TEXT:
                // freexl hands every cell of one shared string the same text.
                out.SharedText(row, column, reinterpret_cast<std::uintptr_t>(cell.value.text_value),
                               cell.value.text_value);
                break;
            case FREEXL_CELL_DATE:
                out.Serial(TTelCellType::Date, row, column,
                           SerialOf(cell.value.text_value, TTelCellType::Date));
                break;
            case FREEXL_CELL_DATETIME:
                out.Serial(TTelCellType::DateTime, row, column,
                           SerialOf(cell.value.text_value, TTelCellType::DateTime));
                break;
            case FREEXL_CELL_TIME:
                out.Serial(TTelCellType::Time, row, column,
                           SerialOf(cell.value.text_value, TTelCellType::Time));
                break;
            default:
                break;
            }
        }
    }
}

} // namespace sheetreader
