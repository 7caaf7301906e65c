#include "RawDataFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace isservice {

namespace {

// How much of the file is mapped at a time; the mapping moves on when less than MinRoom is left.
constexpr qint64 Window = qint64(1) << 20;
constexpr qint64 MinRoom = qint64(64) << 10;
constexpr qint64 MaxRead = qint64(64) << 10;
constexpr qint64 ScanBlock = qint64(64) << 10;

std::runtime_error Failure(const QString& what, const QString& path, int error)
{
    return std::runtime_error(QStringLiteral("%1 %2 (%3)")
                                  .arg(what, path, QString::fromLocal8Bit(std::strerror(error)))
                                  .toStdString());
}

// Walks the file's first `end` bytes backwards a block at a time; `stop` tells the position just
// after the byte it looks for, or -1. Returns that position, or 0 when no byte is found.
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

bool IsLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

} // namespace

TRawDataFile::~TRawDataFile()
{
    Unmap();
    if (m_fd < 0)
        return;
    // The reserve goes: the file holds exactly what was received.
    if (::ftruncate(m_fd, Length()) != 0) {
        // The next open cuts it.
    }
    ::close(m_fd);
}

void TRawDataFile::Open()
{
    const QByteArray name = QFile::encodeName(m_path);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0640);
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
    // The data ends with its last byte that is not NUL: a killed process left its reserve behind.
    const qint64 length = ScanBack(fd, info.st_size, [](char c) { return c != '\0'; });
    if (length < info.st_size && ::ftruncate(fd, length) != 0)
        throw refuse(Failure(QStringLiteral("Nelze zkrátit soubor"), m_path, errno));
    m_fd = fd;
    m_reserved = length;
    m_length.store(length, std::memory_order_release);
    m_complete.store(ScanBack(fd, length, IsLineEnd), std::memory_order_release);
}

void TRawDataFile::Unmap()
{
    if (m_map)
        ::munmap(m_map, m_mapSize);
    m_map = nullptr;
    m_mapSize = 0;
}

void TRawDataFile::EnsureRoom(qint64 length)
{
    if (m_map && m_mapStart + qint64(m_mapSize) - length >= MinRoom)
        return;
    Unmap();
    const qint64 page = ::sysconf(_SC_PAGESIZE);
    const qint64 start = length / page * page;
    const qint64 end = start + Window;
    if (end > m_reserved) {
        // Blocks reserved for real: a write into a mapping the disk cannot hold would kill the process.
        if (const int error = ::posix_fallocate(m_fd, m_reserved, end - m_reserved); error != 0)
            throw Failure(QStringLiteral("Nelze zvětšit soubor"), m_path, error);
        m_reserved = end;
    }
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
    const qint64 length = m_length.load(std::memory_order_relaxed);
    EnsureRoom(length);
    char* at = m_map + (length - m_mapStart);
    const qint64 room = m_mapStart + qint64(m_mapSize) - length;
    const ssize_t taken = ::read(port, at, std::size_t(std::min(room, MaxRead)));
    if (taken < 0)
        return errno == EAGAIN || errno == EINTR ? 0 : -1;
    if (taken == 0) {
        errno = EIO; // the other end has gone
        return -1;
    }
    for (ssize_t i = taken; i > 0; --i) {
        if (IsLineEnd(at[i - 1])) {
            m_complete.store(length + i, std::memory_order_release);
            lineEnd = true;
            break;
        }
    }
    m_length.store(length + taken, std::memory_order_release);
    return taken;
}

QByteArray ReadCompleteLines(const QString& path, qint64 length)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Soubor %1 nelze číst: %2").arg(path, file.errorString()).toStdString());
    QByteArray data = length < 0 ? file.readAll() : file.read(length);
    qsizetype end = data.size();
    while (end > 0 && !IsLineEnd(data.at(end - 1)))
        --end;
    data.truncate(end);
    data.removeIf([](char c) { return c == '\0'; });
    return data;
}

} // namespace isservice
