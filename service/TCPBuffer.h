#pragma once

#include "ISServiceThread.h"

namespace isservice {

// The thread of PBXs that print over TCP/IP (TYP_KOMUNIKACE 1): it prepares the raw data folder
// and waits; nothing is read over TCP/IP.
class TTCPBufferReaderThread : public TISServiceThread
{
public:
    explicit TTCPBufferReaderThread(TISService* service);
    ~TTCPBufferReaderThread() override;

protected:
    void run() override;
};

} // namespace isservice
