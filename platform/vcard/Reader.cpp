#include "Reader.h"

#include "ByteFinder.h"
#include "PropertyParser.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <utility>

namespace kis::vcard {

using namespace Qt::Literals::StringLiterals;

namespace {

// Versions 3.0 and 4.0 escape more than 2.1 and fold differently; older cards are read as 2.1.
bool IsModern(const QString& version)
{
    return version == "3.0"_L1 || version == "4.0"_L1;
}

// The bytes as UTF-8 without a byte-order mark; a UTF-16 file is turned into UTF-8 in `converted`.
QByteArrayView Normalised(QByteArrayView data, QByteArray& converted)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return data.sliced(3);
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(QStringDecoder::Utf16);
        converted = QString(utf16.decode(data)).toUtf8();
        return converted;
    }
    return data;
}

// Counts the properties a card has kept against the quota.
class QuotaCounter
{
public:
    explicit QuotaCounter(const std::vector<PropertyQuota>& quota) : m_quota(quota), m_kept(quota.size()) {}

    void Reset() { std::fill(m_kept.begin(), m_kept.end(), 0); }

    // True when the card keeps the property of the line, which then counts.
    bool Take(QByteArrayView line)
    {
        if (m_quota.empty())
            return true;
        const QLatin1StringView name(PropertyParser::NameOf(line));
        if (name.compare("VERSION"_L1, Qt::CaseInsensitive) == 0)
            return true;
        for (std::size_t i = 0; i < m_quota.size(); ++i) {
            if (name.compare(m_quota[i].Name, Qt::CaseInsensitive) != 0)
                continue;
            if (m_kept[i] >= m_quota[i].Count)
                return false;
            ++m_kept[i];
            return true;
        }
        return false;
    }

private:
    const std::vector<PropertyQuota>& m_quota;
    std::vector<int> m_kept;
};

// Finds the head of a logical line (the text before the first ":" outside double quotes) while
// the line grows, looking at each byte once, and tells whether the head asks for quoted-printable.
class HeadScanner
{
public:
    void Reset()
    {
        m_scanned = 0;
        m_quoted = false;
        m_colon = -1;
        m_quotedPrintable = false;
    }

    bool QuotedPrintable(QByteArrayView line)
    {
        if (m_colon >= 0)
            return m_quotedPrintable;
        // The "=" of a soft break in the head was scanned and is gone from the line now.
        m_scanned = std::min(m_scanned, line.size());
        const qsizetype from = m_scanned;
        for (; m_scanned < line.size(); ++m_scanned) {
            if (line[m_scanned] == '"') {
                m_quoted = !m_quoted;
            } else if (line[m_scanned] == ':' && !m_quoted) {
                m_colon = m_scanned;
                break;
            }
        }
        // Only the new text can complete the marker; a line without a colon yet is its head so far.
        const qsizetype overlap = std::max<qsizetype>(0, from - (Marker.size() - 1));
        m_quotedPrintable = m_quotedPrintable || HasMarker(line.sliced(overlap, m_scanned - overlap));
        return m_quotedPrintable;
    }

private:
    // QLatin1StringView::contains ignoring case builds temporary strings; comparing where the first
    // letter matches does not.
    static bool HasMarker(QByteArrayView head)
    {
        for (qsizetype at = 0; at + Marker.size() <= head.size(); ++at) {
            if ((head[at] == 'Q' || head[at] == 'q') &&
                QLatin1StringView(head.sliced(at, Marker.size())).compare(Marker, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    static constexpr QLatin1StringView Marker{"QUOTED-PRINTABLE"};
    qsizetype m_scanned = 0;
    bool m_quoted = false;
    qsizetype m_colon = -1;
    bool m_quotedPrintable = false;
};

// Joins folded lines into logical lines; the version decides whether the blank that begins a
// continuation belongs to the value (2.1) or to the folding (3.0, 4.0). Every byte of the file is
// looked at a fixed number of times, however long the lines grow.
class Unfolder
{
public:
    explicit Unfolder(QByteArrayView data) : m_data(data), m_lineFeeds(data, '\n'), m_returns(data, '\r') {}

    bool Next(const QString& version, QByteArray& line)
    {
        QByteArrayView raw;
        if (!TakeRaw(raw))
            return false;
        line.truncate(0); // keeps the buffer for the next line
        line.append(raw);
        m_head.Reset();
        const bool modern = IsModern(version);
        while (PeekRaw(raw)) {
            if (line.endsWith('=') && m_head.QuotedPrintable(line)) {
                line.chop(1);
                line.append(raw);
            } else if (!raw.isEmpty() && (raw[0] == ' ' || raw[0] == '\t')) {
                line.append(modern ? raw.sliced(1) : raw);
            } else {
                break;
            }
            m_peeked = false;
        }
        return true;
    }

private:
    // The physical line at the reading position, without its end (CR LF, LF or CR).
    bool PeekRaw(QByteArrayView& raw)
    {
        if (!m_peeked) {
            if (m_pos >= m_data.size())
                return false;
            // A line ends in a line feed, a carriage return or both.
            qsizetype end = std::min(m_lineFeeds.From(m_pos), m_returns.From(m_pos));
            m_line = m_data.sliced(m_pos, end - m_pos);
            if (end < m_data.size() && m_data[end] == '\r' && end + 1 < m_data.size() &&
                m_data[end + 1] == '\n')
                ++end;
            m_pos = end + 1;
            m_peeked = true;
        }
        raw = m_line;
        return true;
    }

    bool TakeRaw(QByteArrayView& raw)
    {
        if (!PeekRaw(raw))
            return false;
        m_peeked = false;
        return true;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    QByteArrayView m_line;
    bool m_peeked = false;
    ByteFinder m_lineFeeds;
    ByteFinder m_returns;
    HeadScanner m_head;
};

bool IsLine(QByteArrayView line, QLatin1StringView text)
{
    const QLatin1StringView trimmed(line.trimmed());
    return trimmed.size() == text.size() && trimmed.compare(text, Qt::CaseInsensitive) == 0;
}

} // namespace

std::vector<Card> ReadCards(const QByteArray& data)
{
    std::vector<Card> cards;
    ReadCards(data, {}, [&cards](Card& card) {
        cards.push_back(std::move(card));
        return true;
    });
    return cards;
}

void ReadCards(QByteArrayView data, const std::vector<PropertyQuota>& quota,
               const std::function<bool(Card& card)>& take)
{
    QByteArray converted;
    Unfolder unfolder(Normalised(data, converted));
    PropertyParser parser;
    QuotaCounter counter(quota);
    QByteArray line;
    std::optional<Card> card;
    int depth = 0;
    while (unfolder.Next(depth > 0 ? card->Version : QString(), line)) {
        if (IsLine(line, "BEGIN:VCARD"_L1)) {
            if (depth++ == 0) {
                card.emplace();
                counter.Reset();
            }
            continue;
        }
        if (IsLine(line, "END:VCARD"_L1)) {
            if (depth > 0 && --depth == 0) {
                if (!take(*card))
                    return;
                card.reset();
            }
            continue;
        }
        if (depth != 1 || !counter.Take(line))
            continue;
        Property property;
        if (!parser.Parse(line, IsModern(card->Version), property))
            continue;
        if (property.Name == "VERSION"_L1)
            card->Version = property.Text().trimmed();
        else
            card->Properties.append(std::move(property));
    }
    // A card the file ends in before its END.
    if (card)
        take(*card);
}

} // namespace kis::vcard
