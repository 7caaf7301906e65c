/*
 * Brings cell values to one plain form and compares, formats, parses and groups them in it. Values
 * are expected to have passed NormalValue first: CompareValues, FormatValue and GroupKey take only
 * an invalid QVariant for null, so a typed null would count as a value. CompareValues falls back
 * on the text from FormatValue when the kinds differ. The Czech locale and collator are shared
 * objects, built on first use.
 */
#include "Values.h"

#include "Texts.h"

#include "core/Variant.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace kis::ui {

QVariant NormalValue(QVariant value)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.typeId() == qMetaTypeId<kis::Variant>()) {
        const auto platform = value.value<kis::Variant>();
        if (platform.IsEmptyOrNull())
            return {};
        if (platform.Type() == VariantType::Currency)
            return platform.AsDouble();
        // The unwrapped value goes through once more, so nulls and small integers inside a
        // platform value end in the same form as plain ones.
        return NormalValue(platform.ToQVariant());
    }
    // Float widens to double and the listed integers to 64 bits; Int and LongLong pass unchanged,
    // which the comparison allows for.
    switch (value.typeId()) {
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::UInt:
        return value.toLongLong();
    default:
        return value;
    }
}

bool IsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return true;
    default:
        return false;
    }
}

bool IsDateLike(const QVariant& value)
{
    return value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
}

bool IsText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString;
}

const QCollator& CzechCollator()
{
    // Built once, so that a sort does not set up a collator for each comparison.
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::Czech, QLocale::Czechia));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

void SortCzech(QStringList& texts)
{
    // Texts that differ only in case can compare equal; a stable sort keeps them in the order they
    // came.
    std::stable_sort(texts.begin(), texts.end(),
                     [](const QString& a, const QString& b) { return CzechCollator().compare(a, b) < 0; });
}

const QLocale& CzechLocale()
{
    static const QLocale locale(QLocale::Czech, QLocale::Czechia);
    return locale;
}

QDateTime AsDateTime(const QVariant& value)
{
    // The day's first moment in local time, so a date equals a date-time at that moment.
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().startOfDay();
    return value.toDateTime();
}

