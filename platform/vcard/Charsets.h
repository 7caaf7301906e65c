#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kis::vcard {

// The text of a value's bytes in the character set its CHARSET parameter names: UTF-8, US-ASCII,
// ISO-8859-1, ISO-8859-2, Windows-1250 and Windows-1252 under their usual names. Without a name, or
// with one not known here, the bytes are UTF-8 when they are valid UTF-8 and Windows-1250 (the code
// page of the system's own older cards) otherwise; so are bytes said to be UTF-8 that are not.
QString DecodeText(QByteArrayView bytes, QStringView charset);

} // namespace kis::vcard
