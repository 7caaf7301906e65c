/*
 * Reads the update scripts out of a zip archive laid out in version folders. The constructor scans
 * the entry names once and keeps a sorted list of the folders; the contents are read only when
 * File is asked for one. The static helpers give the script names and folder names to ask with,
 * and CompareFolders sets the order of the versions.
 */
#include "UpdateArchive.h"

#include "zip/Zip.h"

#include <algorithm>

namespace kis::fb {

namespace {

bool Ignored(const QString& entry)
{
    return entry.contains(QLatin1String("cvs"), Qt::CaseInsensitive);
}

bool IsVersionFolder(const QString& name)
{
    // Two underscores make a version of three parts: "1_0_10" passes, "1_0" does not. Whether the
    // parts are numbers is not checked here.
    return name.compare(QLatin1String("unstable"), Qt::CaseInsensitive) == 0 || name.count(u'_') >= 2;
}

QString KindPrefix(DatabaseKind kind)
{
    return kind == DatabaseKind::Settings ? QStringLiteral("Settings") : QStringLiteral("Base");
}

} // namespace

UpdateArchive::UpdateArchive(const QString& path) : m_zip(std::make_unique<zip::Reader>(path))
{
    for (const QString& entry : m_zip->Entries()) {
        const qsizetype slash = entry.indexOf(u'/');
        // Skips files at the top level (no slash, -1) and names that begin with a slash (0).
        if (slash <= 0 || Ignored(entry))
            continue;
        const QString folder = entry.left(slash);
        if (IsVersionFolder(folder) && !m_folders.contains(folder, Qt::CaseInsensitive))
            m_folders.append(folder);
    }
    std::stable_sort(m_folders.begin(), m_folders.end(),
                     [](const QString& a, const QString& b) { return CompareFolders(a, b) < 0; });
}

// Defined here because the header only declares zip::Reader, and unique_ptr needs the complete
// type to delete it.
UpdateArchive::~UpdateArchive() = default;

QString UpdateArchive::StructureScript(DatabaseKind kind)
{
    return KindPrefix(kind) + QStringLiteral("Structure.sql");
}

QString UpdateArchive::DataScript(DatabaseKind kind)
{
    return KindPrefix(kind) + QStringLiteral("Data.sql");
}

QString UpdateArchive::BlobFile(DatabaseKind kind)
{
    return KindPrefix(kind) + QStringLiteral("Data.blo");
}

QString UpdateArchive::FolderOfVersion(const QString& version)
{
    // Works on a copy, as replace changes the string in place.
    return QString(version).replace(u'.', u'_');
}

int UpdateArchive::CompareFolders(const QString& a, const QString& b, bool* valid)
{
    if (valid)
        *valid = true;
    if (a.isEmpty() || b.isEmpty())
        return !a.isEmpty() && b.isEmpty() ? -1 : 1;
    const bool aUnstable = a.compare(QLatin1String("unstable"), Qt::CaseInsensitive) == 0;
    const bool bUnstable = b.compare(QLatin1String("unstable"), Qt::CaseInsensitive) == 0;
    if (aUnstable || bUnstable)
        return aUnstable ? 1 : -1;
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return 0;
    const QStringList aParts = a.split(u'_');
    const QStringList bParts = b.split(u'_');
    if (aParts.size() != bParts.size())
        return 0;
    // The first differing part decides, compared as a number: "1_0_9" sorts before "1_0_10"
    // because 9 < 10, where text order would reverse them. "1_0_2" and "1_0_02" compare equal.
    for (qsizetype i = 0; i < aParts.size(); ++i) {
        bool aOk = false;
        bool bOk = false;
        const qlonglong x = aParts[i].toLongLong(&aOk);
        const qlonglong y = bParts[i].toLongLong(&bOk);
        if (!aOk || !bOk) {
            if (valid)
                *valid = false;
            return 0;
        }
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

std::optional<QByteArray> UpdateArchive::File(const QString& folder, const QString& fileName) const
{
    const QStringList& entries = m_zip->Entries();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries[i];
        // The added slash keeps folder "1_0_1" from matching entries of "1_0_10". Names ending in
        // a slash are directories.
        if (Ignored(entry) || !entry.startsWith(folder + u'/', Qt::CaseInsensitive) || entry.endsWith(u'/'))
            continue;
        // Only the last path segment is compared, so files in subfolders are found too. The
        // position in Entries is also the index that Read takes.
        if (entry.section(u'/', -1).compare(fileName, Qt::CaseInsensitive) == 0)
            return m_zip->Read(i);
    }
    return std::nullopt;
}

} // namespace kis::fb
