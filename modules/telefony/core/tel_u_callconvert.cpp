#include "tel_u_callconvert.h"

#include "tel_u_errors.h"

#include <QStringList>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

namespace telefony {

namespace {

constexpr qsizetype MaxNormalisedLength = 15;

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString CleanNumber(const QString& number)
{
    const QString trimmed = number.trimmed();
    QString text;
    text.reserve(trimmed.size());
    for (const QChar c : trimmed) {
        if (IsAsciiDigit(c) || c == u'#' || c == u'*' || c == u'+')
            text.append(c);
    }
    if (text.startsWith(QLatin1String("00")))
        text.replace(0, 2, QStringLiteral("+"));
    return text;
}

// The default pattern's groups without running an expression: the leftmost match is at the first
// "+", "#" or "*" (group 1), or else at a number made of digits only, classified by its length.
QString ApplyDefaultPattern(QString text)
{
    for (const QChar c : std::as_const(text)) {
        if (!IsAsciiDigit(c))
            return text;
    }
    if (text.size() == 9)
        return QStringLiteral("+420") + text;
    if (text.size() >= 10)
        return QLatin1Char('+') + text;
    return text;
}

// A separator in a format or text: the first of `chars` at any position but the last, else the
// last character; nullopt for an empty text.
std::optional<QChar> SeparatorIn(QStringView text, QStringView chars)
{
    if (text.isEmpty())
        return std::nullopt;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (chars.contains(text[i]))
            return text[i];
    }
    return text.back();
}

ETelConvertError NotA(const char* what, const QString& text)
{
    return ETelConvertError(QStringLiteral("„%1“ %2").arg(text, QString::fromUtf8(what)));
}

// The ASCII form of a number text with "," made ".", or empty when the text holds anything else.
std::string NumberChars(QStringView text)
{
    std::string chars;
    chars.reserve(size_t(text.size()));
    for (const QChar c : text) {
        if (c.unicode() > 127)
            return {};
        chars.push_back(c == u',' ? '.' : char(c.unicode()));
    }
    return chars;
}

} // namespace

QString FormatTelephoneNumber(const QString& number, const QString& pattern)
{
    if (pattern.isEmpty())
        return ApplyDefaultPattern(CleanNumber(number)).left(MaxNormalisedLength);
    return FormatTelephoneNumber(number, QRegularExpression(pattern));
}

QString FormatTelephoneNumber(const QString& number, const QRegularExpression& pattern)
{
    if (!pattern.isValid())
        throw EFormatTelephoneNumberError(pattern.errorString());
    QString text = CleanNumber(number);
    const QRegularExpressionMatch match = pattern.match(text);
    if (match.hasMatch() && match.capturedLength(1) == 0) {
        if (match.capturedLength(2) > 0)
            text.prepend(QStringLiteral("+420"));
        else if (match.capturedLength(3) > 0)
            text.prepend(QLatin1Char('+'));
    }
    return text.left(MaxNormalisedLength);
}

int idTypeFromString(const QString& text)
{
    if (text.contains(QLatin1String("TEXT")))
        return ctTextId;
    if (text.contains(QLatin1String("DATA")))
        return ctDataId;
    if (text.contains(QLatin1String("FAX")))
        return ctFaxId;
    return ctTelId;
}

QStringView UnQuoteStr(QStringView text)
{
    while (!text.isEmpty() && ((text.front() == u'"' && text.back() == u'"') ||
                               (text.front() == u'\'' && text.back() == u'\''))) {
        text = text.size() >= 2 ? text.sliced(1, text.size() - 2) : QStringView();
    }
    return text;
}

QString UnQuoteStr(const QString& text)
{
    return UnQuoteStr(QStringView(text)).toString();
}

TTelDateTime CustomFormatStrToDate(const QString& text, const QString& format,
                                   const TTelFormatSettings& settings)
{
    std::optional<TTelDateTime> date;
    if (!format.isEmpty()) {
        if (const auto separator = SeparatorIn(text, u"./"))
            date = ParseDate(QStringView(text).trimmed(), DateOrderOf(format), *separator);
    } else {
        QString normalised = text.trimmed();
        for (QChar& c : normalised) {
            if (!IsAsciiDigit(c))
                c = settings.DateSeparator;
        }
        date = ParseDate(normalised, DateOrderOf(settings.ShortDateFormat), settings.DateSeparator);
    }
    if (!date)
        throw NotA("není platné datum", text);
    return *date;
}

TTelDateTime CustomFormatStrToTime(const QString& text, const QString& format,
                                   const TTelFormatSettings& settings)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    std::optional<TTelDateTime> time;
    if (!format.isEmpty()) {
        const QChar separator = *SeparatorIn(trimmed, u"\"'./:");
        for (QChar& c : trimmed) {
            if (!c.isLetterOrNumber())
                c = separator;
        }
        if (!trimmed.back().isLetterOrNumber())
            trimmed.chop(1);
        time = ParseTime(trimmed, separator, settings.DecimalSeparator);
    } else {
        // "3:25" is minutes and seconds.
        QStringList parts = trimmed.split(QLatin1Char(':'));
        if (parts.size() == 2)
            parts.prepend(QStringLiteral("00"));
        for (QString& part : parts) {
            part = part.trimmed();
            if (part.size() == 1)
                part.prepend(QLatin1Char('0'));
        }
        time = ParseTime(parts.join(QLatin1Char(':')), u':', settings.DecimalSeparator);
    }
    if (!time)
        throw NotA("není platný čas", text);
    return *time;
}

