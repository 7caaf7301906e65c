/*
 * Runs the reader's rounds: each opens the ports that need it, tells subscribers which raw data
 * files grew, then rotates the files that are due. Other threads only queue ports and subscribers
 * under locks, while the rounds do the work on the reader's own thread. Received data goes from
 * the receiver into a TFileBuffer, whose Grown and LineEnd flags carry the news to the next round.
 * Without an output folder the rounds do nothing.
 */
#include "ComPort.h"

#include "RawDataFile.h"
#include "SerialPort.h"
#include "SystemService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>

namespace isservice {

namespace {

constexpr int Cycle = 500; // milliseconds

} // namespace

TComPortReaderThread::TComPortReaderThread(TISService* service)
    : TISServiceThread(service), m_receiver(
                                     [this](const std::exception& error) {
                                         Log(QStringLiteral("Nelze uložit přijatá data do souboru"), error);
                                     },
                                     [this] { Wake(); })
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
    // The thread must have ended before the members that run uses are destroyed.
    Terminate();
    wait();
}

void TComPortReaderThread::Subscribe(TNotification notification)
{
    const QMutexLocker lock(&m_subscriberLock);
    m_subscribers.push_back(std::move(notification));
}

void TComPortReaderThread::AddPort(std::unique_ptr<TComPort> port)
{
    {
        const QMutexLocker lock(&m_portLock);
        m_offered.push_back(std::move(port));
    }
    Wake();
}

// The caller holds the port lock. Names are compared without case, so an offered "com3" meets a
// held "COM3": with the same setup the offer is dropped by the final clear, otherwise the held
// port is closed and removed before the new one joins the list, to be opened later in the same
// round.
void TComPortReaderThread::TakeOfferedPorts()
{
    for (std::unique_ptr<TComPort>& port : m_offered) {
        const auto held =
            std::find_if(m_ports.begin(), m_ports.end(), [&](const std::unique_ptr<TComPort>& p) {
                return p->Settings().Port.compare(port->Settings().Port, Qt::CaseInsensitive) == 0;
            });
        if (held != m_ports.end()) {
            if ((*held)->Settings().SameSetup(port->Settings()))
                continue;
            RemovePort(std::size_t(held - m_ports.begin()));
        }
        m_ports.push_back(std::move(port));
    }
    m_offered.clear();
}

// The receiver gives up the port before its handle is closed. A failed close is only logged and
// the port is erased all the same, which lets CloseAllPorts count on the list shrinking with each
// call.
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
    // If opening throws, the buffer has not joined the list yet, so a later call for the path
    // starts afresh. Buffers are held by pointer because the receiver is given a reference, which
    // must stay valid when the vector grows.
    buffer->File.Open();
    if (buffer->File.Extent().CompleteEnd > 0) {
        buffer->LineEnd = true;
        buffer->Grown = true;
    }
    m_buffers.push_back(std::move(buffer));
    return *m_buffers.back();
}

void TComPortReaderThread::OpenPorts()
{
    const QMutexLocker lock(&m_portLock);
    TakeOfferedPorts();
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
        // The setting is read at most once a round, and only when some port has to be opened.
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
            // Erasing moves the next port to this index, so i is not advanced. The other ports
            // still get their turn.
            m_ports.erase(m_ports.begin() + qsizetype(i));
        }
    }
}

// Takes the news of each file under the buffer lock but notifies after releasing it, so a slow
// subscriber does not block that lock. Without subscribers it returns before touching the flags,
// which keeps the news for a later round.
void TComPortReaderThread::FlushBuffers()
{
    struct TGrown
    {
        bool LineComplete;
        TRawDataExtent Extent;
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
            // The flag is cleared before the extent is read: growth flagged in between is
            // announced again next round rather than lost.
            if (!buffer->Grown.exchange(false, std::memory_order_acq_rel))
                continue;
            const bool lineComplete = buffer->LineEnd.exchange(false, std::memory_order_acq_rel);
            grown.push_back({lineComplete, buffer->File.Extent()});
        }
    }
    for (const TGrown& file : grown)
        Notify(file.LineComplete, file.Extent);
}

void TComPortReaderThread::RotateFiles()
{
    // The rule is read again once a minute: a changed ini file counts without a restart.
    if (!m_rotationRead.isValid() || m_rotationRead.elapsed() > 60000) {
        m_rotation = RotationRule();
        m_rotationRead.restart();
    }
    const QDate today = QDate::currentDate();
    const QMutexLocker lock(&m_bufferLock);
    for (const std::unique_ptr<TFileBuffer>& buffer : m_buffers) {
        // Caught for each file, so that one failed rotation does not keep the others from theirs.
        try {
            buffer->File.RotateIfDue(m_rotation, today);
        } catch (const std::exception& error) {
            Log(QStringLiteral("Nelze uložit přijatá data do souboru"), error);
        }
    }
}

// A size that is missing, negative or not a plain number keeps the default of TRawDataRotation: "
// 1048576 " is accepted after trimming, "10 MB" is not. Daily rotation is switched off by "0"
// alone; an empty or any other value leaves it on.
TRawDataRotation TComPortReaderThread::RotationRule() const
{
    TRawDataRotation rule;
    bool number = false;
    const qint64 size = ReadConfigString(QStringLiteral("serial"), QStringLiteral("rotate_size"))
                            .trimmed()
                            .toLongLong(&number);
    if (number && size >= 0)
        rule.MaxSize = size;
    rule.Daily = ReadConfigString(QStringLiteral("serial"), QStringLiteral("rotate_daily")).trimmed() !=
                 QLatin1String("0");
    return rule;
}

// Calls a copy of the list with the lock released, so a subscriber may itself call Subscribe
// without a deadlock; the newcomer is first called at the next notification.
void TComPortReaderThread::Notify(bool lineComplete, const TRawDataExtent& extent)
{
    std::vector<TNotification> subscribers;
    {
        const QMutexLocker lock(&m_subscriberLock);
        subscribers = m_subscribers;
    }
    for (const TNotification& notify : subscribers)
        notify(lineComplete, extent);
}

void TComPortReaderThread::CloseAllPorts()
{
    // Nothing is taken any more; what the ports still send waits in the system's buffers.
    m_receiver.Stop();
    const QMutexLocker lock(&m_portLock);
    while (!m_ports.empty())
        RemovePort(m_ports.size() - 1);
    m_offered.clear();
}

void TComPortReaderThread::run()
{
    m_receiver.start();
    QElapsedTimer sinceRound;
    while (!Terminated()) {
        // A round about every half second, at once when a line end comes or a port is offered
        // after a quiet while, but never more often.
        if (!Sleep(Cycle, true))
            break;
        // Waits out the rest of the cycle after an early wake: 120 ms after the last round began,
        // this sleeps another 380 ms. The first pass has no earlier round to keep a distance from,
        // as the timer is not valid yet.
        if (sinceRound.isValid() && sinceRound.elapsed() < Cycle && !Sleep(int(Cycle - sinceRound.elapsed())))
            break;
        sinceRound.restart();
        if (!m_folder.isEmpty()) {
            // The order matters: files opened in this round can be announced in it, and growth is
            // announced before a rotation may touch the file.
            OpenPorts();
            FlushBuffers();
            RotateFiles();
        }
        // A closed port leaves its notifier to be deleted by the thread's event loop, which this
        // thread does not run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    {
        // Growth since the last round is not announced any more; BufferOf announces files with
        // complete lines when they are first opened after the next start.
        const QMutexLocker lock(&m_subscriberLock);
        m_subscribers.clear();
    }
    CloseAllPorts();
}

} // namespace isservice
