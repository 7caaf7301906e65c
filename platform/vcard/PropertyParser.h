#pragma once

#include "Card.h"
#include "Charsets.h"
#include "TextCache.h"

#include <QByteArray>
#include <QByteArrayView>

namespace kis::vcard {

// Takes unfolded lines apart into properties. What one property leaves is kept for the next: the
// shared strings of names and parameters and the buffers of decoded bytes, so that a property costs
// little more than the strings it ends up holding.
class PropertyParser
{
public:
    // One line as a property of a card of version 3.0 or 4.0 (`modern`) or older; false for a line
    // that is none.
    bool Parse(QByteArrayView line, bool modern, Property& property);
    // The name of the line's property as written, without its group and blanks; empty for a line
    // that Parse takes for none.
    static QByteArrayView NameOf(QByteArrayView line);

private:
    // The decoder of a value whose CHARSET parameter is `charset`.
    TextDecoder DecoderFor(const QString& charset);
    QStringList Components(QByteArrayView value, bool modern, TextDecoder& decoder);

    TextCache<QString> m_groups;
    TextCache<QString> m_names;
    TextCache<QList<Parameter>> m_parameterLists;
    QString m_charset;
    TextDecoder m_decoder{QString()};
    QByteArray m_decoded;
    QByteArray m_unescaped;
};

} // namespace kis::vcard
