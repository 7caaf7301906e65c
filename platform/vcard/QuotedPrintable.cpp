#include "QuotedPrintable.h"

#include <cstring>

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
    // Decoding never lengthens the text: the bytes are written in place of a buffer of its size.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    qsizetype i = 0;
    while (i < text.size()) {
        // The text up to the next "=" as it is.
        qsizetype equals = text.indexOf('=', i);
        if (equals < 0)
            equals = text.size();
        std::memcpy(out, text.data() + i, std::size_t(equals - i));
        out += equals - i;
        i = equals;
        if (i == text.size())
            break;
        // A soft line break: "=" and the line end (CR LF, LF or CR) vanish.
        if (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) {
            i += text[i + 1] == '\r' && i + 2 < text.size() && text[i + 2] == '\n' ? 3 : 2;
            continue;
        }
        const int high = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
        if (high < 0 || low < 0) {
            *out++ = '=';
            ++i;
            continue;
        }
        *out++ = static_cast<char>(high * 16 + low);
        i += 3;
    }
    bytes.truncate(out - bytes.constData());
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
