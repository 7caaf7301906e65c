/*
 * Sets up a private unixODBC configuration and fills SQLite files for tests. SqliteOdbcFolder
 * writes the driver registration once per process, and the other ODBC functions build on that
 * folder. RunSqlite goes round ODBC and uses Qt's own SQLite driver.
 */
#include "SqliteOdbc.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kis::test {

QString SqliteOdbcFolder()
{
    static const QTemporaryDir folder;
    static const bool registered = [] {
        const QString driver = QStringLiteral(KIS_SQLITE_ODBC_DRIVER);
        QFile ini(QDir(folder.path()).filePath(QStringLiteral("odbcinst.ini")));
        if (driver.isEmpty() || !ini.open(QIODevice::WriteOnly))
            return false;
        ini.write("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" + QFile::encodeName(driver) + "\n");
        // Opening for writing creates an empty file, to which AddSqliteDataSource later appends.
        QFile(QDir(folder.path()).filePath(QStringLiteral("odbc.ini"))).open(QIODevice::WriteOnly);
        return true;
    }();
    // This stands outside the one-time setup, so every test that asks for the folder fails when
    // the driver is missing, not just the first.
    if (!registered)
        ADD_FAILURE() << "the SQLite ODBC driver is missing: apt-get install libsqliteodbc";
    return folder.path();
}

void UseSqliteOdbc()
{
    const QString folder = SqliteOdbcFolder();
    qputenv("ODBCSYSINI", QFile::encodeName(folder));
    qputenv("ODBCINI", QFile::encodeName(QDir(folder).filePath(QStringLiteral("odbc.ini"))));
}

void AddSqliteDataSource(const QString& name, const QString& file)
{
    QFile ini(QDir(SqliteOdbcFolder()).filePath(QStringLiteral("odbc.ini")));
    if (!ini.open(QIODevice::Append))
        ADD_FAILURE() << ini.errorString().toStdString();
    // Name "shop" and file "/tmp/a.db" add a section [shop] whose Database is /tmp/a.db; "SQLite3"
    // must match the section name in odbcinst.ini.
    ini.write(QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\n").arg(name, file).toUtf8());
}

void RunSqlite(const QString& file, const QString& statement)
{
    // The inner block destroys the query and the database handle before removeDatabase, which
    // needs the connection to be out of use.
    const QString connection = QStringLiteral("kis_test_sqlite");
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(file);
        if (!database.open()) {
            ADD_FAILURE() << database.lastError().text().toStdString();
        } else {
            QSqlQuery query(database);
            if (!query.exec(statement))
                ADD_FAILURE() << query.lastError().text().toStdString() << " in " << statement.toStdString();
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace kis::test
