/*
 * Builds the text of an e-mail from a Message and takes address lists apart. ComposeMessage writes
 * the headers first, then the body and each attachment as base64 parts between boundary lines. The
 * header helpers pass plain ASCII through unchanged, while other subjects, display names and file
 * names become encoded words. Bcc recipients appear only in Recipients(), which the sender needs
 * for the envelope.
 */
#include "MailMessage.h"

#include <QLocale>
#include <QUuid>

#include <cstdlib>

namespace kis::mail {

namespace {

const QByteArray Crlf = "\r\n";

// Accepts printable ASCII and tabs. Line breaks and other control characters fail the test, so a
// subject or file name containing them is encoded and cannot start a new header line.
bool IsAscii(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != u'\t'))
            return false;
    }
    return true;
}

// Base64 in lines of 76 characters.
QByteArray Base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray result;
    // Room for one CR LF per full line plus one for a shorter last line: 100 encoded bytes give
    // lines of 76 and 24, so 100 + 2 + 2 = 104.
    result.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        result += encoded.mid(i, 76) + Crlf;
    return result;
}

// RFC 2047 encoded words of at most 75 characters, never splitting a UTF-8 sequence.
QByteArray EncodeWords(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    QList<QByteArray> words;
    qsizetype start = 0;
    while (start < utf8.size()) {
        // 45 bytes become 60 base64 characters; with the 12 characters of prefix and suffix a word
        // is 72 long, within the limit of 75.
        qsizetype end = std::min<qsizetype>(start + 45, utf8.size());
        // A byte of the form 10xxxxxx continues a character, so the cut moves back to that
        // character's first byte. A two-byte letter at bytes 44 and 45 goes whole into the next
        // word.
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            --end;
        words << "=?UTF-8?B?" + utf8.mid(start, end - start).toBase64() + "?=";
        start = end;
    }
    // CR LF and a space fold the header; a reader drops the white space between neighbouring
    // encoded words, so the text joins up again.
    return words.join("\r\n ");
}

QByteArray HeaderText(const QString& text)
{
    return IsAscii(text) ? text.toUtf8() : EncodeWords(text);
}

// Encodes only the display name, because an encoded word may not stand inside the address itself.
QByteArray HeaderAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (IsAscii(trimmed))
        return trimmed.toUtf8();
    const qsizetype open = trimmed.lastIndexOf(u'<');
    if (open <= 0)
        return trimmed.toUtf8();
    QString name = trimmed.left(open).trimmed();
    // The quotes are syntax, not part of the name, and would be shown if encoded with it. The size
    // check keeps a lone quote from counting as both the opening and the closing one.
    if (name.size() >= 2 && name.startsWith(u'"') && name.endsWith(u'"'))
        name = name.mid(1, name.size() - 2);
    return EncodeWords(name) + ' ' + trimmed.mid(open).toUtf8();
}

QByteArray HeaderAddresses(const QStringList& addresses)
{
    QList<QByteArray> items;
    for (const QString& address : addresses)
        items << HeaderAddress(address);
    return items.join(",\r\n ");
}

void AddHeader(QByteArray& out, const char* name, const QByteArray& value)
{
    out += name;
    out += ": ";
    out += value;
    out += Crlf;
}

QByteArray QuotedFileName(const QString& fileName)
{
    // A quote or backslash would end or alter the quoted string, so such names are encoded even
    // when they are ASCII.
    if (IsAscii(fileName) && !fileName.contains(u'"') && !fileName.contains(u'\\'))
        return '"' + fileName.toUtf8() + '"';
    return '"' + EncodeWords(fileName) + '"';
}

QByteArray RfcDate(const QDateTime& date)
{
    // The sign is written separately because whole hours lose it: an offset of -30 minutes has 0
    // hours and must read -0030. The C locale keeps day and month names English, as mail dates
    // require.
    const int offsetMinutes = date.offsetFromUtc() / 60;
    const int absolute = std::abs(offsetMinutes);
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() +
           (offsetMinutes < 0 ? '-' : '+') + QByteArray::number(absolute / 60).rightJustified(2, '0') +
           QByteArray::number(absolute % 60).rightJustified(2, '0');
}

QByteArray DomainOf(const QString& address)
{
    const QString bare = BareAddress(address);
    const qsizetype at = bare.indexOf(u'@');
    return at >= 0 ? bare.mid(at + 1).toUtf8() : QByteArray("localhost");
}

} // namespace

QStringList Message::Recipients() const
{
    return To + Cc + Bcc;
}

// Separators inside double quotes belong to the name: "A, B" <user@host>; other@host gives two
// items. The quotes stay in the item, and an unclosed one makes the rest of the text a single
// item.
QStringList SplitAddresses(const QString& text)
{
    QStringList result;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        if (!quoted && (c == u',' || c == u';')) {
            if (!current.trimmed().isEmpty())
                result << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

QString BareAddress(const QString& address)
{
    const QString trimmed = address.trimmed();
    // The last bracket pair counts, so a '<' within the display name does no harm.
    const qsizetype open = trimmed.lastIndexOf(u'<');
    const qsizetype close = trimmed.lastIndexOf(u'>');
    if (open >= 0 && close > open)
        return trimmed.mid(open + 1, close - open - 1).trimmed();
    return trimmed;
}

QByteArray ComposeMessage(const Message& message, const QDateTime& date)
{
    // Base64 uses neither '-' nor '_', so no line of a part can be mistaken for this boundary.
    const QByteArray boundary = "=_kis_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    QByteArray out;
    AddHeader(out, "Date", RfcDate(date));
    AddHeader(out, "From", HeaderAddress(message.From));
    if (!message.To.isEmpty())
        AddHeader(out, "To", HeaderAddresses(message.To));
    if (!message.Cc.isEmpty())
        AddHeader(out, "Cc", HeaderAddresses(message.Cc));
    if (!message.ReplyTo.isEmpty())
        AddHeader(out, "Reply-To", HeaderAddresses(message.ReplyTo));
    AddHeader(out, "Subject", HeaderText(message.Subject));
    AddHeader(out, "Message-ID",
              '<' + QUuid::createUuid().toByteArray(QUuid::Id128) + '@' + DomainOf(message.From) + '>');
    if (!message.ReadReceiptTo.isEmpty())
        AddHeader(out, "Disposition-Notification-To", HeaderAddress(message.ReadReceiptTo));
    if (message.Priority != 3)
        AddHeader(out, "X-Priority", QByteArray::number(message.Priority));
    AddHeader(out, "MIME-Version", "1.0");
    AddHeader(out, "Content-Type", "multipart/mixed; boundary=\"" + boundary + '"');
    // The empty line ends the headers; each part below needs one after its own headers too.
    out += Crlf;

    out += "--" + boundary + Crlf;
    AddHeader(out, "Content-Type", "text/plain; charset=UTF-8");
    AddHeader(out, "Content-Transfer-Encoding", "base64");
    out += Crlf;
    out += Base64Lines(message.Body.toUtf8());

    for (const Attachment& attachment : message.Attachments) {
        out += "--" + boundary + Crlf;
        AddHeader(out, "Content-Type",
                  "application/octet-stream; name=" + QuotedFileName(attachment.FileName));
        AddHeader(out, "Content-Transfer-Encoding", "base64");
        AddHeader(out, "Content-Disposition", "attachment; filename=" + QuotedFileName(attachment.FileName));
        out += Crlf;
        out += Base64Lines(attachment.Content);
    }
    // The trailing "--" marks the end of the last part.
    out += "--" + boundary + "--" + Crlf;
    return out;
}

} // namespace kis::mail
