/*
 * Turns an exception that ended an import into an ETelImportError with a failure kind, and gives
 * the message key for that kind. From tries the most specific type first and falls back to the
 * plain exception text.
 */
#include "tel_u_importerrors.h"

namespace telefony {

ETelImportError::ETelImportError(TTelImportFailure failure, const QString& message,
                                 std::optional<kis::fb::Error> cause)
    : ETelError(message), m_failure(failure), m_cause(std::move(cause))
{}

QString ETelImportError::MessageKey() const
{
    switch (m_failure) {
    case TTelImportFailure::ConfigMissing:
        return QStringLiteral("messages.modules.telefony.errors.operator_config_not_exist");
    case TTelImportFailure::ConfigInvalid:
        return QStringLiteral("messages.modules.telefony.errors.operator_config_invalid");
    case TTelImportFailure::FileNotRead:
        return QStringLiteral("messages.modules.telefony.errors.import_from_file");
    case TTelImportFailure::LockConflict:
        return QStringLiteral("messages.modules.telefony.errors.error_import_calls_lock_conflict");
    case TTelImportFailure::Failed:
        // Leaves the switch for the general key below.
        break;
    }
    return QStringLiteral("messages.modules.telefony.errors.error_import_calls");
}

ETelImportError ETelImportError::From(const std::exception& error)
{
    // Must come first: the class is itself an ETelError, so the later test would reduce its kind
    // to Failed and drop its cause.
    if (const auto* import = dynamic_cast<const ETelImportError*>(&error))
        return *import;
    if (const auto* database = dynamic_cast<const kis::fb::Error*>(&error)) {
        const bool locked = database->IsLockConflict() || database->HasCode(kis::fb::gds::LockConflict);
        // The database error is copied into the cause, so it stays readable after the handler has
        // ended.
        return ETelImportError(locked ? TTelImportFailure::LockConflict : TTelImportFailure::Failed,
                               database->Text(), *database);
    }
    if (const auto* telephony = dynamic_cast<const ETelError*>(&error))
        return ETelImportError(TTelImportFailure::Failed, telephony->Message());
    return ETelImportError(TTelImportFailure::Failed, QString::fromLocal8Bit(error.what()));
}

} // namespace telefony
