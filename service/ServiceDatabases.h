#pragma once

#include "fb/Attachment.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace isservice {

class TISServiceThread;

// The transactions of the workers: one that only reads, and one of an import or a change as the
// database components start them by default.
const QStringList& ReadTransactionParams();
const QStringList& WriteTransactionParams();

struct TPbxRow
{
    int Id = 0;
    QString Name;
};

// The PBXs of a connected company database that `condition` picks: a condition on the columns of
// the PBX register's read procedure, with the parameter :VALUE when it names one.
std::vector<TPbxRow> PbxRows(kis::fb::Attachment& database, const QString& condition,
                             const std::optional<QString>& value = std::nullopt);

// A database of a worker's list: connected only while it is used.
struct TServiceDatabase
{
    explicit TServiceDatabase(kis::fb::ConnectionParams params) : Params(std::move(params)) {}

    void Connect()
    {
        if (!Connection.IsConnected())
            Connection.Attach(Params);
    }

    kis::fb::ConnectionParams Params;
    kis::fb::Attachment Connection;
};

// The name of a company database that a settings database lists by `name` (its path on the
// settings database's server): the settings database's server part (up to its first colon) and the
// path; nullopt when nothing follows that colon. A settings database opened by the embedded engine
// lists files: an absolute path stands, a relative one is taken in the settings database's folder,
// and a bare name gets ".fdb" as the desktop program gives it.
std::optional<QString> CompanyDatabaseName(const QString& settingsName, const QString& name);

// The company databases a worker serves, found afresh at every run of its period: the settings
// databases its section names, expanded into the company databases they list, kept only where the
// telephony is (the table TEL_USTREDNY). Every failure is logged and drops only the database it
// concerns.
class TDatabaseList
{
public:
    explicit TDatabaseList(const TISServiceThread& owner) : m_owner(owner) {}
    ~TDatabaseList();
    TDatabaseList(const TDatabaseList&) = delete;
    TDatabaseList& operator=(const TDatabaseList&) = delete;

    // Closes every database; the list ends empty.
    void CloseDatabases();
    // One unconnected database per usable connection that the section's "inspect_connection" names.
    void OpenDatabases(const QString& section);
    // Replaces every settings database by the company databases it lists and keeps only those
    // with telephony; all are left disconnected.
    void ExtractBaseDatabases();
    // True when the connected database has the table.
    bool TableExists(TServiceDatabase& database, const QString& table) const;
    // Disconnects the database; a failure is logged.
    void Disconnect(TServiceDatabase& database) const;

    std::size_t Count() const { return m_entries.size(); }
    TServiceDatabase& At(std::size_t index) { return *m_entries.at(index); }
    void Remove(std::size_t index) { m_entries.erase(m_entries.begin() + qsizetype(index)); }
    // The names of the databases the last ExtractBaseDatabases found, out of reach ones included;
    // not all of them when a connection of the section could not be reached or a settings database
    // could not list its company databases.
    const std::set<QString>& Listed() const { return m_listed; }
    bool ListedAll() const { return m_listedAll; }

private:
    // The company databases a settings database lists, with its user, password and role.
    std::vector<std::unique_ptr<TServiceDatabase>> CompanyDatabases(TServiceDatabase& settings) const;

    const TISServiceThread& m_owner;
    std::vector<std::unique_ptr<TServiceDatabase>> m_entries;
    std::set<QString> m_listed;
    bool m_listedAll = true;
};

} // namespace isservice
