#pragma once

#include <QString>

namespace kis::test {

// An exchange's own database in the tests: an SQLite file, read through unixODBC's SQLite driver.

// A folder whose odbcinst.ini registers the SQLite driver as "SQLite3", for ODBCSYSINI of this
// process or of a child; never the system's /etc. Fails the test, naming the package, when the
// driver is missing (then the folder registers nothing).
QString SqliteOdbcFolder();
// Makes ODBC of this process find the driver there.
void UseSqliteOdbc();
// Names the SQLite file as an ODBC data source in the folder's odbc.ini, as an administrator sets
// one up for the programs of a machine ("DSN=name" then reaches it).
void AddSqliteDataSource(const QString& name, const QString& file);
// Runs one statement on an SQLite file (created when missing); fails the test when it fails.
void RunSqlite(const QString& file, const QString& statement);

} // namespace kis::test
