/*
 * Waits for bytes on a changing set of port descriptors and moves them into the buffers' files.
 * run() copies the list of channels under the lock, polls without it, then locks again and passes
 * each ready channel to Take(), which raises the buffer's flags. Add(), Remove() and Stop() first
 * change the shared state and then write to an eventfd held in the first poll slot, so that a wait
 * without a timeout notices them.
 */
#include "SerialReceiver.h"

#include "RawDataFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace isservice {

TSerialReceiver::TSerialReceiver(TFileFailure onFileFailure, std::function<void()> onLineEnd)
    : m_onFileFailure(std::move(onFileFailure)), m_onLineEnd(std::move(onLineEnd)),
      m_wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{
    if (m_wake < 0)
        throw std::runtime_error("eventfd");
}

TSerialReceiver::~TSerialReceiver()
{
    Stop();
    ::close(m_wake);
}

void TSerialReceiver::Stop()
{
    // Set before the wake-up: the other way round, the thread could wake, still see false and go
    // back into a wait that nothing ends.
    m_stop = true;
    Wake();
    wait();
}

void TSerialReceiver::Wake()
{
    const std::uint64_t one = 1;
    if (::write(m_wake, &one, sizeof one) < 0) {
        // The counter is full: the thread wakes anyway.
    }
}

quint64 TSerialReceiver::Add(int port, TFileBuffer& buffer)
{
    quint64 id = 0;
    {
        const QMutexLocker lock(&m_lock);
        // Counting starts at 1, so 0 stays free to mean no port.
        id = ++m_lastId;
        m_channels.push_back({id, port, &buffer, false});
    }
    Wake();
    return id;
}

void TSerialReceiver::Remove(quint64 id)
{
    {
        const QMutexLocker lock(&m_lock);
        std::erase_if(m_channels, [id](const TChannel& channel) { return channel.Id == id; });
    }
    Wake();
}

bool TSerialReceiver::Broken(quint64 id) const
{
    const QMutexLocker lock(&m_lock);
    const auto channel =
        std::find_if(m_channels.begin(), m_channels.end(), [id](const TChannel& c) { return c.Id == id; });
    // An unknown or removed number counts as broken.
    return channel == m_channels.end() || channel->Broken;
}

// Runs with m_lock held by run(), and so do both callbacks: one that called Add(), Remove() or
// Broken() would deadlock, as QMutex is not recursive.
void TSerialReceiver::Take(TChannel& channel)
{
    bool lineEnd = false;
    qint64 taken = 0;
    try {
        taken = channel.Buffer->File.TakeFrom(channel.Port, lineEnd);
    } catch (const std::exception& error) {
        channel.Broken = true;
        m_onFileFailure(error);
        return;
    }
    if (taken < 0) {
        channel.Broken = true;
        return;
    }
    if (taken == 0)
        return;
    // The reader tests Grown first: the line end must be there when it sees the growth.
    if (lineEnd)
        channel.Buffer->LineEnd.store(true, std::memory_order_release);
    channel.Buffer->Grown.store(true, std::memory_order_release);
    if (lineEnd)
        m_onLineEnd();
}

void TSerialReceiver::run()
{
    std::vector<pollfd> polled;
    std::vector<quint64> ids;
    while (!m_stop) {
        polled.assign(1, pollfd{m_wake, POLLIN, 0});
        // Runs parallel to polled: slot 0 is the eventfd, and ids[i] names the channel behind
        // polled[i].
        ids.assign(1, 0);
        {
            const QMutexLocker lock(&m_lock);
            for (const TChannel& channel : m_channels) {
                if (!channel.Broken) {
                    polled.push_back({channel.Port, POLLIN, 0});
                    ids.push_back(channel.Id);
                }
            }
        }
        if (::poll(polled.data(), polled.size(), -1) < 0 && errno != EINTR)
            break;
        if (polled.front().revents & POLLIN) {
            std::uint64_t count = 0;
            // Reading resets the counter, however many wake-ups it gathered; left unread, it would
            // make every later poll return at once.
            if (::read(m_wake, &count, sizeof count) < 0) {
                // Nothing to clear.
            }
        }
        const QMutexLocker lock(&m_lock);
        for (std::size_t i = 1; i < polled.size(); ++i) {
            if (!(polled[i].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)))
                continue;
            // A port removed meanwhile is not touched: its descriptor may be closed or reused.
            const auto channel = std::find_if(m_channels.begin(), m_channels.end(),
                                              [&](const TChannel& c) { return c.Id == ids[i]; });
            if (channel != m_channels.end() && !channel->Broken)
                Take(*channel);
        }
    }
}

} // namespace isservice
