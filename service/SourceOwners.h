#pragma once

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <utility>

namespace isservice {

// Which company database a source of calls (a serial port, a PBX's own database) feeds. A source
// read into two databases would hand one firm the calls of another, so it feeds one: the first
// database of the worker's list that claims it keeps it for as long as it names it, also while it
// is out of reach; a database that names a source another one keeps is left out of it, and the log
// hears that once, when it happens anew. A source passes on when its database, reached, names it
// no more, or is no longer among the databases the worker serves.
class TSourceOwners
{
public:
    // A run of the worker's period starts: what was reported in the previous run is remembered.
    void BeginRun();
    // `database` was reached and names `sources`: the sources it kept and names no more are free.
    void Reached(const QString& database, const std::set<QString>& sources);
    // True when `database` feeds the source: it kept it, or claims it now as nobody keeps it.
    // Otherwise `leftOut` hears the database that keeps it, unless this database was left out of
    // the source in the previous run as well.
    template <class LeftOut> bool Claim(const QString& source, const QString& database, LeftOut leftOut)
    {
        const auto [owner, claimed] = m_owners.try_emplace(source, database);
        if (claimed || owner->second == database)
            return true;
        std::pair<QString, QString> key(source, database);
        if (!m_reported.contains(key))
            leftOut(owner->second);
        m_leftOut.insert(std::move(key));
        return false;
    }
    // The run ends: `listed` names every database the worker serves, reached or not; a database not
    // among them frees its sources, unless `listedAll` says a settings database could not be read.
    void EndRun(const std::set<QString>& listed, bool listedAll);
    // The database the source feeds, when one keeps it.
    std::optional<QString> Owner(const QString& source) const;

private:
    std::map<QString, QString> m_owners;
    std::set<std::pair<QString, QString>> m_leftOut;
    std::set<std::pair<QString, QString>> m_reported;
};

} // namespace isservice
