#pragma once

#include <QByteArray>
#include <QString>

// The file work of the program-file update, apart from the database.

// The path of a listed file below the folder (ending with "/"), or empty when the name is refused:
// absolute, with a drive, with a ".." segment, or leaving the folder once normalised. Names may
// use "\" as their separator.
QString ProgramFileTarget(const QString& folder, const QString& fileName);

// Files the update never writes: the log, the settings file and the log backups.
bool IsLocalOnlyFile(const QString& fileName);

// True when the file exists and its MD5 digest is the given one (hexadecimal, any case).
bool FileHasDigest(const QString& path, const QString& digest);

// Writes the whole content under a temporary name beside the file and renames it into place, making
// missing folders; a failed write leaves no file behind. Empty on success, else why it failed.
QString WriteWholeFile(const QString& path, const QByteArray& content);

// Empties the update folder: its files and subfolders, but not names beginning with "."; stops at
// the first entry that cannot be removed. False then.
bool ClearUpdateFolder(const QString& folder);
