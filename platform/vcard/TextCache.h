#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace kis::vcard {

// What the reader makes of a short piece of a line that recurs in every card (property and parameter
// names, types, character sets): made once for each distinct piece and then shared, so that a file
// of many cards does not build the same strings again for every property. A bounded number of pieces
// is kept; others are made each time they come.
template <class T> class TextCache
{
public:
    template <class Make> T Get(QByteArrayView piece, Make make)
    {
        for (const Entry& entry : m_entries) {
            if (QByteArrayView(entry.Piece) == piece)
                return entry.Made;
        }
        T made = make(piece);
        if (m_entries.size() < MaxEntries && piece.size() <= MaxPiece)
            m_entries.push_back({piece.toByteArray(), made});
        return made;
    }

private:
    static constexpr std::size_t MaxEntries = 64;
    static constexpr qsizetype MaxPiece = 256;

    struct Entry
    {
        QByteArray Piece;
        T Made;
    };
    std::vector<Entry> m_entries;
};

} // namespace kis::vcard
