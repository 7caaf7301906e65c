/*
 * Converts, prints, multiplies and divides money held as a whole number of ten-thousandths.
 * Intermediate results are 128 bits wide, so products and shifted values have room before DivRound
 * brings them back to scale. Narrow then checks that a result fits 64 bits where the method can
 * return nullopt. Text is parsed digit by digit, without passing through floating point.
 */
#include "Currency.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kis {

namespace {

using Wide = __int128;

constexpr std::int64_t Pow10(int n)
{
    std::int64_t r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// a / b rounded half away from zero.
Wide DivRound(Wide a, Wide b)
{
    // The sign is set aside and the magnitudes divided, so both directions round alike: 25 / 10
    // gives 3 and -25 / 10 gives -3.
    const bool negative = (a < 0) != (b < 0);
    const Wide ua = a < 0 ? -a : a;
    const Wide ub = b < 0 ? -b : b;
    Wide q = ua / ub;
    if ((ua % ub) * 2 >= ub)
        ++q;
    return negative ? -q : q;
}

std::optional<std::int64_t> Narrow(Wide v)
{
    if (v > std::numeric_limits<std::int64_t>::max() || v < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return static_cast<std::int64_t>(v);
}

} // namespace

std::optional<Currency> Currency::FromScaled(std::int64_t value, int scale)
{
    if (scale > 18 || scale < -18)
        return std::nullopt;
    // 123456 at scale -6 is 0.123456; the shift is -2, so two digits go and 1235 remains, that is
    // 0.1235.
    const int shift = scale + Decimals; // digits to add (>0) or remove (<0)
    Wide raw = value;
    if (shift >= 0)
        raw *= Pow10(shift);
    else
        raw = DivRound(raw, Pow10(-shift));
    const auto narrow = Narrow(raw);
    if (!narrow)
        return std::nullopt;
    return FromRaw(*narrow);
}

std::optional<std::int64_t> Currency::ToScaled(int scale) const
{
    if (scale > 18 || scale < -18)
        return std::nullopt;
    // The reverse shift: 1.2345 is raw 12345, and at scale -2 it becomes 123.
    const int shift = -scale - Decimals;
    Wide v = m_raw;
    if (shift >= 0)
        v *= Pow10(shift);
    else
        v = DivRound(v, Pow10(-shift));
    return Narrow(v);
}

std::optional<Currency> Currency::FromString(QStringView text)
{
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    Wide whole = 0;
    Wide fraction = 0;
    int fractionDigits = 0;
    bool anyDigit = false;
    bool inFraction = false;
    int roundDigit = -1; // the first digit beyond four decimals decides rounding
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isDigit()) {
            const int d = c.digitValue();
            anyDigit = true;
            if (!inFraction) {
                whole = whole * 10 + d;
                // Checked after each digit, so a long run of digits is refused before it can
                // overflow even the wide type.
                if (whole > Wide(std::numeric_limits<std::int64_t>::max()) / Scale)
                    return std::nullopt;
            } else if (fractionDigits < Decimals) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (roundDigit < 0) {
                roundDigit = d;
            }
        } else if ((c == u',' || c == u'.') && !inFraction) {
            // Only one separator is accepted; a second one is refused below, so "1,234.50" is not
            // a number here.
            inFraction = true;
        } else if ((c == u' ' || c == QChar(0x00A0)) && !inFraction && anyDigit) {
            continue; // thousands separator
        } else {
            return std::nullopt;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    // Pads to four decimals: in "1,5" the 5 becomes 5000 and raw 15000.
    fraction *= Pow10(Decimals - fractionDigits);
    Wide raw = whole * Scale + fraction;
    // The sign is applied later, so adding one moves negative amounts away from zero too:
    // "-1.23456" gives raw -12346.
    if (roundDigit >= 5)
        ++raw;
    const auto narrow = Narrow(negative ? -raw : raw);
    if (!narrow)
        return std::nullopt;
    return FromRaw(*narrow);
}

std::optional<Currency> Currency::FromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double scaled = std::round(value * Scale);
    // The bound lies just inside the 64-bit range, since casting a double beyond it is undefined.
    if (scaled >= 9.2e18 || scaled <= -9.2e18)
        return std::nullopt;
    return FromRaw(static_cast<std::int64_t>(scaled));
}

QString Currency::ToString(QChar decimalSeparator) const
{
    QString text = ToString(Decimals, decimalSeparator);
    // Four decimals are printed first, so a separator stops the trimming: "100.0000" ends as
    // "100", not "1".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(decimalSeparator))
        text.chop(1);
    return text;
}

QString Currency::ToString(int decimals, QChar decimalSeparator) const
{
    decimals = std::clamp(decimals, 0, Decimals);
    const Wide rounded = DivRound(m_raw, Pow10(Decimals - decimals));
    // Read after rounding, so a tiny negative amount prints as "0.00" without a minus.
    const bool negative = rounded < 0;
    const Wide magnitude = negative ? -rounded : rounded;
    const Wide unit = Pow10(decimals);
    QString text = QString::number(static_cast<qulonglong>(magnitude / unit));
    if (decimals > 0) {
        text += decimalSeparator;
        text += QStringLiteral("%1").arg(static_cast<qulonglong>(magnitude % unit), decimals, 10,
                                         QLatin1Char('0'));
    }
    if (negative)
        text.prepend(u'-');
    return text;
}

Currency Currency::Multiply(Currency other) const
{
    // Both factors carry the scale, so one is divided out: 1.5 times 2.5 is 15000 * 25000 / 10000
    // = 37500, or 3.75.
    const Wide product = DivRound(Wide(m_raw) * other.m_raw, Scale);
    return FromRaw(static_cast<std::int64_t>(product));
}

std::optional<Currency> Currency::Divide(Currency divisor) const
{
    if (divisor.m_raw == 0)
        return std::nullopt;
    // Scaling the dividend first keeps four decimals in the quotient: 1 / 3 gives raw 3333.
    const auto q = Narrow(DivRound(Wide(m_raw) * Scale, divisor.m_raw));
    if (!q)
        return std::nullopt;
    return FromRaw(*q);
}

} // namespace kis
