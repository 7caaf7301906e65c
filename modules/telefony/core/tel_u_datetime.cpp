/*
 * Converts between calendar dates, clock times, their texts and the millisecond count that calls
 * carry. Reading runs through one Scanner: ScanDate and ScanTime move its position along the text,
 * and the Parse functions accept the outcome only when nothing but blanks is left. DateText and
 * TimeText write texts with the separators of the settings passed in. Divisions round downwards,
 * so that moments before the epoch still get a time of day between 0:00 and 24:00.
 */
#include "tel_u_datetime.h"

#include <cmath>

namespace telefony {

namespace {

const QDate Epoch(1899, 12, 30);

TTelDateTime FloorDiv(TTelDateTime a, TTelDateTime b)
{
    // C++ division truncates towards zero, so a quotient with a remainder and operands of opposite
    // sign is lowered by one: -1 / 86400000 is 0 and becomes -1.
    const TTelDateTime q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

bool IsAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts, for which subtracting "0" gives no
    // digit value.
    return c >= u'0' && c <= u'9';
}

// A cursor over characters it does not own. A failed read may already have skipped blanks, so a
// caller that wants to step back must save Position first.
class Scanner
{
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    void SkipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == u' ')
            ++m_pos;
    }
    bool AtEnd()
    {
        SkipBlanks();
        return m_pos >= m_text.size();
    }
    // A separator; a blank separator is a run of blanks.
    bool Separator(QChar separator)
    {
        // The blanks must still be unread here; skipping them first, as for other separators,
        // would make a blank separator fail.
        if (separator == u' ') {
            const qsizetype start = m_pos;
            SkipBlanks();
            return m_pos > start;
        }
        SkipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == separator) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Up to four digits (a larger number stops at its first value of 1000 or more).
    bool Number(int& value, int& digits)
    {
        SkipBlanks();
        const qsizetype start = m_pos;
        value = 0;
        // The limit is tested before a digit is taken: "20201" gives 2020 and leaves "1" unread.
        // The value cannot pass 9999, while leading zeros still add to the digit count.
        while (m_pos < m_text.size() && IsAsciiDigit(m_text[m_pos]) && value < 1000) {
            value = value * 10 + (m_text[m_pos].unicode() - u'0');
            ++m_pos;
        }
        digits = int(m_pos - start);
        return digits > 0;
    }
    // Digits after a decimal separator as milliseconds.
    bool Fraction(int& milliseconds)
    {
        // Blanks are not skipped: the digits must follow the decimal separator directly. "25" adds
        // 0.2 and 0.05 and gives 250.
        const qsizetype start = m_pos;
        double fraction = 0;
        double unit = 0.1;
        while (m_pos < m_text.size() && IsAsciiDigit(m_text[m_pos])) {
            fraction += unit * (m_text[m_pos].unicode() - u'0');
            unit /= 10;
            ++m_pos;
        }
        milliseconds = int(std::lround(fraction * 1000));
        return m_pos > start;
    }
    bool Word(QStringView word)
    {
        SkipBlanks();
        if (m_text.sliced(m_pos).startsWith(word, Qt::CaseInsensitive)) {
            m_pos += word.size();
            return true;
        }
        return false;
    }
    qsizetype Position() const { return m_pos; }
    void SetPosition(qsizetype pos) { m_pos = pos; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

int ExpandTwoDigitYear(int year)
{
    // The window of a hundred years starts fifty years back. If this year is 2024, the base is
    // 1974: 80 becomes 1980, while 30 first becomes 1930, lies below the base and moves on to
    // 2030.
    const int centuryBase = QDate::currentDate().year() - 50;
    year += centuryBase / 100 * 100;
    if (year < centuryBase)
        year += 100;
    return year;
}

std::optional<TTelDateTime> ScanDate(Scanner& scanner, TTelDateOrder order, QChar separator)
{
    int n1 = 0, n2 = 0, n3 = 0, l1 = 0, l2 = 0, l3 = 0;
    if (!scanner.Number(n1, l1) || !scanner.Separator(separator) || !scanner.Number(n2, l2))
        return std::nullopt;
    int day = 0, month = 0, year = 0, yearDigits = 4;
    const qsizetype afterTwo = scanner.Position();
    if (scanner.Separator(separator) && scanner.Number(n3, l3)) {
        switch (order) {
        case TTelDateOrder::DMY:
            day = n1, month = n2, year = n3, yearDigits = l3;
            break;
        case TTelDateOrder::MDY:
            month = n1, day = n2, year = n3, yearDigits = l3;
            break;
        case TTelDateOrder::YMD:
            year = n1, yearDigits = l1, month = n2, day = n3;
            break;
        }
        // "15.1.2020." is written often enough.
        const qsizetype beforeTrail = scanner.Position();
        if (!scanner.Separator(separator))
            scanner.SetPosition(beforeTrail);
    } else {
        // Gives back a separator that no third number followed, so that the caller goes on right
        // after the second number.
        scanner.SetPosition(afterTwo);
        year = QDate::currentDate().year();
        if (order == TTelDateOrder::DMY)
            day = n1, month = n2;
        else
            month = n1, day = n2;
    }
    // The count of digits decides: "20" is expanded, "0020" stays the year 20. A year taken from
    // today keeps the count of 4 and is left alone.
    if (yearDigits <= 2 && year < 100)
        year = ExpandTwoDigitYear(year);
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return EncodeDate(date);
}

std::optional<TTelDateTime> ScanTime(Scanner& scanner, QChar separator, QChar decimalSeparator)
{
    int hour = 0, minute = 0, second = 0, millisecond = 0, digits = 0;
    if (!scanner.Number(hour, digits))
        return std::nullopt;
    // A separator commits the reader to a number after it: "10" is ten o'clock, "10:" is an error.
    if (scanner.Separator(separator)) {
        if (!scanner.Number(minute, digits))
            return std::nullopt;
        if (scanner.Separator(separator)) {
            if (!scanner.Number(second, digits))
                return std::nullopt;
            if (scanner.Separator(decimalSeparator) && !scanner.Fraction(millisecond))
                return std::nullopt;
        }
    }
    const bool am = scanner.Word(u"AM");
    const bool pm = !am && scanner.Word(u"PM");
    if (am || pm) {
        if (hour == 0 || hour > 12)
            return std::nullopt;
        // Twelve counts as zero before the half day is added: 12 AM gives 0, 12 PM gives 12, 3 PM
        // gives 15.
        hour = (hour % 12) + (pm ? 12 : 0);
    }
    if (hour > 23 || minute > 59 || second > 59 || millisecond > 999)
        return std::nullopt;
    return EncodeTime(QTime(hour, minute, second, millisecond));
}

QString TwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

TTelDateTime EncodeDate(QDate date)
{
    // Days before the epoch give negative values; 1.1.1900 is day 2 and gives 172800000.
    return Epoch.daysTo(date) * MsPerDay;
}

TTelDateTime EncodeTime(QTime time)
{
    return time.msecsSinceStartOfDay();
}

QDateTime ToQDateTime(TTelDateTime value)
{
    static const TTelDateTime first = EncodeDate(QDate(100, 1, 1));
    static const TTelDateTime end = EncodeDate(QDate(10000, 1, 1));
    if (value < first || value >= end)
        return {};
    const TTelDateTime days = FloorDiv(value, MsPerDay);
    // The remainder lies between 0 and MsPerDay - 1 even for negative values: -1 is day -1 with
    // 86399999 ms, which is 29.12.1899 23:59:59.999.
    return QDateTime(Epoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(value - days * MsPerDay)));
}

TTelDateTime FromQDateTime(const QDateTime& value)
{
    return EncodeDate(value.date()) + EncodeTime(value.time());
}

int SecondOfMinute(TTelDateTime value)
{
    // For -1 the minute is -1, the rest 59999 ms and the result 59.
    return int(FloorDiv(value - FloorDiv(value, MsPerMinute) * MsPerMinute, MsPerSecond));
}

TTelDateOrder DateOrderOf(QStringView format)
{
    for (const QChar c : format) {
        switch (c.toLower().unicode()) {
        case u'd':
            return TTelDateOrder::DMY;
        case u'm':
            return TTelDateOrder::MDY;
        case u'y':
        case u'e':
            return TTelDateOrder::YMD;
        default:
            break;
        }
    }
    // A format with none of these letters, an empty one included, counts as month first.
    return TTelDateOrder::MDY;
}

std::optional<TTelDateTime> ParseDate(QStringView text, TTelDateOrder order, QChar separator)
{
    Scanner scanner(text);
    const auto date = ScanDate(scanner, order, separator);
    if (!date || !scanner.AtEnd())
        return std::nullopt;
    return date;
}

std::optional<TTelDateTime> ParseTime(QStringView text, QChar separator, QChar decimalSeparator)
{
    Scanner scanner(text);
    const auto time = ScanTime(scanner, separator, decimalSeparator);
    if (!time || !scanner.AtEnd())
        return std::nullopt;
    return time;
}

std::optional<TTelDateTime> ParseDateTime(QStringView text, TTelDateOrder order, QChar dateSeparator,
                                          QChar timeSeparator, QChar decimalSeparator)
{
    Scanner scanner(text);
    if (const auto date = ScanDate(scanner, order, dateSeparator)) {
        if (scanner.AtEnd())
            return date;
        if (const auto time = ScanTime(scanner, timeSeparator, decimalSeparator); time && scanner.AtEnd())
            return *date + *time;
    }
    // Reached when no date was found or the text after it is not a time; the whole text is then
    // read again from its start. "10:30" with "." between date parts ends here and gives only the
    // milliseconds of the day.
    return ParseTime(text, timeSeparator, decimalSeparator);
}

QString DateText(QDate date, const TTelFormatSettings& settings)
{
    const QString day = TwoDigits(date.day());
    const QString month = TwoDigits(date.month());
    const QString year = QString::number(date.year());
    const QChar s = settings.DateSeparator;
    switch (DateOrderOf(settings.ShortDateFormat)) {
    case TTelDateOrder::DMY:
        return day + s + month + s + year;
    case TTelDateOrder::MDY:
        return month + s + day + s + year;
    case TTelDateOrder::YMD:
        break;
    }
    return year + s + month + s + day;
}

QString TimeText(QTime time, const TTelFormatSettings& settings)
{
    const QChar s = settings.TimeSeparator;
    return TwoDigits(time.hour()) + s + TwoDigits(time.minute()) + s + TwoDigits(time.second());
}

} // namespace telefony
