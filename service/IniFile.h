#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace isservice {

// The service's ini file as the administrator writes it: "[section]" lines and "key=value" lines,
// sections and keys compared without regard to case, comment lines starting with ";" or "#". Values
// are taken as written (paths with backslashes, ";" and quotes inside connection values stay); only
// a value wholly in matching quotes loses them. The file is read at every call, so an edit takes
// effect at the next read; a missing file reads as empty, and so does a file larger than
// MaxFileBytes, which Check() refuses.
class TIniFile
{
public:
    explicit TIniFile(QString path) : m_path(std::move(path)) {}

    // The file holds a few connections and settings.
    static constexpr qint64 MaxFileBytes = 64 * 1024;

    const QString& Path() const { return m_path; }
    // Throws std::runtime_error with the reason when the file exists but cannot be read or is larger
    // than MaxFileBytes.
    void Check() const;
    // The value of the key; `defaultValue` when the key is missing.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The key names of the section in file order; nullopt when the file has no such section.
    std::optional<QStringList> ReadSection(const QString& section) const;

private:
    // Hears each line of a section (with an empty key) and each key in file order; false ends the
    // reading.
    using TVisitor = std::function<bool(QStringView section, QStringView key, QStringView value)>;
    void Visit(const TVisitor& visit) const;

    QString m_path;
};

} // namespace isservice
