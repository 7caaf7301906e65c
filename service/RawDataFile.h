#pragma once

#include "RawDataStream.h"

#include <QByteArray>
#include <QDate>
#include <QFileDevice>
#include <QMutex>
#include <QString>

#include <atomic>
#include <cstddef>

namespace isservice {

// Who may read the raw data of a port and what the service writes from it: the service's user, and
// its group.
constexpr int RawDataMode = 0640;
inline constexpr QFileDevice::Permissions RawDataPermissions{
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup};

// When a raw data file is moved aside: at a size, and when a new day has begun.
struct TRawDataRotation
{
    qint64 MaxSize = qint64(16) << 20; // 0: never by size
    bool Daily = true;
};

// The raw data file of one serial port in the folder ComPortRawData: what the port sent since the
// file was last rotated, in the order it came. The port is read straight into a shared mapping of
// the file, grown by exactly what the port has ready, so a byte taken from the port is in the file
// the moment the read returns, even when the process is killed right after; the port's NUL bytes
// are dropped. A killed process may leave the few bytes of one read as NULs at the end; they are
// cut when the file is opened again. A rotated file keeps its name with the position where it
// begins in the port's stream (RawDataStream.h).
class TRawDataFile
{
public:
    explicit TRawDataFile(QString path) : m_path(std::move(path)) {}
    ~TRawDataFile();
    TRawDataFile(const TRawDataFile&) = delete;
    TRawDataFile& operator=(const TRawDataFile&) = delete;

    // Opens the file, creating it, and locks it against every other process that would write it.
    // Throws std::runtime_error with the reason.
    void Open();
    const QString& Path() const { return m_path; }
    // Where the file begins in the port's stream, and where the stream's complete lines end.
    TRawDataExtent Extent() const;

    // Reads what the port has into the file: the number of bytes taken and whether a line end was
    // among them; 0 when the port has nothing now, -1 when the port failed or went away (errno).
    // Throws std::runtime_error when the file cannot grow (a full disk): nothing is taken then.
    qint64 TakeFrom(int port, bool& lineEnd);

    // Moves the file aside and begins an empty one when the rule says so and the file ends with a
    // complete line (or has grown to twice the size without one); true when it did. Throws
    // std::runtime_error when the new file cannot be made.
    bool RotateIfDue(const TRawDataRotation& rule, const QDate& today);

private:
    void OpenFile();
    void CloseFile();
    void EnsureMapped(qint64 from, qint64 to);
    void Unmap();

    QString m_path;
    QMutex m_lock; // a rotation waits for a read from the port
    int m_fd = -1;
    char* m_map = nullptr;
    qint64 m_mapStart = 0;
    std::size_t m_mapSize = 0;
    QDate m_lastWrite;
    std::atomic<qint64> m_base{0};
    std::atomic<qint64> m_length{0};
    std::atomic<qint64> m_complete{0};
};

// A raw data file and what has come into it since its subscribers were last told.
struct TFileBuffer
{
    explicit TFileBuffer(const QString& path) : File(path) {}

    TRawDataFile File;
    std::atomic<bool> Grown{false};
    std::atomic<bool> LineEnd{false};
};

} // namespace isservice
