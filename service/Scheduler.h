#pragma once

#include "ISServiceThread.h"
#include "ServiceDatabases.h"
#include "SourceOwners.h"

namespace isservice {

// The scheduler: every five minutes it imports the calls of every PBX that keeps them in a
// database of its own (TYP_KOMUNIKACE 2) into the company databases it serves, each PBX database
// into one of them (TSourceOwners).
class TSchedulerThread : public TISServiceThread
{
public:
    explicit TSchedulerThread(TISService* service);
    ~TSchedulerThread() override;

protected:
    void run() override;

private:
    void RunDatabaseImports();
    // The imports of a connected company database's PBXs whose databases it is fed from.
    void ImportPbxDatabases(TServiceDatabase& database);

    TDatabaseList m_databases;
    TSourceOwners m_sources;
};

} // namespace isservice
