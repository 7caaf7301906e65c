/*
 * Runs a Python mail server as a child process and reads back what it stores. The constructor
 * passes it a temporary folder and takes the port from the first line it prints; a failure on the
 * way is kept as an error text. WaitForMails polls the numbered subfolders there and builds each
 * Mail from the files inside. The destructor ends the child before the folder is removed.
 */
#include "SmtpSink.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace kis::test {

namespace {

const QString PackageHint = QStringLiteral("the SMTP sink needs /usr/bin/python3 with the package "
                                           "python3-aiosmtpd (apt-get install python3-aiosmtpd)");

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // An unreadable file gives empty bytes, which leave the matching part of a Mail empty instead
    // of failing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QString SmtpSink::Mail::AttachmentPath(const QString& name) const
{
    return QDir(Folder).filePath(QStringLiteral("attachments/") + name);
}

SmtpSink::SmtpSink()
{
    m_process.start(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(KIS_TEST_SUPPORT_SOURCE_DIR "/smtp_sink.py"), m_folder.path()});
    if (!m_process.waitForStarted(5000)) {
        m_error = PackageHint;
        return;
    }
    // The port line doubles as the sign that the server is up; if none comes in time, the child's
    // error output goes into the message.
    if (!m_process.waitForReadyRead(10000)) {
        m_error = PackageHint + QStringLiteral(": ") + QString::fromUtf8(m_process.readAllStandardError());
        return;
    }
    const QByteArray line = m_process.readLine().trimmed();
    bool ok = false;
    m_port = static_cast<quint16>(line.toUInt(&ok));
    if (!ok)
        m_error = PackageHint + QStringLiteral(": ") + QString::fromUtf8(line);
}

SmtpSink::~SmtpSink()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Closing the child's standard input comes first and leaves it five seconds to end by itself;
    // only then is it killed.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(2000);
    }
}

QList<SmtpSink::Mail> SmtpSink::WaitForMails(int count, int timeoutMs) const
{
    const QDir folder(m_folder.path());
    const auto arrived = [&] {
        // Folders are numbered from 1, so a count of 2 waits for "2/message.eml".
        return QFile::exists(folder.filePath(QStringLiteral("%1/message.eml").arg(count)));
    };
    WaitFor(arrived, timeoutMs);
    QList<Mail> mails;
    // Reads up to the first missing number, whatever the wait's outcome: the list can be shorter
    // than count after a timeout, or longer if more mails came.
    for (int n = 1; QFile::exists(folder.filePath(QStringLiteral("%1/message.eml").arg(n))); ++n) {
        Mail mail;
        mail.Folder = folder.filePath(QString::number(n));
        const QDir dir(mail.Folder);
        mail.Raw = ReadAll(dir.filePath(QStringLiteral("message.eml")));
        mail.Headers =
            QJsonDocument::fromJson(ReadAll(dir.filePath(QStringLiteral("headers.json")))).object();
        const QJsonObject envelope =
            QJsonDocument::fromJson(ReadAll(dir.filePath(QStringLiteral("envelope.json")))).object();
        mail.From = envelope.value(QStringLiteral("from")).toString();
        for (const QJsonValue& to : envelope.value(QStringLiteral("to")).toArray())
            mail.To << to.toString();
        mail.Body = QString::fromUtf8(ReadAll(dir.filePath(QStringLiteral("body.txt"))));
        mail.AttachmentNames =
            QDir(dir.filePath(QStringLiteral("attachments"))).entryList(QDir::Files, QDir::Name);
        mails << mail;
    }
    return mails;
}

} // namespace kis::test
