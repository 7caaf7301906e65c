#pragma once

#include "Card.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>

#include <functional>
#include <vector>

namespace kis::vcard {

// The cards of a vCard file, versions 2.1, 3.0 and 4.0, read tolerantly: lines end with CR LF, LF
// or CR; folded lines are joined (a line that begins with a blank or a tab continues the one
// before, and a quoted-printable value ending in "=" continues on the next line); values are
// decoded from quoted-printable and from the character set they name (Charsets.h), and split at
// every ";" that is not escaped. Property names, parameters and types ignore case; a bare type of
// version 2.1 is a TYPE parameter. Lines outside BEGIN:VCARD .. END:VCARD, lines without ":" and the
// cards nested in a card are skipped; a card the file ends in before its END is kept. A file
// without cards gives none.
std::vector<Card> ReadCards(const QByteArray& data);

// How many properties of a name (in capitals) a card keeps.
struct PropertyQuota
{
    QLatin1StringView Name;
    int Count = 1;
};

// Reads the cards as ReadCards does, but hands each to `take` as soon as it ends instead of keeping
// them, so that a file of many cards holds one card in memory at a time. With a quota a card keeps
// its version and only the properties the quota names, each no more often than it says; the other
// lines are passed over unparsed, so that a card of endless junk costs nothing. An empty quota keeps
// every property. False from `take` ends the reading.
void ReadCards(QByteArrayView data, const std::vector<PropertyQuota>& quota,
               const std::function<bool(Card& card)>& take);

} // namespace kis::vcard