TTelDateTime CustomFormatStrToDateTime(const QString& text, const QString& format,
                                       const TTelFormatSettings& settings)
{
    const QStringView trimmed = QStringView(text).trimmed();
    if (trimmed.isEmpty())
        return 0;
    std::optional<TTelDateTime> value;
    if (!format.isEmpty()) {
        const QStringList parts = format.split(QLatin1Char(';'));
        const QString dateFormat = parts.value(0).trimmed();
        const QString timeFormat = parts.value(1).trimmed();
        const QChar dateSeparator = SeparatorIn(dateFormat, u"\"'./:").value_or(settings.DateSeparator);
        const QChar timeSeparator = SeparatorIn(timeFormat, u"\"'./:").value_or(settings.TimeSeparator);
        value = ParseDateTime(trimmed, DateOrderOf(dateFormat), dateSeparator, timeSeparator,
                              settings.DecimalSeparator);
    } else {
        value = ParseDateTime(trimmed, DateOrderOf(settings.ShortDateFormat), settings.DateSeparator,
                              settings.TimeSeparator, settings.DecimalSeparator);
    }
    if (!value)
        throw NotA("není platné datum a čas", text);
    return *value;
}

QString FormatFloat(const QString& text, const TTelFormatSettings& settings)
{
    QString result = text;
    for (QChar& c : result) {
        if (c == u',' || c == u'.')
            c = settings.DecimalSeparator;
    }
    return result;
}

std::optional<double> TextToNumber(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'+'))
        text = text.sliced(1);
    const std::string chars = NumberChars(text);
    // from_chars also takes "inf" and "nan", which no statement means.
    if (chars.empty() || !(std::isdigit(static_cast<unsigned char>(chars.front())) || chars.front() == '.' ||
                           chars.front() == '-'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(chars.data(), chars.data() + chars.size(), value);
    if (error != std::errc() || end != chars.data() + chars.size())
        return std::nullopt;
    return value;
}

std::optional<kis::Currency> TextToAmount(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    QString digits; // mantissa digits, decimal point removed
    int fractionDigits = 0;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (IsAsciiDigit(c)) {
            digits.append(c);
            fractionDigits += inFraction ? 1 : 0;
        } else if ((c == u',' || c == u'.') && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (digits.isEmpty())
        return std::nullopt;
    int exponent = 0;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        const auto parsed = TextToInteger(text.sliced(i + 1));
        if (!parsed || *parsed > 40 || *parsed < -40)
            return std::nullopt;
        exponent = *parsed;
    } else if (i < text.size()) {
        return std::nullopt;
    }
    // value = digits * 10^shift ten-thousandths
    const int shift = exponent - fractionDigits + kis::Currency::Decimals;
    if (shift >= 0)
        digits.append(QString(shift, u'0'));
    QStringView kept = QStringView(digits);
    QStringView dropped;
    if (shift < 0) {
        const qsizetype keep = std::max<qsizetype>(0, digits.size() + shift);
        kept = QStringView(digits).first(keep);
        dropped = QStringView(digits).sliced(keep);
        if (-shift > digits.size())
            dropped = QStringView(); // far below half of the last place
    }
    while (kept.size() > 1 && kept.front() == u'0')
        kept = kept.sliced(1);
    if (kept.size() > 19)
        return std::nullopt;
    __int128 raw = 0;
    for (const QChar c : kept)
        raw = raw * 10 + (c.unicode() - u'0');
    if (!dropped.isEmpty()) {
        const int first = dropped.front().unicode() - u'0';
        const QStringView after = dropped.sliced(1);
        const bool rest = std::any_of(after.begin(), after.end(), [](QChar c) { return c != u'0'; });
        if (first > 5 || (first == 5 && (rest || raw % 2 == 1)))
            ++raw;
    }
    if (raw > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return kis::Currency::FromRaw(negative ? -std::int64_t(raw) : std::int64_t(raw));
}

std::optional<int> TextToInteger(QStringView text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool RemoveLeadString(QString& text, const QString& pattern)
{
    return RemoveLeadString(text, CheckedPattern(pattern));
}

bool RemoveLeadString(QString& text, const QRegularExpression& pattern)
{
    if (!pattern.match(text).hasMatch())
        return false;
    const QString before = text;
    text.remove(pattern);
    return text != before;
}

int RemoveLeadStringCallDirection(QString& text, const QString& pattern)
{
    return RemoveLeadString(text, pattern) ? 1 : 0;
}

int RemoveLeadStringCallDirection(QString& text, const QRegularExpression& pattern)
{
    return RemoveLeadString(text, pattern) ? 1 : 0;
}

std::optional<double> CallLengthFromText(const QString& text, const QString& callType, const QString& format,
                                         const TTelFormatSettings& settings)
{
    if (text.isEmpty())
        return callType == QLatin1String("TEXT") ? 1.0 : 0.0;
    if (text.contains(QLatin1Char(':'))) {
        try {
            return double(CustomFormatStrToTime(text, format, settings)) / MsPerMinute;
        } catch (const ETelConvertError&) {
            return std::nullopt;
        }
    }
    const auto number = TextToNumber(text);
    if (!number)
        return std::nullopt;
    return callType == QLatin1String("TEL") ? *number / 60 : *number;
}

QRegularExpression CheckedPattern(const QString& pattern)
{
    QRegularExpression expression(pattern);
    if (!expression.isValid())
        throw ETelReaderError(
            QStringLiteral("Chybný regulární výraz „%1“: %2").arg(pattern, expression.errorString()));
    return expression;
}

} // namespace telefony
