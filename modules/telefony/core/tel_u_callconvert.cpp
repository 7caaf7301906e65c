/*
 * Turns the raw texts of phone records into normalised numbers, dates, times, lengths and amounts.
 * The date and time parsing sits in the Try functions, which return nullopt for a text that does
 * not fit; the throwing forms only turn that into an error quoting the text. CallLengthFromText
 * builds on the time and number conversions, and TextToAmount reads its exponent through
 * TextToInteger. Patterns given as text are compiled on each call, so a caller with many lines
 * should compile once and use the overloads taking an expression.
 */
#include "tel_u_callconvert.h"

#include "tel_u_errors.h"

#include "core/BadLines.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <string>

namespace telefony {

namespace {

// Room for the texts of one field without going to the heap.
using Buffer = QVarLengthArray<QChar, 64>;

// The view is valid only while the buffer lives and does not grow.
QStringView ViewOf(const Buffer& buffer)
{
    return QStringView(buffer.constData(), buffer.size());
}

// QChar::isDigit would also accept digits of other scripts, for which the subtraction of u'0' used
// below gives wrong values.
bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Only digits, "#", "*" and "+", with a leading "00" made "+".
Buffer CleanNumber(QStringView number)
{
    Buffer text;
    for (const QChar c : number.trimmed()) {
        if (IsAsciiDigit(c) || c == u'#' || c == u'*' || c == u'+')
            text.append(c);
    }
    // The test runs on the cleaned text, so "(00) 420" also counts as starting with "00". One zero
    // is removed and the other overwritten: "00420" becomes "0420" and then "+420".
    if (text.size() >= 2 && text[0] == u'0' && text[1] == u'0') {
        text.remove(0);
        text[0] = u'+';
    }
    return text;
}

// False when the number had to be cut.
bool WithPrefix(QStringView prefix, QStringView number, TTelNumberText& out)
{
    // What does not fit is lost from the end: "+" and 15 digits make 16 characters, of which the
    // first 15 stay and the result is false.
    const qsizetype whole = prefix.size() + number.size();
    const qsizetype size = std::min(whole, MaxCallNumberLength);
    out.resize(size);
    for (qsizetype i = 0; i < size; ++i)
        out[i] = i < prefix.size() ? prefix[i] : number[i - prefix.size()];
    return size == whole;
}

// The default pattern's groups without running an expression: the leftmost match is at the first
// "+", "#" or "*" (group 1), or else at a number made of digits only, classified by its length.
bool ApplyDefaultPattern(QStringView text, TTelNumberText& out)
{
    // A text holding "+", "#" or "*" anywhere stays as it is. Otherwise 9 digits get "+420", 10 or
    // more get "+", and up to 8, or none at all, stay unchanged.
    if (!std::all_of(text.begin(), text.end(), IsAsciiDigit))
        return WithPrefix({}, text, out);
    if (text.size() == 9)
        return WithPrefix(u"+420", text, out);
    if (text.size() >= 10)
        return WithPrefix(u"+", text, out);
    return WithPrefix({}, text, out);
}

// The separators looked for in a date text, and in the date part of a date-time format; "-" stands
// between the parts of the ISO form most PBX call records write ("yyyy-mm-dd").
constexpr QStringView DateSeparators = u"./-";
constexpr QStringView DateFormatSeparators = u"\"'./:-";

// A separator in a format or text: the first of `chars` at any position but the last, else the
// last character; nullopt for an empty text.
std::optional<QChar> SeparatorIn(QStringView text, QStringView chars)
{
    if (text.isEmpty())
        return std::nullopt;
    // The last character needs no test, being the answer anyway when nothing before it matched:
    // "25.12.2024" gives "." and "20241225" gives "5".
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (chars.contains(text[i]))
            return text[i];
    }
    return text.back();
}

ETelConvertError NotA(const char* what, QStringView text)
{
    // Both values go into one arg call, so a "%2" inside the quoted text is not taken for a
    // placeholder. The message part must be UTF-8.
    return ETelConvertError(QStringLiteral("„%1“ %2").arg(kis::ShownText(text), QString::fromUtf8(what)));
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

// The groups only decide which prefix is put on; the prefix goes before the whole cleaned text,
// not before the captured part. A text the pattern does not match is kept without a prefix.
bool FormatTelephoneNumberTo(QStringView number, const QRegularExpression* pattern, TTelNumberText& out)
{
    const Buffer cleaned = CleanNumber(number);
    const QStringView text = ViewOf(cleaned);
    if (!pattern)
        return ApplyDefaultPattern(text, out);
    const QRegularExpressionMatch match = pattern->match(text);
    if (match.hasMatch() && match.capturedLength(1) == 0) {
        if (match.capturedLength(2) > 0)
            return WithPrefix(u"+420", text, out);
        if (match.capturedLength(3) > 0)
            return WithPrefix(u"+", text, out);
    }
    return WithPrefix({}, text, out);
}

// An empty pattern takes the default rule and compiles no expression. A number over 15 characters
// comes back cut, which only the buffer form reports.
QString FormatTelephoneNumber(QStringView number, QStringView pattern)
{
    if (!pattern.isEmpty())
        return FormatTelephoneNumber(number, QRegularExpression(pattern.toString()));
    TTelNumberText text;
    FormatTelephoneNumberTo(number, nullptr, text);
    return QString(text.constData(), text.size());
}

QString FormatTelephoneNumber(QStringView number, const QRegularExpression& pattern)
{
    if (!pattern.isValid())
        throw EFormatTelephoneNumberError(pattern.errorString());
    TTelNumberText text;
    FormatTelephoneNumberTo(number, &pattern, text);
    return QString(text.constData(), text.size());
}

// The search is case-sensitive and the order counts when a text holds several words. Anything
// unknown, an empty text included, is a voice call.
int idTypeFromString(QStringView text)
{
    if (text.contains(u"TEXT"))
        return ctTextId;
    if (text.contains(u"DATA"))
        return ctDataId;
    if (text.contains(u"FAX"))
        return ctFaxId;
    return ctTelId;
}

QStringView UnQuoteStr(QStringView text)
{
    // Both ends must carry the same kind of quote, so '"12"' loses two pairs and gives 12. A lone
    // quote is its own front and back; the size test turns it into an empty view instead of
    // slicing to a negative length.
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

std::optional<TTelDateTime> TryCustomFormatStrToDate(QStringView text, QStringView format,
                                                     const TTelFormatSettings& settings)
{
    // The format gives only the order of the parts; the separator is looked for in the text
    // itself, so "d.m.yyyy" also reads "1/2/2024". An empty text has no separator and gives
    // nullopt.
    if (!format.isEmpty()) {
        const auto separator = SeparatorIn(text, DateSeparators);
        return separator ? ParseDate(text.trimmed(), DateOrderOf(format), *separator) : std::nullopt;
    }
    // Without a format, each character that is not a digit becomes the workstation's separator:
    // with "." set there, "1/2/2024" is parsed as "1.2.2024".
    Buffer normalised;
    for (const QChar c : text.trimmed())
        normalised.append(IsAsciiDigit(c) ? c : settings.DateSeparator);
    return ParseDate(ViewOf(normalised), DateOrderOf(settings.ShortDateFormat), settings.DateSeparator);
}

std::optional<TTelDateTime> TryCustomFormatStrToTime(QStringView text, QStringView format,
                                                     const TTelFormatSettings& settings)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    Buffer normalised;
    QChar separator = u':';
    if (!format.isEmpty()) {
        // Only the presence of a format matters here, not its content. The dereference relies on
        // the blank text having been returned above, as SeparatorIn gives nullopt only for an
        // empty one.
        separator = *SeparatorIn(trimmed, u"\"'./:");
        for (const QChar c : trimmed)
            normalised.append(c.isLetterOrNumber() ? c : separator);
        // A closing separator would leave an empty last part, so "10.25." is parsed as "10.25".
        if (!normalised.back().isLetterOrNumber())
            normalised.removeLast();
    } else {
        // "3:25" is minutes and seconds: hours "00" go in front; parts of one character get a "0".
        qsizetype parts = 1;
        for (const QChar c : trimmed)
            parts += c == u':' ? 1 : 0;
        // Only a text of exactly two parts gets the hours: "3:25" becomes "00:03:25", while
        // "1:2:3" becomes "01:02:03".
        if (parts == 2)
            normalised.append(QStringView(u"00:").data(), 3);
        for (QStringView part : trimmed.tokenize(u':')) {
            part = part.trimmed();
            if (part.size() == 1)
                normalised.append(u'0');
            normalised.append(part.data(), part.size());
            normalised.append(u':');
        }
        // Takes off the colon written after the last part. Tokenizing yields at least one part, so
        // there is one to remove.
        normalised.removeLast();
    }
    return ParseTime(ViewOf(normalised), separator, settings.DecimalSeparator);
}

std::optional<TTelDateTime> TryCustomFormatStrToDateTime(QStringView text, QStringView format,
                                                         const TTelFormatSettings& settings)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    if (format.isEmpty())
        return ParseDateTime(trimmed, DateOrderOf(settings.ShortDateFormat), settings.DateSeparator,
                             settings.TimeSeparator, settings.DecimalSeparator);
    // The format is "date;time". Unlike the separate date and time conversions, the separators
    // come from the format: "d.m.yyyy;hh:mm" gives "." and ":". Without ";" or with an empty half,
    // the workstation's separator stands in.
    const qsizetype split = format.indexOf(u';');
    const QStringView dateFormat = (split < 0 ? format : format.first(split)).trimmed();
    const QStringView timeFormat = split < 0 ? QStringView() : format.sliced(split + 1).trimmed();
    const QChar dateSeparator =
        SeparatorIn(dateFormat, DateFormatSeparators).value_or(settings.DateSeparator);
    const QChar timeSeparator = SeparatorIn(timeFormat, u"\"'./:").value_or(settings.TimeSeparator);
    return ParseDateTime(trimmed, DateOrderOf(dateFormat), dateSeparator, timeSeparator,
                         settings.DecimalSeparator);
}

TTelDateTime CustomFormatStrToDate(QStringView text, QStringView format, const TTelFormatSettings& settings)
{
    if (const auto date = TryCustomFormatStrToDate(text, format, settings))
        return *date;
    throw NotA("není platné datum", text);
}

TTelDateTime CustomFormatStrToTime(QStringView text, QStringView format, const TTelFormatSettings& settings)
{
    if (const auto time = TryCustomFormatStrToTime(text, format, settings))
        return *time;
    throw NotA("není platný čas", text);
}

TTelDateTime CustomFormatStrToDateTime(QStringView text, QStringView format,
                                       const TTelFormatSettings& settings)
{
    if (const auto value = TryCustomFormatStrToDateTime(text, format, settings))
        return *value;
    throw NotA("není platné datum a čas", text);
}

// Does not tell a decimal separator from one between thousands, so the text must hold no thousands
// separators.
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
    // from_chars accepts neither blanks in front nor a plus sign, so both are taken off first.
    text = text.trimmed();
    if (text.startsWith(u'+'))
        text = text.sliced(1);
    // Most lengths are whole seconds.
    if (!text.isEmpty() && text.size() <= 9 && std::all_of(text.begin(), text.end(), IsAsciiDigit)) {
        // Nine digits make at most 999999999, which fits an int, so the sum cannot overflow.
        int value = 0;
        for (const QChar c : text)
            value = value * 10 + (c.unicode() - u'0');
        return value;
    }
    const std::string chars = NumberChars(text);
    // from_chars also takes "inf" and "nan", which no statement means.
    if (chars.empty() || !(std::isdigit(static_cast<unsigned char>(chars.front())) || chars.front() == '.' ||
                           chars.front() == '-'))
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(chars.data(), chars.data() + chars.size(), value);
    // The whole text has to be used up: "1,5" gives 1.5, but "1.234,5" stops at the second
    // separator and gives nullopt, as does "12abc".
    if (error != std::errc() || end != chars.data() + chars.size())
        return std::nullopt;
    return value;
}

