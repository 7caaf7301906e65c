#pragma once

#include <QString>

#include <stdexcept>

namespace telefony {

// Base of the telephony core's errors. The call-import service links this library without the
// framework, so these derive from the standard exception, not from the framework's.
class ETelError : public std::runtime_error
{
public:
    explicit ETelError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};

// The data file or its description cannot be used.
class ETelOperatorFileReadError : public ETelError
{
public:
    using ETelError::ETelError;
};

class ETelPbxFileReadError : public ETelError
{
public:
    using ETelError::ETelError;
};

// A line does not fit the description.
class ETelReaderError : public ETelError
{
public:
    using ETelError::ETelError;
};

class EFormatTelephoneNumberError : public ETelError
{
public:
    using ETelError::ETelError;
};

// A text that is not a date, time or number where one is needed.
class ETelConvertError : public ETelError
{
public:
    using ETelError::ETelError;
};

} // namespace telefony
