#include "DemoDatabases.h"

#include "appframe/ac_Utils.h"

#include "fb/Attachment.h"
#include "fb/DatabaseBuilder.h"
#include "fb/ScriptRunner.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/UpdateArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrovan {

namespace {

const QString SettingsFile = QStringLiteral("Settings.fdb");
const QString CompanyDatabase = QStringLiteral("Demo");

void Run(const QString& file, const QString& sql, const std::vector<kis::Variant>& values)
{
    kis::fb::Attachment database;
    kis::fb::ConnectionParams params;
    params.Database = file;
    database.Attach(params);
    kis::fb::Transaction transaction(database);
    transaction.Start();
    kis::fb::Statement statement(database, transaction, sql);
    for (std::size_t i = 0; i < values.size(); ++i)
        statement.SetParam(static_cast<int>(i), values[i]);
    statement.Execute();
    transaction.Commit();
}

} // namespace

void LoadSampleData(const QString& companyDatabase, const QString& script)
{
    QFile text(script);
    if (!text.open(QIODevice::ReadOnly))
        throw kis::fb::Error(QStringLiteral("Soubor ukázkových dat \"%1\" nelze přečíst: %2")
                                 .arg(QDir::toNativeSeparators(script), text.errorString()));
    kis::fb::Attachment database;
    kis::fb::ConnectionParams params;
    params.Database = companyDatabase;
    database.Attach(params);
    kis::fb::ScriptRunner(database).Run(QString::fromUtf8(text.readAll()));
}

bool EnsureDemoDatabases(const DemoSetup& setup)
{
    const QDir folder(setup.DataFolder);
    // The databases are their owner's: a folder shared with a group on purpose stays so.
    MakePrivateFolder(setup.DataFolder);
    const QString settings = folder.filePath(SettingsFile);
    if (QFileInfo::exists(settings))
        return true;
    const QString company = folder.filePath(CompanyDatabase + QStringLiteral(".fdb"));
    const kis::fb::UpdateArchive archive(setup.UpdateArchive);
    kis::fb::ConnectionParams params;
    try {
        params.Database = company;
        if (!QFileInfo::exists(company))
            kis::fb::DatabaseBuilder(archive, kis::fb::DatabaseKind::Base).Create(params);
        RestrictFileAccess(company);
        Run(company,
            QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) "
                           "VALUES (NEXT VALUE FOR G_GLO_OSOBY, :PRIJMENI, :JMENO, :USER_NAME)"),
            {QStringLiteral("Správce"), QStringLiteral("Jan"), setup.Administrator});
        LoadSampleData(company, setup.SampleData);
        params.Database = settings;
        kis::fb::DatabaseBuilder(archive, kis::fb::DatabaseKind::Settings).Create(params);
        RestrictFileAccess(settings);
        Run(settings,
            QStringLiteral("INSERT INTO COMPANY (ID, NAME, SHORT_NAME) VALUES (1, :NAME, :SHORT_NAME)"),
            {QStringLiteral("Ukázková firma s.r.o."), QStringLiteral("Ukázka")});
        Run(settings,
            QStringLiteral("INSERT INTO COMPANY_DATABASE (ID, ID_COMPANY, NAME, DESCRIPTION) VALUES (1, 1, "
                           ":NAME, :DESCRIPTION)"),
            {CompanyDatabase, QStringLiteral("Ukázková data")});
    } catch (...) {
        // The settings database appears last; without it the next start tries again.
        QFile::remove(settings);
        QFile::remove(company);
        throw;
    }
    return true;
}

} // namespace kestrovan