// Works on decimal digits throughout and not on a double, so no binary rounding creeps in. The
// sign is kept apart and rounding acts on the magnitude, alike for both signs.
std::optional<kis::Currency> TextToAmount(QStringView text)
{
    text = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    Buffer digits; // mantissa digits, decimal separator left out
    int fractionDigits = 0;
    bool inFraction = false;
    // Stops at the first character that is no digit and no first separator. Only an exponent may
    // follow, so a second separator makes the text invalid.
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
        // The limit keeps the number of zeros appended below small, at most 44.
        if (!parsed || *parsed > 40 || *parsed < -40)
            return std::nullopt;
        exponent = *parsed;
    } else if (i < text.size()) {
        return std::nullopt;
    }
    // The value is digits * 10^shift ten-thousandths.
    const int shift = exponent - fractionDigits + kis::Currency::Decimals;
    // "12,5" has digits 125 and one decimal, so shift is 3 and the result is 125000
    // ten-thousandths.
    for (int zero = 0; zero < shift; ++zero)
        digits.append(u'0');
    // Taken only after the zeros are appended, since growing the buffer may move its contents.
    QStringView kept = ViewOf(digits);
    QStringView dropped;
    if (shift < 0) {
        // With "12,34565" shift is -1, so 123456 is kept and 5 dropped. With "5e-6" shift is -2
        // for one digit: nothing is kept, nothing counts for rounding and the amount is 0.
        const qsizetype keep = std::max<qsizetype>(0, digits.size() + shift);
        kept = kept.first(keep);
        // Digits that begin below the first dropped place are far less than half of the last kept one.
        if (-shift <= digits.size())
            dropped = ViewOf(digits).sliced(keep);
    }
    // Leading zeros must go before the length test, or a small amount written with many of them
    // would be refused.
    while (kept.size() > 1 && kept.front() == u'0')
        kept = kept.sliced(1);
    if (kept.size() > 19)
        return std::nullopt;
    // Nineteen digits can exceed 64 bits signed, so the sum is made in 128 bits and compared with
    // the limit after rounding.
    __int128 raw = 0;
    for (const QChar c : kept)
        raw = raw * 10 + (c.unicode() - u'0');
    if (!dropped.isEmpty()) {
        const int first = dropped.front().unicode() - u'0';
        const QStringView after = dropped.sliced(1);
        const bool rest = std::any_of(after.begin(), after.end(), [](QChar c) { return c != u'0'; });
        // An exact half goes to the even neighbour: 12,34565 gives 12.3456 and 12,34575 gives
        // 12.3458.
        if (first > 5 || (first == 5 && (rest || raw % 2 == 1)))
            ++raw;
    }
    if (raw > std::numeric_limits<std::int64_t>::max())
        return std::nullopt;
    return kis::Currency::FromRaw(negative ? -std::int64_t(raw) : std::int64_t(raw));
}

