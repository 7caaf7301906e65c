#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

// The MD5 digests of files, remembered together with what the file system says of each file (size,
// modification and change times, inode), so that a program start reads again only the files that
// changed since the last one. A file changed within the last seconds is not remembered: a second
// change in the same tick of a coarse clock would go unseen.
class TacFileDigests
{
public:
    // The remembered digests live in `store`, a file readable by its owner only; without a name
    // nothing is remembered. A file changed less than `recent` nanoseconds before it is read is not
    // remembered.
    static constexpr std::int64_t Recent = 2'000'000'000;
    explicit TacFileDigests(QString store = {}, std::int64_t recent = Recent);

    // The digest of the file as 32 lower-case hexadecimal digits, read anew unless remembered for
    // the file as it is now; empty when it is no plain file or cannot be read.
    QString Digest(const QString& path);
    // Writes down the digests asked for since the store was read; the others are forgotten.
    // False when the store could not be written.
    bool Save() const;

    struct Stamp
    {
        std::int64_t Size = -1;
        std::int64_t Modified = 0; // nanoseconds
        std::int64_t Changed = 0;  // nanoseconds
        std::uint64_t Inode = 0;
        std::uint64_t Device = 0;
        bool operator==(const Stamp&) const = default;
    };

private:
    struct Entry
    {
        Stamp FileStamp;
        QString Digest;
        bool operator==(const Entry&) const = default;
    };
    void Load();

    QString m_store;
    std::int64_t m_recent;
    QHash<QString, Entry> m_remembered; // read from the store
    QHash<QString, Entry> m_used;       // asked for now, written back
};
