#pragma once

#include "telefony/core/tel_u_errors.h"

#include "fb/Error.h"

#include <optional>

namespace telefony {

// Why an import did not store anything; the windows show the text of MessageKey().
enum class TTelImportFailure
{
    ConfigMissing, // the operator or the PBX type has no call format description
    ConfigInvalid, // its description cannot be read, or lacks what the import needs
    FileNotRead,   // no format node read the file, or the PBX database gave no rows
    LockConflict,  // another transaction holds the tables the import reserves
    Failed         // any other error; Cause() tells more
};

class ETelImportError : public ETelError
{
public:
    ETelImportError(TTelImportFailure failure, const QString& message,
                    std::optional<kis::fb::Error> cause = std::nullopt);

    TTelImportFailure Failure() const { return m_failure; }
    // The database error behind it, when there is one.
    const std::optional<kis::fb::Error>& Cause() const { return m_cause; }
    // "messages.modules.telefony.errors...." of the failure.
    QString MessageKey() const;

    // An error of the database or the readers while importing, as the import reports it.
    static ETelImportError From(const std::exception& error);

private:
    TTelImportFailure m_failure;
    std::optional<kis::fb::Error> m_cause;
};

} // namespace telefony
