/*
 * Runs a periodic pass over the company databases and, apart from it, imports calls when the
 * serial reader reports new data. A pass opens the database list, brings each port table in line
 * with the machine, then reads which ports the PBXs use, settles the owning database of each port
 * and hands the owned ports to the reader. A report goes the other way: the file name gives the
 * port, the port its owner, and the owner the PBXs to import. Both paths use the same list and
 * owners under one lock, and connect to a database only while they work on it.
 */
#include "pbx.h"

#include "ComPort.h"
#include "MachinePorts.h"
#include "SerialPort.h"
#include "SystemService.h"
#include "tel_u_ImportHovoru.h"

#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QFileInfo>

#include <set>
#include <stdexcept>

namespace isservice {

namespace {

constexpr qint64 DefaultPeriod = 60000;

// NULL becomes an empty text here and 0 in Number, so an unset column of a PBX reaches
// PortSettingsOf as a plain value.
QString Text(const kis::fb::Statement& statement, int column)
{
    return statement.IsNull(column) ? QString() : statement.Value(column).AsString();
}

int Number(const kis::fb::Statement& statement, int column)
{
    return statement.IsNull(column) ? 0 : statement.Value(column).AsInt();
}

// Runs one change of the port table in a transaction of its own.
void Change(kis::fb::Attachment& database, const QString& sql, const kis::Variant& value)
{
    // If Execute throws, Commit is skipped and only this change is lost; the rows changed before
    // it are already committed.
    kis::fb::Transaction transaction(database, WriteTransactionParams());
    transaction.Start();
    kis::fb::Statement statement(database, transaction, sql);
    statement.SetParam(0, value);
    statement.Execute();
    transaction.Commit();
}

} // namespace

TPBXThread::TPBXThread(TISService* service) : TISServiceThread(service), m_databases(*this)
{
    Log(QStringLiteral("Vytvořeno vlákno pro zpracování dat z ústředny"));
}

TPBXThread::~TPBXThread()
{
    // The order matters: wait() ends the periodic work, then the lock waits for an import still
    // running on the reader's thread, and only then are the databases closed.
    Terminate();
    wait();
    const QMutexLocker lock(&m_listLock);
    m_databases.CloseDatabases();
}

void TPBXThread::run()
{
    RunPeriodLoop(
        PeriodOf(QStringLiteral("pbx"), DefaultPeriod), [this] { PeriodicWork(); },
        [this] { SubscribeNotifications(); });
}

void TPBXThread::PeriodicWork()
{
    // Held for the whole pass, so a notification that arrives meanwhile waits until the ports have
    // their owners.
    const QMutexLocker lock(&m_listLock);
    // The first two calls prepare the list that the two port steps then walk.
    m_databases.OpenDatabases(QStringLiteral("pbx"));
    m_databases.ExtractBaseDatabases();
    SyncSerialPorts();
    ListenPBXPorts();
}

void TPBXThread::SubscribeNotifications()
{
    // The flag is set only once a reader was found, so a call without one does nothing and a later
    // call tries again. A second subscription would import on each report twice.
    if (m_subscribed)
        return;
    if (TComPortReaderThread* reader = Service() ? Service()->ComPortReader() : nullptr) {
        reader->Subscribe([this](bool lineComplete, const TRawDataExtent& extent) {
            ComportNotification(lineComplete, extent);
        });
        m_subscribed = true;
    }
}

void TPBXThread::SyncSerialPorts()
{
    QStringList machinePorts;
    try {
        machinePorts =
            MachineSerialPorts(ReadConfigString(QStringLiteral("serial"), QStringLiteral("devices")));
    } catch (const std::exception& error) {
        Log(QStringLiteral("Nelze aktualizovat seznam portů"), error);
        // The pass must not go on with an empty list: every named row of TEL_SERIOVE_PORTY would
        // then count as gone and be deleted.
        return;
    }
    for (std::size_t i = 0; i < m_databases.Count(); ++i) {
        TServiceDatabase& database = m_databases.At(i);
        try {
            database.Connect();
        } catch (const std::exception& error) {
            Log(QStringLiteral("Nelze aktualizovat seznam portů"), error);
            return;
        }
        // The rows are collected first, so the read transaction has ended before Change opens
        // transactions of its own on the same connection.
        std::vector<std::pair<int, QString>> rows;
        try {
            kis::fb::Transaction transaction(database.Connection, ReadTransactionParams());
            transaction.Start();
            kis::fb::Statement statement(database.Connection, transaction,
                                         QStringLiteral("SELECT ID, JMENO FROM TEL_SERIOVE_PORTY"));
            statement.Execute();
            while (statement.Fetch()) {
                // A row without an ID or a name is skipped, so it is neither matched nor deleted.
                if (!statement.IsNull(0) && !statement.IsNull(1))
                    rows.emplace_back(statement.Value(0).AsInt(), statement.Value(1).AsString());
            }
        } catch (const std::exception& error) {
            Log(QStringLiteral("Nelze načíst tabulku obsahující seznam sériových portů"), error);
            m_databases.Disconnect(database);
            continue;
        }
        // Starts as all the machine's ports and shrinks with each row that matches. With ports
        // ttyS0 and ttyUSB0 and rows "TTYS0" and "ttyS1", the first row matches regardless of case
        // and stays, the second is deleted, and ttyUSB0 remains to be inserted. A failed delete or
        // insert is logged and the other rows still get their turn.
        QStringList missing = machinePorts;
        for (const auto& [id, name] : rows) {
            if (machinePorts.contains(name, Qt::CaseInsensitive)) {
                missing.removeIf(
                    [&](const QString& port) { return port.compare(name, Qt::CaseInsensitive) == 0; });
                continue;
            }
            try {
                Change(database.Connection, QStringLiteral("DELETE FROM TEL_SERIOVE_PORTY WHERE ID = :ID"),
                       id);
            } catch (const std::exception& error) {
                Log(QStringLiteral("Nelze smazat záznam z tabulky portů"), error);
            }
        }
        for (const QString& port : missing) {
            try {
                Change(database.Connection,
                       QStringLiteral("INSERT INTO TEL_SERIOVE_PORTY (JMENO) VALUES (:JMENO)"), port);
            } catch (const std::exception& error) {
                Log(QStringLiteral("Nelze založit záznam do tabulky portů"), error);
            }
        }
        m_databases.Disconnect(database);
    }
}

void TPBXThread::ListenPBXPorts()
{
    // May be null; the owners are then still settled, but no port is handed over.
    TComPortReaderThread* reader = Service() ? Service()->ComPortReader() : nullptr;
    // The calls on m_portOwners keep an order: BeginRun, then for each database that could be read
    // Reached with all its ports before the first Claim, and EndRun after the last database.
    m_portOwners.BeginRun();
    // The index moves on only after a database was handled. When one is removed, the next takes
    // its place at i, and stepping on would skip it.
    for (std::size_t i = 0; i < m_databases.Count();) {
        TServiceDatabase& database = m_databases.At(i);
        std::vector<std::pair<QString, TPortSettings>> pbxs;
        try {
            database.Connect();
            kis::fb::Transaction transaction(database.Connection, ReadTransactionParams());
            transaction.Start();
            kis::fb::Statement statement(
                database.Connection, transaction,
                QStringLiteral("SELECT NAZEV, SERIAL_PORT, BAUD_RATE, PARITY_BITS, STOP_BITS, DATA_BITS, "
                               "FLOW_CONTROL FROM P_TEL_USTREDNY_READ(NULL) "
                               "WHERE TYP_KOMUNIKACE = 0 AND SERIAL_PORT IS NOT NULL"));
            statement.Execute();
            while (statement.Fetch()) {
                const QString port = Text(statement, 1);
                // The query excludes only NULL; a port of blanks or an empty one is dropped here.
                if (port.trimmed().isEmpty())
                    continue;
                TPortSettings settings =
                    PortSettingsOf(port, Number(statement, 2), Text(statement, 3), Text(statement, 4),
                                   Number(statement, 5), Text(statement, 6));
                // The port's name becomes a file name and a device name: nothing but a plain name passes.
                if (!IsValidObjectName(settings.ObjectName))
                    throw std::runtime_error(
                        QStringLiteral("Neplatný název sériového portu \"%1\"").arg(port).toStdString());
                pbxs.emplace_back(Text(statement, 0), std::move(settings));
            }
        } catch (const std::exception& error) {
            Log(QStringLiteral("ListenPBXPorts: Nepodařilo se připojit k databázi"), error);
            // Whatever failed, be it the connection, the query or an invalid port name, the whole
            // database leaves the list: none of its PBXs is handed on, and a notification does not
            // find it while it is missing.
            m_databases.Remove(i);
            continue;
        }
        const QString& name = database.Params.Database;
        // A set, because two PBXs of one database may name the same port.
        std::set<QString> ports;
        for (const auto& [pbx, settings] : pbxs)
            ports.insert(settings.Port);
        m_portOwners.Reached(name, ports);
        for (auto& [pbx, settings] : pbxs) {
            const bool owner = m_portOwners.Claim(settings.Port, name, [&](const QString& keeper) {
                Log(QStringLiteral("Ústředna „%1“ databáze „%2“ je vynechána: sériový port „%3“ už obsluhuje "
                                   "databáze „%4“ a hovory z něj se ukládají jen do ní.")
                        .arg(pbx, name, settings.Port, keeper));
            });
            // The settings are moved away only here, after Claim and its message have used the
            // port's name.
            if (owner && reader)
                reader->AddPort(std::make_unique<TComPort>(std::move(settings)));
        }
        m_databases.Disconnect(database);
        ++i;
    }
    m_portOwners.EndRun(m_databases.Listed(), m_databases.ListedAll());
}

void TPBXThread::ComportNotification(bool lineComplete, const TRawDataExtent& extent)
{
    // A report without a line end may hold only a part of a call, so it waits for the one that
    // completes the line.
    if (!lineComplete)
        return;
    // Reduces the path to the port's name: "PBX_ttyS0.txt" has the suffix "txt", loses ".txt", and
    // after the four characters of the prefix "ttyS0" is left. A file without the prefix, or with
    // nothing after it, belongs to no port and is ignored.
    QString name = QFileInfo(extent.Path).fileName();
    const QString suffix = QFileInfo(extent.Path).suffix();
    if (!suffix.isEmpty())
        name.remove(name.indexOf(u'.' + suffix), suffix.size() + 1);
    // The file is named "PBX_" and the port's name, which may hold "_" itself (a device name such
    // as "pbx_main").
    const QLatin1String prefix("PBX_");
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return;
    const QString port = name.mid(prefix.size());

    const QMutexLocker lock(&m_listLock);
    // The port feeds the one database that keeps it; that it is also among those listed twice is
    // no reason to import into it twice.
    const std::optional<QString> owner = m_portOwners.Owner(port);
    // Without an owner the loop does not run and nothing is imported.
    for (std::size_t i = 0; owner && i < m_databases.Count(); ++i) {
        TServiceDatabase& database = m_databases.At(i);
        if (database.Params.Database != *owner)
            continue;
        std::vector<TPbxRow> pbxs;
        try {
            database.Connect();
            pbxs = PbxRows(database.Connection, QStringLiteral("SERIAL_PORT = :VALUE"), port);
        } catch (const std::exception& error) {
            Log(QStringLiteral("ComportNotification: Nepodařilo se připojit k databázi"), error);
            m_databases.Remove(i);
            // No other database is tried, since the port has just one owner.
            return;
        }
        // Several PBXs may share the port. Each is imported in a transaction of its own, so a
        // failure of one is logged and does not undo or stop the others.
        for (const TPbxRow& pbx : pbxs) {
            // A transaction still open after a failure is rolled back when it goes.
            kis::fb::Transaction transaction(database.Connection, WriteTransactionParams());
            // The transaction is passed on unstarted; the import starts it on its first query.
            try {
                ImportPbx(database.Connection, transaction, pbx.Id, extent, database.Params.Database,
                          [this](const QString& text) { Log(text); });
            } catch (const std::exception& error) {
                Log(QStringLiteral("Nepodařilo se naimportovat data"), error);
            }
        }
        // The transactions went out of scope with the loop above, so none is open when the
        // connection closes.
        m_databases.Disconnect(database);
        return;
    }
}

} // namespace isservice
