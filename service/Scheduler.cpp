#include "Scheduler.h"

#include "tel_u_ImportHovoru.h"

#include "fb/Transaction.h"

#include <vector>

namespace isservice {

namespace {

constexpr qint64 DefaultPeriod = 300000;

} // namespace

TSchedulerThread::TSchedulerThread(TISService* service) : TISServiceThread(service), m_databases(*this)
{
    Log(QStringLiteral("Vytvořeno vlákno plánovače"));
}

TSchedulerThread::~TSchedulerThread()
{
    Terminate();
    wait();
    m_databases.CloseDatabases();
}

void TSchedulerThread::run()
{
    RunPeriodLoop(PeriodOf(QStringLiteral("scheduler"), DefaultPeriod), [this] {
        m_databases.OpenDatabases(QStringLiteral("scheduler"));
        m_databases.ExtractBaseDatabases();
        RunDatabaseImports();
    });
}

void TSchedulerThread::RunDatabaseImports()
{
    const std::size_t count = m_databases.Count();
    for (std::size_t i = 0; i < count; ++i) {
        TServiceDatabase& database = m_databases.At(i);
        try {
            database.Connect();
            if (m_databases.TableExists(database, QStringLiteral("TEL_USTREDNY"))) {
                std::vector<int> pbxIds;
                try {
                    pbxIds = PbxIds(database.Connection, QStringLiteral("TYP_KOMUNIKACE = 2"));
                } catch (const std::exception& error) {
                    Log(QStringLiteral("Nelze načíst tabulku obsahující seznam ústředen"), error);
                }
                for (const int pbxId : pbxIds) {
                    kis::fb::Transaction transaction(database.Connection, WriteTransactionParams());
                    try {
                        ImportPbxDB(database.Connection, transaction, pbxId);
                    } catch (const std::exception& error) {
                        Log(QStringLiteral("Nelze naimportovat hovory z databáze"), error);
                    }
                }
            }
            m_databases.Disconnect(database);
        } catch (const std::exception& error) {
            Log(QStringLiteral("Nelze naimportovat hovory z databáze ustředny"), error);
            m_databases.Disconnect(database);
        }
    }
}

} // namespace isservice
