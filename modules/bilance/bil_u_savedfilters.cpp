/*
 * Keeps named filters as ordered INI sections in memory and reads and writes single filter files
 * in the same format. SetText parses a text line by line into sections through WriteSection and
 * WriteValue, and Text writes them out again. Lookups go through lower-case indexes holding
 * positions in the vectors, so the indexes must change together with the vectors. ReadFilterFile
 * parses its lines directly to check values and report line numbers, while WriteFilterFile goes
 * through a temporary store to merge keys into an existing file.
 */
#include "bil_u_savedfilters.h"

#include "bil_u_filter.h"

#include "core/BoundedFile.h"
#include "core/Cp1250.h"

#include <QFileInfo>
#include <QSaveFile>

namespace {

// The section name of a "[name]" line, or none.
std::optional<QString> SectionHeader(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    // The length check keeps a lone "[" or "]" from being read as a header; "[]" is a section with
    // an empty name.
    if (trimmed.size() >= 2 && trimmed.startsWith(u'[') && trimmed.endsWith(u']'))
        return trimmed.mid(1, trimmed.size() - 2).trimmed().toString();
    return std::nullopt;
}

// Splits "key=value"; none for a line without "=" or a comment.
std::optional<std::pair<QString, QString>> KeyValue(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    const qsizetype equals = trimmed.indexOf(u'=');
    // An equals sign at position 0 means an empty key and is refused too. The split is at the
    // first sign, so "a=b=c" gives the key "a" and the value "b=c".
    if (trimmed.isEmpty() || trimmed.startsWith(u';') || equals <= 0)
        return std::nullopt;
    return std::pair{trimmed.left(equals).trimmed().toString(), trimmed.mid(equals + 1).trimmed().toString()};
}

// The lines of a text as views of it (a CR before the LF goes with the blanks a line is trimmed of).
auto Lines(const QString& text)
{
    // The views point into the text, which must outlive the loop over them.
    return QStringView(text).tokenize(u'\n');
}

QString IndexName(const QString& name)
{
    return name.toLower();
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

// Replaces the whole store. Repeated sections are merged, and for a repeated key the last value
// wins at the first one's place. Key lines before the first header are dropped.
void TBilSavedFilters::SetText(const QString& text)
{
    m_sections.clear();
    m_sectionIndex.clear();
    QString current;
    bool inSection = false;
    for (const QStringView line : Lines(text)) {
        if (const auto name = SectionHeader(line)) {
            current = *name;
            inSection = true;
            // Creates the section at once, so that a header without keys is kept as an empty
            // section.
            WriteSection(current);
        } else if (const auto pair = KeyValue(line); pair && inSection) {
            WriteValue(current, pair->first, pair->second);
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

// The reference points into m_sections and holds only until a section is added or erased.
TBilSavedFilters::Section& TBilSavedFilters::WriteSection(const QString& name)
{
    if (Section* found = Find(name))
        return *found;
    // The size before the push is the position the new section gets.
    m_sectionIndex.insert(IndexName(name), m_sections.size());
    m_sections.push_back({name, {}, {}});
    return m_sections.back();
}

void TBilSavedFilters::WriteValue(const QString& section, const QString& key, const QString& value)
{
    Section& target = WriteSection(section);
    const QString index = IndexName(key);
    if (const auto found = target.KeyIndex.constFind(index); found != target.KeyIndex.cend()) {
        target.Values[*found].second = value;
        return;
    }
    target.KeyIndex.insert(index, target.Values.size());
    target.Values.emplace_back(key, value);
}

void TBilSavedFilters::EraseSection(const QString& name)
{
    const QString erased = IndexName(name);
    std::erase_if(m_sections, [&](const Section& section) { return IndexName(section.Name) == erased; });
    // Erasing shifts the later sections down, so their stored positions are rebuilt from scratch.
    m_sectionIndex.clear();
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(IndexName(m_sections[i].Name), i);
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
    const auto found = m_sectionIndex.constFind(IndexName(name));
    return found != m_sectionIndex.cend() ? &m_sections[*found] : nullptr;
}

const TBilSavedFilters::Section* TBilSavedFilters::Find(const QString& name) const
{
    return const_cast<TBilSavedFilters*>(this)->Find(name);
}

TBilFilterFile ReadFilterFile(const QString& path)
{
    TBilFilterFile result;
    QString error;
    const std::optional<QByteArray> bytes = kis::ReadFileWithin(path, ciMaxFilterFileSize, error);
    if (!bytes) {
        result.ErrorText = QStringLiteral("Soubor filtru „%1“: %2").arg(path, error);
        return result;
    }
    result.Read = true;
    const QString section = QFileInfo(path).completeBaseName();
    const QString text = kis::FromCp1250(*bytes);
    QStringList filter;
    QStringList seen;
    bool inSection = false;
    // Raised at the top of the loop before a line can be skipped, so it counts blank and foreign
    // lines as well; the message adds 1 to number lines from 1.
    int i = -1;
    for (const QStringView line : Lines(text)) {
        ++i;
        if (const auto name = SectionHeader(line)) {
            inSection = name->compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const auto pair = KeyValue(line);
        if (!inSection || !pair)
            continue;
        const std::optional<TFiltreType> type = FilterTypeByName(pair->first);
        // The first valid line of a kind wins here and later ones are ignored without a check,
        // unlike in SetText, where the last value wins.
        if (!type || seen.contains(FilterItemName(*type)))
            continue;
        TBilFilterValue value;
        QString reason;
        if (!ParseFilterValue(*type, pair->second, &value, &reason)) {
            result.ErrorText =
                QStringLiteral("Soubor filtru „%1“, řádek %2: %3").arg(path).arg(i + 1).arg(reason);
            break;
        }
        seen << FilterItemName(*type);
        filter << FilterItemName(*type) + u'=' + pair->second;
    }
    result.Filter = filter.join(QStringLiteral("\r\n"));
    return result;
}

// Merges the keys into the section named after the file and writes the store out whole. A read
// error returns before anything is written.
std::optional<QString> WriteFilterFile(const QString& path, const TBilSavedFilters::Keys& keys)
{
    TBilSavedFilters content;
    if (QFileInfo::exists(path)) {
        QString error;
        const std::optional<QByteArray> bytes = kis::ReadFileWithin(path, ciMaxFilterFileSize, error);
        if (!bytes)
            return QStringLiteral("Soubor filtru „%1“: %2").arg(path, error);
        content.SetText(kis::FromCp1250(*bytes));
    }
    const QString section = QFileInfo(path).completeBaseName();
    for (const auto& [key, value] : keys)
        content.WriteValue(section, key, value);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the old file in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kis::ToCp1250(content.Text())) < 0 || !file.commit())
        return QStringLiteral("Soubor filtru „%1“ nelze uložit: %2").arg(path, file.errorString());
    return std::nullopt;
}
