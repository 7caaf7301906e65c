/*
 * Builds short messages about unreadable input by cutting long values and capping the stored
 * reasons.
 */
#include "BadLines.h"

namespace kis {

QString ShownText(QStringView value)
{
    constexpr qsizetype Shown = 40;
    return value.size() > Shown ? value.first(Shown).toString() + u'…' : value.toString();
}

void BadLines::Add(qint64 line, const QString& reason)
{
    // The count rises even when the reason is dropped, which lets Text tell how many more there
    // were.
    if (m_count++ < Kept)
        m_first.append(QStringLiteral("řádek %1: %2").arg(line).arg(reason));
}

QString BadLines::Text(QStringView separator) const
{
    QString text = m_first.join(separator);
    if (m_count > m_first.size()) {
        text += separator;
        text += QStringLiteral("… a dalších chybných řádků: %1").arg(m_count - m_first.size());
    }
    return text;
}

} // namespace kis
