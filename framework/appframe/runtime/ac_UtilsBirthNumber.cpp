// Czech birth numbers (rodné číslo): YYMMDD followed by three digits (issued before 1954) or by
// four, the whole ten-digit number then being divisible by 11.
#include "ac_Utils.h"

namespace {

// Since 2004 a month may also carry +20 (men) or +70 (women) when a day's numbers run out.
constexpr int ExtraSeriesFromYear = 2004;
// Until 1985 a remainder of 10 was allowed, with the check digit 0.
constexpr int RemainderTenBeforeYear = 1985;

std::optional<int> TwoDigits(const QString& text, qsizetype position)
{
    if (position + 2 > text.size())
        return std::nullopt;
    const QChar high = text[position];
    const QChar low = text[position + 1];
    if (high < u'0' || high > u'9' || low < u'0' || low > u'9')
        return std::nullopt;
    return (high.unicode() - u'0') * 10 + (low.unicode() - u'0');
}

// The month without the marks for women (+50) and, from 2004 on, for the extra series
// (+20 men, +70 women).
int RealMonth(int month, int year, bool extraSeriesAllowed)
{
    if (extraSeriesAllowed && year >= ExtraSeriesFromYear) {
        if (month > 70)
            return month - 70;
        if (month > 20 && month <= 32)
            return month - 20;
    }
    return month > 50 ? month - 50 : month;
}

bool CheckDigitValid(const QString& digits, int year)
{
    qint64 number = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return false;
        number = number * 10 + (c.unicode() - u'0');
    }
    if (number % 11 == 0)
        return true;
    const qint64 firstNine = number / 10;
    const int checkDigit = static_cast<int>(number % 10);
    return year < RemainderTenBeforeYear && firstNine % 11 == 10 && checkDigit == 0;
}

} // namespace

QDate BirthdayFromRC(const QString& number, bool correctFutureDates)
{
    const auto yy = TwoDigits(number, 0);
    const auto mm = TwoDigits(number, 2);
    const auto dd = TwoDigits(number, 4);
    if (!yy || !mm || !dd)
        return {};
    const bool isLong = number.size() == 10 || (number.size() == 11 && number[6] == u'/');
    const int year = 1800 + *yy + 100 * ((*yy < 54 ? 1 : 0) + (isLong ? 1 : 0));
    const int month = RealMonth(*mm, year, isLong);
    const int day = *dd > 50 ? *dd - 50 : *dd;
    QDate date(year, month, day);
    if (!date.isValid())
        return {};
    if (correctFutureDates && date > QDate::currentDate())
        date = date.addYears(-100);
    return date;
}

bool ValidateRodCis(const QString& number)
{
    const QString text = number.trimmed();
    if (text.size() <= 8)
        return false;
    const bool tenDigits = text.size() == 10;
    const auto yy = TwoDigits(text, 0);
    const auto mm = TwoDigits(text, 2);
    const auto dd = TwoDigits(text, 4);
    if (!yy || !mm || !dd)
        return false;
    const int century = tenDigits ? (*yy < 54 ? 2000 : 1900) : (*yy < 54 ? 1900 : 1800);
    const int year = century + *yy;
    const int month = RealMonth(*mm, year, tenDigits);
    const int day = tenDigits && *dd > 50 ? *dd - 50 : *dd;
    if (!QDate(year, month, day).isValid())
        return false;
    if (tenDigits && !CheckDigitValid(text, year))
        return false;
    const QDate birthday = BirthdayFromRC(text, false);
    return birthday.isValid() && birthday >= QDate(1890, 1, 1);
}
