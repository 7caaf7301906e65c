/*
 * Turns a Variant into the text a report prints, choosing the way by the value's type. A number
 * with a mask goes through FormatNumber, which cuts the mask into a literal prefix, a digit part
 * and a literal suffix and takes the rounded digits from Digits; a number without a mask goes
 * through PlainNumber. Dates, times and date-times are all brought to a QDateTime and share one
 * mask interpreter, FormatDateTime, each type with its own default mask. Nothing is kept between
 * calls except a constant Czech locale.
 */
#include "DisplayFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace kis::report {

namespace {

const QChar DecimalComma = QLatin1Char(',');

bool IsDigitMark(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

// Text outside the digit marks, without the quotes that protect literal text.
QString Literal(QStringView text)
{
    QString out;
    // The quote now open, or null outside quotes. Only the same character closes it, so an
    // apostrophe inside double quotes is kept as text.
    QChar quote;
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else {
            out += c;
        }
    }
    return out;
}

// A blank goes before digit i when the count of digits left, n - i, is a multiple of three:
// "1234567" breaks at i = 1 and i = 4 and gives "1 234 567". Expects bare digits; sign and
// decimals are added by the caller afterwards.
QString GroupThousands(const QString& digits)
{
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits[i];
    }
    return out;
}

// The absolute value rounded to `decimals` places: integer digits and decimal digits.
std::pair<QString, QString> Digits(const Variant& value, int decimals)
{
    QString text;
    if (value.Type() == VariantType::Currency) {
        const Currency amount = value.AsCurrency();
        text = (amount.Raw() < 0 ? -amount : amount).ToString(std::min(decimals, Currency::Decimals));
        // Places beyond those a Currency holds can only be zeros, so they are appended as text.
        if (decimals > Currency::Decimals)
            text += QString(decimals - Currency::Decimals, QLatin1Char('0'));
    } else if (value.Type() == VariantType::Int) {
        const std::int64_t n = value.AsInt64();
        // Negating after the cast to unsigned also works for the smallest 64-bit integer, whose
        // absolute value does not fit a signed one.
        text =
            QString::number(n < 0 ? -static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n));
        if (decimals > 0)
            text += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
    } else {
        text = QString::number(std::fabs(value.AsDouble()), 'f', decimals);
    }
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return {text, QString()};
    return {text.left(point), text.mid(point + 1)};
}

bool IsNegative(const Variant& value)
{
    switch (value.Type()) {
    case VariantType::Currency:
        return value.AsCurrency().Raw() < 0;
    case VariantType::Int:
        return value.AsInt64() < 0;
    default:
        return value.AsDouble() < 0;
    }
}

