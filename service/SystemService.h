#pragma once

#include "ServiceLog.h"

#include <QMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>

namespace isservice {

class TComPortReaderThread;
class TIniFile;
class TPBXThread;
class TSchedulerThread;
class TTCPBufferReaderThread;

// The call-import service: it reads its ini file, runs its four workers (scheduler, PBX thread,
// serial-port reader, TCP/IP buffer thread) and gives them its log and configuration. The ini
// file and the log are beside the program and named after it.
class TISService
{
public:
    // `programPath`: the executable's full path.
    explicit TISService(const QString& programPath);
    ~TISService();
    TISService(const TISService&) = delete;
    TISService& operator=(const TISService&) = delete;

    void ServiceStart();
    void ServiceStop();
    // The stop when the whole system shuts down.
    void ServiceShutdown();

    void WriteLog(const QString& text);
    void WriteLog(const QString& text, const std::exception& error);
    // The ini value, `defaultValue` when the key is missing; empty when the ini file could not be
    // loaded. Read afresh at every call.
    QString ReadConfigString(const QString& section, const QString& key, const QString& defaultValue = {});
    // The value of the connection in section "connections"; nullopt when it is empty or the
    // section was missing when the service started.
    std::optional<QString> GetConnection(const QString& name);

    QString ProgramDir() const;
    QString RawDataFolder() const;
    // The serial-port reader, while it exists.
    TComPortReaderThread* ComPortReader() const { return m_readerReference.load(); }

private:
    void LoadConfig();
    void StartThreads();
    void StopThreads();
    void FreeConfig();

    std::unique_ptr<TPBXThread> m_pbx;
    std::unique_ptr<TComPortReaderThread> m_reader;
    std::atomic<TComPortReaderThread*> m_readerReference{nullptr};
    std::unique_ptr<TTCPBufferReaderThread> m_tcpBuffer;
    std::unique_ptr<TSchedulerThread> m_scheduler;
    std::optional<QStringList> m_connectionNames;
    QMutex m_configLock;
    QString m_programPath;
    QString m_iniPath;
    std::unique_ptr<TIniFile> m_ini;
    TServiceLog m_log;
};

} // namespace isservice
