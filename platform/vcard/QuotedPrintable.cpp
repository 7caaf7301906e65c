#include "QuotedPrintable.h"

namespace kis::vcard {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

constexpr qsizetype MaxLine = 76;

} // namespace

QByteArray DecodeQuotedPrintable(QByteArrayView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '=') {
            bytes.append(c);
            continue;
        }
        // A soft line break: "=" and the line end (CR LF, LF or CR) vanish.
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {
            ++i;
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            continue;
        }
        const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            bytes.append(c);
            continue;
        }
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return bytes;
}

QByteArray EncodeQuotedPrintable(QByteArrayView bytes, qsizetype firstLineUsed)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray text;
    qsizetype line = firstLineUsed;
    const auto put = [&](QByteArrayView piece) {
        // Room for the piece and a closing "=".
        if (line + piece.size() > MaxLine - 1) {
            text.append("=\r\n");
            line = 0;
        }
        text.append(piece);
        line += piece.size();
    };
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool last = i + 1 == bytes.size();
        const bool blank = byte == ' ' || byte == '\t';
        if ((byte >= 33 && byte <= 126 && byte != '=') || (blank && !last)) {
            const char c = static_cast<char>(byte);
            put(QByteArrayView(&c, 1));
        } else {
            const char escaped[3] = {'=', hex[byte >> 4], hex[byte & 0x0F]};
            put(QByteArrayView(escaped, 3));
        }
    }
    return text;
}

} // namespace kis::vcard
