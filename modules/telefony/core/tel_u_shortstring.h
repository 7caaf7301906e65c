#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <cstdint>

namespace telefony {

// A text of at most `Capacity` characters kept inside its owner, as the call record's short
// strings are: a call's numbers then cost no allocation of their own. A longer text is cut to
// its first `Capacity` characters when assigned.
template <std::uint8_t Capacity> class TTelShortString
{
public:
    TTelShortString() = default;
    TTelShortString(QStringView text) { Assign(text); }

    TTelShortString& operator=(QStringView text)
    {
        Assign(text);
        return *this;
    }

    QStringView View() const { return QStringView(m_chars.data(), m_size); }
    QString ToString() const { return View().toString(); }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

    friend bool operator==(const TTelShortString& a, const TTelShortString& b)
    {
        return a.View() == b.View();
    }
    friend bool operator==(const TTelShortString& a, QStringView b) { return a.View() == b; }
    friend bool operator==(const TTelShortString& a, const QString& b) { return a.View() == b; }
    friend size_t qHash(const TTelShortString& text, size_t seed = 0) { return qHash(text.View(), seed); }

private:
    void Assign(QStringView text)
    {
        m_size = std::uint8_t(std::min<qsizetype>(text.size(), Capacity));
        std::copy_n(text.utf16(), m_size, m_chars.begin());
    }

    std::array<char16_t, Capacity> m_chars{};
    std::uint8_t m_size = 0;
};

} // namespace telefony
