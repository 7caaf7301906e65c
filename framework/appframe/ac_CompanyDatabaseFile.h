#pragma once

#include "fb/Attachment.h"

#include <QString>

// Company database files live on the server of the settings database and are made under the
// login of the settings connection. A name is the file's path (or alias) on that server.

// "host/port:" + name, "host:" + name, or the name alone for an embedded settings database.
QString CompanyDatabaseConnectionString(const QString& settingsDatabase, const QString& name);

// Builds a new company database from every version folder of the script archive. Never replaces
// an existing file; a half-built database is removed again. Throws the engine's or the archive's
// error.
void CreateCompanyDatabaseFile(const kis::fb::ConnectionParams& settings, const QString& name,
                               const QString& archiveFile);

// Removes a company database this program has just built; failures are only logged.
void DropCompanyDatabaseFile(const kis::fb::ConnectionParams& settings, const QString& name) noexcept;
