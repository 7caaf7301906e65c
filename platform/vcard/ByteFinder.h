#pragma once

#include <QByteArrayView>

#include <cstring>

namespace kis::vcard {

// Finds a byte in a text read from its start to its end: each search starts where the one before
// found, so the text is searched once, however often it is asked.
class ByteFinder
{
public:
    ByteFinder(QByteArrayView text, char byte) : m_text(text), m_byte(byte) {}

    // The position of the next byte from `from` on, the text's size when there is none; `from` never
    // goes back.
    qsizetype From(qsizetype from)
    {
        if (m_found < from) {
            const void* found = from < m_text.size() ? std::memchr(m_text.data() + from, m_byte,
                                                                   std::size_t(m_text.size() - from))
                                                     : nullptr;
            m_found = found ? static_cast<const char*>(found) - m_text.data() : m_text.size();
        }
        return m_found;
    }

private:
    QByteArrayView m_text;
    char m_byte;
    qsizetype m_found = -1;
};

} // namespace kis::vcard
