#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kis::vcard {

// Turns the bytes of a value into text in the character set its CHARSET parameter names: UTF-8,
// US-ASCII, ISO-8859-1, ISO-8859-2, Windows-1250 and Windows-1252 under their usual names. Without a
// name, or with one not known here, the bytes are UTF-8 when the whole value is valid UTF-8 and
// Windows-1250 (the code page of the system's own older cards) otherwise; so are bytes said to be
// UTF-8 that are not. All these sets write ASCII as ASCII, so a value can be decoded in parts split
// at ASCII bytes: a part is invalid UTF-8 exactly when the whole is.
class TextDecoder
{
public:
    explicit TextDecoder(QStringView charset);

    QString Decode(QByteArrayView part);
    // Whether a part taken for UTF-8 was none: the decoder reads Windows-1250 from now on, and the
    // parts decoded before are to be decoded again.
    bool FellBack() const { return m_fellBack; }

private:
    enum class Charset
    {
        Unknown,
        Utf8,
        Latin1,
        Latin2,
        Cp1250,
        Cp1252
    };

    static Charset CharsetOf(QStringView name);

    Charset m_charset;
    bool m_fellBack = false;
};

} // namespace kis::vcard
