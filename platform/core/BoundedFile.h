#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kis {

// Files that a user or a peer hands the program are read only up to a bound each reader states:
// a larger file is refused unread, so that no file can make a reader take memory beyond a small
// multiple of the bound.
constexpr qint64 KiB = 1024;
constexpr qint64 MiB = 1024 * KiB;

// A size as the messages show it: "512 bajtů", "12 kB", "64 MB" (rounded up).
QString SizeText(qint64 bytes);

// Why a file over its bound is refused: "Soubor má …, může mít nejvýše …." The callers name the file.
QString TooLargeFileText(qint64 size, qint64 limit);

// The whole file when it holds at most `limit` bytes; nullopt and the Czech reason in `error` when
// it cannot be read or is larger (refused unread, also a file that grows while it is read).
std::optional<QByteArray> ReadFileWithin(const QString& path, qint64 limit, QString& error);

// The Czech reason for a file over its bound, none for a file within it or one that is missing.
std::optional<QString> FileOverBound(const QString& path, qint64 limit);

} // namespace kis
