#include "QuotedPrintable.h"

#include <array>

namespace kis::vcard {

namespace {

// The value of each byte as a hexadecimal digit, -1 for bytes that are none.
constexpr std::array<signed char, 256> HexValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 10; ++digit)
        values['0' + digit] = static_cast<signed char>(digit);
    for (int letter = 0; letter < 6; ++letter) {
        values['A' + letter] = static_cast<signed char>(10 + letter);
        values['a' + letter] = static_cast<signed char>(10 + letter);
    }
    return values;
}();

int HexValue(char c)
{
    return HexValues[static_cast<unsigned char>(c)];
}

constexpr qsizetype MaxLine = 76;

} // namespace

void DecodeQuotedPrintable(QByteArrayView text, QByteArray& bytes)
{
    // Decoding never lengthens the text: the bytes are written in place of a buffer of its size, whose
    // room stays for the next value.
    bytes.resize(text.size());
    char* out = bytes.data();
    const char* in = text.data();
    const char* const end = in + text.size();
    while (in < end) {
        if (*in != '=') {
            *out++ = *in++;
            continue;
        }
        // A soft line break: "=" and the line end (CR LF, LF or CR) vanish.
        if (in + 1 < end && (in[1] == '\r' || in[1] == '\n')) {
            in += in[1] == '\r' && in + 2 < end && in[2] == '\n' ? 3 : 2;
            continue;
        }
        const int high = in + 1 < end ? HexValue(in[1]) : -1;
        const int low = in + 2 < end ? HexValue(in[2]) : -1;
        if (high < 0 || low < 0) {
            *out++ = *in++;
            continue;
        }
        *out++ = static_cast<char>(high * 16 + low);
        in += 3;
    }
    bytes.truncate(out - bytes.constData());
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
