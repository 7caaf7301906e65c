#pragma once

#include <QString>

// The databases a new installation starts with when no settings database exists yet: the
// settings database, one company with its company database, the administrator as a known person
// of that company, and the sample data of the company's registers. Created only for the embedded
// engine, in the data folder.
namespace kestrovan {

struct DemoSetup
{
    QString DataFolder;
    QString UpdateArchive; // UpdateScripts.zip beside the program
    QString SampleData;    // DemoData.sql beside the program
    QString Administrator; // the user the program logs in with first
};

// True when the settings database exists afterwards; throws kis::fb::Error on failure and
// leaves no half-made database behind.
bool EnsureDemoDatabases(const DemoSetup& setup);

// The firms, persons, addresses, phone numbers, units of measure and organisational units a
// newcomer finds in the company database, from the script beside the program. Throws
// kis::fb::Error when the script cannot be read or fails.
void LoadSampleData(const QString& companyDatabase, const QString& script);

} // namespace kestrovan
