/*
 * Reads typed numbers, times of day and hour counts, and writes values and refusal messages as
 * text. The readers strip blanks first and then match the whole text, so a stray character refuses
 * it instead of being skipped. ReadTimeOfDay and ReadHours split three or four bare digits the
 * same way, but only the first limits the hour to 23. ReadHours leaves decimal hours to
 * ReadNumber.
 */
#include "TypedNumbers.h"

#include "Values.h"

#include <QRegularExpression>

#include <cmath>

namespace kis::ui {

namespace {

// Also drops the no-break space and the narrow no-break space, which pasted numbers may carry
// between thousands.
QString WithoutBlanks(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char(' ')).remove(QChar(0xA0)).remove(QChar(0x202F));
    return plain;
}

// Hours and minutes of a day as a time; none past 23:59.
std::optional<QVariant> TimeOf(int hours, int minutes)
{
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
        return std::nullopt;
    return QVariant(QTime(hours, minutes));
}

} // namespace

std::optional<double> ReadNumber(const QString& text)
{
    // "6," and ",5" pass; an exponent or a second separator does not, so "1.077,5" is refused.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+([.,]\\d*)?|[.,]\\d+)$"));
    const QString plain = WithoutBlanks(text.trimmed());
    if (!number.match(plain).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = QString(plain).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

std::optional<QVariant> ReadTimeOfDay(const QString& text)
{
    const QString plain = WithoutBlanks(text.trimmed());
    // A null QVariant means an empty field, while an empty optional means a refused text; callers
    // rely on the difference.
    if (plain.isEmpty())
        return QVariant(QMetaType(QMetaType::QTime));
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (digits.match(plain).hasMatch()) {
        // One or two digits are a whole hour, three or four the hour and its minutes.
        if (plain.size() <= 2)
            return TimeOf(plain.toInt(), 0);
        // "730" splits into 7 and 30; "760" gives 60 minutes, which TimeOf refuses.
        return TimeOf(plain.left(plain.size() - 2).toInt(), plain.right(2).toInt());
    }
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,2})[:.](\\d{2})$"));
    const QRegularExpressionMatch match = parts.match(plain);
    if (!match.hasMatch())
        return std::nullopt;
    return TimeOf(match.captured(1).toInt(), match.captured(2).toInt());
}

std::optional<QVariant> ReadHours(const QString& text)
{
    const QString plain = WithoutBlanks(text.trimmed());
    if (plain.isEmpty())
        return QVariant(QMetaType(QMetaType::Double));
    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    if (digits.match(plain).hasMatch()) {
        // No day has a hundred hours: three or four digits are hours and minutes ("630", "0630").
        if (plain.size() <= 2)
            return QVariant(double(plain.toInt()));
        // "630" gives 6 + 30 / 60 = 6.5. "1 077" has lost its blank by now and is refused for its
        // 77 minutes.
        const int minutes = plain.right(2).toInt();
        if (minutes > 59)
            return std::nullopt;
        return QVariant(plain.left(plain.size() - 2).toInt() + minutes / 60.0);
    }
    // Without this check ReadNumber would accept such a run of digits as whole hours.
    static const QRegularExpression longDigits(QStringLiteral("^\\d{5,}$"));
    if (longDigits.match(plain).hasMatch())
        return std::nullopt;
    static const QRegularExpression clock(QStringLiteral("^(\\d{1,4}):(\\d{2})$"));
    if (const QRegularExpressionMatch match = clock.match(plain); match.hasMatch()) {
        const int minutes = match.captured(2).toInt();
        if (minutes > 59)
            return std::nullopt;
        return QVariant(match.captured(1).toInt() + minutes / 60.0);
    }
    // ReadNumber allows a sign, so values below zero and a leading plus are refused here.
    const std::optional<double> decimal = ReadNumber(plain);
    if (!decimal || *decimal < 0 || plain.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return QVariant(*decimal);
}

QString TimeOfDayText(const QTime& time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QString();
}

QString ClockHoursText(double hours)
{
    // Rounding the total minutes lets them carry into the hour: 6.999 hours are 419.94 minutes,
    // rounded to 420 and shown as "07:00".
    const long long minutes = std::llround(hours * 60);
    return QStringLiteral("%1:%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString DecimalText(double value, int decimals)
{
    // A copy, because the option must not change the shared locale.
    QLocale locale = CzechLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString NotATimeText(const QString& typed)
{
    return QStringLiteral("„%1“ není čas. Čas se píše například 7:30, 07:30 nebo 0730.").arg(typed.trimmed());
}

QString NotHoursText(const QString& typed)
{
    return QStringLiteral("„%1“ není počet hodin. Hodiny se píšou například 6:30, 6,5 nebo 630.")
        .arg(typed.trimmed());
}

QString NotANumberText(const QString& typed)
{
    return QStringLiteral("„%1“ není číslo.").arg(typed.trimmed());
}

QString NotAWholeNumberText(const QString& typed)
{
    return QStringLiteral("„%1“ není celé číslo.").arg(typed.trimmed());
}

QString OutOfRangeText(const QString& typed, const QString& minimum, const QString& maximum)
{
    // One arg call fills all three places together, so a "%2" within the typed text is not taken
    // for a place marker.
    return QStringLiteral("„%1“ neleží v rozsahu od %2 do %3.").arg(typed.trimmed(), minimum, maximum);
}

} // namespace kis::ui
