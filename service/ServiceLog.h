#pragma once

#include <QMutex>
#include <QString>

#include <exception>

namespace isservice {

// The service's log beside the program: appended line by line, never truncated. A line starts
// with the date and time in the machine's regional format; a line about an error reads
// "Exception: <text> (<the error's message>)". Safe to call from every thread; a line that cannot
// be written is lost.
class TServiceLog
{
public:
    explicit TServiceLog(QString path) : m_path(std::move(path)) {}

    const QString& Path() const { return m_path; }
    void Write(const QString& text);
    void Write(const QString& text, const std::exception& error);

private:
    void Append(const QString& line);

    QString m_path;
    QMutex m_lock;
};

// The message of an error as the log shows it.
QString ErrorMessage(const std::exception& error);

} // namespace isservice
