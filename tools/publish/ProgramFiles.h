#pragma once

#include <QString>
#include <QStringList>

// The files of a program folder that a build publishes, as paths relative to the folder with "/"
// between their parts, sorted: every plain file below it but links, names beginning with ".", the
// update folder "Update", the engine's lock folder "firebird/lock", and what belongs to one
// workstation (the log, the settings file, the log backups).
QStringList PublishedFiles(const QString& folder);

// Why the published names cannot be handed to workstations, empty when they can: a name that does
// not stay inside the program folder, two names for one file, or a file named like a folder (of
// another published file, of the folders a program keeps for itself, or of the program folder
// `programFolder`), whose copy over a program folder would fail at every start.
QString RefusedNames(const QStringList& names, const QString& programFolder);
