#include "vvo_u_ccs_data.h"

#include "core/Cp1250.h"

#include <cmath>
#include <optional>

namespace {

// Takes one field from the front of the rest of the line, as the issuer writes them: a field ends
// with ";", a quoted field runs to the next quote (no escapes) and the separator after it.
QStringView TakeField(QStringView& rest)
{
    if (rest.isEmpty())
        return {};
    if (rest.front() == u';') {
        rest = rest.mid(1);
        return {};
    }
    if (rest.front() == u'"') {
        const qsizetype close = rest.indexOf(u'"', 1);
        if (close < 0) {
            rest = rest.mid(qMin<qsizetype>(2, rest.size()));
            return {};
        }
        const QStringView field = rest.mid(1, close - 1);
        rest = rest.mid(qMin(close + 2, rest.size()));
        return field;
    }
    const qsizetype separator = rest.indexOf(u';');
    if (separator < 0)
        return {};
    const QStringView field = rest.left(separator);
    rest = rest.mid(separator + 1);
    return field;
}

// A decimal number with a decimal comma (a point is taken too); no thousands separators, no
// empty value. The same under every locale.
bool ToDecimal(QStringView text, double& value)
{
    const QString trimmed = text.trimmed().toString().replace(u',', u'.');
    if (trimmed.isEmpty() || trimmed.count(u'.') > 1)
        return false;
    for (const QChar c : trimmed)
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+')
            return false;
    bool ok = false;
    value = trimmed.toDouble(&ok);
    return ok;
}

bool ToInteger(QStringView text, int& value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok, 10);
    return ok;
}

// DDMMYYYYHHNN, read the same under every locale.
bool ToDateTime(QStringView text, QDateTime& value)
{
    const QStringView digits = text.trimmed();
    if (digits.size() != 12)
        return false;
    for (const QChar c : digits)
        if (!c.isDigit())
            return false;
    const auto part = [&](int from, int length) { return digits.mid(from, length).toInt(); };
    const QDate date(part(4, 4), part(2, 2), part(0, 2));
    const QTime time(part(8, 2), part(10, 2));
    if (!date.isValid() || !time.isValid())
        return false;
    value = QDateTime(date, time);
    return true;
}

QString FieldError(int position, const QString& what, QStringView text)
{
    return QStringLiteral("pole %1: %2 „%3“").arg(position).arg(what, kis::ShownText(text));
}

} // namespace

bool TCCSRecord::LoadFromString(QStringView line)
{
    m_error.clear();
    QStringView rest = line;
    QString* texts[] = {&CardNumber, &Field2, &Field3};
    for (QString* text : texts)
        *text = TakeField(rest).toString();
    QStringView field = TakeField(rest);
    if (!ToDateTime(field, Date)) {
        m_error = FieldError(4, QStringLiteral("chybné datum a čas (DDMMRRRRHHMM)"), field);
        return false;
    }
    Field5 = TakeField(rest).toString();
    PlaceOfPurchase = TakeField(rest).toString();
    ProductCode = TakeField(rest).toString();
    ProductName = TakeField(rest).toString();
    field = TakeField(rest);
    if (!ToDecimal(field, Quantity)) {
        m_error = FieldError(9, QStringLiteral("chybné číslo"), field);
        return false;
    }
    Field10 = TakeField(rest).toString();
    Field11 = TakeField(rest).toString();
    Field12 = TakeField(rest).toString();
    const std::pair<int, double*> decimals[] = {
        {13, &Field13}, {14, &UnitPrice}, {15, &TotalPrice}, {16, &Vat}, {17, &Field17}};
    for (const auto& [position, target] : decimals) {
        field = TakeField(rest);
        if (!ToDecimal(field, *target)) {
            m_error = FieldError(position, QStringLiteral("chybné číslo"), field);
            return false;
        }
    }
    const std::pair<int, int*> integers[] = {{18, &Odometer}, {19, &Field19}};
    for (const auto& [position, target] : integers) {
        field = TakeField(rest);
        if (!ToInteger(field, *target)) {
            m_error = FieldError(position, QStringLiteral("chybné celé číslo"), field);
            return false;
        }
    }
    return true;
}

void TCCSData::Clear()
{
    while (!m_records.empty())
        m_records.pop_back();
    m_fileError.clear();
    m_badLines = {};
}

TCCSRecord& TCCSData::Insert()
{
    m_records.push_back(std::make_unique<TCCSRecord>());
    return *m_records.back();
}

int TCCSData::Add(std::unique_ptr<TCCSRecord> record)
{
    m_records.push_back(std::move(record));
    return Count() - 1;
}

void TCCSData::Delete(int index)
{
    if (index >= 0 && index < Count())
        m_records.erase(m_records.begin() + index);
}

bool TCCSData::LoadFromCSVFile(const QString& fileName, bool append)
{
    if (!append)
        Clear();
    m_fileError.clear();
    m_badLines = {};
    const std::optional<QByteArray> bytes = kis::ReadFileWithin(fileName, MaxFileSize, m_fileError);
    if (!bytes)
        return false;
    // The file is UTF-8 when all of it is, else code page 1250. Each line is decoded as it is parsed,
    // so that the text is not held a second time.
    QByteArrayView text(*bytes);
    const bool utf8 = text.isValidUtf8();
    if (utf8 && text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    int lineNumber = 0;
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArrayView line = text.sliced(start, end - start);
        start = end + 1;
        if (++lineNumber == 1)
            continue;
        if (line.endsWith('\r'))
            line.chop(1);
        const QString decoded = utf8 ? QString::fromUtf8(line) : kis::FromCp1250(line);
        // The last line break leaves an empty line behind; blank lines carry nothing.
        if (QStringView(decoded).trimmed().isEmpty())
            continue;
        TCCSRecord& record = Insert();
        record.LineNumber = lineNumber;
        if (record.LoadFromString(decoded))
            continue;
        m_badLines.Add(lineNumber, record.Error());
        // A failed line keeps its record only while the failures are few.
        if (m_badLines.Count() > kis::BadLines::Kept)
            m_records.pop_back();
    }
    return m_badLines.IsEmpty();
}

QString TCCSData::FirstError() const
{
    return m_fileError.isEmpty() ? m_badLines.Text() : m_fileError;
}

double CcsRoundingDifference(double total, double unitPrice, double quantity)
{
    // The product in hundredths, first rid of the binary noise below a millionth of a hundredth,
    // then rounded half to even.
    const double hundredths = std::round(unitPrice * quantity * 100 * 1e6) / 1e6;
    const double rounded = std::nearbyint(hundredths) / 100;
    return std::round((total - rounded) * 100) / 100;
}

double CcsStoredAmount(double value)
{
    return std::round(value * 1000) / 1000;
}

int CcsActivityOfProduct(int productCode)
{
    switch (productCode) {
    case 1:
    case 4:
    case 7:
    case 18:
    case 27:
    case 28:
    case 30:
        return 1;
    case 11:
        return 2;
    case 35:
        return 3;
    case 24:
        return 4;
    case 14:
        return 5;
    case 13:
        return 6;
    case 6:
        return 7;
    case 57:
        return 8;
    case 50:
        return 10;
    case 88:
    case 113:
    case 9923:
        return 11;
    case 10:
    case 22:
    case 23:
        return 12;
    case 38:
        return 13;
    default:
        return 9;
    }
}
