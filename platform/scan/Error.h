#pragma once

#include <QString>

#include <stdexcept>

namespace kis::scan {

// The scanning library's statuses, with their numbers (SANE_Status).
enum class Status
{
    Good = 0,
    Unsupported = 1,
    Cancelled = 2,
    DeviceBusy = 3,
    Invalid = 4,
    Eof = 5,
    Jammed = 6,
    NoDocuments = 7,
    CoverOpen = 8,
    IoError = 9,
    NoMemory = 10,
    AccessDenied = 11,
    WarmingUp = 12,
    Locked = 13
};

// What a status means, in Czech.
QString StatusText(Status status);

// A failed call of the scanning library: what was being done and the status it answered.
class Error : public std::runtime_error
{
public:
    Error(const QString& operation, Status status);
    // With a text of its own in place of the status's.
    Error(const QString& operation, Status status, const QString& text);

    Status GetStatus() const { return m_status; }
    const QString& Operation() const { return m_operation; }

private:
    QString m_operation;
    Status m_status;
};

} // namespace kis::scan
