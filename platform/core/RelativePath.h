#pragma once

#include <QString>

#include <optional>

namespace kis {

// The one spelling of a path relative to a folder: its parts joined by single "/", with "\" read as
// "/" and empty and "." parts dropped, so that "./a.so", "sub//c.so" and "sub\c.so" become "a.so",
// "sub/c.so" and "sub/c.so". None when the path cannot name a file inside the folder: empty,
// absolute, with a drive, with a ".." part or with a NUL character.
std::optional<QString> NormalRelativePath(const QString& path);

} // namespace kis
