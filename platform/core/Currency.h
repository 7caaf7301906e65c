#pragma once

#include <QString>
#include <QStringView>

#include <compare>
#include <cstdint>
#include <optional>

namespace kis {

// Fixed-point money: a signed count of ten-thousandths, as Firebird's NUMERIC(18,4) stores it.
class Currency
{
public:
    static constexpr int Decimals = 4;
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;

    static constexpr Currency FromRaw(std::int64_t tenThousandths)
    {
        Currency c;
        c.m_raw = tenThousandths;
        return c;
    }
    static constexpr Currency FromUnits(std::int64_t units) { return FromRaw(units * Scale); }

    // A scaled integer as the database sends it: value * 10^scale (scale <= 0).
    // Scales finer than four decimals round half away from zero; nullopt on overflow.
    static std::optional<Currency> FromScaled(std::int64_t value, int scale);
    // Text with "," or "." as the decimal separator, optional sign and blanks between thousands.
    // More than four decimals round half away from zero; nullopt when the text is not a number.
    static std::optional<Currency> FromString(QStringView text);
    // Nearest ten-thousandth, half away from zero; nullopt outside the range.
    static std::optional<Currency> FromDouble(double value);

    constexpr std::int64_t Raw() const { return m_raw; }
    // The value as value * 10^scale for a column of that scale, rounded half away from zero;
    // nullopt when it does not fit 64 bits.
    std::optional<std::int64_t> ToScaled(int scale) const;
    double ToDouble() const { return static_cast<double>(m_raw) / Scale; }
    // Shortest exact text: "-12.5", "3", "0.0001".
    QString ToString(QChar decimalSeparator = QLatin1Char('.')) const;
    // Always the given number of decimals, rounded half away from zero.
    QString ToString(int decimals, QChar decimalSeparator = QLatin1Char('.')) const;

    constexpr Currency operator-() const { return FromRaw(-m_raw); }
    constexpr Currency operator+(Currency other) const { return FromRaw(m_raw + other.m_raw); }
    constexpr Currency operator-(Currency other) const { return FromRaw(m_raw - other.m_raw); }
    constexpr Currency operator*(std::int64_t factor) const { return FromRaw(m_raw * factor); }
    Currency& operator+=(Currency other)
    {
        m_raw += other.m_raw;
        return *this;
    }
    Currency& operator-=(Currency other)
    {
        m_raw -= other.m_raw;
        return *this;
    }
    // Product of two amounts (price times quantity), rounded half away from zero.
    Currency Multiply(Currency other) const;
    // Quotient rounded half away from zero; nullopt for a zero divisor.
    std::optional<Currency> Divide(Currency divisor) const;

    constexpr auto operator<=>(const Currency&) const = default;

private:
    std::int64_t m_raw = 0;
};

} // namespace kis
