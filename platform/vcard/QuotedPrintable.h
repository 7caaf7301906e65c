#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace kis::vcard {

// Quoted-printable bytes decoded: "=XX" is the byte XX, "=" at a line's end joins the lines; an "="
// that begins no such sequence stays as it is. The bytes replace those of `bytes`.
void DecodeQuotedPrintable(QByteArrayView text, QByteArray& bytes);

// Bytes as quoted-printable: printable ASCII but "=" stays, blanks too except at the end; every
// other byte is "=XX". `firstLineUsed` characters of the first line are taken already; lines are
// broken with "=" CR LF so that none is longer than 76 characters.
QByteArray EncodeQuotedPrintable(QByteArrayView bytes, qsizetype firstLineUsed = 0);

} // namespace kis::vcard
