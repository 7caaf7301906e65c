/*
 * Splits an unfolded line at its first colon outside quotes into a head (group, name, parameters)
 * and a value. Parse reads the head first, because the ENCODING and CHARSET parameters decide how
 * the value is read: base64 is kept whole, quoted-printable is decoded to bytes, and Components
 * then splits the bytes and decodes each piece. The caches and buffers are members reused from one
 * property to the next, so one parser handles one line at a time.
 */
#include "PropertyParser.h"

#include "ByteFinder.h"
#include "Charsets.h"
#include "QuotedPrintable.h"

#include <algorithm>

namespace kis::vcard {

using namespace Qt::Literals::StringLiterals;

namespace {

// The position of the first `separator` outside double quotes, -1 when there is none.
qsizetype IndexOutsideQuotes(QByteArrayView text, char separator, qsizetype from = 0)
{
    // The search starts as outside quotes, so `from` must not lie within a quoted text. A quote
    // that is never closed hides every separator after it.
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == separator && !quoted)
            return i;
    }
    return -1;
}

QString Trimmed(QByteArrayView text)
{
    return QString::fromUtf8(text).trimmed();
}

QString TrimmedCapitals(QByteArrayView text)
{
    return QString::fromUtf8(text).trimmed().toUpper();
}

// A parameter value without its quotes and with the circumflex escapes of version 4.0.
QString ParameterText(QByteArrayView raw)
{
    // Blanks go first, otherwise a blank before the opening quote would keep the quotes from being
    // recognised.
    QString text = Trimmed(raw);
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    if (!text.contains(u'^'))
        return text;
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A circumflex at the end or before any other character stays as text.
        if (text[i] == u'^' && i + 1 < text.size()) {
            const QChar next = text[i + 1];
            if (next == u'n' || next == u'N' || next == u'\'' || next == u'^') {
                plain.append(next == u'\'' ? QChar(u'"') : next == u'^' ? QChar(u'^') : QChar(u'\n'));
                // Skips the character just used, so that it can't begin another escape: "a^^n"
                // gives "a^n", not a line break.
                ++i;
                continue;
            }
        }
        plain.append(text[i]);
    }
    return plain;
}

// A parameter without "=": a type as version 2.1 writes it, or an encoding; none when blank.
Parameter BareParameter(QByteArrayView item)
{
    static const QStringList encodings{QStringLiteral("QUOTED-PRINTABLE"), QStringLiteral("BASE64"),
                                       QStringLiteral("8BIT"), QStringLiteral("7BIT")};
    const QString type = Trimmed(item);
    if (type.isEmpty())
        return {};
    // A bare encoding gets the name ENCODING, so Parse finds it the same way as one written
    // "ENCODING=...".
    const bool encoding = encodings.contains(type, Qt::CaseInsensitive);
    return {encoding ? QStringLiteral("ENCODING") : QStringLiteral("TYPE"), type};
}

// TYPE=home,work and TYPE="home,work" are two types.
QStringList TypeList(QByteArrayView raw)
{
    // The quotes are already gone here, which is why a quoted list splits at its commas too.
    QStringList types = ParameterText(raw).split(u',', Qt::SkipEmptyParts);
    for (QString& type : types)
        type = type.trimmed();
    return types;
}

qsizetype CountOf(QByteArrayView text, char byte)
{
    // Counts quoted and escaped bytes as well; the callers only reserve room by it, so it need not
    // be exact.
    qsizetype count = 0;
    ByteFinder finder(text, byte);
    for (qsizetype at = finder.From(0); at < text.size(); at = finder.From(at + 1))
        ++count;
    return count;
}

void AddParameter(QList<Parameter>& parameters, QByteArrayView item)
{
    // Only the first "=" separates; later ones belong to the value.
    const qsizetype equals = item.indexOf('=');
    if (equals < 0) {
        Parameter parameter = BareParameter(item);
        if (!parameter.Name.isEmpty())
            parameters.append(std::move(parameter));
        return;
    }
    const QString name = TrimmedCapitals(item.first(equals));
    const QByteArrayView value = item.sliced(equals + 1);
    if (name != "TYPE"_L1) {
        parameters.append({name, ParameterText(value)});
        return;
    }
    for (const QString& type : TypeList(value))
        parameters.append({name, type});
}

// The parameters of a head after its name (";" and what follows).
QList<Parameter> ParameterList(QByteArrayView items)
{
    QList<Parameter> parameters;
    parameters.reserve(CountOf(items, ';'));
    // The text begins with ";", so position 0 is the separator before the first item. For
    // ";HOME;TYPE=work" the first round takes "HOME" between 0 and 5, the second takes the rest,
    // and the -1 found there ends the loop.
    for (qsizetype semicolon = 0; semicolon >= 0;) {
        const qsizetype start = semicolon + 1;
        semicolon = IndexOutsideQuotes(items, ';', start);
        AddParameter(parameters, items.sliced(start, (semicolon < 0 ? items.size() : semicolon) - start));
    }
    return parameters;
}

} // namespace

QByteArrayView PropertyParser::NameOf(QByteArrayView line)
{
    const qsizetype colon = IndexOutsideQuotes(line, ':');
    if (colon <= 0)
        return {};
    const QByteArrayView head = line.first(colon);
    const qsizetype semicolon = IndexOutsideQuotes(head, ';');
    const QByteArrayView fullName = head.first(semicolon < 0 ? head.size() : semicolon);
    // Without a dot lastIndexOf gives -1, and the slice starts at 0 with the whole name.
    return fullName.sliced(fullName.lastIndexOf('.') + 1).trimmed();
}

