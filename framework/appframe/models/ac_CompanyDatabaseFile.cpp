/*
 * Makes, checks, fills and removes a Firebird company database that sits beside the settings
 * database. A connection string is first derived from the settings connection and the given name,
 * and building, probing and dropping share that derivation, so they reach the same file. Building
 * runs the script archive through a builder, whose callback then adds the administrator and the
 * sample data over the builder's own attachment. The probe sorts what lies under the name into
 * three states, while dropping reports failures only to the log.
 */
#include "ac_CompanyDatabaseFile.h"

#include "appframe/runtime/ac_Logger.h"
#include "appframe/runtime/ac_Utils.h"

#include "fb/DatabaseBuilder.h"
#include "fb/Error.h"
#include "fb/ScriptRunner.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/UpdateArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace fb = kis::fb;

namespace {

// Carries over the database, user and password alone; other connection settings keep their
// defaults.
fb::ConnectionParams CompanyDatabaseParams(const fb::ConnectionParams& settings, const QString& name)
{
    fb::ConnectionParams params;
    params.Database = CompanyDatabaseConnectionString(settings.Database, name);
    params.User = settings.User;
    params.Password = settings.Password;
    return params;
}

// The administrator among the persons of the new database, a worker and employee of the company like
// every person given a login.
void AddAdministrator(fb::Attachment& database, const QString& administrator)
{
    fb::Transaction transaction(database);
    transaction.Start();
    fb::Statement person(database, transaction,
                         QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, USER_NAME, PRACOVNIK, KMENOVY) "
                                        "VALUES (NEXT VALUE FOR G_GLO_OSOBY, :PRIJMENI, :USER_NAME, 1, 1)"));
    person.SetParam(QStringLiteral("PRIJMENI"), QStringLiteral("Správce"));
    // Firebird keeps unquoted login names in upper case, so the stored name is brought to the same
    // form.
    person.SetParam(QStringLiteral("USER_NAME"), administrator.toUpper());
    person.Execute();
    transaction.Commit();
}

} // namespace

QString CompanyDatabaseConnectionString(const QString& settingsDatabase, const QString& name)
{
    // The first colon decides: "server/3050:app" has it at index 11, so "server/3050:" is kept and
    // the name appended, while "C:/data/set.fdb" has it at index 1 after a letter and counts as a
    // local path. front() is reached only with a colon at index 1, so the string is not empty
    // there.
    const qsizetype colon = settingsDatabase.indexOf(u':');
    // A single letter before the colon is a drive, not a server.
    const bool remote = colon > 1 || (colon == 1 && !settingsDatabase.front().isLetter());
    // A server name goes through untouched, without ".fdb", since it may be an alias.
    if (remote)
        return settingsDatabase.left(colon + 1) + name;
    if (QFileInfo(name).isAbsolute() || name.contains(u'/') || settingsDatabase.isEmpty())
        return name;
    // "firma" becomes "firma.fdb"; "FIRMA.FDB" stays as it is.
    const QString file = name.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive) ? name : name + ".fdb";
    // A relative settings path is resolved against the current working directory.
    return QFileInfo(settingsDatabase).absoluteDir().filePath(file);
}

void CreateCompanyDatabaseFile(const fb::ConnectionParams& settings, const QString& name,
                               const QString& archiveFile, const TacNewCompanyDatabaseContent& content)
{
    const fb::UpdateArchive archive(archiveFile);
    const fb::ConnectionParams params = CompanyDatabaseParams(settings, name);
    fb::DatabaseBuilder builder(archive, fb::DatabaseKind::Base);
    // Set before Create, which runs it. Capturing by reference holds because the builder does not
    // outlive this call, whereas `content` does.
    builder.OnBuilt = [&content](fb::Attachment& database) {
        if (!content.Administrator.isEmpty())
            AddAdministrator(database, content.Administrator);
        if (!content.SampleDataFile.isEmpty())
            LoadSampleData(database, content.SampleDataFile, content.SamplePbxOnSerialPort);
    };
    builder.Create(params);
    // A file of the embedded engine is the program's own: its owner's alone.
    if (fb::Attachment::IsEmbedded(params.Database))
        RestrictFileAccess(params.Database);
}

TacCompanyDatabaseFileState CompanyDatabaseFileState(const fb::ConnectionParams& settings,
                                                     const QString& name)
{
    const fb::ConnectionParams params = CompanyDatabaseParams(settings, name);
    const bool embedded = fb::Attachment::IsEmbedded(params.Database);
    // Checked before attaching, so that a missing embedded file is told apart from one that cannot
    // be opened.
    if (embedded && !QFileInfo::exists(params.Database))
        return TacCompanyDatabaseFileState::Missing;
    // Any fb::Error lands in the handler, a refused login as much as a foreign file; other
    // exceptions pass to the caller.
    try {
        fb::Attachment database;
        database.Attach(params);
        // Read-only: the probe changes nothing in the database it looks into.
        fb::Transaction transaction(database, {QStringLiteral("read"), QStringLiteral("read_committed")});
        transaction.Start();
        // Every company database keeps its version there; the settings database has no such table.
        fb::Statement version(database, transaction,
                              QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = "
                                             "'SYS$DB_VERSION'"));
        version.Execute();
        // The query gives a row only if the table exists, so a successful fetch is itself the
        // answer.
        const bool company = version.Fetch();
        transaction.Commit();
        return company ? TacCompanyDatabaseFileState::CompanyDatabase
                       : TacCompanyDatabaseFileState::OtherFile;
    } catch (const fb::Error&) {
        // A server does not say whether a name it cannot open is a file: building it will tell.
        return embedded ? TacCompanyDatabaseFileState::OtherFile : TacCompanyDatabaseFileState::Missing;
    }
}

void DropCompanyDatabaseFile(const fb::ConnectionParams& settings, const QString& name) noexcept
{
    // The caller learns nothing of a failure; without a default logger it leaves no trace at all.
    try {
        fb::Attachment database;
        database.Attach(CompanyDatabaseParams(settings, name));
        database.Drop();
    } catch (const std::exception& error) {
        if (TacLogger* logger = DefaultLogger())
            logger->Writeln(QStringLiteral("Nepodařilo se odstranit nově vytvořenou databázi %1: %2")
                                .arg(name, QString::fromUtf8(error.what())));
    }
}

void LoadSampleData(const fb::ConnectionParams& companyDatabase, const QString& script, bool pbxOnSerialPort)
{
    fb::Attachment database;
    database.Attach(companyDatabase);
    LoadSampleData(database, script, pbxOnSerialPort);
}

void LoadSampleData(fb::Attachment& companyDatabase, const QString& script, bool pbxOnSerialPort)
{
    // Opened before the session is touched, so an unreadable script throws with the database
    // unchanged.
    QFile text(script);
    if (!text.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Soubor ukázkových dat \"%1\" nelze přečíst: %2")
                            .arg(QDir::toNativeSeparators(script), text.errorString()));
    // A USER_SESSION variable lives as long as the attachment, so it survives this commit and is
    // there when the script runs. The script must therefore run over this same attachment.
    if (!pbxOnSerialPort) {
        fb::Transaction transaction(companyDatabase);
        transaction.Start();
        fb::Statement noPort(companyDatabase, transaction,
                             QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'DEMO_SERIAL_PORT', '') "
                                            "FROM RDB$DATABASE"));
        noPort.Execute();
        noPort.Fetch(); // the engine sets the variable as it fetches the row
        transaction.Commit();
    }
    // The whole script is read into memory and decoded as UTF-8.
    fb::ScriptRunner(companyDatabase).Run(QString::fromUtf8(text.readAll()));
}
