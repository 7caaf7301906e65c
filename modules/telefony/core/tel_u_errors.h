#pragma once

#include <QString>

#ifdef TEL_STANDALONE
#include <stdexcept>
#else
#include "appframe/runtime/ac_Exception.h"
#endif

namespace telefony {

#ifdef TEL_STANDALONE
// The call-import service links this core without the framework: there its errors derive from
// the standard exception.
class ETelErrorBase : public std::runtime_error
{
public:
    explicit ETelErrorBase(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
};
#else
// In the program the errors are framework exceptions, so that every handler of those sees them.
using ETelErrorBase = EacException;
#endif

// Base of the telephony core's errors.
class ETelError : public ETelErrorBase
{
public:
    explicit ETelError(const QString& message) : ETelErrorBase(message) {}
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