bool PropertyParser::Parse(QByteArrayView line, bool modern, Property& property)
{
    const qsizetype colon = IndexOutsideQuotes(line, ':');
    // No colon, or nothing before it, means no property.
    if (colon <= 0)
        return false;
    const QByteArrayView head = line.first(colon);
    QByteArrayView value = line.sliced(colon + 1);

    qsizetype semicolon = IndexOutsideQuotes(head, ';');
    const QByteArrayView fullName = head.first(semicolon < 0 ? head.size() : semicolon);
    const qsizetype dot = fullName.lastIndexOf('.');
    property.Group = dot < 0 ? QString() : m_groups.Get(fullName.first(dot), Trimmed);
    property.Name = m_names.Get(fullName.sliced(dot + 1), TrimmedCapitals);
    if (property.Name.isEmpty())
        return false;
    // A head without parameters leaves the property's list as it was, so the caller passes a fresh
    // property.
    if (semicolon >= 0)
        property.Parameters = m_parameterLists.Get(head.sliced(semicolon), ParameterList);

    const QString encoding = property.ParameterValue(u"ENCODING").toUpper();
    if (encoding == "B"_L1 || encoding == "BASE64"_L1) {
        // Pictures and keys: kept as written, not taken apart.
        property.Values = QStringList{QString::fromLatin1(value).remove(u' ')};
        return true;
    }
    // From here `value` views m_decoded, which must not change until Components is done.
    if (encoding == "QUOTED-PRINTABLE"_L1) {
        DecodeQuotedPrintable(value, m_decoded);
        value = m_decoded;
    }
    TextDecoder decoder = DecoderFor(property.ParameterValue(u"CHARSET"));
    property.Values = Components(value, modern, decoder);
    // Some components may have been decoded as UTF-8 before an invalid one turned up. The decoder
    // now reads Windows-1250, so a second pass gives all of them the same character set.
    if (decoder.FellBack())
        property.Values = Components(value, modern, decoder);
    return true;
}

TextDecoder PropertyParser::DecoderFor(const QString& charset)
{
    // A decoder is built only when the charset differs from that of the property before. The
    // caller gets a copy, so a fallback in one value doesn't carry over to the next.
    if (charset != m_charset) {
        m_charset = charset;
        m_decoder = TextDecoder(charset);
    }
    return m_decoder;
}

// The components of a value: split at ";" unless escaped. Versions 3.0 and 4.0 escape "\n", "\,",
// "\;", "\:" and "\\"; version 2.1 only "\;" and "\\", other backslashes are text. The escapes are
// ASCII in every character set read, so the bytes are split before they are decoded.
QStringList PropertyParser::Components(QByteArrayView value, bool modern, TextDecoder& decoder)
{
    QStringList components;
    components.reserve(CountOf(value, ';') + 1);
    ByteFinder semicolons(value, ';');
    ByteFinder backslashes(value, '\\');
    bool hasEscapes = false; // the current component has, held in m_unescaped up to plainFrom
    qsizetype plainFrom = 0; // its bytes since the last escape or separator
    // Ends the component before `end`. Without escapes its bytes are decoded straight from the
    // value; otherwise the run since the last escape is first added to m_unescaped.
    const auto endComponent = [&](qsizetype end) {
        const QByteArrayView plain = value.sliced(plainFrom, end - plainFrom);
        if (!hasEscapes) {
            components.append(decoder.Decode(plain));
            return;
        }
        m_unescaped.append(plain);
        components.append(decoder.Decode(m_unescaped));
        hasEscapes = false;
    };
    qsizetype i = 0;
    // Jumps to the nearer of the next semicolon and backslash; both finders give the size when
    // nothing is left, which ends the loop. `i` only grows, as ByteFinder requires. For "a\;b;c"
    // the stop at 1 stores "a;", the stop at 4 ends the component "a;b", and "c" is left for the
    // call after the loop.
    while ((i = std::min(semicolons.From(i), backslashes.From(i))) < value.size()) {
        if (value[i] == ';') {
            endComponent(i);
            plainFrom = ++i;
            continue;
        }
        // A backslash that ends the value escapes nothing and stays in the last plain run.
        if (i + 1 == value.size())
            break;
        const char next = value[i + 1];
        char escaped;
        if (next == ';' || next == '\\' || (modern && (next == ',' || next == ':')))
            escaped = next;
        else if (modern && (next == 'n' || next == 'N'))
            escaped = '\n';
        else {
            // Not an escape: plainFrom stays, so the backslash is kept as text with what follows.
            ++i;
            continue;
        }
        if (!hasEscapes)
            m_unescaped.truncate(0); // keeps the buffer's room
        m_unescaped.append(value.sliced(plainFrom, i - plainFrom)).append(escaped);
        hasEscapes = true;
        // Passes the escaped byte too, or an escaped semicolon would be found next and split the
        // component.
        i += 2;
        plainFrom = i;
    }
    // The last component has no separator after it; an empty value thus gives one empty component.
    endComponent(value.size());
    return components;
}

} // namespace kis::vcard
