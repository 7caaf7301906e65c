#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The file work of the program-file update, apart from the database.

// One file of the published list.
struct TacProgramFile
{
    QString Listed;   // the name as the list spells it
    QString Name;     // its one spelling, relative to the program folder
    QString Hash;     // MD5, hexadecimal
    qint64 Size = -1; // bytes; -1 when the list does not say
};

// The one spelling of a listed name, or empty when the name is refused: it could leave the folder
// (absolute, with a drive, with a ".." part), or one of its parts begins with "." (hidden names
// in the program folder are the updater's). "\" reads as "/"; "." and empty parts are dropped.
QString NormalProgramFileName(const QString& fileName);

// Files the update never writes: the log, the settings file and the log backups.
bool IsLocalOnlyFile(const QString& name);

// The files of the list that the update may write, by their one spelling, in the list's order.
// Throws EacException for the first fault, before anything is fetched: a name refused, one file
// listed twice, a file listed as the folder of another, a file that would take the place of a
// folder of the program or of the update folder, or lie below something that is not a folder, and
// a file larger than maxSize.
std::vector<TacProgramFile> CheckedProgramFiles(const std::vector<TacProgramFile>& listed,
                                                const QString& programFolder, qint64 maxSize);

// Empties the update folder: its files and subfolders, but not names beginning with "."; stops at
// the first entry that cannot be removed. False then.
bool ClearUpdateFolder(const QString& folder);

// Rights of a new program file from its first bytes: programs and scripts may be run.
bool IsRunnableContent(const QByteArray& head);

// What the updater could not copy the last time it was handed the update folder: a line "digest
// name" per file, sorted; empty when the last copy did not fail.
QStringList FailedCopy(const QString& updateFolder);
// Forgets a failed copy, so that the update folder is handed over again.
void ForgetFailedCopy(const QString& updateFolder);
