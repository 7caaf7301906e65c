#pragma once

#include <QString>

#include <functional>

// The settings database a new installation starts with, embedded in the data folder or on a
// server that holds none yet. Its first company database is made by the configuration wizard once
// the user has logged in.
namespace kestrovan {

// A login on a Firebird server.
struct ServerLogin
{
    QString Server;
    int Port = 0;
    QString User;
    QString Password;
};

// Makes the settings database "Settings.fdb" of the data folder unless a whole one is there; one
// that an earlier start left unfinished is made anew. Throws kis::fb::Error on failure and leaves no
// half-made database behind.
void EnsureSettingsDatabase(const QString& dataFolder, const QString& updateArchive);

// What a server holds of the program's settings database, as far as the login can tell.
enum class TServerDatabases
{
    Ready,             // a whole settings database, or an answer left to the connection
    SettingsMissing,   // no settings database of that name
    SettingsUnfinished // a settings database that was not built to its end
};
TServerDatabases ServerDatabasesState(const ServerLogin& login, const QString& settingsName);

// Makes the settings database on the server through the login, whose user owns it and is the
// program's administrator; an unfinished one is made anew, a whole one is kept. `announce` gets the
// text of each step. Throws on failure and drops what it made.
void CreateServerSettingsDatabase(const QString& updateArchive, const ServerLogin& login,
                                  const QString& settingsName,
                                  const std::function<void(const QString&)>& announce = {});

} // namespace kestrovan
