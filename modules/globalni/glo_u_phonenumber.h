#pragma once

#include "appframe/runtime/ac_Exception.h"

#include <QString>

// A pattern that is no valid regular expression.
class EFormatTelephoneNumberError : public EacException
{
public:
    using EacException::EacException;
};

// A phone number as the registers keep it: only digits, "#", "*" and "+" are kept and a leading
// "00" becomes "+". Then the pattern (by default "(\+.*|\#.*|\*.*|\d{1,8}$)|(\d{9}$)|(\d{10,}$)") is
// searched: when its first group matched, or nothing did, the number stays; otherwise a match of the
// second group puts "+420" in front, of the third "+". The result keeps its first 15 characters.
// Throws EFormatTelephoneNumberError for an invalid pattern.
QString FormatTelephoneNumber(const QString& number, const QString& pattern = {});
