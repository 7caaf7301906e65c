// Time, number, text and bit routines of ac_Utils.
#include "ac_Utils.h"

#include <cmath>

namespace {

// Codes 0 to 32, NUL included; a no-break space (160) does not count.
bool IsControlOrBlank(QChar c)
{
    return c.unicode() <= 32;
}

QString TrimLeft(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && IsControlOrBlank(text[start]))
        ++start;
    return text.mid(start);
}

QString TrimRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && IsControlOrBlank(text[end - 1]))
        --end;
    return text.left(end);
}

// Nearest multiple of step; a tie goes to the even multiple.
int RoundToStep(int value, int step)
{
    // Doubling the rest keeps the half-way test in whole numbers. With step 10, 15 has the odd
    // quotient 1 and a tie, so it gives 20; 5 has the even quotient 0 and gives 0.
    int quotient = value / step;
    const int twiceRest = 2 * (value % step);
    if (twiceRest > step || (twiceRest == step && quotient % 2 != 0))
        ++quotient;
    return quotient * step;
}

int MinuteStep(TRoundTimeType kind)
{
    switch (kind) {
    case rtFiveMinute:
        return 5;
    case rtTenMinute:
        return 10;
    case rtQuaterHour:
        return 15;
    case rtHalfHour:
        return 30;
    default:
        return 1;
    }
}

} // namespace

QTime RoundTime(QTime time, TRoundTimeType kind)
{
    if (!time.isValid())
        return {};
    int hours = time.hour();
    int minutes = time.minute();
    switch (kind) {
    case rtMinute:
        // Only this kind looks at the seconds. The others drop them: 12:02:59 to five minutes is
        // rounded from 2 and gives 12:00.
        if (time.second() > 29)
            ++minutes;
        break;
    case rtHour:
        if (minutes > 29)
            ++hours;
        minutes = 0;
        break;
    default:
        minutes = RoundToStep(minutes, MinuteStep(kind));
        break;
    }
    // Rounding can reach a full hour: 12:58 to five minutes makes 60 minutes and becomes 13:00.
    if (minutes >= 60) {
        minutes -= 60;
        ++hours;
    }
    // 23:45 to the hour arrives here as 24, which QTime cannot hold.
    if (hours > 23)
        return QTime(23, 59, 59);
    return QTime(hours, minutes, 0);
}

QString GetFormatTimeAsHourMinute(double days)
{
    const double magnitude = std::fabs(days);
    // NaN passes the magnitude comparison, hence the separate finite test; the limit keeps the
    // later integer conversions in range.
    if (!std::isfinite(days) || magnitude > 1e9)
        return {};
    // Whole days are set aside and return as 24 hours each: 1.5 days is 12 hours from the fraction
    // plus 24, giving "36:00".
    const double wholeDays = std::floor(magnitude);
    qint64 ms = std::llround((magnitude - wholeDays) * 86400000.0);
    qint64 hours = ms / 3600000;
    ms %= 3600000;
    qint64 minutes = ms / 60000;
    const qint64 seconds = (ms % 60000) / 1000;
    if (seconds >= 30)
        ++minutes;
    if (minutes == 60) {
        minutes = 0;
        ++hours;
    }
    hours += static_cast<qint64>(wholeDays) * 24;
    // The sign is decided after rounding, so -0.0001 days (about 9 seconds) shows as "0:00"
    // without a minus.
    return QStringLiteral("%1%2:%3")
        .arg(days < 0 && (hours || minutes) ? QStringLiteral("-") : QString())
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'));
}

QString BytesToWords(quint32 size)
{
    if (size < 1024)
        return QStringLiteral("%1 bajtů").arg(size);
    static const char units[] = {'K', 'M', 'G'};
    double value = size;
    int power = 0;
    // The early return ensures at least one division, so power ends between 1 and 3 and power - 1
    // is a valid index. 1536 is divided once and gives "1,50 KB".
    while (value >= 1024 && power < 3) {
        value /= 1024;
        ++power;
    }
    // Czech decimal comma, no thousands separator.
    const QString number = QString::number(value, 'f', 2).replace(u'.', u',');
    return QStringLiteral("%1 %2B").arg(number, QChar::fromLatin1(units[power - 1]));
}

