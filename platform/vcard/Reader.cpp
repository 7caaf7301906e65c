#include "Reader.h"

#include "Charsets.h"
#include "QuotedPrintable.h"

#include <QStringDecoder>

#include <algorithm>

namespace kis::vcard {

namespace {

// Versions 3.0 and 4.0 escape more than 2.1 and fold differently; older cards are read as 2.1.
bool IsModern(const QString& version)
{
    return version == u"3.0" || version == u"4.0";
}

// The bytes as UTF-8 without a byte-order mark; a UTF-16 file is turned into UTF-8 first.
QByteArray Normalised(const QByteArray& data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.mid(3);
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        return QString(utf16.decode(data)).toUtf8();
    }
    return data;
}

QList<QByteArray> RawLines(const QByteArray& data)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data[i] != '\r' && data[i] != '\n')
            continue;
        lines << data.mid(start, i - start);
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < data.size())
        lines << data.mid(start);
    return lines;
}

// The position of the first `separator` outside double quotes, -1 when there is none.
qsizetype IndexOutsideQuotes(QByteArrayView text, char separator, qsizetype from = 0)
{
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == separator && !quoted)
            return i;
    }
    return -1;
}

bool IsQuotedPrintable(QByteArrayView line)
{
    const qsizetype colon = IndexOutsideQuotes(line, ':');
    const QByteArrayView head = colon < 0 ? line : line.first(colon);
    return head.toByteArray().toUpper().contains("QUOTED-PRINTABLE");
}

// A parameter value without its quotes and with the circumflex escapes of version 4.0.
QString ParameterText(QByteArrayView raw)
{
    QString text = QString::fromUtf8(raw).trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'^' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n' || next == u'N' || next == u'\'' || next == u'^') {
                plain.append(next == u'\'' ? QChar(u'"') : next == u'^' ? QChar(u'^') : QChar(u'\n'));
                ++i;
                continue;
            }
        }
        plain.append(text[i]);
    }
    return plain;
}

void AddParameter(Property& property, QByteArrayView item)
{
    static const QStringList encodings{QStringLiteral("QUOTED-PRINTABLE"), QStringLiteral("BASE64"),
                                       QStringLiteral("8BIT"), QStringLiteral("7BIT")};
    const qsizetype equals = item.indexOf('=');
    if (equals < 0) {
        const QString type = QString::fromUtf8(item).trimmed();
        if (type.isEmpty())
            return;
        const bool encoding = encodings.contains(type, Qt::CaseInsensitive);
        property.Parameters.append({encoding ? QStringLiteral("ENCODING") : QStringLiteral("TYPE"), type});
        return;
    }
    const QString name = QString::fromUtf8(item.first(equals)).trimmed().toUpper();
    const QByteArrayView value = item.sliced(equals + 1);
    if (name != u"TYPE") {
        property.Parameters.append({name, ParameterText(value)});
        return;
    }
    // TYPE=home,work and TYPE="home,work" are two types.
    for (const QString& type : ParameterText(value).split(u',', Qt::SkipEmptyParts))
        property.Parameters.append({name, type.trimmed()});
}

// The components of a value: split at ";" unless escaped. Versions 3.0 and 4.0 escape "\n", "\,",
// "\;", "\:" and "\\"; version 2.1 only "\;" and "\\", other backslashes are text.
QStringList Components(const QString& value, bool modern)
{
    QStringList components{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == u';' || next == u'\\') {
                components.last().append(next);
                ++i;
                continue;
            }
            if (modern && (next == u',' || next == u':')) {
                components.last().append(next);
                ++i;
                continue;
            }
            if (modern && (next == u'n' || next == u'N')) {
                components.last().append(u'\n');
                ++i;
                continue;
            }
        }
        if (c == u';')
            components.append(QString());
        else
            components.last().append(c);
    }
    return components;
}

// One unfolded line as a property; false for a line that is none.
bool ParseLine(QByteArrayView line, const QString& version, Property& property)
{
    const qsizetype colon = IndexOutsideQuotes(line, ':');
    if (colon <= 0)
        return false;
    const QByteArrayView head = line.first(colon);
    QByteArray value = line.sliced(colon + 1).toByteArray();

    qsizetype start = 0;
    qsizetype semicolon = IndexOutsideQuotes(head, ';');
    const QByteArrayView fullName = head.first(semicolon < 0 ? head.size() : semicolon);
    const qsizetype dot = fullName.lastIndexOf('.');
    property.Group = dot < 0 ? QString() : QString::fromUtf8(fullName.first(dot)).trimmed();
    property.Name = QString::fromUtf8(fullName.sliced(dot + 1)).trimmed().toUpper();
    if (property.Name.isEmpty())
        return false;
    while (semicolon >= 0) {
        start = semicolon + 1;
        semicolon = IndexOutsideQuotes(head, ';', start);
        AddParameter(property, head.sliced(start, (semicolon < 0 ? head.size() : semicolon) - start));
    }

    const QString encoding = property.ParameterValue(u"ENCODING").toUpper();
    if (encoding == u"B" || encoding == u"BASE64") {
        // Pictures and keys: kept as written, not taken apart.
        property.Values = QStringList{QString::fromLatin1(value).remove(u' ')};
        return true;
    }
    if (encoding == u"QUOTED-PRINTABLE")
        value = DecodeQuotedPrintable(value);
    const QString text = DecodeText(value, property.ParameterValue(u"CHARSET"));
    property.Values = Components(text, IsModern(version));
    return true;
}

// Joins folded lines into logical lines; the version decides whether the blank that begins a
// continuation belongs to the value (2.1) or to the folding (3.0, 4.0).
class Unfolder
{
public:
    explicit Unfolder(const QByteArray& data) : m_lines(RawLines(data)) {}

    bool Next(const QString& version, QByteArray& line)
    {
        if (m_index >= m_lines.size())
            return false;
        line = m_lines[m_index++];
        while (m_index < m_lines.size()) {
            const QByteArray& next = m_lines[m_index];
            if (line.endsWith('=') && IsQuotedPrintable(line)) {
                line.chop(1);
                line += next;
            } else if (!next.isEmpty() && (next[0] == ' ' || next[0] == '\t')) {
                line += IsModern(version) ? next.mid(1) : next;
            } else {
                break;
            }
            ++m_index;
        }
        return true;
    }

private:
    QList<QByteArray> m_lines;
    qsizetype m_index = 0;
};

bool IsLine(QByteArrayView line, const char* text)
{
    return line.trimmed().toByteArray().toUpper() == text;
}

} // namespace

std::vector<Card> ReadCards(const QByteArray& data)
{
    std::vector<Card> cards;
    Unfolder unfolder(Normalised(data));
    QByteArray line;
    int depth = 0;
    while (unfolder.Next(depth > 0 ? cards.back().Version : QString(), line)) {
        if (IsLine(line, "BEGIN:VCARD")) {
            if (depth++ == 0)
                cards.emplace_back();
            continue;
        }
        if (IsLine(line, "END:VCARD")) {
            depth = std::max(depth - 1, 0);
            continue;
        }
        if (depth != 1)
            continue;
        Property property;
        if (!ParseLine(line, cards.back().Version, property))
            continue;
        if (property.Name == u"VERSION")
            cards.back().Version = property.Text().trimmed();
        else
            cards.back().Properties.append(property);
    }
    return cards;
}

} // namespace kis::vcard
