#pragma once

#include <QString>
#include <QStringList>

// The text with every password replaced by "***": values of keys that name a password
// ("password=..", "PASSWORD '..'", <password>..</password>) and the literal values of the known
// secrets given.
QString MaskPasswords(QString text, const QStringList& secrets = {});

// The default logger's file, passwords masked, zipped under its bare name into zipFileName.
// False when there is no log file or the archive cannot be written.
bool ZipLogForReport(const QString& zipFileName);