bool GetBit(quint32 value, int bit)
{
    return (value >> (bit & 31)) & 1u;
}

quint32 SetBit(quint32 value, int bit, bool on)
{
    // The bit number wraps at 32, which keeps the shift defined: bit 32 addresses bit 0.
    const quint32 flag = 1u << (bit & 31);
    return on ? (value | flag) : (value & ~flag);
}

quint64 Shl64(int bit)
{
    // The one must be 64 bits wide before shifting, or bits above 31 would be lost; the number
    // wraps at 64.
    return quint64(1) << (bit & 63);
}

bool GetBit64(quint64 mask, int bit)
{
    return (mask & Shl64(bit)) != 0;
}

quint64 SetBit64(quint64 mask, int bit, bool on)
{
    return on ? (mask | Shl64(bit)) : (mask & ~Shl64(bit));
}

std::optional<quint64> RightsMaskFromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    // Negative text is read as signed and its bit pattern kept, so "-1" yields a mask with all 64
    // bits set.
    if (trimmed.startsWith(u'-')) {
        const qint64 value = trimmed.toLongLong(&ok);
        return ok ? std::optional(static_cast<quint64>(value)) : std::nullopt;
    }
    const quint64 value = trimmed.toULongLong(&ok);
    // The number parser accepts a leading plus, so it is refused separately.
    return ok && !trimmed.startsWith(u'+') ? std::optional(value) : std::nullopt;
}

QString RightsMaskToText(quint64 mask)
{
    return QString::number(static_cast<qint64>(mask));
}

// Leading blanks and control characters collapse into exactly one space, so repeated calls add
// nothing.
QString AddSpaceToStart(const QString& text)
{
    return u' ' + TrimLeft(text);
}

QString AddSpaceToEnd(const QString& text)
{
    return TrimRight(text) + u' ';
}

QString AddSpaceToBoundary(const QString& text)
{
    return u' ' + TrimLeft(TrimRight(text)) + u' ';
}

// Changes ASCII letters only: "hELLO wORLD" becomes "Hello world", while accented letters keep
// their case.
QString UpCaseFirst(const QString& text)
{
    QString result = text;
    for (QChar& c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    if (!result.isEmpty() && result[0] >= u'a' && result[0] <= u'z')
        result[0] = QChar(result[0].unicode() - (u'a' - u'A'));
    return result;
}

void AllTrim(QString& text)
{
    // Codes 1 to 32 go; a NUL stops the trimming on its side.
    const auto trimmable = [](QChar c) { return c.unicode() >= 1 && c.unicode() <= 32; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && trimmable(text[start]))
        ++start;
    while (end > start && trimmable(text[end - 1]))
        --end;
    text = text.mid(start, end - start);
}

QStringList& BreakApart(const QString& text, const QString& separator, QStringList& list)
{
    // Splitting an empty text would append one empty piece; here the list stays as it was.
    if (text.isEmpty())
        return list;
    // Without a separator the text goes in whole. Otherwise empty pieces are kept: "a,,b" split at
    // "," appends three entries.
    if (separator.isEmpty())
        list.append(text);
    else
        list.append(text.split(separator, Qt::KeepEmptyParts));
    return list;
}

QString PutTogether(const QStringList& list, const QString& separator)
{
    return list.join(separator);
}

// True only for a decimal whole number within int: "2147483648" and "1.5" both fail.
bool IsNumber(const QString& text)
{
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// Drops unsuitable characters instead of rejecting the text: "a-b 1" becomes "ab1". A leading
// digit stays, and the result can be empty.
QString ValidateIdent(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || u == u'_')
            result += c;
    }
    return result;
}

QString DotToPoint(const QString& text)
{
    QString result = text;
    return result.replace(QStringLiteral("[DOT]"), QStringLiteral("."), Qt::CaseInsensitive);
}
