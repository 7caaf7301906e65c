#pragma once

#include "ISServiceThread.h"
#include "RawDataFile.h"
#include "SerialReceiver.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace isservice {

class TComPort;

// The serial-port reader: holds the PBX ports that the PBX thread configures, opens them, has
// their data taken into one raw data file per port in ComPortRawData beside the program (a
// receiver thread does the taking, so nothing received waits in memory), and about twice a second
// tells its subscribers which files grew, whether a line end came, and how far the port's stream
// holds complete lines. Between its rounds it rotates the files that are due (ini section
// "serial": "rotate_size" in bytes, 0 for never, and "rotate_daily", 0 for never), so a rotation
// never meets an import.
class TComPortReaderThread : public TISServiceThread
{
public:
    using TNotification = std::function<void(bool lineComplete, const TRawDataExtent& extent)>;

    explicit TComPortReaderThread(TISService* service);
    ~TComPortReaderThread() override;

    // Adds a subscriber; there is no unsubscribing.
    void Subscribe(TNotification notification);
    // Takes over a configured, unopened port: at the reader's next cycle it replaces a held port
    // of the same name whose settings differ, and is dropped when a held one has the same settings.
    void AddPort(std::unique_ptr<TComPort> port);
    const QString& RawDataFolder() const { return m_folder; }

protected:
    void run() override;

private:
    // The ports are opened and closed on the reader's thread alone, where their objects live.
    void TakeOfferedPorts();
    void OpenPorts();
    void CloseAllPorts();
    void FlushBuffers();
    void RotateFiles();
    TRawDataRotation RotationRule() const;
    // The caller holds the port lock.
    void RemovePort(std::size_t index);
    // The buffer of a raw data file, opened at its first use. A file that holds complete lines
    // when the service starts is announced, so that what a stopped or killed service left
    // unimported is imported without waiting for the PBX's next line.
    TFileBuffer& BufferOf(const QString& path);
    void Notify(bool lineComplete, const TRawDataExtent& extent);

    QString m_folder;
    QMutex m_subscriberLock;
    std::vector<TNotification> m_subscribers;
    QMutex m_portLock; // guards the ports and the ports offered
    std::vector<std::unique_ptr<TComPort>> m_ports;
    std::vector<std::unique_ptr<TComPort>> m_offered;
    QMutex m_bufferLock; // guards the list of buffers; a buffer lives as long as the reader
    std::vector<std::unique_ptr<TFileBuffer>> m_buffers;
    TSerialReceiver m_receiver;
    TRawDataRotation m_rotation;
    QElapsedTimer m_rotationRead;
};

} // namespace isservice
