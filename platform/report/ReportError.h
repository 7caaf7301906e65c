#pragma once

#include <QString>

#include <stdexcept>

namespace kis::report {

// A failure of the report engine with a Czech text for the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}

    const QString& Message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kis::report
