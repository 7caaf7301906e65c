/*
 * Turns SIGTERM and SIGINT into ordinary events of the Qt loop. Block must run first, since a
 * signalfd delivers only signals that are blocked; the notifier then calls Read, which ends the
 * running loop and starts a timer that ends later ones.
 */
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>

#include <sys/signalfd.h>
#include <unistd.h>

namespace kis::process {

namespace {

sigset_t TerminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void TerminationSignals::Block()
{
    const sigset_t set = TerminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals()
{
    const sigset_t set = TerminationSet();
    m_fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &TerminationSignals::Read);
    }
    m_quit.setInterval(0);
    connect(&m_quit, &QTimer::timeout, this, [] { QCoreApplication::exit(0); });
}

TerminationSignals::~TerminationSignals()
{
    // The notifier goes first, so that it never watches a closed descriptor.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

void TerminationSignals::Read()
{
    signalfd_siginfo info{};
    // Empties the non-blocking descriptor; the first signal is the one remembered.
    while (::read(m_fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        if (m_received == 0)
            m_received = static_cast<int>(info.ssi_signo);
    }
    if (m_received != 0 && !m_quit.isActive()) {
        QCoreApplication::exit(0);
        m_quit.start();
    }
}

} // namespace kis::process
