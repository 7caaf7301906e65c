#pragma once

#include "tel_u_datetime.h"
#include "tel_u_shortstring.h"

#include "core/Currency.h"

#include <QString>

#include <cstdint>

namespace telefony {

// Longest texts a call keeps. A normalised number has at most 15 characters and keeps them all.
constexpr qsizetype MaxCallNumberLength = 15;
constexpr qsizetype MaxCallTargetLength = 100;
constexpr qsizetype MaxCallTypeLength = 4;
// The longest call a statement may give: minutes, messages or data units. Anything beyond (and
// any negative length) is a fault of the line, not a call. The database holds calls to the same
// bounds (CH_TEL_HOVORY_DELKA, CH_TEL_HOVORY_CENA, CH_TEL_HOVORY_VYUCTOVANA_CENA).
constexpr double MaxCallLength = 1e9;
// The dearest call either way, price or billed price: a million of them still sum in NUMERIC(18,4).
constexpr kis::Currency MaxCallPrice = kis::Currency::FromRaw(999'999'999'999);

constexpr bool IsCallLengthInRange(double length)
{
    return length >= 0 && length <= MaxCallLength;
}

constexpr bool IsCallPriceInRange(kis::Currency price)
{
    return price >= -MaxCallPrice && price <= MaxCallPrice;
}

// A normalised phone number as a call keeps it.
using TTelNumber = TTelShortString<std::uint8_t(MaxCallNumberLength)>;

// One call as an import reads it.
struct TCall
{
    TTelDateTime DateTime = 0; // start of the call
    double Length = 0;         // minutes for voice calls, else the count the statement gives
    TTelNumber SourceNumber;   // calling number, normalised
    TTelNumber DestNumber;     // called number, normalised
    kis::Currency Price;
    kis::Currency Charge; // billed price
    QString Target;       // zone, network or country as the statement words it
    QString CallType;     // "TEL", "TEXT", "FAX" or "DATA"
    QString ExternalLine;
    QString InternalBranch;
    std::int32_t Impulses = 0;
    std::int32_t Direction = 0; // 0 outgoing, 1 incoming
    QString Prefix;             // special dialing code taken off the destination number
};

} // namespace telefony
