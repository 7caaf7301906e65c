/*
 * Builds a worker's list of company databases and holds the queries that this needs.
 * OpenDatabases() turns the configured connection names into unconnected entries;
 * ExtractBaseDatabases() then walks that list, connects to each entry, and keeps it, drops it or
 * replaces it by the databases it lists. Those are appended to the same list, so the same loop
 * tests them later. Entries are left disconnected, and failures go to the owner's log.
 */
#include "ServiceDatabases.h"

#include "ConnectionItems.h"
#include "ISServiceThread.h"

#include "fb/Error.h"
#include "fb/Statement.h"
#include "fb/SystemAccount.h"
#include "fb/Transaction.h"

#include <QDir>
#include <QFileInfo>

namespace isservice {

const QStringList& ReadTransactionParams()
{
    static const QStringList params = {QStringLiteral("read"), QStringLiteral("nowait"),
                                       QStringLiteral("read_committed"), QStringLiteral("rec_version")};
    return params;
}

const QStringList& WriteTransactionParams()
{
    static const QStringList params = {QStringLiteral("read"), QStringLiteral("write"),
                                       QStringLiteral("nowait"), QStringLiteral("read_committed"),
                                       QStringLiteral("rec_version")};
    return params;
}

// The condition becomes part of the SQL text, while the value is bound as a parameter; a caller
// that passes a value therefore needs :VALUE in its condition.
std::vector<TPbxRow> PbxRows(kis::fb::Attachment& database, const QString& condition,
                             const std::optional<QString>& value)
{
    kis::fb::Transaction transaction(database, ReadTransactionParams());
    transaction.Start();
    kis::fb::Statement statement(database, transaction,
                                 QStringLiteral("SELECT ID, NAZEV FROM P_TEL_USTREDNY_READ(NULL) WHERE ") +
                                     condition);
    if (value)
        statement.SetParam(QStringLiteral("VALUE"), *value);
    statement.Execute();
    std::vector<TPbxRow> rows;
    while (statement.Fetch()) {
        // A row without an ID is skipped; one without a name is kept with an empty name.
        if (!statement.IsNull(0))
            rows.push_back({statement.Value(0).AsInt(),
                            statement.IsNull(1) ? QString() : statement.Value(1).AsString()});
    }
    return rows;
}

std::optional<QString> CompanyDatabaseName(const QString& settingsName, const QString& name)
{
    if (!kis::fb::Attachment::IsEmbedded(settingsName)) {
        // "srv:/db/settings.fdb" with the name "/db/firm.fdb" gives "srv:/db/firm.fdb". Without a
        // colon the index is -1, left(0) is empty and the name stands alone.
        const qsizetype colon = settingsName.indexOf(u':');
        if (colon == settingsName.size() - 1)
            return std::nullopt;
        return settingsName.left(colon + 1) + name;
    }
    if (QFileInfo(name).isAbsolute())
        return name;
    // With the settings database /db/settings.fdb, "firm" becomes /db/firm.fdb, "sub/firm" becomes
    // /db/sub/firm without a suffix, and "Firm.FDB" stays as written in /db.
    const QDir folder = QFileInfo(settingsName).absoluteDir();
    if (name.contains(u'/') || name.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
        return folder.filePath(name);
    return folder.filePath(name + QStringLiteral(".fdb"));
}

TDatabaseList::~TDatabaseList()
{
    CloseDatabases();
}

void TDatabaseList::Disconnect(TServiceDatabase& database) const
{
    // Nothing derived from std::exception leaves here, so one failed detach does not keep
    // CloseDatabases(), which the destructor also calls, from reaching the remaining entries.
    try {
        database.Connection.Detach();
    } catch (const std::exception& error) {
        m_owner.Log(QStringLiteral("Nelze uzavřít spojení s databází"), error);
    }
}

void TDatabaseList::CloseDatabases()
{
    for (const std::unique_ptr<TServiceDatabase>& database : m_entries)
        Disconnect(*database);
    m_entries.clear();
}

void TDatabaseList::OpenDatabases(const QString& section)
{
    CloseDatabases();
    const QString names = m_owner.ReadConfigString(section, QStringLiteral("inspect_connection"));
    for (const QString& name : SplitItems(names)) {
        const std::optional<QString> value = m_owner.GetConnection(name);
        // A name without a usable value is passed over without a log line, and the rest of the
        // list still opens.
        if (!value)
            continue;
        try {
            const std::optional<TConnectionValue> connection = ParseConnection(*value, [this] {
                return kis::fb::SystemPassword([this](const QString& file) {
                    m_owner.Log(QStringLiteral("Soubor s heslem správce \"%1\" není přístupný jen jeho "
                                               "vlastníkovi, nepoužívám ho.")
                                    .arg(file));
                });
            });
            if (!connection)
                continue;
            kis::fb::ConnectionParams params;
            params.Database = connection->Database;
            params.User = connection->User;
            params.Password = connection->Password;
            // The company databases inherit this role, because CompanyDatabases() copies the
            // parameters of their settings database.
            params.Role = QStringLiteral("USERS");
            m_entries.push_back(std::make_unique<TServiceDatabase>(params));
        } catch (const std::exception& error) {
            m_owner.Log(QStringLiteral("Nelze založit databázový objekt"), error);
        }
    }
}

bool TDatabaseList::TableExists(TServiceDatabase& database, const QString& table) const
{
    if (!database.Connection.IsConnected())
        return false;
    try {
        kis::fb::Transaction transaction(database.Connection, ReadTransactionParams());
        transaction.Start();
        kis::fb::Statement statement(
            database.Connection, transaction,
            QStringLiteral(
                "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE UPPER(RDB$RELATION_NAME) = :NAME"));
        // Both sides are in upper case, so the case of the argument does not matter.
        statement.SetParam(0, table.toUpper());
        statement.Execute();
        return statement.Fetch();
    } catch (const std::exception& error) {
        m_owner.Log(QStringLiteral("Nepodařilo se ověřit existenci tabulky: ") + table, error);
        // A failed query gives the same answer as a missing table; only the log tells them apart.
        return false;
    }
}

std::vector<std::unique_ptr<TServiceDatabase>>
TDatabaseList::CompanyDatabases(TServiceDatabase& settings) const
{
    std::vector<std::unique_ptr<TServiceDatabase>> companies;
    kis::fb::Transaction transaction(settings.Connection, ReadTransactionParams());
    transaction.Start();
    kis::fb::Statement statement(settings.Connection, transaction,
                                 QStringLiteral("SELECT NAME FROM PCOMPANY_DATABASE_READ(NULL, NULL)"));
    statement.Execute();
    while (statement.Fetch()) {
        if (statement.IsNull(0))
            continue;
        const std::optional<QString> name =
            CompanyDatabaseName(settings.Params.Database, statement.Value(0).AsString().trimmed());
        if (!name)
            continue;
        // Only the database name differs from the settings database's parameters. Nothing is
        // connected here: ExtractBaseDatabases() does that when its loop gets to the new entry.
        kis::fb::ConnectionParams params = settings.Params;
        params.Database = *name;
        companies.push_back(std::make_unique<TServiceDatabase>(params));
    }
    return companies;
}

void TDatabaseList::ExtractBaseDatabases()
{
    m_listed.clear();
    m_listedAll = true;
    // The connections of the section come first, the company databases their settings databases
    // list after them.
    const std::size_t configured = m_entries.size();
    // The index points at the entry to test and moves on only when that entry stays; after an
    // erase the next one has slid into its place. The second counter counts the entries tested so
    // far. With S and A configured and S listing B and C, the list becomes A, B, C. B is then
    // tested at index 1, which is below the 2 configured, but the counter stands at 2 and shows
    // that B came from a settings database.
    std::size_t index = 0;
    std::size_t taken = 0;
    while (index < m_entries.size()) {
        // The entries are held by pointer, so this reference survives the vector growing, but it
        // ends with the erase of its entry: whatever needs the database has to come before that.
        TServiceDatabase& database = *m_entries[index];
        const bool listedByName = taken >= configured;
        ++taken;
        // Noted before the connection is tried, since a failure erases the entry and its name
        // would be lost.
        m_listed.insert(database.Params.Database);
        try {
            database.Connect();
            if (TableExists(database, QStringLiteral("COMPANY_DATABASE"))) {
                std::vector<std::unique_ptr<TServiceDatabase>> companies;
                try {
                    companies = CompanyDatabases(database);
                } catch (const std::exception& error) {
                    m_owner.Log(
                        QStringLiteral("ExtractBaseDatabases: Nepodařilo se připojit k databázi settings"),
                        error);
                    m_listedAll = false;
                    Disconnect(database);
                    ++index;
                    continue;
                }
                Disconnect(database);
                m_entries.erase(m_entries.begin() + qsizetype(index));
                for (std::unique_ptr<TServiceDatabase>& company : companies)
                    m_entries.push_back(std::move(company));
            } else if (TableExists(database, QStringLiteral("TEL_USTREDNY"))) {
                // The connection served only the test of the tables; whoever uses the entry later
                // connects it again.
                Disconnect(database);
                ++index;
            } else {
                Disconnect(database);
                m_entries.erase(m_entries.begin() + qsizetype(index));
            }
        } catch (const std::exception& error) {
            m_owner.Log(QStringLiteral("ExtractBaseDatabases: Nepodařilo se připojit k databázi"), error);
            // A connection of the section out of reach may be a settings database: what it lists is
            // unknown.
            if (!listedByName)
                m_listedAll = false;
            m_entries.erase(m_entries.begin() + qsizetype(index));
        }
    }
}

} // namespace isservice
