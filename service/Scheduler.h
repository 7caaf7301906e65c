#pragma once

#include "ISServiceThread.h"
#include "ServiceDatabases.h"

namespace isservice {

// The scheduler: every five minutes it imports the calls of every PBX that keeps them in a
// database of its own (TYP_KOMUNIKACE 2) into the company databases it serves.
class TSchedulerThread : public TISServiceThread
{
public:
    explicit TSchedulerThread(TISService* service);
    ~TSchedulerThread() override;

protected:
    void run() override;

private:
    void RunDatabaseImports();

    TDatabaseList m_databases;
};

} // namespace isservice
