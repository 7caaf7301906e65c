#pragma once

#include "core/UpdateNames.h"

#include <QString>
#include <QStringList>

#include <functional>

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

// The journal of a copy in progress, in the program folder (kis::update::CopyJournalName): the
// files of the copy and how far it went, so that a copy cut short (the updater killed) is finished
// or undone by the next start.
QString CopyJournalPath(const QString& programFolder);

// Copies the files of the update folder, subfolders included, over the program folder. Every file
// is written beside its target and renamed over it, the replaced ones kept aside until all are in:
// when one fails, those already replaced are put back, so the program folder holds either the old
// or the new files, never a mix (unless putting back fails too: the journal then stays). Links in
// the update folder are not followed, and the record of a failed copy in it is not copied.
// onStep, when given, is called before every change on the disk with its running number; failure,
// when given, gets the reason of a failed copy.
bool CopyUpdateFiles(const QString& updateFolder, const QString& programFolder,
                     const std::function<void(int step)>& onStep = {}, QString* failure = nullptr);

// Finishes or undoes a copy that was cut short, as its journal says; nothing without a journal.
// False when the journal could not be worked off (it stays; failure gets the reason).
bool RecoverUpdateCopy(const QString& programFolder, QString* failure = nullptr);

// Writes down in the update folder that its files could not be copied (kis::update::FailedCopyName),
// with the digest of each, so that the program does not hand the same files over again.
bool WriteFailedCopy(const QString& updateFolder);

// Deletes the plain files directly in a folder (not its subfolders); stops at the first one that
// cannot be deleted.
void DeleteFolderFiles(const QString& folder);
