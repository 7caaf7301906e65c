#include "IniFile.h"

#include <QFile>

#include <stdexcept>

namespace isservice {

namespace {

QString Unquoted(const QString& value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

void TIniFile::Check() const
{
    QFile file(m_path);
    if (file.exists() && !file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Soubor %1 nelze číst: %2").arg(m_path, file.errorString()).toStdString());
}

std::vector<TIniFile::TEntry> TIniFile::Read() const
{
    std::vector<TEntry> entries;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QString section;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype end = line.indexOf(u']');
            section = line.mid(1, end < 0 ? -1 : end - 1).trimmed();
            entries.push_back({section, {}, {}});
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        entries.push_back({section, line.left(equals).trimmed(), Unquoted(line.mid(equals + 1).trimmed())});
    }
    return entries;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    for (const TEntry& entry : Read()) {
        if (!entry.Key.isEmpty() && entry.Section.compare(section, Qt::CaseInsensitive) == 0 &&
            entry.Key.compare(key, Qt::CaseInsensitive) == 0)
            return entry.Value;
    }
    return defaultValue;
}

std::optional<QStringList> TIniFile::ReadSection(const QString& section) const
{
    std::optional<QStringList> keys;
    for (const TEntry& entry : Read()) {
        if (entry.Section.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        if (!keys)
            keys.emplace();
        if (!entry.Key.isEmpty() && !keys->contains(entry.Key, Qt::CaseInsensitive))
            keys->append(entry.Key);
    }
    return keys;
}

} // namespace isservice
