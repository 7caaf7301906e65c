#include "tel_u_reader.h"

#include "tel_u_callconvert.h"
#include "tel_u_errors.h"

namespace telefony {

namespace {

const QRegularExpression& Valid(const QRegularExpression& expression)
{
    if (!expression.isValid())
        throw ETelReaderError(QStringLiteral("Chybný regulární výraz „%1“: %2")
                                  .arg(expression.pattern(), expression.errorString()));
    return expression;
}

QString NormalisedNumber(QStringView value, const TTelColumn& column)
{
    return column.Format().isEmpty() ? FormatTelephoneNumber(value)
                                     : FormatTelephoneNumber(value, column.NumberPattern());
}

kis::Currency Amount(QStringView value)
{
    if (const auto amount = TextToAmount(value))
        return *amount;
    throw ETelConvertError(QStringLiteral("„%1“ není platné číslo").arg(value));
}

} // namespace

TTelReader::TTelReader(const QString& fileName, const TTelFormatNode& formatNode,
                       const TTelFormatSettings& settings)
    : m_fileName(fileName), m_formatNode(formatNode), m_settings(settings)
{
    SetPrefixes(formatNode.SpecialCallDialingCodes());
}

TTelReader::~TTelReader() = default;

void TTelReader::SetPrefixes(const QString& text)
{
    if (text.isEmpty())
        return;
    m_prefixes.clear();
    m_prefixPatterns.clear();
    for (const QString& code : text.split(QLatin1Char(';'))) {
        qsizetype start = 0;
        while (start < code.size() && code[start].isSpace())
            ++start;
        m_prefixes.append(code.sliced(start));
        m_prefixPatterns.emplace_back(QLatin1Char('^') + m_prefixes.back());
    }
}

void TTelReader::ApplyColumn(TCall& call, const TTelColumn& column, QStringView value) const
{
    switch (column.Kind()) {
    case TTelColumnKind::DateTime:
        call.DateTime = CustomFormatStrToDateTime(value, column.Format(), m_settings);
        break;
    case TTelColumnKind::Date:
        call.DateTime += CustomFormatStrToDate(value, column.Format(), m_settings);
        break;
    case TTelColumnKind::Time:
        call.DateTime += CustomFormatStrToTime(value, column.Format(), m_settings);
        break;
    case TTelColumnKind::SourceNumber: {
        if (column.RemoveLeadString().isEmpty()) {
            call.SourceNumber = NormalisedNumber(value, column);
        } else {
            QString number = value.toString();
            RemoveLeadString(number, Valid(column.RemoveLeadPattern()));
            call.SourceNumber = NormalisedNumber(number, column);
        }
        break;
    }
    case TTelColumnKind::DestNumber:
        ApplyDestNumber(call, column, value);
        break;
    case TTelColumnKind::Price:
        call.Price = value.isEmpty() ? kis::Currency() : Amount(value);
        break;
    case TTelColumnKind::Charge:
        call.Charge = Amount(value);
        break;
    case TTelColumnKind::Target:
        call.Target = value.left(MaxCallTargetLength).toString();
        break;
    case TTelColumnKind::CallType:
        call.CallType = column.CallTypeOf(value).left(MaxCallTypeLength);
        break;
    case TTelColumnKind::Length:
        // The call type is what the record holds now: a call-type column must come first.
        if (const auto length = CallLengthFromText(value, call.CallType, column.Format(), m_settings))
            call.Length = *length;
        break;
    case TTelColumnKind::ExternalLine:
        call.ExternalLine = value.toString();
        break;
    case TTelColumnKind::InternalBranch:
        call.InternalBranch = value.toString();
        break;
    case TTelColumnKind::Impulses:
        call.Impulses = TextToInteger(value).value_or(0);
        break;
    case TTelColumnKind::Direction:
        if (!column.IncomingPattern().isEmpty())
            call.Direction = Valid(column.IncomingRegex()).match(value).hasMatch() ? 1 : 0;
        break;
    case TTelColumnKind::Unknown:
        break;
    }
}

void TTelReader::ApplyDestNumber(TCall& call, const TTelColumn& column, QStringView value) const
{
    QString changed; // the value once something was taken off it
    if (!column.RemoveLeadString().isEmpty()) {
        changed = value.toString();
        call.Direction = RemoveLeadStringCallDirection(changed, Valid(column.RemoveLeadPattern()));
        value = changed;
    }
    if (call.Direction == 1) {
        call.SourceNumber = NormalisedNumber(value, column);
        return;
    }
    if (!value.isEmpty()) {
        for (qsizetype i = 0; i < m_prefixes.size(); ++i) {
            if (m_prefixes[i].isEmpty())
                continue;
            const QRegularExpressionMatch match = Valid(m_prefixPatterns[size_t(i)]).match(value);
            if (match.hasMatch()) {
                QString rest = value.toString();
                rest.remove(match.capturedStart(), match.capturedLength());
                changed = std::move(rest);
                value = changed;
                call.Prefix = m_prefixes[i];
                break;
            }
        }
    }
    call.DestNumber = NormalisedNumber(value, column);
}

void TTelReader::CheckPeriod(const TCall& call) const
{
    if (!m_formatNode.IsPeriod())
        return;
    const std::optional<QString> from = m_formatNode.From();
    const std::optional<QString> to = m_formatNode.To();
    const bool passes = from && CustomFormatStrToDateTime(*from, {}, m_settings) <= call.DateTime &&
                        (!to || CustomFormatStrToDateTime(*to, {}, m_settings) >= call.DateTime);
    if (!passes)
        throw ETelReaderError(QStringLiteral("Datum/cas dat a konfiguracního souboru nesouhlasi!"));
}

} // namespace telefony
