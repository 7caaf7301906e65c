#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstddef>

namespace isservice {

// The raw data file of one serial port in the folder ComPortRawData: everything the port sent, in
// the order it came. The port is read straight into a shared mapping of the file, so a byte taken
// from the port is in the file the moment the read returns, even when the process is killed right
// after. The file grows by reserves of zeros; the reserve that a killed process leaves is cut when
// the file is opened again and on a clean close. A NUL byte counts as nothing: the port's own NULs
// are dropped where the file is read.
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
    // The bytes received, and how many of them end with the last line end (CR or LF).
    qint64 Length() const { return m_length.load(std::memory_order_acquire); }
    qint64 CompleteLength() const { return m_complete.load(std::memory_order_acquire); }

    // Reads what the port has into the file: the number of bytes taken and whether a line end was
    // among them; 0 when the port has nothing now, -1 when the port failed or went away (errno).
    // Throws std::runtime_error when the file cannot grow (a full disk): nothing is taken then.
    // One thread takes into a file at a time.
    qint64 TakeFrom(int port, bool& lineEnd);

private:
    void EnsureRoom(qint64 length);
    void Unmap();

    QString m_path;
    int m_fd = -1;
    char* m_map = nullptr;
    qint64 m_mapStart = 0;
    std::size_t m_mapSize = 0;
    qint64 m_reserved = 0; // the file's size with its reserve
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

// The complete lines of a raw data file: its first `length` bytes (the whole file when negative)
// up to the last line end, without NUL bytes; a line still arriving is left for a later read.
// Throws std::runtime_error when the file cannot be read.
QByteArray ReadCompleteLines(const QString& path, qint64 length = -1);

} // namespace isservice
