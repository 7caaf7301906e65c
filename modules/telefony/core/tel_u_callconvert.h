#pragma once

#include "tel_u_call.h"
#include "tel_u_datetime.h"
#include "tel_u_formatsettings.h"

#include "core/Currency.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <optional>

namespace telefony {

// Conversions of the raw texts of statements, PBX outputs and PBX databases. None keeps state;
// the workstation's conventions come in as settings.

// Normalised phone number of at most 15 characters: only digits, "#", "*" and "+" remain, a
// leading "00" becomes "+", then the pattern's groups decide: group 1 keeps the number, group 2
// (a national number) gets "+420", group 3 (an international number without its prefix) gets "+".
// An empty pattern means "(\+.*|\#.*|\*.*|\d{1,8}$)|(\d{9}$)|(\d{10,}$)". Throws
// EFormatTelephoneNumberError for an invalid pattern.
QString FormatTelephoneNumber(QStringView number, QStringView pattern = {});
QString FormatTelephoneNumber(QStringView number, const QRegularExpression& pattern);
// The same into a buffer, so that reading a call allocates nothing for it; `pattern` is null for
// the default rule and must be valid otherwise. False when the number had to be cut.
using TTelNumberText = QVarLengthArray<QChar, MaxCallNumberLength>;
bool FormatTelephoneNumberTo(QStringView number, const QRegularExpression* pattern, TTelNumberText& out);

constexpr int ctTextId = 0;
constexpr int ctDataId = 1;
constexpr int ctFaxId = 2;
constexpr int ctTelId = 3;

// The id of a call type text: "TEXT" anywhere gives 0, else "DATA" 1, else "FAX" 2, else 3 (TEL).
int idTypeFromString(QStringView text);

// Drops enclosing pairs of double or single quotes, nested pairs too.
QStringView UnQuoteStr(QStringView text);
QString UnQuoteStr(const QString& text);

// Date, time and date-time of a text, with an optional description format. Throw
// ETelConvertError when the text does not fit. Time and date-time of a blank text are 0.
TTelDateTime CustomFormatStrToDate(QStringView text, QStringView format, const TTelFormatSettings& settings);
TTelDateTime CustomFormatStrToTime(QStringView text, QStringView format, const TTelFormatSettings& settings);
TTelDateTime CustomFormatStrToDateTime(QStringView text, QStringView format,
                                       const TTelFormatSettings& settings);
// The same conversions; nullopt when the text does not fit.
std::optional<TTelDateTime> TryCustomFormatStrToDate(QStringView text, QStringView format,
                                                     const TTelFormatSettings& settings);
std::optional<TTelDateTime> TryCustomFormatStrToTime(QStringView text, QStringView format,
                                                     const TTelFormatSettings& settings);
std::optional<TTelDateTime> TryCustomFormatStrToDateTime(QStringView text, QStringView format,
                                                         const TTelFormatSettings& settings);

// The text with every "," and "." made the workstation's decimal separator.
QString FormatFloat(const QString& text, const TTelFormatSettings& settings);
// A number written with "," or "." as its decimal separator; nullopt when it is none.
std::optional<double> TextToNumber(QStringView text);
// An amount read exactly and rounded to four decimals, ties to even; nullopt when the text is
// no number or out of range.
std::optional<kis::Currency> TextToAmount(QStringView text);
// An integer, nullopt when the text is none.
std::optional<int> TextToInteger(QStringView text);

// Removes every match of the pattern; true when the text changed.
bool RemoveLeadString(QString& text, const QString& pattern);
bool RemoveLeadString(QString& text, const QRegularExpression& pattern);
// As RemoveLeadString; 1 (incoming) when the text changed, else 0.
int RemoveLeadStringCallDirection(QString& text, const QString& pattern);
int RemoveLeadStringCallDirection(QString& text, const QRegularExpression& pattern);

// A call's length in minutes from its text: "m:ss" or a formatted time, else a number that is
// seconds for "TEL" and a count for other types; an empty text is 1 for "TEXT", else 0.
// Nullopt when the text does not convert.
std::optional<double> CallLengthFromText(QStringView text, QStringView callType, QStringView format,
                                         const TTelFormatSettings& settings);

// A pattern of a description, checked: throws ETelReaderError when it is not a valid expression.
QRegularExpression CheckedPattern(const QString& pattern);

} // namespace telefony
