#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The named filters of a user as INI text: one section per filter, one key per filter item that
// was enabled when it was saved. Section and key names compare without regard to case; the
// order of sections and keys is kept.
class TBilSavedFilters
{
public:
    using Keys = std::vector<std::pair<QString, QString>>;

    // The store as the settings keep it: "[name]", the key lines, an empty line; CR LF ends lines.
    QString Text() const;
    void SetText(const QString& text);

    QStringList Sections() const;
    bool HasSection(const QString& name) const;
    // A key already there is overwritten; other keys of the section stay.
    void WriteValue(const QString& section, const QString& key, const QString& value);
    void EraseSection(const QString& name);
    // The section's lines key=value, as a filter string.
    QString SectionText(const QString& name) const;

private:
    // Names are found through an index of their lower-case forms, so that a store read from a file
    // of many keys is built in time proportional to the file.
    struct Section
    {
        QString Name;
        Keys Values;
        QHash<QString, std::size_t> KeyIndex;
    };
    Section* Find(const QString& name);
    const Section* Find(const QString& name) const;
    Section& WriteSection(const QString& name);

    std::vector<Section> m_sections;
    QHash<QString, std::size_t> m_sectionIndex;
};

// A filter file holds a few short lines; a file larger than this is refused unread.
constexpr qint64 ciMaxFilterFileSize = 1024 * 1024;

// A filter file (".flt"): an INI file whose section is named after the file (name without folder
// and extension). Reading it takes the keys of the filter items only and checks their values; a
// bad value is refused naming the file's line, and the items read before it stay in the filter. A
// file without that section gives an empty filter.
struct TBilFilterFile
{
    bool Read = false; // the lines were read: the filter holds what was read of them
    QString Filter;    // key=value lines
    QString ErrorText; // empty when the whole file was read
};
TBilFilterFile ReadFilterFile(const QString& path);
// Writes the keys into the file's section, keeping what else the file holds; the error, or none. An
// existing file that cannot be read whole (larger than a filter file can be) is left as it is.
std::optional<QString> WriteFilterFile(const QString& path, const TBilSavedFilters::Keys& keys);
