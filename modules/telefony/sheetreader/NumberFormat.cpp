/*
 * Sorts number formats into dates, times, date-times and plain numbers, and turns a calendar date
 * with a clock time into a serial number. The two functions share no state and do not call each
 * other.
 */
#include "NumberFormat.h"

namespace sheetreader {

using telefony::TTelCellType;

TTelCellType KindOfNumberFormat(unsigned id, QStringView code)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return TTelCellType::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return TTelCellType::Time;
    if (id == 22)
        return TTelCellType::DateTime;
    bool date = false, time = false, month = false;
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i].toLower();
        if (quoted) {
            quoted = c != u'"';
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the next character is shown as it is
        } else if (bracket) {
            // [h], [mm] and [ss] are elapsed times; colours and conditions say nothing here.
            time =
                time || c == u'h' || c == u's' || (c == u'm' && i + 1 < code.size() && code[i + 1] != u']');
            bracket = c != u']';
        } else if (c == u'[') {
            bracket = true;
        } else if (c == u'd' || c == u'y') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            month = true;
        }
    }
    // An m is ambiguous: beside an hour or second code it counts as minutes, otherwise as a month,
    // so "mm:ss" is a Time and "mmm" a Date. This waits for the whole text, as the s may follow
    // the m.
    date = date || (month && !time);
    if (date && time)
        return TTelCellType::DateTime;
    return date ? TTelCellType::Date : time ? TTelCellType::Time : TTelCellType::Number;
}

double SerialNumber(QDate date, QTime time)
{
    // Noon on 1.1.1900 is 2 days plus 43200000 / 86400000, so 2.5.
    return double(QDate(1899, 12, 30).daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
}

} // namespace sheetreader
