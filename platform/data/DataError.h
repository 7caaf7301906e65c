#pragma once

#include <QString>

#include <stdexcept>

namespace kis::data {

// A misuse of a data set (wrong state, unknown field or parameter, failed update).
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

} // namespace kis::data
