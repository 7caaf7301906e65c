#pragma once

#include "fb/Attachment.h"

#include <QString>

// Company database files live on the server of the settings database and are made under the
// login of the settings connection. A name is the file's path (or alias) on that server; for the
// embedded engine a bare name is a file of the settings database's folder, as the application
// centre opens it.

// "host/port:" + name, "host:" + name, or the file of the name for an embedded settings database.
QString CompanyDatabaseConnectionString(const QString& settingsDatabase, const QString& name);

// What a new company database holds besides the update scripts' content.
struct TacNewCompanyDatabaseContent
{
    // The sample data script run into it; none when empty.
    QString SampleDataFile;
    // The login made a known person of it ("Správce"), so that he can work in it; none when empty.
    QString Administrator;
    // The sample PBX prints its calls to a serial port, as the sample data name it. Only in the
    // first company database of a settings database: the call-import service would take the calls
    // of that port for the first company anyway.
    bool SamplePbxOnSerialPort = true;
};

// Builds a new company database from every version folder of the script archive, then its
// content. Never replaces an existing file; a half-built or half-filled database is removed again.
// Throws the engine's or the archive's error.
void CreateCompanyDatabaseFile(const kis::fb::ConnectionParams& settings, const QString& name,
                               const QString& archiveFile, const TacNewCompanyDatabaseContent& content = {});

enum class TacCompanyDatabaseFileState
{
    Missing,         // nothing there: a new database is built
    CompanyDatabase, // a company database, which can be registered again
    OtherFile        // a file that is no company database
};

// What lies on the server of the settings database under the name of a company database.
TacCompanyDatabaseFileState CompanyDatabaseFileState(const kis::fb::ConnectionParams& settings,
                                                     const QString& name);

// Removes a company database this program has just built; failures are only logged.
void DropCompanyDatabaseFile(const kis::fb::ConnectionParams& settings, const QString& name) noexcept;

// The firms, persons, addresses, phone numbers, units of measure and organisational units a
// newcomer finds in a company database, from a script; without `pbxOnSerialPort` the sample PBX
// names no serial port (the script reads that from the session's context variable
// DEMO_SERIAL_PORT). Throws kis::fb::Error when the script cannot be read or fails.
void LoadSampleData(const kis::fb::ConnectionParams& companyDatabase, const QString& script,
                    bool pbxOnSerialPort = true);
void LoadSampleData(kis::fb::Attachment& companyDatabase, const QString& script, bool pbxOnSerialPort = true);
