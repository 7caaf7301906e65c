#include "DemoDatabases.h"

#include "appframe/ac_CompanyDatabaseFile.h"
#include "appframe/ac_Utils.h"

#include "fb/DatabaseBuilder.h"
#include "fb/Error.h"
#include "fb/ScriptRunner.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/UpdateArchive.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace kestrovan {

namespace {

namespace fb = kis::fb;

const QString SettingsFile = QStringLiteral("Settings.fdb");
const QString CompanyDatabase = QStringLiteral("Demo");

void Run(const fb::ConnectionParams& params, const QString& sql, const std::vector<kis::Variant>& values)
{
    fb::Attachment database;
    database.Attach(params);
    fb::Transaction transaction(database);
    transaction.Start();
    fb::Statement statement(database, transaction, sql);
    for (std::size_t i = 0; i < values.size(); ++i)
        statement.SetParam(static_cast<int>(i), values[i]);
    statement.Execute();
    transaction.Commit();
}

int Count(fb::Attachment& database, const QString& sql)
{
    fb::Transaction transaction(database, {QStringLiteral("read"), QStringLiteral("read_committed")});
    transaction.Start();
    fb::Statement count(database, transaction, sql);
    count.Execute();
    return count.Fetch() ? count.Value(0).AsInt() : 0;
}

// How far a settings database got: built to its end when it knows its version, in use when it
// registers a company database.
enum class SettingsContent
{
    Missing,
    Partial,
    Whole
};

struct SettingsState
{
    SettingsContent Content = SettingsContent::Missing;
    int CompanyDatabases = 0;

    bool InUse() const { return Content == SettingsContent::Whole && CompanyDatabases > 0; }
};

// An attachment, none when there is no database of that name; throws the engine's other errors.
std::unique_ptr<fb::Attachment> AttachIfThere(const fb::ConnectionParams& params)
{
    auto database = std::make_unique<fb::Attachment>();
    try {
        database->Attach(params);
    } catch (const fb::Error& error) {
        if (error.IsMissingDatabase())
            return nullptr;
        throw;
    }
    return database;
}

SettingsState ReadSettingsState(const fb::ConnectionParams& params)
{
    const std::unique_ptr<fb::Attachment> attached = AttachIfThere(params);
    if (!attached)
        return {};
    fb::Attachment& settings = *attached;
    if (Count(settings, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME IN "
                                       "('P_DB_VERSION_READ', 'PCOMPANY_DATABASE_READ')")) < 2 ||
        Count(settings, QStringLiteral("SELECT COUNT(*) FROM P_DB_VERSION_READ")) == 0)
        return {SettingsContent::Partial};
    return {SettingsContent::Whole,
            Count(settings, QStringLiteral("SELECT COUNT(*) FROM PCOMPANY_DATABASE_READ(NULL, NULL)"))};
}

void DropIfThere(const fb::ConnectionParams& params)
{
    if (const std::unique_ptr<fb::Attachment> database = AttachIfThere(params))
        database->Drop();
}

// Drops a database this set-up made; a failure leaves it to the next set-up, the error that ended
// this one is what counts.
void DropMade(const fb::ConnectionParams& params) noexcept
{
    try {
        DropIfThere(params);
    } catch (const std::exception&) {
    }
}

// The administrator as a known person of the new company database, and its sample data.
void FillCompanyDatabase(const DemoSetup& setup, const QString& administrator,
                         const fb::ConnectionParams& company)
{
    Run(company,
        QStringLiteral("INSERT INTO GLO_OSOBY (ID, PRIJMENI, JMENO, USER_NAME) "
                       "VALUES (NEXT VALUE FOR G_GLO_OSOBY, :PRIJMENI, :JMENO, :USER_NAME)"),
        {QStringLiteral("Správce"), QStringLiteral("Jan"), administrator});
    LoadSampleData(company, setup.SampleData);
}

// The settings database's company and its company database, in one transaction: the last step,
// before which the next start finds the set-up unfinished.
void RegisterDemoCompany(const fb::ConnectionParams& settings)
{
    fb::Attachment database;
    database.Attach(settings);
    fb::Transaction transaction(database);
    transaction.Start();
    fb::Statement company(database, transaction,
                          QStringLiteral("EXECUTE PROCEDURE PCOMPANY_INSERT(:ANAME, :ASHORT_NAME)"));
    company.SetParam(QStringLiteral("ANAME"), QStringLiteral("Ukázková firma s.r.o."));
    company.SetParam(QStringLiteral("ASHORT_NAME"), QStringLiteral("Ukázka"));
    company.Execute();
    fb::Statement companyDatabase(
        database, transaction,
        QStringLiteral("EXECUTE PROCEDURE PCOMPANY_DATABASE_INSERT(:AID_COMPANY, :ANAME, :ADESCRIPTION, 1)"));
    companyDatabase.SetParam(QStringLiteral("AID_COMPANY"), company.Value(0));
    companyDatabase.SetParam(QStringLiteral("ANAME"), CompanyDatabase);
    companyDatabase.SetParam(QStringLiteral("ADESCRIPTION"), QStringLiteral("Ukázková data"));
    companyDatabase.Execute();
    transaction.Commit();
}

