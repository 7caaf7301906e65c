#pragma once

#include "Card.h"

#include <QByteArray>

namespace kis::vcard {

// A card as version 2.1, which common address books read: "BEGIN:VCARD", "VERSION:2.1", one line
// per property (its TYPE parameters as bare types, "TEL;WORK:"), "END:VCARD", each line ending with
// CR LF. Components are joined by ";", a ";" or "\" inside one escaped with "\". A value that is not
// plain ASCII gets ";CHARSET=UTF-8" and is written quoted-printable, and so is a value with a line
// break (written CR LF); other parameters than TYPE are left out.
QByteArray WriteCard(const Card& card);

} // namespace kis::vcard
