#pragma once

#include <QString>
#include <QStringList>

// The updater's work on files: which program files must be free, and the copy of the update
// folder over the program folder.

// The updater's own file in the program folder; a copy of it in the update folder is never used.
inline constexpr char UpdaterFileName[] = "update";

// Full paths of the files in a folder and, recursively, in its subfolders (not those whose names
// begin with a dot), leaving out the updater itself, ".GUID" and "KestrovanIS.ini" in every folder.
// Only plain files count: links, sockets and devices are not program files.
QStringList CollectFiles(const QString& folder);

// A file is free when no process runs it, and no process holds a lock on it; a file that has gone
// meanwhile holds nobody up.
bool IsFileFree(const QString& fileName);

// Copies the files of the update folder, subfolders included, over the program folder. Every file
// is written beside its target and renamed over it, the replaced ones kept aside until all are in:
// when one fails, those already replaced are put back, so the program folder holds either the old
// or the new files, never a mix. Links in the update folder are not followed.
bool CopyUpdateFiles(const QString& updateFolder, const QString& programFolder);

// Deletes the plain files directly in a folder (not its subfolders); stops at the first one that
// cannot be deleted.
void DeleteFolderFiles(const QString& folder);
