#include "Charsets.h"

#include "core/Cp1250.h"

#include <QStringDecoder>

#include <array>

namespace kis::vcard {

namespace {

// ISO-8859-2 from 0xA0 on; below it is ASCII and the C1 controls.
constexpr std::array<char16_t, 96> Latin2 = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
    0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170,
    0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// Windows-1252 from 0x80 to 0x9F; the rest is ISO-8859-1.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

template <class Map> QString Decode8Bit(QByteArrayView bytes, Map map)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(map(static_cast<unsigned char>(byte)));
    return text;
}

QString DecodeUtf8(QByteArrayView bytes)
{
    // QString::fromUtf8 drops a byte-order mark it begins with; a mark that begins a value is the
    // value's (only the file's own is not).
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

} // namespace

TextDecoder::TextDecoder(QStringView charset) : m_charset(CharsetOf(charset)) {}

QString TextDecoder::Decode(QByteArrayView part)
{
    switch (m_charset) {
    case Charset::Latin1:
        return QString::fromLatin1(part);
    case Charset::Latin2:
        return Decode8Bit(part, [](unsigned char c) -> char16_t { return c < 0xA0 ? c : Latin2[c - 0xA0]; });
    case Charset::Cp1250:
        return FromCp1250(part);
    case Charset::Cp1252:
        return Decode8Bit(part, [](unsigned char c) -> char16_t {
            return c >= 0x80 && c < 0xA0 ? Cp1252High[c - 0x80] : c;
        });
    case Charset::Utf8:
    case Charset::Unknown:
        break;
    }
    QString text = DecodeUtf8(part);
    // Invalid bytes become replacement characters; only then is it worth checking them.
    if (!text.contains(QChar::ReplacementCharacter) || part.isValidUtf8())
        return text;
    m_charset = Charset::Cp1250;
    m_fellBack = true;
    return FromCp1250(part);
}

TextDecoder::Charset TextDecoder::CharsetOf(QStringView name)
{
    // The name in capitals without "-" and "_"; names longer than any known one are unknown.
    char letters[16];
    qsizetype length = 0;
    for (const QChar c : name.trimmed()) {
        if (c == u'-' || c == u'_')
            continue;
        if (length == qsizetype(sizeof letters) || c.unicode() > 127)
            return Charset::Unknown;
        letters[length++] = char(c.toUpper().unicode());
    }
    const QLatin1StringView key(letters, length);
    if (key == u"UTF8")
        return Charset::Utf8;
    if (key == u"USASCII" || key == u"ASCII" || key == u"ISO88591" || key == u"LATIN1")
        return Charset::Latin1;
    if (key == u"ISO88592" || key == u"LATIN2")
        return Charset::Latin2;
    if (key == u"WINDOWS1250" || key == u"CP1250")
        return Charset::Cp1250;
    if (key == u"WINDOWS1252" || key == u"CP1252")
        return Charset::Cp1252;
    return Charset::Unknown;
}

} // namespace kis::vcard
