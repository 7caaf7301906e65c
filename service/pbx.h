#pragma once

#include "ISServiceThread.h"
#include "RawDataStream.h"
#include "ServiceDatabases.h"
#include "SourceOwners.h"

#include <QMutex>

namespace isservice {

// The PBX thread: every minute it mirrors the machine's serial ports into TEL_SERIOVE_PORTY of
// every company database it serves and hands the serial-port reader a port for every PBX that
// prints its calls to one; whenever a line end came into a port's raw data file, it imports the
// file into the company database the port feeds (TSourceOwners: one database per port).
class TPBXThread : public TISServiceThread
{
public:
    explicit TPBXThread(TISService* service);
    ~TPBXThread() override;

    // The reader's notification (on the reader's thread).
    void ComportNotification(bool lineComplete, const TRawDataExtent& extent);

protected:
    void run() override;

private:
    void PeriodicWork();
    void SubscribeNotifications();
    void SyncSerialPorts();
    void ListenPBXPorts();

    QMutex m_listLock; // guards the database list: the periodic work and an import never overlap
    TDatabaseList m_databases;
    TSourceOwners m_portOwners; // guarded by the list lock
    bool m_subscribed = false;
};

} // namespace isservice
