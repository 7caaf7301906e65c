/*
 * Starts socat to create two linked terminals and keeps the first one open for writing. The
 * constructor sets the ready flag only after socat runs, both links exist and the first end is in
 * raw mode; until then Write refuses. Write relies on the descriptor being non-blocking, so that a
 * full buffer returns control to WaitFor and its time limit.
 */
#include "SocatPair.h"

#include "TestEnvironment.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kis::test {

SocatPair::SocatPair(const QString& firstEnd, const QString& secondEnd)
    : m_first(firstEnd), m_second(secondEnd)
{
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (socat.isEmpty()) {
        ADD_FAILURE() << "socat is missing: apt-get install socat";
        return;
    }
    m_socat.setProgram(socat);
    m_socat.setArguments({QStringLiteral("pty,raw,echo=0,link=") + firstEnd,
                          QStringLiteral("pty,raw,echo=0,link=") + secondEnd});
    m_socat.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_socat.start();
    if (!m_socat.waitForStarted() ||
        !WaitFor([&] { return QFileInfo::exists(firstEnd) && QFileInfo::exists(secondEnd); })) {
        ADD_FAILURE() << "socat made no terminals";
        return;
    }
    // O_NOCTTY keeps the terminal from becoming the test process's controlling terminal, and
    // O_CLOEXEC keeps child programs from inheriting the descriptor.
    m_writer = ::open(QFile::encodeName(firstEnd).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    termios settings = {};
    if (m_writer < 0 || ::tcgetattr(m_writer, &settings) != 0) {
        ADD_FAILURE() << "cannot open " << firstEnd.toStdString();
        return;
    }
    ::cfmakeraw(&settings);
    ::tcsetattr(m_writer, TCSANOW, &settings);
    m_ready = true;
}

SocatPair::~SocatPair()
{
    if (m_writer >= 0)
        ::close(m_writer);
    if (m_socat.state() != QProcess::NotRunning) {
        m_socat.terminate();
        if (!m_socat.waitForFinished(5000)) {
            m_socat.kill();
            m_socat.waitForFinished();
        }
    }
}

bool SocatPair::Write(const QByteArray& data, int timeoutMs)
{
    if (!m_ready)
        return false;
    qsizetype written = 0;
    // Returning false from the condition means try again, true means stop. If 4096 of 10000 bytes
    // fit, the next write reports EAGAIN and a later poll goes on from byte 4096. A broken
    // terminal also returns true, and the size comparison at the end turns that into false.
    return WaitFor(
               [&] {
                   while (written < data.size()) {
                       const ssize_t n =
                           ::write(m_writer, data.constData() + written, std::size_t(data.size() - written));
                       if (n <= 0)
                           return errno != EAGAIN && errno != EINTR; // full: wait; broken: give up
                       written += n;
                   }
                   return true;
               },
               timeoutMs) &&
           written == data.size();
}

} // namespace kis::test
