#include "TestEnvironment.h"

#include "fb/DatabaseBuilder.h"
#include "kis/BuildInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QThread>

#include <stdexcept>

namespace kis::test {

QString ProgramDir()
{
    return QStringLiteral(KIS_PROGRAM_DIR);
}

QString UpdateArchivePath()
{
    return QDir(ProgramDir()).filePath(QStringLiteral("UpdateScripts.zip"));
}

QString TestBinaryDir()
{
    return QCoreApplication::applicationDirPath();
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

KilledChild KillWhenStopped(const QString& program, const QStringList& arguments)
{
    QProcess child;
    child.start(program, arguments);
    KilledChild result;
    if (!child.waitForStarted())
        return result;
    WaitFor(
        [&] {
            result.Output += QString::fromUtf8(child.readAllStandardOutput());
            return result.Output.contains(QLatin1String("STOPPED")) || child.state() == QProcess::NotRunning;
        },
        120000);
    child.kill();
    child.waitForFinished();
    result.Stopped =
        result.Output.contains(QLatin1String("STOPPED")) && child.exitStatus() == QProcess::CrashExit;
    return result;
}

QString TestDatabase::Template(fb::DatabaseKind kind)
{
    QFile archive(UpdateArchivePath());
    if (!archive.open(QIODevice::ReadOnly))
        throw std::runtime_error("UpdateScripts.zip is missing: build the project first");
    const QByteArray digest =
        QCryptographicHash::hash(archive.readAll(), QCryptographicHash::Md5).toHex().left(12);
    const QString dir = QStringLiteral(KIS_TEST_TEMPLATE_DIR);
    QDir().mkpath(dir);
    const QString name =
        (kind == fb::DatabaseKind::Settings ? QStringLiteral("settings-") : QStringLiteral("base-")) +
        QString::fromLatin1(digest) + QStringLiteral(".fdb");
    const QString path = QDir(dir).filePath(name);
    if (QFile::exists(path))
        return path;

    QLockFile lock(path + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.lock())
        throw std::runtime_error("cannot lock the database template");
    if (QFile::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    const fb::UpdateArchive updateArchive(UpdateArchivePath());
    fb::ConnectionParams params;
    params.Database = building;
    fb::DatabaseBuilder(updateArchive, kind).Create(params);
    if (!QFile::rename(building, path))
        throw std::runtime_error("cannot store the database template");
    return path;
}

TestDatabase::TestDatabase(fb::DatabaseKind kind, const QString& fileName)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.filePath(fileName);
    if (!QFile::copy(Template(kind), m_path))
        throw std::runtime_error("cannot copy the database template");
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

fb::ConnectionParams TestDatabase::Params(const QString& user, const QString& role) const
{
    fb::ConnectionParams params;
    params.Database = m_path;
    params.User = user;
    params.Role = role;
    return params;
}

} // namespace kis::test
