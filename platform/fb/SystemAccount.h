#pragma once

#include <QString>

#include <functional>
#include <optional>

class QFileInfo;

namespace kis::fb {

// The database administrator account that services and scripts run as.
QString SystemAdmin();

// The installation's administrator password: the environment variable below, else the file
// SystemPasswordFileName() when only its owner can read it, else DefaultSystemPassword. A file that
// others may read is told to `refusedFile` and not used.
QString SystemPassword(const std::function<void(const QString& fileName)>& refusedFile = {});
// The password the installation gives, none when it gives none (SystemPassword falls back then).
std::optional<QString>
ConfiguredSystemPassword(const std::function<void(const QString& fileName)>& refusedFile = {});
inline constexpr char SystemPasswordVariable[] = "KIS_SYSTEM_PASSWORD";
// Default of the setting: the factory password of a Firebird server's administrator.
inline constexpr char DefaultSystemPassword[] = "masterkey";
QString SystemPasswordFileName();
// A file of secrets is used only when it belongs to this user and nobody else may touch it.
bool IsOwnerOnlyFile(const QFileInfo& file);

} // namespace kis::fb
