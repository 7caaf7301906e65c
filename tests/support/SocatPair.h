#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

namespace kis::test {

// Two pseudo terminals joined by socat, as a serial cable: what is written at one end is read at
// the other, and what nobody reads waits in the terminal's buffer (the writer blocks when it is
// full). Fails the test, naming the package, when socat is missing.
class SocatPair
{
public:
    // The ends appear as links at the two paths.
    SocatPair(const QString& firstEnd, const QString& secondEnd);
    ~SocatPair();
    SocatPair(const SocatPair&) = delete;
    SocatPair& operator=(const SocatPair&) = delete;

    bool IsReady() const { return m_ready; }
    const QString& FirstEnd() const { return m_first; }
    const QString& SecondEnd() const { return m_second; }

    // Writes everything at the first end, waiting while the cable is full; false when the time is
    // up first.
    bool Write(const QByteArray& data, int timeoutMs = 30000);

private:
    QString m_first;
    QString m_second;
    QProcess m_socat;
    int m_writer = -1;
    bool m_ready = false;
};

} // namespace kis::test
