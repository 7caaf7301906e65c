#pragma once

#include <QString>

namespace kis::fb {

// Makes `path` fit to be the embedded engine's lock folder and tells why it is not when it cannot
// be made so (a Czech sentence; empty when the folder is fit). Every process that opens one
// database file must use the same lock folder, and the engine creates and opens files there by
// name, so the folder must be a real folder that only this user, or the installation's group,
// can write to, holding no symbolic links. A missing folder is created: private, or shared with
// the group of its parent (the data folder) when the parent passes its group on (set-group-ID); a
// missing parent is created private.
QString PrepareLockFolder(const QString& path);

} // namespace kis::fb