// With the mask "#,##0.00 Kč" and 1234.5 the number part is "#,##0.00": at least one integer
// digit, exactly two decimals, grouped. Digits gives "1234" and "50", and the result is "1 234,50
// Kč".
QString FormatNumber(const Variant& value, const QString& mask)
{
    const QString section = mask.section(QLatin1Char(';'), 0, 0);
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < section.size(); ++i)
        if (IsDigitMark(section[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    // A mask without digit marks prints its literal text alone; the value does not show.
    if (first < 0)
        return Literal(section);
    // A "," or "." right after the last digit mark belongs to the number only when a mark follows.
    const QString number = section.mid(first, last - first + 1);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const QString integerMask = point < 0 ? number : number.left(point);
    const QString decimalMask = point < 0 ? QString() : number.mid(point + 1);
    const int minDecimals = static_cast<int>(decimalMask.count(QLatin1Char('0')));
    const int maxDecimals = minDecimals + static_cast<int>(decimalMask.count(QLatin1Char('#')));
    const int minInteger = static_cast<int>(integerMask.count(QLatin1Char('0')));
    const bool grouped = integerMask.contains(QLatin1Char(','));

    auto [integer, decimals] = Digits(value, maxDecimals);
    // Rounding went to the most places the mask allows; zeros beyond the required ones go now.
    // With "0.0##" the value 1.5 arrives as "500" and leaves as "5".
    while (decimals.size() > minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    // Without a "0" before the point a lone zero is dropped, so "#.00" prints 0.5 as ",50". With
    // no decimals left the zero stays, otherwise nothing would print.
    if (integer == QLatin1String("0") && minInteger == 0 && !decimals.isEmpty())
        integer.clear();
    // Padding must come before grouping so that the added zeros are grouped too: "0,000" prints 5
    // as "0 005".
    while (integer.size() < minInteger)
        integer.prepend(QLatin1Char('0'));
    if (grouped)
        integer = GroupThousands(integer);
    QString text = integer;
    if (!decimals.isEmpty())
        text += DecimalComma + decimals;
    // The sign needs a nonzero digit that survived the rounding: -0.004 under "0.00" prints
    // "0,00", not "-0,00".
    const bool negative = IsNegative(value) && (text.contains(QRegularExpression(QStringLiteral("[1-9]"))));
    return Literal(QStringView(section).left(first)) + (negative ? QStringLiteral("-") : QString()) + text +
           Literal(QStringView(section).mid(last + 1));
}

QString PlainNumber(const Variant& value)
{
    switch (value.Type()) {
    case VariantType::Currency:
        return value.AsCurrency().ToString(DecimalComma);
    case VariantType::Int:
        return QString::number(value.AsInt64());
    default:
        // The shortest digits that read back as the same double, never with an exponent.
        return QString::number(value.AsDouble(), 'f', QLocale::FloatingPointShortest)
            .replace(QLatin1Char('.'), DecimalComma);
    }
}

// Counts equal letters from `at` on, ignoring case. The result is at least 1, which keeps the loop
// in FormatDateTime moving; `at` must lie inside the mask.
int RunLength(const QString& mask, qsizetype at)
{
    int n = 1;
    while (at + n < mask.size() && mask[at + n].toLower() == mask[at].toLower())
        ++n;
    return n;
}

// The width is a minimum: 7 in width 2 gives "07", while 12 in width 1 stays "12".
QString Pad(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

// Delphi-style date and time masks.
QString FormatDateTime(const QDateTime& moment, const QString& mask)
{
    static const QLocale czech(QLocale::Czech, QLocale::Czechia);
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i].toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = mask.indexOf(mask[i], i + 1);
            // A quote that is never closed takes the rest of the mask as literal text.
            out += mask.mid(i + 1, end < 0 ? -1 : end - i - 1);
            i = end < 0 ? mask.size() : end + 1;
            continue;
        }
        const int n = RunLength(mask, i);
        // "m" straight after an hour, or before seconds, means minutes.
        const bool minutes =
            c == QLatin1Char('n') || (c == QLatin1Char('m') && n <= 2 &&
                                      (afterHour || mask.mid(i + n).trimmed().startsWith(QLatin1Char(':'))));
        if (c == QLatin1Char('y'))
            out += n >= 3 ? Pad(date.year(), 4) : Pad(date.year() % 100, 2);
        else if (minutes)
            out += Pad(time.minute(), n >= 2 ? 2 : 1);
        else if (c == QLatin1Char('m'))
            out += n >= 4   ? czech.monthName(date.month())
                   : n == 3 ? czech.monthName(date.month(), QLocale::ShortFormat)
                            : Pad(date.month(), n);
        else if (c == QLatin1Char('d'))
            out += n >= 4   ? czech.dayName(date.dayOfWeek())
                   : n == 3 ? czech.dayName(date.dayOfWeek(), QLocale::ShortFormat)
                            : Pad(date.day(), n);
        else if (c == QLatin1Char('h'))
            out += Pad(time.hour(), std::min(n, 2));
        else if (c == QLatin1Char('s'))
            out += Pad(time.second(), std::min(n, 2));
        else if (c == QLatin1Char('z'))
            out += Pad(time.msec(), 3);
        else
            out += QString(n, mask[i]);
        // Colons and blanks leave the flag alone, so in "h:mm" the hour is still remembered when
        // "mm" is reached and it prints minutes. In "dd.mm.yyyy" no hour precedes, and "mm" is the
        // month.
        if (c != QLatin1Char(':') && c != QLatin1Char(' '))
            afterHour = c == QLatin1Char('h');
        i += n;
    }
    return out;
}

} // namespace

QString FormatValue(const Variant& value, const QString& format)
{
    switch (value.Type()) {
    // Missing values print as nothing whatever the mask, so a null amount does not look like zero.
    case VariantType::Empty:
    case VariantType::Null:
        return {};
    case VariantType::Int:
    case VariantType::Double:
    case VariantType::Currency:
        return format.isEmpty() ? PlainNumber(value) : FormatNumber(value, format);
    case VariantType::Bool: {
        // The first text stands for true, the second for false. A format with fewer than two
        // texts, the empty one included, falls back to the Czech words.
        const QStringList texts = format.split(QLatin1Char(';'));
        if (texts.size() >= 2)
            return value.AsBool() ? texts[0] : texts[1];
        return value.AsBool() ? QStringLiteral("Ano") : QStringLiteral("Ne");
    }
    case VariantType::Date:
        return FormatDateTime(QDateTime(value.AsDate(), QTime(0, 0)),
                              format.isEmpty() ? QStringLiteral("d.m.yyyy") : format);
    case VariantType::DateTime:
        return FormatDateTime(value.AsDateTime(),
                              format.isEmpty() ? QStringLiteral("d.m.yyyy h:nn") : format);
    case VariantType::Time:
        // The date only completes the QDateTime; it shows just when the mask itself contains date
        // marks.
        return FormatDateTime(QDateTime(QDate(2000, 1, 1), value.AsTime()),
                              format.isEmpty() ? QStringLiteral("h:nn:ss") : format);
    case VariantType::Bytes:
        return {};
    case VariantType::Text:
    case VariantType::Array:
        break;
    }
    return value.IsArray() ? QString() : value.AsString();
}

} // namespace kis::report
