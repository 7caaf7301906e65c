/*
 * Reduces a typed phone number to its dialling characters and adds an international prefix chosen
 * by which group of a pattern matched.
 */
#include "glo_u_phonenumber.h"

#include <QRegularExpression>

namespace {

constexpr qsizetype MaxNumberLength = 15;

const QString DefaultPattern = QStringLiteral(R"((\+.*|\#.*|\*.*|\d{1,8}$)|(\d{9}$)|(\d{10,}$))");

} // namespace

QString FormatTelephoneNumber(const QString& number, const QString& pattern)
{
    QString text;
    for (const QChar c : number.trimmed()) {
        if ((c >= u'0' && c <= u'9') || c == u'#' || c == u'*' || c == u'+')
            text.append(c);
    }
    if (text.startsWith(QLatin1String("00")))
        text.replace(0, 2, u'+');

    const QRegularExpression expression(pattern.isEmpty() ? DefaultPattern : pattern);
    if (!expression.isValid())
        throw EFormatTelephoneNumberError(expression.errorString());
    const QRegularExpressionMatch match = expression.match(text);
    // By default "123 456 789" becomes "+420123456789", ten digits get only "+", and eight stay as
    // they are. A custom pattern with fewer groups simply yields empty captures.
    if (match.hasMatch() && match.captured(1).isEmpty()) {
        if (!match.captured(2).isEmpty())
            text.prepend(QLatin1String("+420"));
        else if (!match.captured(3).isEmpty())
            text.prepend(u'+');
    }
    return text.left(MaxNumberLength);
}
