#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace kis::zip {
class Reader;
}

namespace kis::fb {

enum class DatabaseKind
{
    Settings, // the settings (system) database
    Base      // a company (data) database
};

// The script archive "UpdateScripts.zip": one top-level folder per version ("1_0_10", or
// "unstable") holding the structure script, the data script and the blob file of each kind of
// database. Top-level entries and paths containing "cvs" are ignored.
class UpdateArchive
{
public:
    explicit UpdateArchive(const QString& path); // throws kis::zip::ZipError
    ~UpdateArchive();
    UpdateArchive(const UpdateArchive&) = delete;
    UpdateArchive& operator=(const UpdateArchive&) = delete;

    static QString StructureScript(DatabaseKind kind);
    static QString DataScript(DatabaseKind kind);
    static QString BlobFile(DatabaseKind kind);
    // "1.0.10" -> "1_0_10".
    static QString FolderOfVersion(const QString& version);

    // Sort order of two version folder names: -1, 0 or 1. Empty names sort last, "unstable"
    // after every version, versions by their parts as integers. *valid turns false when a part
    // is not an integer (the result is 0 then).
    static int CompareFolders(const QString& a, const QString& b, bool* valid = nullptr);

    // The version folders without duplicates, sorted.
    const QStringList& VersionFolders() const { return m_folders; }
    // The first entry named `fileName` anywhere below the folder, in archive order.
    std::optional<QByteArray> File(const QString& folder, const QString& fileName) const;

private:
    std::unique_ptr<zip::Reader> m_zip;
    QStringList m_folders;
};

} // namespace kis::fb
