/*
 * Reads the version texts that an ELF file carries in one named section. SetFilename() checks the
 * name and calls Init(), which lets ElfSectionReader fetch the section and splits it into
 * m_strings, the source of the number fields and the product version. A ReadError does not leave
 * Init(): it becomes an EFileVersionError, which the free functions turn into a result text and a
 * false *ok.
 */
#include "ac_FileVersion.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <optional>

namespace {

// Two literals, because in one the E would be read as a further digit of the hexadecimal escape.
const QByteArray ElfMagic("\x7f"
                          "ELF",
                          4);
const QByteArray VersionSectionName = QByteArrayLiteral("kis_version_info");
// Bounds every single read, the section header table included, so that a broken size field cannot
// ask for a huge buffer.
constexpr qint64 MaxSectionSize = 1 << 20;

class ReadError
{};

// Reads the contents of one named section of an ELF file; nullopt when the file is no ELF
// file or has no such section. Throws ReadError when a read fails or the layout is broken.
class ElfSectionReader
{
public:
    // Keeps a reference: the file must be open already and outlive the reader.
    explicit ElfSectionReader(QFile& file) : m_file(file) {}

    // Goes from the file header to the section header table, from there to the section holding the
    // names, and compares the name of each entry; the first match wins.
    std::optional<QByteArray> Read(const QByteArray& name)
    {
        // A short read is allowed here, so that a file under 16 bytes counts as no ELF file and
        // not as an error.
        const QByteArray ident = ReadAt(0, 16, false);
        if (ident.size() < 16 || !ident.startsWith(ElfMagic))
            return std::nullopt;
        // Both flags must be set before the first Number() or Contents() call, which depend on
        // them. In the identification bytes, 1 and 2 stand for 32 and 64 bits, and for little and
        // big endian.
        m_64bit = ident[4] == 2;
        m_bigEndian = ident[5] == 2;
        if ((ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2))
            throw ReadError();
        const QByteArray header = ReadAt(0, m_64bit ? 64 : 52);
        const quint64 tableOffset = m_64bit ? Number(header, 0x28, 8) : Number(header, 0x20, 4);
        const int entrySize = int(Number(header, m_64bit ? 0x3A : 0x2E, 2));
        const int count = int(Number(header, m_64bit ? 0x3C : 0x30, 2));
        const int namesIndex = int(Number(header, m_64bit ? 0x3E : 0x32, 2));
        if (count == 0 || tableOffset == 0)
            return std::nullopt;
        // An entry may be longer than the fields known here, since the loop steps by entrySize,
        // but not shorter. The index check keeps the entry of the name section inside the table.
        if (entrySize < (m_64bit ? 64 : 40) || namesIndex >= count)
            throw ReadError();
        // The product is formed in 64 bits and then held to MaxSectionSize: with entries of 64
        // bytes, up to 16384 sections pass.
        const QByteArray table = ReadAt(tableOffset, qint64(entrySize) * count);
        const QByteArray names = Contents(table.mid(qsizetype(namesIndex) * entrySize, entrySize));
        for (int i = 0; i < count; ++i) {
            const QByteArray entry = table.mid(qsizetype(i) * entrySize, entrySize);
            const quint64 nameOffset = Number(entry, 0, 4);
            if (nameOffset >= quint64(names.size()))
                continue;
            // The name is taken up to its NUL. QByteArray keeps a NUL behind its data, so even an
            // unterminated last name ends there.
            if (QByteArray(names.constData() + nameOffset) == name)
                return Contents(entry);
        }
        return std::nullopt;
    }

private:
    QByteArray ReadAt(quint64 offset, qint64 size, bool exact = true)
    {
        // A 64-bit size too large for qint64 arrives here as a negative number and is refused. An
        // offset behind the end of the file shows up as a short read below.
        if (size < 0 || size > MaxSectionSize || !m_file.seek(qint64(offset)))
            throw ReadError();
        const QByteArray data = m_file.read(size);
        if (exact && data.size() != size)
            throw ReadError();
        return data;
    }

