#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace kis::lock {

// A named lock between processes: the file "<name>.lock" in the user's runtime folder, held by a
// QLockFile.
QString NamedLockFileName(const QString& name);
// The held lock, or null when another live holder has it (or the file cannot be made).
std::unique_ptr<QLockFile> AcquireNamedLock(const QString& name);
// True while a live process (this one included) holds the lock; a file left behind by an
// ended process does not count.
bool IsNamedLockHeld(const QString& name);

} // namespace kis::lock
