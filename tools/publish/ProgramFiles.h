#pragma once

#include <QString>
#include <QStringList>

// The files of a program folder that a build publishes, as paths relative to the folder with "/"
// between their parts, sorted: every plain file below it but links, names beginning with ".", the
// update folder "Update", the engine's lock folder "firebird/lock", and what belongs to one
// workstation (the log, the settings file, the log backups).
QStringList PublishedFiles(const QString& folder);
