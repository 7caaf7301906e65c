#pragma once

#include "fb/Attachment.h"

#include <QString>

#include <functional>

// The databases a new installation starts with when no settings database exists yet: the
// settings database, one company with its company database "Demo", the administrator as a known
// person of that company, and the sample data of the company's registers. Embedded in the data
// folder, or on a server that holds no settings database yet.
namespace kestrovan {

struct DemoSetup
{
    QString DataFolder;
    QString UpdateArchive; // UpdateScripts.zip beside the program
    QString SampleData;    // DemoData.sql beside the program
    QString Administrator; // the user the program logs in with first
};

// A login on a Firebird server.
struct ServerLogin
{
    QString Server;
    int Port = 0;
    QString User;
    QString Password;
};

// True when a whole settings database exists afterwards; throws kis::fb::Error on failure and
// leaves no half-made database behind (one that an earlier start left is finished as on a server).
bool EnsureDemoDatabases(const DemoSetup& setup);

// What a server holds of the program's databases, as far as the login can tell.
enum class TServerDatabases
{
    Ready,           // a settings database with a company database, or an answer left to the connection
    SettingsMissing, // no settings database of that name
    SetUpUnfinished  // a settings database that is not whole or registers no company database
};
TServerDatabases ServerDatabasesState(const ServerLogin& login, const QString& settingsName);

// Creates on the server what EnsureDemoDatabases creates embedded, through the login, whose user
// owns the new databases and is the company's administrator (setup.Administrator and DataFolder
// are not used). Finishes what a set-up cut short left: a company database "Demo" that no settings
// database registers is kept when it was filled (its administrator is a person of it) and made anew
// otherwise, a settings database that was not built to its end is made anew, a whole one is kept.
// `announce` gets the text of each step. Throws on failure and drops what it made.
void CreateServerDemoDatabases(const DemoSetup& setup, const ServerLogin& login, const QString& settingsName,
                               const std::function<void(const QString&)>& announce = {});

// The firms, persons, addresses, phone numbers, units of measure and organisational units a
// newcomer finds in the company database, from the script beside the program. Throws
// kis::fb::Error when the script cannot be read or fails.
void LoadSampleData(const kis::fb::ConnectionParams& companyDatabase, const QString& script);

} // namespace kestrovan