int CompareValues(const QVariant& left, const QVariant& right)
{
    const bool leftNull = !left.isValid();
    const bool rightNull = !right.isValid();
    // A null on the left alone gives 0 - 1 = -1 and sorts first; two nulls give 0.
    if (leftNull || rightNull)
        return int(rightNull) - int(leftNull);
    if (IsNumber(left) && IsNumber(right)) {
        // Integers compare as 64-bit numbers because a double merges neighbours above 2^53:
        // 9007199254740993 would equal 9007199254740992. A Float must have been widened by
        // NormalValue, or it would be compared here as an integer.
        if (left.typeId() != QMetaType::Double && right.typeId() != QMetaType::Double) {
            const qlonglong a = left.toLongLong(), b = right.toLongLong();
            return a < b ? -1 : (a > b ? 1 : 0);
        }
        const double a = left.toDouble(), b = right.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (IsDateLike(left) && IsDateLike(right)) {
        const QDateTime a = AsDateTime(left), b = AsDateTime(right);
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (left.typeId() == QMetaType::QTime && right.typeId() == QMetaType::QTime) {
        const QTime a = left.toTime(), b = right.toTime();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (left.typeId() == QMetaType::Bool && right.typeId() == QMetaType::Bool)
        return int(left.toBool()) - int(right.toBool());
    // Different kinds compare as text, so the number 10 comes before the text "9".
    const QString a = IsText(left) ? left.toString() : FormatValue(left);
    const QString b = IsText(right) ? right.toString() : FormatValue(right);
    return CzechCollator().compare(a, b);
}

bool EqualValues(const QVariant& left, const QVariant& right)
{
    // Texts are matched character by character apart from case, without the collator's language
    // rules.
    if (IsText(left) && IsText(right))
        return left.toString().compare(right.toString(), Qt::CaseInsensitive) == 0;
    return CompareValues(left, right) == 0;
}

namespace {

// Delphi-style date tokens to Qt's: m is a month, n a minute.
QString QtDateFormat(const QString& format)
{
    QString out;
    for (qsizetype i = 0; i < format.size();) {
        // Each pass takes a run of one character, case ignored: "dd.mm.yyyy hh:nn" becomes
        // "dd.MM.yyyy HH:mm".
        const QChar c = format[i].toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == c)
            ++run;
        const auto repeat = [&](QChar q) { out += QString(run, q); };
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text ends at the same kind of quote that opened it, or at the end of the
            // format when none follows.
            const qsizetype end = format.indexOf(format[i], i + 1);
            const qsizetype stop = end < 0 ? format.size() : end;
            out += QLatin1Char('\'') + format.mid(i + 1, stop - i - 1) + QLatin1Char('\'');
            i = stop + 1;
            continue;
        }
        // Letters outside this list are put in quotes, because Qt would read some of them, such as
        // "t" or "z", as tokens of its own.
        if (c == QLatin1Char('d') || c == QLatin1Char('y'))
            repeat(c);
        else if (c == QLatin1Char('m'))
            repeat(QLatin1Char('M'));
        else if (c == QLatin1Char('h'))
            repeat(QLatin1Char('H'));
        else if (c == QLatin1Char('n'))
            out += run == 1 ? QStringLiteral("m") : QStringLiteral("mm");
        else if (c == QLatin1Char('s'))
            repeat(QLatin1Char('s'));
        else if (c.isLetter())
            out += QLatin1Char('\'') + QString(run, format[i]) + QLatin1Char('\'');
        else
            out += QString(run, format[i]);
        i += run;
    }
    return out;
}

// A fraction of a day as the hours and minutes it lasts ("37:30"; the hours may pass 24).
QString ElapsedHoursText(double days)
{
    // 1.5625 days are 2250 minutes, shown as "37:30". The sign depends on the rounded minutes, so
    // a tiny negative shows "0:00" without a minus.
    const long long minutes = std::llround(std::abs(days) * 1440);
    return QStringLiteral("%1%2:%3")
        .arg(days < 0 && minutes > 0 ? QStringLiteral("-") : QString())
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString FormatNumberSection(double value, const QString& format)
{
    // The pattern is the run of 0 # , . characters; what stands around it is kept as written.
    static const QRegularExpression pattern(QStringLiteral("[#0,]*[0#](\\.[0#]*)?"));
    const QRegularExpressionMatch match = pattern.match(format);
    // A section with no digit places is plain text and stands in for the number, as "-" may do for
    // zero.
    if (!match.hasMatch())
        return format;
    const QString number = match.captured(0);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    const int decimals = point < 0 ? 0 : int(number.size() - point - 1);
    // Decimals marked "#" show only when they are not zero.
    const int optional = point < 0 ? 0 : int(decimals - number.lastIndexOf(QLatin1Char('0')) + point);
    QLocale locale = CzechLocale();
    // A comma anywhere in the pattern turns on grouping; its position does not matter.
    if (!number.contains(QLatin1Char(',')))
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals);
    // For "0.0#" optional is 2 - 2 + 1 = 1, so 6,50 loses one zero. For "0.##" it is 3, since the
    // last "0" stands before the point; the limit of two decimals keeps the zero of 10 from being
    // cut too.
    for (int i = 0; i < std::min(optional, decimals) && text.endsWith(QLatin1Char('0')); ++i)
        text.chop(1);
    // 10 under "0.##" is "10," by now, so the bare comma goes as well.
    if (text.endsWith(locale.decimalPoint()))
        text.chop(locale.decimalPoint().size());
    return format.left(match.capturedStart()) + text + format.mid(match.capturedEnd());
}

// "positive;negative;zero": a negative number written by its own section shows without its sign
// (the section writes it); an empty or missing section falls back to the first.
QString FormatNumber(double value, const QString& format)
{
    const QStringList sections = format.split(QLatin1Char(';'));
    const auto section = [&](qsizetype index) {
        return index < sections.size() && !sections[index].isEmpty() ? sections[index] : QString();
    };
    // -5 under "0.00;(0.00)" is passed on as 5 and shows "(5,00)". Without a second section the
    // value reaches the first one with its sign.
    if (value < 0 && !section(1).isEmpty())
        return FormatNumberSection(-value, section(1));
    if (value == 0 && !section(2).isEmpty())
        return FormatNumberSection(value, section(2));
    return FormatNumberSection(value, sections.first());
}

} // namespace

QString FormatValue(const QVariant& value, const QString& format)
{
    if (!value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return CzechLocale().toString(value.toDate(),
                                      format.isEmpty() ? QStringLiteral("d.M.yyyy") : QtDateFormat(format));
    case QMetaType::QDateTime:
        return CzechLocale().toString(
            value.toDateTime(), format.isEmpty() ? QStringLiteral("d.M.yyyy H:mm:ss") : QtDateFormat(format));
    case QMetaType::QTime:
        return CzechLocale().toString(value.toTime(),
                                      format.isEmpty() ? QStringLiteral("H:mm:ss") : QtDateFormat(format));
    case QMetaType::Bool:
        return value.toBool() ? Texts::Yes() : Texts::No();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return {}; // a stored picture's bytes are no text
    default:
        break;
    }
    if (IsNumber(value)) {
        // This must come before FormatNumber, which finds no digit places in "[h]:nn" and would
        // return the format itself.
        if (format == QLatin1String("[h]:nn"))
            return ElapsedHoursText(value.toDouble());
        if (!format.isEmpty())
            return FormatNumber(value.toDouble(), format);
        QLocale locale = CzechLocale();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as "0,3".
        if (value.typeId() == QMetaType::Double)
            return locale.toString(value.toDouble(), 'g', 15);
        return locale.toString(value.toLongLong());
    }
    return value.toString();
}

QVariant ParseValue(const QString& text, const QVariant& like)
{
    const QString trimmed = text.trimmed();
    if (IsNumber(like)) {
        QString plain = trimmed;
        plain.remove(QLatin1Char(' ')).remove(QChar(0xA0)).remove(QChar(0x202F));
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        // The result is a double even when `like` is an integer; a text that fails falls through
        // to the return at the end.
        const double number = plain.toDouble(&ok);
        if (ok)
            return number;
    } else if (IsDateLike(like)) {
        // A format must match the whole text, so "5.3.2024" fails the first two and reads by the
        // third, at midnight. For a QDate a typed time is accepted and dropped.
        for (const char* format : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "d.M.yyyy", "yyyy-MM-dd"}) {
            const QDateTime moment = QDateTime::fromString(trimmed, QString::fromLatin1(format));
            if (moment.isValid())
                return like.typeId() == QMetaType::QDate ? QVariant(moment.date()) : QVariant(moment);
        }
    }
    return trimmed;
}

QString GroupKey(const QVariant& value)
{
    // The empty key belongs to nulls alone, since the other keys begin with a letter for their
    // kind. That letter also keeps the number 7 ("n7") apart from the text "7" ("t7").
    if (!value.isValid())
        return {};
    // Integer 7 and double 7.0 share a key, while 17 digits are enough to keep different doubles
    // apart.
    if (IsNumber(value))
        return QLatin1Char('n') + QString::number(value.toDouble(), 'g', 17);
    // A date and a date-time at the start of that day fall into one group, as they also compare
    // equal.
    if (IsDateLike(value))
        return QLatin1Char('d') + QString::number(AsDateTime(value).toMSecsSinceEpoch());
    if (IsText(value))
        return QLatin1Char('t') + value.toString().toCaseFolded();
    return QLatin1Char('o') + value.toString();
}

} // namespace kis::ui
