#include "Reader.h"

#include "Charsets.h"
#include "QuotedPrintable.h"

#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace kis::vcard {

using namespace Qt::Literals::StringLiterals;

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

// A parameter value without its quotes and with the circumflex escapes of version 4.0.
QString ParameterText(QByteArrayView raw)
{
    QString text = QString::fromUtf8(raw).trimmed();
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    if (!text.contains(u'^'))
        return text;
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
    QStringList components;
    QString unescaped; // the current component so far, once it holds an escape
    bool hasEscapes = false;
    qsizetype plainFrom = 0; // its text since the last escape or separator
    const auto endComponent = [&](qsizetype end) {
        if (plainFrom == 0 && end == value.size())
            components.append(value); // the whole value, shared
        else if (!hasEscapes)
            components.append(value.sliced(plainFrom, end - plainFrom));
        else
            components.append(std::exchange(unescaped, QString())
                                  .append(QStringView(value).sliced(plainFrom, end - plainFrom)));
        hasEscapes = false;
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u';') {
            endComponent(i);
            plainFrom = i + 1;
            continue;
        }
        if (c != u'\\' || i + 1 == value.size())
            continue;
        const QChar next = value[i + 1];
        QChar escaped;
        if (next == u';' || next == u'\\' || (modern && (next == u',' || next == u':')))
            escaped = next;
        else if (modern && (next == u'n' || next == u'N'))
            escaped = u'\n';
        else
            continue;
        unescaped.append(QStringView(value).sliced(plainFrom, i - plainFrom)).append(escaped);
        hasEscapes = true;
        ++i;
        plainFrom = i + 1;
    }
    endComponent(value.size());
    return components;
}

// One unfolded line as a property; false for a line that is none.
bool ParseLine(QByteArrayView line, const QString& version, Property& property)
{
    const qsizetype colon = IndexOutsideQuotes(line, ':');
    if (colon <= 0)
        return false;
    const QByteArrayView head = line.first(colon);
    QByteArrayView value = line.sliced(colon + 1);
    QByteArray decoded; // the value decoded from quoted-printable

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
    if (encoding == u"QUOTED-PRINTABLE") {
        decoded = DecodeQuotedPrintable(value);
        value = decoded;
    }
    const QString text = DecodeText(value, property.ParameterValue(u"CHARSET"));
    property.Values = Components(text, IsModern(version));
    return true;
}

// Finds the head of a logical line (the text before the first ":" outside double quotes) while
// the line grows, looking at each byte once, and tells whether the head asks for quoted-printable.
class HeadScanner
{
public:
    void Reset()
    {
        m_scanned = 0;
        m_quoted = false;
        m_colon = -1;
        m_quotedPrintable = false;
    }

    bool QuotedPrintable(QByteArrayView line)
    {
        if (m_colon >= 0)
            return m_quotedPrintable;
        const qsizetype from = m_scanned;
        for (; m_scanned < line.size(); ++m_scanned) {
            if (line[m_scanned] == '"') {
                m_quoted = !m_quoted;
            } else if (line[m_scanned] == ':' && !m_quoted) {
                m_colon = m_scanned;
                break;
            }
        }
        // Only the new text can complete the marker; a line without a colon yet is its head so far.
        const qsizetype overlap = std::max<qsizetype>(0, from - (Marker.size() - 1));
        const QLatin1StringView head(line.sliced(overlap, m_scanned - overlap));
        m_quotedPrintable = m_quotedPrintable || head.contains(Marker, Qt::CaseInsensitive);
        return m_quotedPrintable;
    }

private:
    static constexpr QLatin1StringView Marker{"QUOTED-PRINTABLE"};
    qsizetype m_scanned = 0;
    bool m_quoted = false;
    qsizetype m_colon = -1;
    bool m_quotedPrintable = false;
};

// Joins folded lines into logical lines; the version decides whether the blank that begins a
// continuation belongs to the value (2.1) or to the folding (3.0, 4.0). Every byte of the file is
// looked at a fixed number of times, however long the lines grow.
class Unfolder
{
public:
    explicit Unfolder(QByteArrayView data) : m_data(data) {}

    bool Next(const QString& version, QByteArray& line)
    {
        QByteArrayView raw;
        if (!TakeRaw(raw))
            return false;
        line.truncate(0); // keeps the buffer for the next line
        line.append(raw);
        m_head.Reset();
        const bool modern = IsModern(version);
        while (PeekRaw(raw)) {
            if (line.endsWith('=') && m_head.QuotedPrintable(line)) {
                line.chop(1);
                line.append(raw);
            } else if (!raw.isEmpty() && (raw[0] == ' ' || raw[0] == '\t')) {
                line.append(modern ? raw.sliced(1) : raw);
            } else {
                break;
            }
            m_peeked = false;
        }
        return true;
    }

private:
    // The physical line at the reading position, without its end (CR LF, LF or CR).
    bool PeekRaw(QByteArrayView& raw)
    {
        if (!m_peeked) {
            if (m_pos >= m_data.size())
                return false;
            // A line ends in a line feed, a carriage return or both.
            qsizetype end = std::min(Next('\n', m_nextLineFeed), Next('\r', m_nextReturn));
            m_line = m_data.sliced(m_pos, end - m_pos);
            if (end < m_data.size() && m_data[end] == '\r' && end + 1 < m_data.size() &&
                m_data[end + 1] == '\n')
                ++end;
            m_pos = end + 1;
            m_peeked = true;
        }
        raw = m_line;
        return true;
    }

    // The position of the next `c` from the reading position on, the end when there is none; each
    // search starts where the one before found, so the file is searched once for each.
    qsizetype Next(char c, qsizetype& found) const
    {
        if (found < m_pos) {
            found = m_data.indexOf(c, m_pos);
            if (found < 0)
                found = m_data.size();
        }
        return found;
    }

    bool TakeRaw(QByteArrayView& raw)
    {
        if (!PeekRaw(raw))
            return false;
        m_peeked = false;
        return true;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    QByteArrayView m_line;
    bool m_peeked = false;
    qsizetype m_nextLineFeed = -1;
    qsizetype m_nextReturn = -1;
    HeadScanner m_head;
};

bool IsLine(QByteArrayView line, QLatin1StringView text)
{
    return QLatin1StringView(line.trimmed()).compare(text, Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<Card> ReadCards(const QByteArray& data)
{
    std::vector<Card> cards;
    const QByteArray text = Normalised(data);
    Unfolder unfolder(text);
    QByteArray line;
    int depth = 0;
    while (unfolder.Next(depth > 0 ? cards.back().Version : QString(), line)) {
        if (IsLine(line, "BEGIN:VCARD"_L1)) {
            if (depth++ == 0)
                cards.emplace_back();
            continue;
        }
        if (IsLine(line, "END:VCARD"_L1)) {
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
            cards.back().Properties.append(std::move(property));
    }
    return cards;
}

} // namespace kis::vcard
