#include "RawDataFile.h"

#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace isservice {

namespace {

// How much of the file is mapped at a time; the mapping moves on when a read would pass its end.
constexpr qint64 Window = qint64(1) << 20;
constexpr qint64 MaxRead = qint64(64) << 10;
constexpr qint64 ScanBlock = qint64(64) << 10;

std::runtime_error Failure(const QString& what, const QString& path, int error)
{
    return std::runtime_error(QStringLiteral("%1 %2 (%3)")
                                  .arg(what, path, QString::fromLocal8Bit(std::strerror(error)))
                                  .toStdString());
}

// Walks the file's first `end` bytes backwards a block at a time; `stop` tells the byte it looks
// for. Returns the position just after that byte, or 0 when there is none.
template <class Stop> qint64 ScanBack(int fd, qint64 end, Stop stop)
{
    QByteArray block(ScanBlock, Qt::Uninitialized);
    while (end > 0) {
        const qint64 start = std::max<qint64>(0, end - ScanBlock);
        const ssize_t read = ::pread(fd, block.data(), std::size_t(end - start), start);
        if (read != end - start)
            return end; // unreadable: keep what is there
        for (qint64 i = end - start; i > 0; --i) {
            if (stop(block[qsizetype(i - 1)]))
                return start + i;
        }
        end = start;
    }
    return 0;
}

// Drops the NUL bytes of `size` bytes at `at`; how many are left.
qint64 DropNuls(char* at, qint64 size)
{
    return std::remove(at, at + size, '\0') - at;
}

} // namespace

TRawDataFile::~TRawDataFile()
{
    CloseFile();
}

void TRawDataFile::CloseFile()
{
    Unmap();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void TRawDataFile::Open()
{
    const QMutexLocker lock(&m_lock);
    m_base = StreamBase(m_path);
    OpenFile();
}

void TRawDataFile::OpenFile()
{
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, RawDataMode);
    if (fd < 0)
        throw Failure(QStringLiteral("Nelze otevřít soubor"), m_path, errno);
    const auto refuse = [fd](std::runtime_error error) {
        ::close(fd);
        return error;
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        throw refuse(Failure(QStringLiteral("Soubor zapisuje jiný proces:"), m_path, errno));
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        throw refuse(std::runtime_error(QStringLiteral("%1 není soubor").arg(m_path).toStdString()));
    // The data ends with its last byte that is not NUL: a killed process left the room of a read.
    const qint64 length = ScanBack(fd, info.st_size, [](char c) { return c != '\0'; });
    if (length < info.st_size && ::ftruncate(fd, length) != 0)
        throw refuse(Failure(QStringLiteral("Nelze zkrátit soubor"), m_path, errno));
    m_fd = fd;
    m_lastWrite = length > 0 ? QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec).date() : QDate();
    m_length = length;
    m_complete = ScanBack(fd, length, IsRawLineEnd);
}

TRawDataExtent TRawDataFile::Extent() const
{
    return {m_path, m_base.load(std::memory_order_acquire),
            m_base.load(std::memory_order_acquire) + m_complete.load(std::memory_order_acquire)};
}

void TRawDataFile::Unmap()
{
    if (m_map)
        ::munmap(m_map, m_mapSize);
    m_map = nullptr;
    m_mapSize = 0;
}

void TRawDataFile::EnsureMapped(qint64 from, qint64 to)
{
    if (m_map && from >= m_mapStart && to <= m_mapStart + qint64(m_mapSize))
        return;
    Unmap();
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const qint64 start = from / page * page;
    // Only the bytes the file has are touched: the rest of the window lies beyond its end.
    void* map = ::mmap(nullptr, std::size_t(Window), PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, start);
    if (map == MAP_FAILED)
        throw Failure(QStringLiteral("Nelze namapovat soubor"), m_path, errno);
    m_map = static_cast<char*>(map);
    m_mapStart = start;
    m_mapSize = std::size_t(Window);
}

qint64 TRawDataFile::TakeFrom(int port, bool& lineEnd)
{
    lineEnd = false;
    const QMutexLocker lock(&m_lock);
    if (m_fd < 0)
        OpenFile(); // a rotation could not begin the new file
    const qint64 length = m_length.load(std::memory_order_relaxed);
    // The file grows by what the port has ready (at least a byte, so that a port that has gone
    // reports its end); blocks reserved for real: a write into a mapping the disk cannot hold
    // would kill the process.
    int ready = 0;
    if (::ioctl(port, FIONREAD, &ready) != 0)
        ready = 0;
    const qint64 room = std::clamp<qint64>(ready, 1, MaxRead);
    if (const int error = ::posix_fallocate(m_fd, length, room); error != 0)
        throw Failure(QStringLiteral("Nelze zvětšit soubor"), m_path, error);
    EnsureMapped(length, length + room);
    char* at = m_map + (length - m_mapStart);
    const ssize_t read = ::read(port, at, std::size_t(room));
    const int readError = errno;
    const qint64 taken = read > 0 ? DropNuls(at, read) : 0;
    if (taken < room && ::ftruncate(m_fd, length + taken) != 0) {
        // The next open cuts what is left.
    }
    if (read < 0) {
        errno = readError;
        return readError == EAGAIN || readError == EINTR ? 0 : -1;
    }
    if (read == 0) {
        errno = EIO; // the other end has gone
        return -1;
    }
    for (qint64 i = taken; i > 0; --i) {
        if (IsRawLineEnd(at[i - 1])) {
            m_complete.store(length + i, std::memory_order_release);
            lineEnd = true;
            break;
        }
    }
    m_length.store(length + taken, std::memory_order_release);
    if (taken > 0)
        m_lastWrite = QDate::currentDate();
    return taken;
}

bool TRawDataFile::RotateIfDue(const TRawDataRotation& rule, const QDate& today)
{
    const QMutexLocker lock(&m_lock);
    const qint64 length = m_length.load(std::memory_order_relaxed);
    if (m_fd < 0 || length == 0)
        return false;
    const bool due = (rule.MaxSize > 0 && length >= rule.MaxSize) ||
                     (rule.Daily && m_lastWrite.isValid() && m_lastWrite < today);
    // Lines stay whole in their files, unless a port writes no line ends at all.
    const bool whole = m_complete.load(std::memory_order_relaxed) == length ||
                       (rule.MaxSize > 0 && length >= 2 * rule.MaxSize);
    if (!due || !whole)
        return false;
    const qint64 base = m_base.load(std::memory_order_relaxed);
    const QString rotated = RotatedPath(m_path, m_lastWrite.isValid() ? m_lastWrite : today, base);
    // Renamed while still open and locked: no other writer can come in between.
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(rotated).constData()) != 0)
        throw Failure(QStringLiteral("Nelze přejmenovat soubor"), m_path, errno);
    CloseFile();
    m_base = base + length;
    m_length = 0;
    m_complete = 0;
    OpenFile();
    return true;
}

} // namespace isservice
