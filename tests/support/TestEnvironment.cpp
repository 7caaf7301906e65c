/*
 * Provides the paths, waiting, child processes and databases that tests share. WaitFor is the
 * common polling loop, and KillWhenStopped uses it to follow a child's output. TestDatabase copies
 * a template into its own temporary folder, so changes made by one test do not reach another.
 */
#include "TestEnvironment.h"

#include "DatabaseTemplates.h"

#include "kis/BuildInfo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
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
    // The condition is checked before the deadline, so it is tried at least once even with a
    // timeout of 0. It runs in the caller's thread between rounds of event processing.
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
            // Output is accumulated because the word may arrive split over two reads.
            result.Output += QString::fromUtf8(child.readAllStandardOutput());
            return result.Output.contains(QLatin1String("STOPPED")) || child.state() == QProcess::NotRunning;
        },
        120000);
    child.kill();
    child.waitForFinished();
    // A stopped process can still be killed, and Qt reports that as CrashExit. A child that
    // printed the word but then exited normally gives NormalExit, so Stopped stays false.
    result.Stopped =
        result.Output.contains(QLatin1String("STOPPED")) && child.exitStatus() == QProcess::CrashExit;
    return result;
}

QString TestDatabase::Template(fb::DatabaseKind kind)
{
    return DatabaseTemplate(QStringLiteral(KIS_TEST_TEMPLATE_DIR), UpdateArchivePath(), kind);
}

TestDatabase::TestDatabase(fb::DatabaseKind kind, const QString& fileName)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.filePath(fileName);
    if (!QFile::copy(Template(kind), m_path))
        throw std::runtime_error("cannot copy the database template");
    // QFile::copy carries over the template's permissions; this makes the copy writable for its
    // owner whatever they were.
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
