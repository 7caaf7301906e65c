/*
 * Imports calls from the PBXs' own databases into the company databases, one company database
 * after another, in a loop that repeats by period. For each connected database, ImportPbxDatabases
 * first finds the source of every PBX, reports the whole set to m_sources, and then claims each
 * named source before importing from it. Errors are logged close to where they occur, so a failed
 * PBX or company database does not keep the others from their turn.
 */
#include "Scheduler.h"

#include "tel_u_ImportHovoru.h"

#include "fb/Transaction.h"

#include <set>
#include <utility>
#include <vector>

namespace isservice {

namespace {

// Five minutes in milliseconds, handed to PeriodOf along with the thread's name.
constexpr qint64 DefaultPeriod = 300000;

} // namespace

TSchedulerThread::TSchedulerThread(TISService* service) : TISServiceThread(service), m_databases(*this)
{
    Log(QStringLiteral("Vytvořeno vlákno plánovače"));
}

TSchedulerThread::~TSchedulerThread()
{
    // run() uses m_databases and m_sources, so the thread must have ended before the databases are
    // closed and the members destroyed.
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
    // BeginRun and EndRun enclose the pass over all databases, and the Reached and Claim calls
    // fall between them. An error is therefore caught inside the loop, so that EndRun still
    // follows.
    m_sources.BeginRun();
    const std::size_t count = m_databases.Count();
    for (std::size_t i = 0; i < count; ++i) {
        TServiceDatabase& database = m_databases.At(i);
        try {
            database.Connect();
            if (m_databases.TableExists(database, QStringLiteral("TEL_USTREDNY")))
                ImportPbxDatabases(database);
            m_databases.Disconnect(database);
        } catch (const std::exception& error) {
            Log(QStringLiteral("Nelze naimportovat hovory z databáze ustředny"), error);
            m_databases.Disconnect(database);
        }
    }
    m_sources.EndRun(m_databases.Listed(), m_databases.ListedAll());
}

void TSchedulerThread::ImportPbxDatabases(TServiceDatabase& database)
{
    std::vector<TPbxRow> rows;
    try {
        rows = PbxRows(database.Connection, QStringLiteral("TYP_KOMUNIKACE = 2"));
    } catch (const std::exception& error) {
        // What the database names is not known: it keeps the PBX databases it fed before.
        Log(QStringLiteral("Nelze načíst tabulku obsahující seznam ústředen"), error);
        return;
    }
    // Sources are collected before the first import because Reached takes them as one set. A PBX
    // whose source cannot be read is logged and gets no import in this run.
    std::vector<std::pair<TPbxRow, QString>> pbxs;
    for (const TPbxRow& pbx : rows) {
        try {
            kis::fb::Transaction transaction(database.Connection, ReadTransactionParams());
            pbxs.emplace_back(pbx, PbxDatabaseSource(database.Connection, transaction, pbx.Id));
        } catch (const std::exception& error) {
            Log(QStringLiteral("Nelze naimportovat hovory z databáze"), error);
        }
    }
    const QString& name = database.Params.Database;
    std::set<QString> sources;
    for (const auto& [pbx, source] : pbxs)
        sources.insert(source);
    m_sources.Reached(name, sources);
    for (const auto& [pbx, source] : pbxs) {
        // A PBX whose description names no database has nothing to share.
        if (!source.isEmpty() && !m_sources.Claim(source, name, [&](const QString& keeper) {
                Log(QStringLiteral("Ústředna „%1“ databáze „%2“ je vynechána: její databázi ústředny už čte "
                                   "databáze „%3“ a hovory z ní se ukládají jen do ní.")
                        .arg(pbx.Name, name, keeper));
            }))
            continue;
        // Begun outside the try: a transaction that cannot start ends the work on this whole
        // database in RunDatabaseImports, while a failed import ends just its own PBX.
        kis::fb::Transaction transaction(database.Connection, WriteTransactionParams());
        try {
            ImportPbxDB(database.Connection, transaction, pbx.Id);
        } catch (const std::exception& error) {
            Log(QStringLiteral("Nelze naimportovat hovory z databáze"), error);
        }
    }
}

} // namespace isservice
