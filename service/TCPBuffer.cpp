/*
 * Makes sure the service's raw data folder exists when the thread is built, then sleeps a minute
 * at a time until Sleep returns false.
 */
#include "TCPBuffer.h"

#include "SystemService.h"

#include <QDir>

namespace isservice {

TTCPBufferReaderThread::TTCPBufferReaderThread(TISService* service) : TISServiceThread(service)
{
    if (!service || !QDir().mkpath(service->RawDataFolder()))
        Log(QStringLiteral("Nelze vytvořit adresář pro výstupní data z TCP/IP RS232 bufferu"));
    Log(QStringLiteral("Vytvořeno vlákno pro pro náčítání dat z TCP/IP RS232 bufferu"));
}

TTCPBufferReaderThread::~TTCPBufferReaderThread()
{
    // run() must have returned before the object goes.
    Terminate();
    wait();
}

void TTCPBufferReaderThread::run()
{
    while (Sleep(60000)) {
    }
}

} // namespace isservice
