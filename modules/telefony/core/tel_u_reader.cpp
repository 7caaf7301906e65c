/*
 * Fills call records from the column values of a data line, as the format node describes.
 * ApplyColumn picks the conversion by column kind and writes into the call, so columns that build
 * on each other, such as date and time or direction and dialled number, depend on the order in
 * which they are applied. Conversion failures travel as TTelLineError values; Raise and CallOf
 * turn them into exceptions, and ReadCall turns exceptions back into values. The dialing codes,
 * the text pool and the note of a cut value belong to the reader and last from line to line.
 */
#include "tel_u_reader.h"

#include "tel_u_callconvert.h"
#include "tel_u_errors.h"

#include "core/BadLines.h"

namespace telefony {

namespace {

TTelLineError ConvertError(const QString& message)
{
    return {TTelLineError::TKind::Convert, message};
}

// Must be asked before a pattern is used: an invalid QRegularExpression simply matches nothing, so
// a mistake in the description would pass for a value that does not match.
std::optional<TTelLineError> PatternError(const QRegularExpression& expression)
{
    if (expression.isValid())
        return std::nullopt;
    return ConvertError(QStringLiteral("Chybný regulární výraz „%1“: %2")
                            .arg(expression.pattern(), expression.errorString()));
}

std::optional<TTelLineError> ApplyAmount(kis::Currency& amount, QStringView value)
{
    const auto read = TextToAmount(value);
    if (!read)
        return ConvertError(QStringLiteral("„%1“ není platné číslo").arg(kis::ShownText(value)));
    if (!IsCallPriceInRange(*read))
        return ConvertError(
            QStringLiteral("Cena hovoru „%1“ je mimo povolený rozsah.").arg(kis::ShownText(value)));
    // Reached only after both checks, so a refused amount leaves the old one in the call.
    amount = *read;
    return std::nullopt;
}

std::optional<TTelLineError> StoreTime(TTelDateTime& target, std::optional<TTelDateTime> read,
                                       const char* what, QStringView value)
{
    if (!read)
        return ConvertError(QStringLiteral("„%1“ %2").arg(kis::ShownText(value), QString::fromUtf8(what)));
    target = *read;
    return std::nullopt;
}

std::optional<TTelLineError> AddTime(TTelDateTime& target, std::optional<TTelDateTime> read, const char* what,
                                     QStringView value)
{
    // The sum is formed only for a value that was read; otherwise StoreTime reports the error and
    // the target keeps what it had. With 259200000 (2.1.1900) in the target, a time of 1:00 adds
    // 3600000 and stores 262800000.
    if (read)
        *read += target;
    return StoreTime(target, read, what, value);
}

} // namespace

TTelReader::TTelReader(const QString& fileName, const TTelFormatNode& formatNode,
                       const TTelFormatSettings& settings)
    : m_fileName(fileName), m_formatNode(formatNode), m_settings(settings)
{
    // The codes of the description are the starting set; a later SetPrefixes with a text that is
    // not empty replaces them.
    SetPrefixes(formatNode.SpecialCallDialingCodes());
}

TTelReader::~TTelReader() = default;

// Wraps GetCall for readers that only implement that one. A reader whose GetCall is itself built
// on ReadCall must override this method, or the two would call each other without end.
TTelReadResult TTelReader::ReadCall()
{
    try {
        return {GetCall(), std::nullopt};
    } catch (const std::exception& error) {
        // Only ETelConvertError keeps its kind. Other standard exceptions are reported as Reader,
        // so Raise would throw them again as ETelReaderError.
        const auto kind = dynamic_cast<const ETelConvertError*>(&error) ? TTelLineError::TKind::Convert
                                                                        : TTelLineError::TKind::Reader;
        return {nullptr, TTelLineError{kind, QString::fromUtf8(error.what())}};
    }
}

void TTelReader::Raise(TTelLineError error)
{
    if (error.Kind == TTelLineError::TKind::Convert)
        throw ETelConvertError(error.Message);
    throw ETelReaderError(error.Message);
}

std::unique_ptr<TCall> TTelReader::CallOf(TTelReadResult result)
{
    if (result.Error)
        Raise(std::move(*result.Error));
    // A null call without an error marks the end of the data and is passed on as it is.
    return std::move(result.Call);
}

void TTelReader::SetPrefixes(const QString& text)
{
    if (text.isEmpty())
        return;
    m_prefixes.clear();
    m_prefixPatterns.clear();
    // Both lists get an entry for each code, empty codes included, because ApplyDestNumber uses
    // one index for both. Only leading white space is dropped: "00; 055" gives "00" and "055". The
    // codes are taken as regular expressions, unescaped, and tied to the start of the number.
    for (const QString& code : text.split(QLatin1Char(';'))) {
        qsizetype start = 0;
        while (start < code.size() && code[start].isSpace())
            ++start;
        m_prefixes.append(code.sliced(start));
        m_prefixPatterns.emplace_back(QLatin1Char('^') + m_prefixes.back());
    }
}

std::vector<int> TTelReader::ColumnIndexes(const TTelFormatNode& formatNode)
{
    std::vector<int> indexes;
    for (const TTelColumn& column : formatNode.Columns()) {
        if (!column.ColumnID())
            throw ETelReaderError(
                QStringLiteral("Sloupec „%1“ popisu formátu nemá atribut columnID.").arg(column.Name()));
        const auto index = TextToInteger(*column.ColumnID());
        if (!index || *index < 0)
            throw ETelReaderError(QStringLiteral("Sloupec „%1“ popisu formátu má neplatný columnID „%2“.")
                                      .arg(column.Name(), *column.ColumnID()));
        // The entry at position i belongs to column node i. Zero is a valid index, and two columns
        // may name the same one.
        indexes.push_back(*index);
    }
    return indexes;
}

std::optional<TTelLineError> TTelReader::ApplyColumn(TCall& call, const TTelColumn& column, QStringView value)
{
    switch (column.Kind()) {
    case TTelColumnKind::DateTime:
        // A combined column replaces the moment in the call, so a date or time column applied
        // before it would be lost.
        return StoreTime(call.DateTime, TryCustomFormatStrToDateTime(value, column.Format(), m_settings),
                         "není platné datum a čas", value);
    case TTelColumnKind::Date: // a date and a time add up
        return AddTime(call.DateTime, TryCustomFormatStrToDate(value, column.Format(), m_settings),
                       "není platné datum", value);
    case TTelColumnKind::Time:
        return AddTime(call.DateTime, TryCustomFormatStrToTime(value, column.Format(), m_settings),
                       "není platný čas", value);
    case TTelColumnKind::SourceNumber: {
        // Without a lead string the value goes straight on, which spares the copy that removing
        // text needs.
        if (column.RemoveLeadString().isEmpty())
            return ApplyNumber(call.SourceNumber, column, value);
        if (auto error = PatternError(column.RemoveLeadPattern()))
            return error;
        QString number = value.toString();
        RemoveLeadString(number, column.RemoveLeadPattern());
        return ApplyNumber(call.SourceNumber, column, number);
    }
    case TTelColumnKind::DestNumber:
        return ApplyDestNumber(call, column, value);
    case TTelColumnKind::Price:
        // An empty price is zero by rule and is not handed to the amount conversion.
        if (value.isEmpty()) {
            call.Price = kis::Currency();
            return std::nullopt;
        }
        return ApplyAmount(call.Price, value);
    case TTelColumnKind::Charge:
        return ApplyAmount(call.Charge, value);
    case TTelColumnKind::Target:
        // An overlong target is no error here: it is noted, then cut and stored. A caller that
        // must not keep it asks TakeCutValue.
        if (value.size() > MaxCallTargetLength)
            NoteCut(QStringLiteral("Cíl hovoru „%1“ je delší než %2 znaků.")
                        .arg(kis::ShownText(value))
                        .arg(MaxCallTargetLength));
        call.Target = m_texts.Intern(value.left(MaxCallTargetLength));
        return std::nullopt;
    case TTelColumnKind::CallType:
        call.CallType = column.CallTypeOf(value).left(MaxCallTypeLength);
        return std::nullopt;
    case TTelColumnKind::Length:
        // The call type is what the record holds now: a call-type column must come first.
        if (const auto length = CallLengthFromText(value, call.CallType, column.Format(), m_settings)) {
            if (!IsCallLengthInRange(*length))
                return ConvertError(
                    QStringLiteral("Délka hovoru „%1“ je mimo povolený rozsah.").arg(kis::ShownText(value)));
            call.Length = *length;
        }
        return std::nullopt;
    case TTelColumnKind::ExternalLine:
        call.ExternalLine = m_texts.Intern(value);
        return std::nullopt;
    case TTelColumnKind::InternalBranch:
        call.InternalBranch = m_texts.Intern(value);
        return std::nullopt;
    case TTelColumnKind::Impulses: {
        if (value.trimmed().isEmpty()) {
            call.Impulses = 0;
            return std::nullopt;
        }
        const auto impulses = TextToInteger(value);
        if (!impulses || *impulses < 0)
            return ConvertError(
                QStringLiteral("Počet impulsů „%1“ není nezáporné celé číslo.").arg(kis::ShownText(value)));
        call.Impulses = *impulses;
        return std::nullopt;
    }
    case TTelColumnKind::Direction:
        // Without a pattern the direction set so far stays. Otherwise the column decides alone: 1
        // for a match, 0 for none.
        if (column.IncomingPattern().isEmpty())
            return std::nullopt;
        if (auto error = PatternError(column.IncomingRegex()))
            return error;
        call.Direction = column.IncomingRegex().match(value).hasMatch() ? 1 : 0;
        return std::nullopt;
    case TTelColumnKind::Unknown:
        break;
    }
    return std::nullopt;
}

std::optional<TTelLineError> TTelReader::ApplyNumber(TTelNumber& number, const TTelColumn& column,
                                                     QStringView value)
{
    // Stays null when the column has no format; the formatting then runs without a pattern.
    const QRegularExpression* pattern = nullptr;
    if (!column.Format().isEmpty()) {
        if (auto error = PatternError(column.NumberPattern()))
            return error;
        pattern = &column.NumberPattern();
    }
    TTelNumberText text;
    // A false result means that the number was cut. The shortened text is stored all the same, and
    // the line stays valid.
    if (!FormatTelephoneNumberTo(value, pattern, text))
        NoteCut(QStringLiteral("Telefonní číslo „%1“ je delší než %2 znaků.")
                    .arg(kis::ShownText(value))
                    .arg(MaxCallNumberLength));
    number = QStringView(text.constData(), text.size());
    return std::nullopt;
}

void TTelReader::NoteCut(const QString& why)
{
    // Only the first reason is kept until TakeCutValue clears it, so it must be fetched after each
    // call to be matched with the right one.
    if (m_noteCutValues && m_cutValue.isEmpty())
        m_cutValue = why;
}

std::optional<TTelLineError> TTelReader::ApplyDestNumber(TCall& call, const TTelColumn& column,
                                                         QStringView value)
{
    QString changed; // the value once something was taken off it
    if (!column.RemoveLeadString().isEmpty()) {
        if (auto error = PatternError(column.RemoveLeadPattern()))
            return error;
        changed = value.toString();
        // Sets the direction anew and so overrides a direction column applied earlier. Without a
        // lead string the direction already in the call is used.
        call.Direction = RemoveLeadStringCallDirection(changed, column.RemoveLeadPattern());
        value = changed;
    }
    // For direction 1 the column holds the caller's number: it goes to SourceNumber, and no
    // dialing code is looked for.
    if (call.Direction == 1)
        return ApplyNumber(call.SourceNumber, column, value);
    if (!value.isEmpty()) {
        for (qsizetype i = 0; i < m_prefixes.size(); ++i) {
            // An empty code has the pattern "^", which would match every number and end the
            // search.
            if (m_prefixes[i].isEmpty())
                continue;
            const QRegularExpression& code = m_prefixPatterns[size_t(i)];
            if (auto error = PatternError(code))
                return error;
            const QRegularExpressionMatch match = code.match(value);
            if (match.hasMatch()) {
                // The value may be a view into "changed", so the rest is built in a string of its
                // own before "changed" is replaced.
                QString rest = value.toString();
                rest.remove(match.capturedStart(), match.capturedLength());
                changed = std::move(rest);
                value = changed;
                call.Prefix = m_prefixes[i];
                // The first matching code in list order wins, not the longest: with "00;0042" the
                // number 0042123 loses only "00". A longer code must stand before its own
                // beginning.
                break;
            }
        }
    }
    return ApplyNumber(call.DestNumber, column, value);
}

std::optional<TTelLineError> TTelReader::CheckPeriod(const TCall& call) const
{
    if (!m_formatNode.IsPeriod())
        return std::nullopt;
    // A bound that is missing where required, empty or no date-time holds no call.
    const auto bound = [this](const std::optional<QString>& text) -> std::optional<TTelDateTime> {
        if (!text || text->trimmed().isEmpty())
            return std::nullopt;
        return TryCustomFormatStrToDateTime(*text, {}, m_settings);
    };
    const std::optional<TTelDateTime> from = bound(m_formatNode.From());
    const std::optional<QString> toText = m_formatNode.To();
    const std::optional<TTelDateTime> to = bound(toText);
    // Both bounds are inclusive. The start is required; the end may be absent, but one that is
    // present and cannot be read refuses the call, because "toText" is set while "to" is empty.
    const bool passes = from && *from <= call.DateTime && (!toText || (to && *to >= call.DateTime));
    if (passes)
        return std::nullopt;
    return TTelLineError{TTelLineError::TKind::Reader,
                         QStringLiteral("Datum/cas dat a konfiguracního souboru nesouhlasi!")};
}

} // namespace telefony
