/*
 * Keeps the map from source to database across runs. BeginRun() opens a run, Reached() frees
 * dropped sources before Claim() hands them out, and EndRun() removes databases no longer served.
 */
#include "SourceOwners.h"

namespace isservice {

void TSourceOwners::BeginRun()
{
    m_reported = std::move(m_leftOut);
    // A moved-from set has no guaranteed content, so it is emptied explicitly.
    m_leftOut.clear();
}

void TSourceOwners::Reached(const QString& database, const std::set<QString>& sources)
{
    std::erase_if(m_owners, [&](const auto& owner) {
        return owner.second == database && !sources.contains(owner.first);
    });
}

void TSourceOwners::EndRun(const std::set<QString>& listed, bool listedAll)
{
    if (!listedAll)
        return;
    std::erase_if(m_owners, [&](const auto& owner) { return !listed.contains(owner.second); });
}

std::optional<QString> TSourceOwners::Owner(const QString& source) const
{
    const auto owner = m_owners.find(source);
    if (owner == m_owners.end())
        return std::nullopt;
    return owner->second;
}

} // namespace isservice
