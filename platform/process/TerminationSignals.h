#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class QSocketNotifier;

namespace kis::process {

// Ends a program's event loop cleanly on SIGTERM and SIGINT. The embedded database engine catches both
// itself and shuts down under a program that goes on running; an asynchronous handler of our
// own makes the engine hang when it later closes a database. So both signals stay blocked in
// every thread, and the main thread reads them from a signalfd.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    // Blocks the signals in the calling thread, and so in every thread started from it later:
    // call it first in main, before anything can start a thread.
    static void Block();

    TerminationSignals();
    ~TerminationSignals() override;

    // The signal that asked the program to end; 0 while none did.
    int Received() const { return m_received; }

private:
    void Read();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    // Ends every event loop that runs after the signal: a loop started later (a question on the
    // way out, the main loop after the start) would otherwise never hear of it.
    QTimer m_quit;
    int m_received = 0;
};

} // namespace kis::process
