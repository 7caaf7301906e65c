#include "NewInstallation.h"

#include "appframe/runtime/ac_Utils.h"

#include "fb/DatabaseBuilder.h"
#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"
#include "fb/UpdateArchive.h"

#include <QDir>

#include <memory>

namespace kestrovan {

namespace {

namespace fb = kis::fb;

const QString SettingsFile = QStringLiteral("Settings.fdb");

int Count(fb::Attachment& database, const QString& sql)
{
    fb::Transaction transaction(database, {QStringLiteral("read"), QStringLiteral("read_committed")});
    transaction.Start();
    fb::Statement count(database, transaction, sql);
    count.Execute();
    return count.Fetch() ? count.Value(0).AsInt() : 0;
}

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

// How far a settings database got: built to its end when it knows its version.
enum class SettingsContent
{
    Missing,
    Partial,
    Whole
};

SettingsContent ReadSettingsContent(const fb::ConnectionParams& params)
{
    const std::unique_ptr<fb::Attachment> settings = AttachIfThere(params);
    if (!settings)
        return SettingsContent::Missing;
    if (Count(*settings, QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME IN "
                                        "('P_DB_VERSION_READ', 'PCOMPANY_DATABASE_READ')")) < 2 ||
        Count(*settings, QStringLiteral("SELECT COUNT(*) FROM P_DB_VERSION_READ")) == 0)
        return SettingsContent::Partial;
    return SettingsContent::Whole;
}

void DropIfThere(const fb::ConnectionParams& params)
{
    if (const std::unique_ptr<fb::Attachment> database = AttachIfThere(params))
        database->Drop();
}

// The settings database made anew unless a whole one is there; what this call made goes again when
// it fails.
void MakeSettingsDatabase(const QString& updateArchive, const fb::ConnectionParams& settings,
                          const std::function<void(const QString&)>& announce)
{
    if (ReadSettingsContent(settings) == SettingsContent::Whole)
        return;
    if (announce)
        announce(QStringLiteral("Vytvářím databázi nastavení.."));
    const fb::UpdateArchive archive(updateArchive);
    DropIfThere(settings);
    try {
        fb::DatabaseBuilder builder(archive, fb::DatabaseKind::Settings);
        if (announce)
            builder.OnFolder = [&announce](const QString& folder) {
                announce(QStringLiteral("Zapisuji verzi %1 databáze nastavení..").arg(folder));
            };
        builder.Create(settings);
        if (fb::Attachment::IsEmbedded(settings.Database))
            RestrictFileAccess(settings.Database);
    } catch (...) {
        try {
            DropIfThere(settings);
        } catch (const std::exception&) {
            // Left to the next start, which makes it anew; the error that ended this one counts.
        }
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

void EnsureSettingsDatabase(const QString& dataFolder, const QString& updateArchive)
{
    // The databases are their owner's: a folder shared with a group on purpose stays so.
    MakePrivateFolder(dataFolder);
    fb::ConnectionParams settings;
    settings.Database = QDir(dataFolder).filePath(SettingsFile);
    try {
        if (ReadSettingsContent(settings) == SettingsContent::Whole)
            return;
    } catch (const fb::Error&) {
        return; // a settings database that cannot be read: the connection says why
    }
    MakeSettingsDatabase(updateArchive, settings, {});
}

TServerDatabases ServerDatabasesState(const ServerLogin& login, const QString& settingsName)
{
    fb::ConnectionParams params = LoginParams(login, settingsName);
    params.Role = QStringLiteral("USERS");
    try {
        switch (ReadSettingsContent(params)) {
        case SettingsContent::Missing:
            return TServerDatabases::SettingsMissing;
        case SettingsContent::Partial:
            return TServerDatabases::SettingsUnfinished;
        case SettingsContent::Whole:
            break;
        }
    } catch (const std::exception&) {
        // A refused login or read: the connection says why.
    }
    return TServerDatabases::Ready;
}

void CreateServerSettingsDatabase(const QString& updateArchive, const ServerLogin& login,
                                  const QString& settingsName,
                                  const std::function<void(const QString&)>& announce)
{
    MakeSettingsDatabase(updateArchive, LoginParams(login, settingsName), announce);
}

} // namespace kestrovan
