#include "bil_u_savedfilters.h"

#include "bil_u_filter.h"

#include "core/Cp1250.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A filter file holds a few short lines; anything far larger is no filter file.
constexpr qint64 ciMaxFilterFileSize = 1024 * 1024;

// The section name of a "[name]" line, or none.
std::optional<QString> SectionHeader(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return trimmed.mid(1, trimmed.size() - 2).trimmed();
    return std::nullopt;
}

// Splits "key=value"; none for a line without "=" or a comment.
std::optional<std::pair<QString, QString>> KeyValue(const QString& line)
{
    const QString trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(u'=');
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || equals <= 0)
        return std::nullopt;
    return std::pair{trimmed.left(equals).trimmed(), trimmed.mid(equals + 1).trimmed()};
}

QStringList Lines(const QString& text)
{
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return unified.split(u'\n');
}

} // namespace

QString TBilSavedFilters::Text() const
{
    QString text;
    for (const Section& section : m_sections) {
        text += u'[' + section.Name + QStringLiteral("]\r\n");
        for (const auto& [key, value] : section.Values)
            text += key + u'=' + value + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    return text;
}

void TBilSavedFilters::SetText(const QString& text)
{
    m_sections.clear();
    Section* current = nullptr;
    for (const QString& line : Lines(text)) {
        if (const auto name = SectionHeader(line)) {
            current = Find(*name);
            if (!current) {
                m_sections.push_back({*name, {}});
                current = &m_sections.back();
            }
        } else if (const auto pair = KeyValue(line); pair && current) {
            WriteValue(current->Name, pair->first, pair->second);
        }
    }
}

QStringList TBilSavedFilters::Sections() const
{
    QStringList names;
    for (const Section& section : m_sections)
        names << section.Name;
    return names;
}

bool TBilSavedFilters::HasSection(const QString& name) const
{
    return Find(name) != nullptr;
}

void TBilSavedFilters::WriteValue(const QString& section, const QString& key, const QString& value)
{
    Section* target = Find(section);
    if (!target) {
        m_sections.push_back({section, {}});
        target = &m_sections.back();
    }
    for (auto& [name, stored] : target->Values)
        if (name.compare(key, Qt::CaseInsensitive) == 0) {
            stored = value;
            return;
        }
    target->Values.emplace_back(key, value);
}

void TBilSavedFilters::EraseSection(const QString& name)
{
    std::erase_if(m_sections, [&](const Section& section) {
        return section.Name.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString TBilSavedFilters::SectionText(const QString& name) const
{
    QStringList lines;
    if (const Section* section = Find(name))
        for (const auto& [key, value] : section->Values)
            lines << key + u'=' + value;
    return lines.join(QStringLiteral("\r\n"));
}

TBilSavedFilters::Section* TBilSavedFilters::Find(const QString& name)
{
    for (Section& section : m_sections)
        if (section.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    return nullptr;
}

const TBilSavedFilters::Section* TBilSavedFilters::Find(const QString& name) const
{
    return const_cast<TBilSavedFilters*>(this)->Find(name);
}

TBilFilterFile ReadFilterFile(const QString& path)
{
    TBilFilterFile result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.ErrorText =
            QStringLiteral("Soubor filtru „%1“ nelze otevřít: %2").arg(path, file.errorString());
        return result;
    }
    if (file.size() > ciMaxFilterFileSize) {
        result.ErrorText = QStringLiteral("Soubor „%1“ není soubor filtru: je příliš velký.").arg(path);
        return result;
    }
    const QString section = QFileInfo(path).completeBaseName();
    const QStringList lines = Lines(kis::FromCp1250(file.readAll()));
    QStringList filter;
    QStringList seen;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        if (const auto name = SectionHeader(lines.at(i))) {
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const auto pair = KeyValue(lines.at(i));
        if (!inSection || !pair)
            continue;
        const std::optional<TFiltreType> type = FilterTypeByName(pair->first);
        if (!type || seen.contains(FilterItemName(*type)))
            continue;
        TBilFilterValue value;
        QString reason;
        if (!ParseFilterValue(*type, pair->second, &value, &reason)) {
            result.ErrorText =
                QStringLiteral("Soubor filtru „%1“, řádek %2: %3").arg(path).arg(i + 1).arg(reason);
            return result;
        }
        seen << FilterItemName(*type);
        filter << FilterItemName(*type) + u'=' + pair->second;
    }
    result.Filter = filter.join(QStringLiteral("\r\n"));
    return result;
}

std::optional<QString> WriteFilterFile(const QString& path, const TBilSavedFilters::Keys& keys)
{
    TBilSavedFilters content;
    QFile existing(path);
    if (existing.exists() && existing.size() <= ciMaxFilterFileSize && existing.open(QIODevice::ReadOnly))
        content.SetText(kis::FromCp1250(existing.readAll()));
    existing.close();
    const QString section = QFileInfo(path).completeBaseName();
    for (const auto& [key, value] : keys)
        content.WriteValue(section, key, value);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kis::ToCp1250(content.Text())) < 0 || !file.commit())
        return QStringLiteral("Soubor filtru „%1“ nelze uložit: %2").arg(path, file.errorString());
    return std::nullopt;
}
