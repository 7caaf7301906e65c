#include "ServiceLog.h"

#include "RawDataFile.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>

#include <sys/stat.h>

namespace isservice {

QString ErrorMessage(const std::exception& error)
{
    // One log line per entry: the engine's multi-line messages are joined.
    return QString::fromUtf8(error.what()).simplified();
}

void TServiceLog::Write(const QString& text)
{
    Append(text);
}

void TServiceLog::Write(const QString& text, const std::exception& error)
{
    Append(QStringLiteral("Exception: %1 (%2)").arg(text, ErrorMessage(error)));
}

void TServiceLog::Append(const QString& line)
{
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString stamp = locale.toString(now.date(), QLocale::ShortFormat) + u' ' +
                          locale.toString(now.time(), QLocale::LongFormat);
    const QByteArray bytes = (stamp + QStringLiteral(": ") + line + u'\n').toUtf8();
    const QMutexLocker lock(&m_lock);
    QFile file(m_path);
    // The log names calls and connections: read as narrowly as the raw data, whoever made the file
    // (the systemd unit makes it before the service starts) and whatever the umask was then.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append, RawDataPermissions)) {
        ::fchmod(file.handle(), RawDataMode);
        file.write(bytes);
    }
}

} // namespace isservice
