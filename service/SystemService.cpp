/*
 * Ties the workers' lifetime to the service's start and stop. A start loads the ini file and then
 * creates the workers, each given a pointer to this object; a stop ends and destroys them before
 * the configuration is freed. Lookups in the ini file go through m_configLock, which also covers
 * replacing and freeing it.
 */
#include "SystemService.h"

#include "ComPort.h"
#include "IniFile.h"
#include "Scheduler.h"
#include "TCPBuffer.h"
#include "pbx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace isservice {

namespace {

QString BesideProgram(const QString& programPath, const QString& extension)
{
    const QFileInfo program(programPath);
    // Only the last suffix is cut: /opt/is/svc.1.bin with ".ini" gives /opt/is/svc.1.ini.
    return program.absoluteDir().filePath(program.completeBaseName() + extension);
}

// Creates and starts one worker; a worker that cannot be created is logged and left out.
template <class Worker> std::unique_ptr<Worker> Started(TISService& service, const QString& failure)
{
    try {
        auto worker = std::make_unique<Worker>(&service);
        worker->start(QThread::NormalPriority);
        return worker;
    } catch (const std::exception& error) {
        service.WriteLog(failure, error);
        // The null pointer is a valid state: Terminate() and Await() pass over it, and the other
        // workers run without this one.
        return nullptr;
    }
}

template <class Worker> void Terminate(const std::unique_ptr<Worker>& worker)
{
    if (worker)
        worker->Terminate();
}

template <class Worker> void Await(const std::unique_ptr<Worker>& worker)
{
    if (worker)
        worker->wait();
}

} // namespace

TISService::TISService(const QString& programPath)
    : m_programPath(QFileInfo(programPath).absoluteFilePath()),
      m_iniPath(BesideProgram(programPath, QStringLiteral(".ini"))),
      m_log(BesideProgram(programPath, QStringLiteral(".log")))
{}

TISService::~TISService()
{
    // After a ServiceStop() the pointers are already null and this does nothing; otherwise it ends
    // the threads while the log and configuration they use still exist.
    StopThreads();
}

QString TISService::ProgramDir() const
{
    return QFileInfo(m_programPath).absolutePath();
}

QString TISService::RawDataFolder() const
{
    return QDir(ProgramDir()).filePath(QStringLiteral("ComPortRawData"));
}

void TISService::WriteLog(const QString& text)
{
    m_log.Write(text);
}

void TISService::WriteLog(const QString& text, const std::exception& error)
{
    m_log.Write(text, error);
}

QString TISService::ReadConfigString(const QString& section, const QString& key, const QString& defaultValue)
{
    const QMutexLocker lock(&m_configLock);
    return m_ini ? m_ini->ReadString(section, key, defaultValue) : QString();
}

std::optional<QString> TISService::GetConnection(const QString& name)
{
    const QMutexLocker lock(&m_configLock);
    if (!m_ini || !m_connectionNames)
        return std::nullopt;
    const QString value = m_ini->ReadString(QStringLiteral("connections"), name);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

void TISService::ServiceStart()
{
    // From here on, relative paths resolve in the program's folder, whatever folder the process
    // was started in.
    QDir::setCurrent(ProgramDir());
    try {
        LoadConfig();
    } catch (const std::exception& error) {
        // The start goes on without a configuration: ReadConfigString() then returns empty texts
        // and GetConnection() returns nullopt.
        WriteLog(QStringLiteral("Nelze nahrat konfiguraci"), error);
    }
    StartThreads();
    WriteLog(QStringLiteral("Kestrovan IS Service - spuštění"));
}

void TISService::ServiceStop()
{
    WriteLog(QStringLiteral("Kestrovan IS Service - zastavení"));
    StopThreads();
    FreeConfig();
}

void TISService::ServiceShutdown()
{
    WriteLog(QStringLiteral("Kestrovan IS Service - vypnutí"));
    StopThreads();
    FreeConfig();
}

void TISService::LoadConfig()
{
    // Loaded and checked in a local object, outside the lock; if that throws, the members stay as
    // they were.
    auto ini = std::make_unique<TIniFile>(m_iniPath);
    ini->Check();
    const std::optional<QStringList> names = ini->ReadSection(QStringLiteral("connections"));
    {
        const QMutexLocker lock(&m_configLock);
        m_ini = std::move(ini);
        m_connectionNames = names;
    }
    if (!names)
        WriteLog(QStringLiteral("Neexistuje sekce connections v konfiguračním souboru"));
    // The file holds the databases' passwords.
    if (QFile::permissions(m_iniPath) & QFileDevice::ReadOther)
        WriteLog(QStringLiteral("Konfigurační soubor „%1“ s hesly k databázím mohou číst všichni uživatelé "
                                "počítače; nastavte mu práva 0640 (chmod 0640), aby jej četl jen jeho "
                                "vlastník a skupina služby.")
                     .arg(m_iniPath));
}

void TISService::StartThreads()
{
    m_scheduler = Started<TSchedulerThread>(*this, QStringLiteral("Nepodařilo se vytvořit vlákno plánovače"));
    m_pbx = Started<TPBXThread>(
        *this, QStringLiteral("Nepodařilo se vytvořit vlákno pro zpracování dat z ústředny"));
    m_reader = Started<TComPortReaderThread>(
        *this, QStringLiteral("Nepodařilo se vytvořit vlákno pro náčítání dat ze sériového portu"));
    // An atomic copy for other threads, which could not read the unique_ptr while it is being
    // assigned. The scheduler and PBX threads may already be running by now, so they can still get
    // null from ComPortReader(), as they do when the reader could not be created.
    m_readerReference = m_reader.get();
    m_tcpBuffer = Started<TTCPBufferReaderThread>(
        *this, QStringLiteral("Nepodařilo se vytvořit vlákno pro náčítání dat z TCP/IP RS232 bufferu"));
}

void TISService::StopThreads()
{
    // All workers are told to end before the first wait, so they wind down side by side and the
    // stop lasts about as long as the slowest one, not the sum of all.
    Terminate(m_scheduler);
    Terminate(m_pbx);
    Terminate(m_reader);
    Terminate(m_tcpBuffer);
    // Every thread has to be finished before any object is destroyed: Qt aborts the program when a
    // running QThread is deleted, and the workers may use each other until they end.
    Await(m_scheduler);
    Await(m_pbx);
    Await(m_reader);
    Await(m_tcpBuffer);
    // The reader goes first: no port event or notification reaches a freed PBX thread.
    m_readerReference = nullptr;
    m_reader.reset();
    m_pbx.reset();
    m_scheduler.reset();
    m_tcpBuffer.reset();
}

void TISService::FreeConfig()
{
    const QMutexLocker lock(&m_configLock);
    m_connectionNames.reset();
    m_ini.reset();
}

} // namespace isservice
