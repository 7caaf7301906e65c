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

// A required field left empty when its record is posted.
class RequiredFieldError : public DataError
{
public:
    RequiredFieldError(const QString& fieldName, const QString& displayLabel)
        : DataError(QStringLiteral("Pole \"%1\" musí mít hodnotu.").arg(displayLabel)),
          m_fieldName(fieldName), m_displayLabel(displayLabel)
    {}
    const QString& FieldName() const { return m_fieldName; }
    const QString& DisplayLabel() const { return m_displayLabel; }

private:
    QString m_fieldName;
    QString m_displayLabel;
};

} // namespace kis::data