// A company database that an earlier set-up filled: its administrator is a person of it.
bool FilledBefore(const fb::ConnectionParams& company, const QString& administrator)
{
    const std::unique_ptr<fb::Attachment> database = AttachIfThere(company);
    if (!database)
        return false;
    try {
        fb::Transaction transaction(*database, {QStringLiteral("read"), QStringLiteral("read_committed")});
        transaction.Start();
        fb::Statement person(
            *database, transaction,
            QStringLiteral("SELECT 1 FROM GLO_OSOBY WHERE UPPER(USER_NAME) = UPPER(:USER_NAME)"));
        person.SetParam(QStringLiteral("USER_NAME"), administrator);
        person.Execute();
        return person.Fetch();
    } catch (const fb::Error&) {
        return false; // built only in part
    }
}

// The set-up on the settings database's engine or server, `companyFile` naming the company
// database there. It finishes what an earlier set-up cut short left: a company database that
// no settings database registers is kept when it was filled and made anew otherwise, a settings
// database that was not built to its end is made anew.
void SetUpDemoDatabases(const DemoSetup& setup, const fb::ConnectionParams& settings,
                        const QString& companyFile, const QString& administrator,
                        const std::function<void(const QString&)>& announce)
{
    const auto say = [&](const QString& text) {
        if (announce)
            announce(text);
    };
    const fb::UpdateArchive archive(setup.UpdateArchive);
    fb::ConnectionParams company = settings;
    company.Database = CompanyDatabaseConnectionString(settings.Database, companyFile);
    const bool companyMade = !FilledBefore(company, administrator);
    if (companyMade) {
        say(QStringLiteral("Vytvářím databázi firmy.."));
        DropIfThere(company);
        CreateCompanyDatabaseFile(settings, companyFile, setup.UpdateArchive);
    }
    bool settingsMade = false;
    try {
        if (companyMade) {
            say(QStringLiteral("Zapisuji ukázková data.."));
            FillCompanyDatabase(setup, administrator, company);
        }
        if (ReadSettingsState(settings).Content != SettingsContent::Whole) {
            say(QStringLiteral("Vytvářím databázi nastavení.."));
            DropIfThere(settings);
            fb::DatabaseBuilder(archive, fb::DatabaseKind::Settings).Create(settings);
            settingsMade = true;
            if (fb::Attachment::IsEmbedded(settings.Database))
                RestrictFileAccess(settings.Database);
        }
        say(QStringLiteral("Registruji databázi firmy.."));
        RegisterDemoCompany(settings);
    } catch (...) {
        if (settingsMade)
            DropMade(settings);
        if (companyMade)
            DropMade(company);
        throw;
    }
}

fb::ConnectionParams LoginParams(const ServerLogin& login, const QString& database)
{
    fb::ConnectionParams params;
    params.Database = fb::Attachment::ConnectionString(login.Server, login.Port, database);
    params.User = login.User;
    params.Password = login.Password;
    return params;
}

} // namespace

void LoadSampleData(const fb::ConnectionParams& companyDatabase, const QString& script)
{
    QFile text(script);
    if (!text.open(QIODevice::ReadOnly))
        throw fb::Error(QStringLiteral("Soubor ukázkových dat \"%1\" nelze přečíst: %2")
                            .arg(QDir::toNativeSeparators(script), text.errorString()));
    fb::Attachment database;
    database.Attach(companyDatabase);
    fb::ScriptRunner(database).Run(QString::fromUtf8(text.readAll()));
}

bool EnsureDemoDatabases(const DemoSetup& setup)
{
    const QDir folder(setup.DataFolder);
    // The databases are their owner's: a folder shared with a group on purpose stays so.
    MakePrivateFolder(setup.DataFolder);
    fb::ConnectionParams settings;
    settings.Database = folder.filePath(SettingsFile);
    try {
        // A whole settings database is the user's, with or without company databases.
        if (ReadSettingsState(settings).Content == SettingsContent::Whole)
            return true;
    } catch (const fb::Error&) {
        return true; // a settings database that cannot be read: the connection says why
    }
    SetUpDemoDatabases(setup, settings, folder.filePath(CompanyDatabase + QStringLiteral(".fdb")),
                       setup.Administrator, {});
    return true;
}

TServerDatabases ServerDatabasesState(const ServerLogin& login, const QString& settingsName)
{
    fb::ConnectionParams params = LoginParams(login, settingsName);
    params.Role = QStringLiteral("USERS");
    try {
        const SettingsState state = ReadSettingsState(params);
        if (state.Content == SettingsContent::Missing)
            return TServerDatabases::SettingsMissing;
        return state.InUse() ? TServerDatabases::Ready : TServerDatabases::SetUpUnfinished;
    } catch (const std::exception&) {
        return TServerDatabases::Ready; // a refused login or read: the connection says why
    }
}

void CreateServerDemoDatabases(const DemoSetup& setup, const ServerLogin& login, const QString& settingsName,
                               const std::function<void(const QString&)>& announce)
{
    SetUpDemoDatabases(setup, LoginParams(login, settingsName), CompanyDatabase, login.User, announce);
}

} // namespace kestrovan
