/*
 * Keeps MD5 digests by path, each tied to the stat data of its file. The constructor loads the
 * store into m_remembered; Digest() compares a fresh stamp with it and puts hits, as well as newly
 * read digests that may be kept, into m_used, which is what Save() writes. Save() therefore
 * belongs after the last Digest() call, and a path not asked for in this run drops out of the
 * store.
 */
#include "ac_FileDigests.h"

#include "ac_Utils.h"
#include "ac_md5.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <chrono>

#include <sys/stat.h>

namespace {

std::int64_t Nanoseconds(const timespec& time)
{
    // Widened before the multiplication so that it runs in 64 bits: 2 s and 5 ns give
    // 2'000'000'005.
    return std::int64_t(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::optional<TacFileDigests::Stamp> StampOf(const QString& path)
{
    // stat() follows symbolic links, so a link to a plain file gets the stamp of its target;
    // folders and devices give nullopt.
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return TacFileDigests::Stamp{info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim),
                                 info.st_ino, info.st_dev};
}

} // namespace

TacFileDigests::TacFileDigests(QString store, std::int64_t recent)
    : m_store(std::move(store)), m_recent(recent)
{
    Load();
}

void TacFileDigests::Load()
{
    QFile file(m_store);
    if (m_store.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    // One file a line: digest, size, modified, changed, inode, device, then the path.
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().chopped(1);
        qsizetype pathStart = 0;
        // Steps over six spaces, which leaves pathStart on the first character of the path. Spaces
        // inside the path are not looked at, so it stays whole; a line with fewer than six spaces
        // ends with -1 and is skipped.
        for (int field = 0; field < 6 && pathStart >= 0; ++field) {
            const qsizetype space = line.indexOf(' ', pathStart);
            pathStart = space < 0 ? -1 : space + 1;
        }
        if (pathStart < 0)
            continue;
        const QList<QByteArray> fields = line.left(pathStart - 1).split(' ');
        if (fields.size() != 6 || fields[0].size() != 32)
            continue;
        Entry entry;
        entry.Digest = QString::fromLatin1(fields[0]);
        entry.FileStamp = {fields[1].toLongLong(), fields[2].toLongLong(), fields[3].toLongLong(),
                           fields[4].toULongLong(), fields[5].toULongLong()};
        m_remembered.insert(QString::fromUtf8(line.mid(pathStart)), entry);
    }
}

QString TacFileDigests::Digest(const QString& path)
{
    // Taken before reading, so that a second stamp after it shows whether the file changed
    // meanwhile.
    const std::optional<Stamp> before = StampOf(path);
    if (!before)
        return {};
    if (const auto known = m_remembered.constFind(path);
        known != m_remembered.cend() && known->FileStamp == *before) {
        // A hit must be copied too, or Save() would forget it.
        m_used.insert(path, *known);
        return known->Digest;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString digest = MD5Print(MD5Stream(file));
    // Wall-clock time, to be comparable with file times. A file changed 1.5 s ago has an age of
    // 1'500'000'000, below the default Recent, so its digest is returned but not kept; a time in
    // the future gives a negative age with the same result. A path with a line break would break
    // the one-line-a-file format.
    const std::int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // Not when changed while it was read, or so lately that a change to come could keep every stamp
    // in the same tick of the file system's clock.
    if (StampOf(path) == before && now - before->Modified >= m_recent && now - before->Changed >= m_recent &&
        !path.contains(u'\n'))
        m_used.insert(path, {*before, digest});
    return digest;
}

bool TacFileDigests::Save() const
{
    if (m_store.isEmpty())
        return false;
    // Both tables hold the same entries, whatever their order, so the store needs no rewriting.
    if (m_used == m_remembered)
        return true;
    QByteArray text;
    for (auto it = m_used.cbegin(); it != m_used.cend(); ++it) {
        const Stamp& stamp = it->FileStamp;
        text += it->Digest.toLatin1() + ' ' + QByteArray::number(stamp.Size) + ' ' +
                QByteArray::number(stamp.Modified) + ' ' + QByteArray::number(stamp.Changed) + ' ' +
                QByteArray::number(stamp.Inode) + ' ' + QByteArray::number(stamp.Device) + ' ' +
                it.key().toUtf8() + '\n';
    }
    if (!MakePrivateFolder(QFileInfo(m_store).absolutePath()))
        return false;
    // Replaced whole: a start cut short leaves the old list or the new one.
    QSaveFile file(m_store);
    // The permissions are set before the text goes in. Unless commit() succeeds, the file at
    // m_store stays as it was.
    return file.open(QIODevice::WriteOnly) &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
           file.write(text) == text.size() && file.commit();
}
