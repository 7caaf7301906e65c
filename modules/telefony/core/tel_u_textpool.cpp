/*
 * Keeps one copy of each text in a hash table with linear probing. Intern finds or adds a text,
 * and Grow doubles the table once it is more than half full, so a free slot always ends the
 * search.
 */
#include "tel_u_textpool.h"

#include <QHashFunctions>

namespace telefony {

namespace {

// Must be a power of two: the mask is the size less one.
constexpr size_t FirstCapacity = 256;
constexpr qsizetype MaxTexts = 4096;

} // namespace

QString TTelTextPool::Intern(QStringView text)
{
    if (text.isEmpty())
        return {};
    if (m_slots.empty())
        m_slots.resize(FirstCapacity);
    const size_t mask = m_slots.size() - 1;
    for (size_t slot = qHash(text) & mask;; slot = (slot + 1) & mask) {
        QString& entry = m_slots[slot];
        if (entry.isNull()) {
            // A full pool still finds its texts; new ones are returned unshared.
            if (m_count >= MaxTexts)
                return text.toString();
            entry = text.toString();
            // Taken before Grow, which replaces the vector `entry` refers to.
            QString shared = entry;
            if (++m_count * 2 > qsizetype(m_slots.size()))
                Grow();
            return shared;
        }
        if (entry == text)
            return entry;
    }
}

void TTelTextPool::Grow()
{
    std::vector<QString> old(m_slots.size() * 2);
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (QString& entry : old) {
        if (entry.isNull())
            continue;
        size_t slot = qHash(QStringView(entry)) & mask;
        while (!m_slots[slot].isNull())
            slot = (slot + 1) & mask;
        m_slots[slot] = std::move(entry);
    }
}

} // namespace telefony