    quint64 Number(const QByteArray& data, qsizetype offset, int width) const
    {
        // Keeps the access inside the data when an entry or header is too short for the field.
        if (offset + width > data.size())
            throw ReadError();
        const auto* p = reinterpret_cast<const uchar*>(data.constData() + offset);
        switch (width) {
        case 2:
            return m_bigEndian ? qFromBigEndian<quint16>(p) : qFromLittleEndian<quint16>(p);
        case 4:
            return m_bigEndian ? qFromBigEndian<quint32>(p) : qFromLittleEndian<quint32>(p);
        default:
            return m_bigEndian ? qFromBigEndian<quint64>(p) : qFromLittleEndian<quint64>(p);
        }
    }

    QByteArray Contents(const QByteArray& sectionHeader)
    {
        constexpr quint32 NoBits = 8;
        // A section of this type takes no room in the file, so its size must not be used for
        // reading.
        if (Number(sectionHeader, 4, 4) == NoBits)
            return {};
        const quint64 offset = m_64bit ? Number(sectionHeader, 24, 8) : Number(sectionHeader, 16, 4);
        const quint64 size = m_64bit ? Number(sectionHeader, 32, 8) : Number(sectionHeader, 20, 4);
        return ReadAt(offset, qint64(size));
    }

    QFile& m_file;
    bool m_64bit = true;
    bool m_bigEndian = false;
};

} // namespace

void TacFileVersion::SetFilename(const QString& fileName)
{
    // The same name is not read again, even if the file has changed on disk since.
    if (fileName == m_fileName)
        return;
    if (!QFileInfo(fileName).isFile())
        throw EFileVersionError(QStringLiteral("Invalid file : %1 !").arg(fileName));
    m_fileName = fileName;
    Init();
}

void TacFileVersion::Init()
{
    // Cleared first, so that a file without a record does not show the values of the one before.
    m_major.clear();
    m_minor.clear();
    m_release.clear();
    m_build.clear();
    m_productVersion.clear();
    m_strings.clear();
    std::optional<QByteArray> record;
    QFile file(m_fileName);
    try {
        if (!file.open(QIODevice::ReadOnly))
            throw ReadError();
        record = ElfSectionReader(file).Read(VersionSectionName);
    } catch (const ReadError&) {
        throw EFileVersionError(QStringLiteral("Error on getting file informations : %1").arg(m_fileName));
    }
    if (!record)
        return;
    // The NUL after the last text yields an empty last item, which has no "=" and is skipped, as
    // is a text with an empty key. The first "=" divides: "A=b=c" gives the key "A" and the value
    // "b=c".
    for (const QByteArray& item : record->split('\0')) {
        const qsizetype equals = item.indexOf('=');
        if (equals > 0)
            m_strings.insert(QString::fromUtf8(item.left(equals)), QString::fromUtf8(item.mid(equals + 1)));
    }
    const QStringList parts = m_strings.value(QStringLiteral("FileVersion")).split(u'.');
    QString* fields[] = {&m_major, &m_minor, &m_release, &m_build};
    // "1.2" fills major and minor and leaves the other two empty; parts after the fourth are
    // ignored.
    for (int i = 0; i < 4 && i < parts.size(); ++i)
        *fields[i] = parts[i];
    m_productVersion = m_strings.value(QStringLiteral("ProductVersion"));
}

QString TacFileVersion::FileVersion() const
{
    // Empty fields keep their dots: a file without a record gives "...".
    return QStringList{m_major, m_minor, m_release, m_build}.join(u'.');
}

namespace {

// Here errors end as text, so a caller that passes no ok cannot tell an error from a version by
// anything but the text.
QString VersionText(const QString& fileName, bool withBuild, bool* ok)
{
    if (ok)
        *ok = true;
    try {
        TacFileVersion version;
        version.SetFilename(fileName);
        QStringList parts{version.MajorVersion(), version.MinorVersion(), version.Release()};
        if (withBuild)
            parts << version.Build();
        return parts.join(u'.');
    } catch (const EFileVersionError& e) {
        if (ok)
            *ok = false;
        return e.Message();
    }
}

} // namespace

QString GetFileVersion(const QString& fileName, bool* ok)
{
    return VersionText(fileName, false, ok);
}

QString GetFileVersionWithBuildNumber(const QString& fileName, bool* ok)
{
    return VersionText(fileName, true, ok);
}
