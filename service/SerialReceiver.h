#pragma once

#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <vector>

namespace isservice {

struct TFileBuffer;

// Takes what the open serial ports receive into their raw data files, on a thread of its own: no
// import, database or file work of the reader ever holds up the reception. The reader hands it the
// descriptor of each port it opens and takes it back before it closes the port.
class TSerialReceiver : public QThread
{
public:
    // Told (on the receiver's thread) when a raw data file cannot grow; the port then rests until
    // the reader opens it again.
    using TFileFailure = std::function<void(const std::exception& error)>;

    // `onLineEnd` is told (on the receiver's thread) whenever a line end came into a file.
    TSerialReceiver(TFileFailure onFileFailure, std::function<void()> onLineEnd);
    ~TSerialReceiver() override;

    // Starts taking from the port into the buffer; the number names it for Remove and Broken.
    quint64 Add(int port, TFileBuffer& buffer);
    // Stops taking from the port; once this returns, the receiver no longer touches it.
    void Remove(quint64 id);
    // True when the port failed or went away, or its file could not grow: nothing is taken from it
    // until it is removed and opened again.
    bool Broken(quint64 id) const;
    // Ends the thread and waits for it.
    void Stop();

protected:
    void run() override;

private:
    struct TChannel
    {
        quint64 Id = 0;
        int Port = -1;
        TFileBuffer* Buffer = nullptr;
        bool Broken = false;
    };
    void Wake();
    void Take(TChannel& channel);

    TFileFailure m_onFileFailure;
    std::function<void()> m_onLineEnd;
    int m_wake = -1; // an eventfd that ends the wait for the ports
    std::atomic<bool> m_stop{false};
    mutable QMutex m_lock; // guards the channels; held while a port is read
    std::vector<TChannel> m_channels;
    quint64 m_lastId = 0;
};

} // namespace isservice