std::optional<int> TextToInteger(QStringView text)
{
    // toInt takes the whole text in base 10 and also reports failure when the value does not fit
    // an int.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool RemoveLeadString(QString& text, const QString& pattern)
{
    return RemoveLeadString(text, CheckedPattern(pattern));
}

// Nothing here ties the pattern to the start: "0" turns "1020" into "12". A pattern meant for the
// lead only needs "^".
bool RemoveLeadString(QString& text, const QRegularExpression& pattern)
{
    if (!pattern.match(text).hasMatch())
        return false;
    const QString before = text;
    text.remove(pattern);
    // A pattern such as "x*" can match without consuming anything, so a match alone does not prove
    // a change.
    return text != before;
}

// Besides giving the direction in the values of TCall::Direction, it takes the matched part out of
// the caller's text.
int RemoveLeadStringCallDirection(QString& text, const QString& pattern)
{
    return RemoveLeadString(text, pattern) ? 1 : 0;
}

int RemoveLeadStringCallDirection(QString& text, const QRegularExpression& pattern)
{
    return RemoveLeadString(text, pattern) ? 1 : 0;
}

// Does not test the range: "-60" for "TEL" gives -1, which IsCallLengthInRange refuses.
std::optional<double> CallLengthFromText(QStringView text, QStringView callType, QStringView format,
                                         const TTelFormatSettings& settings)
{
    if (text.isEmpty())
        return callType == u"TEXT" ? 1.0 : 0.0;
    // A colon means a time for any call type. The parsed time is in milliseconds, so "3:25"
    // without a format gives 205000 and about 3.42 minutes.
    if (text.contains(u':')) {
        const auto time = TryCustomFormatStrToTime(text, format, settings);
        return time ? std::optional<double>(double(*time) / MsPerMinute) : std::nullopt;
    }
    const auto number = TextToNumber(text);
    if (!number)
        return std::nullopt;
    // "90" is 1.5 for "TEL" and 90 for "DATA". The type must be exactly "TEL"; a longer text
    // containing it counts as another type.
    return callType == u"TEL" ? *number / 60 : *number;
}

// QRegularExpression does not throw for a faulty pattern, so validity is asked for here, before
// the expression is used.
QRegularExpression CheckedPattern(const QString& pattern)
{
    QRegularExpression expression(pattern);
    if (!expression.isValid())
        throw ETelReaderError(
            QStringLiteral("Chybný regulární výraz „%1“: %2").arg(pattern, expression.errorString()));
    return expression;
}

} // namespace telefony
