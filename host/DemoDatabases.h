#pragma once

#include <QString>

// The databases a new installation starts with when no settings database exists yet: the
// settings database, one company with its company database, and the administrator as a known
// person of that company. Created only for the embedded engine, in the data folder.
namespace kestrovan {

struct DemoSetup
{
    QString DataFolder;
    QString UpdateArchive; // UpdateScripts.zip beside the program
    QString Administrator; // the user the program logs in with first
};

// True when the settings database exists afterwards; throws kis::fb::Error on failure and
// leaves no half-made database behind.
bool EnsureDemoDatabases(const DemoSetup& setup);

} // namespace kestrovan
