#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace kis::test {

// An SMTP server on 127.0.0.1 (python3-aiosmtpd) that keeps every message it receives, parsed by
// Python's own e-mail reader.
class SmtpSink
{
public:
    struct Mail
    {
        QByteArray Raw;
        QJsonObject Headers; // name -> array of decoded values
        QString From;        // envelope
        QStringList To;      // envelope
        QString Body;
        QStringList AttachmentNames;
        QString AttachmentPath(const QString& name) const;
        QString Folder;
    };

    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    // Empty when the sink runs, else why it does not (naming the package to install).
    const QString& Error() const { return m_error; }
    quint16 Port() const { return m_port; }

    // Waits until `count` messages have arrived; all of them in order of arrival.
    QList<Mail> WaitForMails(int count, int timeoutMs = 10000) const;

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

} // namespace kis::test
