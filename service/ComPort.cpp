#include "ComPort.h"

#include "RawDataFile.h"
#include "SerialPort.h"
#include "SystemService.h"

#include <QDir>

namespace isservice {

TComPortReaderThread::TComPortReaderThread(TISService* service)
    : TISServiceThread(service),
      m_receiver([this](const std::exception& error) { Log(QStringLiteral("Nelze uložit přijatá data do souboru"), error); })
{
    const QString folder = service ? service->RawDataFolder() : QString();
    if (!folder.isEmpty() && QDir().mkpath(folder))
        m_folder = folder;
    else
        Log(QStringLiteral("Nelze vytvořit adresář pro výstupní data ze sériového portu"));
    Log(QStringLiteral("Vytvořeno vlákno pro pro náčítání dat ze sériového portu"));
}

TComPortReaderThread::~TComPortReaderThread()
{
    Terminate();
    wait();
    {
        const QMutexLocker lock(&m_subscriberLock);
        m_subscribers.clear();
    }
    // Nothing is taken any more; what the ports still hold stays in the system's buffers.
    m_receiver.Stop();
    const QMutexLocker lock(&m_portLock);
    while (!m_ports.empty())
        RemovePort(m_ports.size() - 1);
}

void TComPortReaderThread::Subscribe(TNotification notification)
{
    const QMutexLocker lock(&m_subscriberLock);
    m_subscribers.push_back(std::move(notification));
}

void TComPortReaderThread::AddPort(std::unique_ptr<TComPort> port)
{
    const QMutexLocker lock(&m_portLock);
    for (std::size_t i = 0; i < m_ports.size(); ++i) {
        if (m_ports[i]->Settings().Port.compare(port->Settings().Port, Qt::CaseInsensitive) != 0)
            continue;
        if (m_ports[i]->Settings().SameSetup(port->Settings()))
            return;
        RemovePort(i);
        break;
    }
    m_ports.push_back(std::move(port));
}

void TComPortReaderThread::RemovePort(std::size_t index)
{
    TComPort& port = *m_ports.at(index);
    if (port.ReceiverId != 0)
        m_receiver.Remove(port.ReceiverId);
    try {
        port.Close();
    } catch (const std::exception& error) {
        Log(QStringLiteral("Nelze uzavřít spojení se sériovým portem"), error);
    }
    m_ports.erase(m_ports.begin() + qsizetype(index));
}

TFileBuffer& TComPortReaderThread::BufferOf(const QString& path)
{
    const QMutexLocker lock(&m_bufferLock);
    for (const std::unique_ptr<TFileBuffer>& buffer : m_buffers) {
        if (buffer->File.Path() == path)
            return *buffer;
    }
    auto buffer = std::make_unique<TFileBuffer>(path);
    buffer->File.Open();
    if (buffer->File.CompleteLength() > 0) {
        buffer->LineEnd = true;
        buffer->Grown = true;
    }
    m_buffers.push_back(std::move(buffer));
    return *m_buffers.back();
}

void TComPortReaderThread::OpenPorts()
{
    const QMutexLocker lock(&m_portLock);
    QString deviceFolder;
    bool folderRead = false;
    for (std::size_t i = 0; i < m_ports.size();) {
        TComPort& port = *m_ports[i];
        // A port that failed or went away is opened again.
        if (port.IsOpen() && m_receiver.Broken(port.ReceiverId)) {
            m_receiver.Remove(port.ReceiverId);
            port.Close();
        }
        if (port.IsOpen()) {
            ++i;
            continue;
        }
        if (!folderRead) {
            deviceFolder = ReadConfigString(QStringLiteral("serial"), QStringLiteral("devices"));
            folderRead = true;
        }
        try {
            TFileBuffer& buffer =
                BufferOf(QDir(m_folder).filePath(port.Settings().ObjectName + QStringLiteral(".dat")));
            port.Open(DevicePath(port.Settings().Port, deviceFolder));
            port.ReceiverId = m_receiver.Add(port.Handle(), buffer);
            ++i;
        } catch (const std::exception& error) {
            Log(QStringLiteral("Nelze otevřít sériový port (%1) pro čtení").arg(port.Settings().Port), error);
            m_ports.erase(m_ports.begin() + qsizetype(i));
        }
    }
}

void TComPortReaderThread::FlushBuffers()
{
    struct TGrown
    {
        bool LineComplete;
        QString FileName;
        qint64 CompleteLength;
    };
    {
        // What has come stays announced until somebody listens.
        const QMutexLocker lock(&m_subscriberLock);
        if (m_subscribers.empty())
            return;
    }
    std::vector<TGrown> grown;
    {
        const QMutexLocker lock(&m_bufferLock);
        for (const std::unique_ptr<TFileBuffer>& buffer : m_buffers) {
            if (!buffer->Grown.exchange(false, std::memory_order_acq_rel))
                continue;
            const bool lineComplete = buffer->LineEnd.exchange(false, std::memory_order_acq_rel);
            grown.push_back({lineComplete, buffer->File.Path(), buffer->File.CompleteLength()});
        }
    }
    for (const TGrown& file : grown)
        Notify(file.LineComplete, file.FileName, file.CompleteLength);
}

void TComPortReaderThread::Notify(bool lineComplete, const QString& fileName, qint64 completeLength)
{
    std::vector<TNotification> subscribers;
    {
        const QMutexLocker lock(&m_subscriberLock);
        subscribers = m_subscribers;
    }
    for (const TNotification& notify : subscribers)
        notify(lineComplete, fileName, completeLength);
}

void TComPortReaderThread::run()
{
    m_receiver.start();
    while (!Terminated()) {
        if (!Sleep(250))
            break;
        if (!m_folder.isEmpty()) {
            OpenPorts();
            FlushBuffers();
        }
        Sleep(250);
    }
}

} // namespace isservice
