#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

#include <memory>

class TacDatabase;
class TacQuery;
class TacTransaction;

namespace kis::fb {
class EventListener;
}

// In-memory copies of the small tables the company database lists in SYS$CACHE. Each object
// is re-read when the database posts the event of its name, at most once in a few seconds however
// many events arrive (the last one always re-reads it); the windows that asked for it then
// receive WM_DBCACHE_REFRESH with the table's index.
class TacDBCache : public QObject
{
    Q_OBJECT
public:
    explicit TacDBCache(TacDatabase& database);
    ~TacDBCache() override;

    bool Active() const { return m_active; }
    void SetActive(bool active);

    // The in-memory database holding one table per cached object.
    QSqlDatabase MemoryDatabase() const;

    int RegisterRefreshRequest(const QString& objectName);
    QString GetTables(int index) const;
    int IndexOfTable(const QString& name) const;
    int TableCount() const { return static_cast<int>(m_tables.size()); }

    // (Re)reads one object; a failure is logged and leaves the object as it was.
    void AddDatabaseObject(const QString& objectName, const QString& select);
    void DatabaseEvent(const QString& eventName);
    void DeliverRefreshRequest(const QString& objectName);

private:
    void CreateCache();
    void FreeCache();
    bool LoadCacheDataset();
    void DatasetToMemTable(TacQuery& source, const QString& table);
    void RegisterEvents();

    TacDatabase& m_database;
    bool m_active = false;
    bool m_loading = false;
    QString m_connectionName;
    std::unique_ptr<TacTransaction> m_transaction;
    std::unique_ptr<TacQuery> m_listQuery;
    std::unique_ptr<kis::fb::EventListener> m_events;
    QStringList m_eventNames;
    QStringList m_refreshRequests;
    QStringList m_tables;
    // SYS$CACHE as read: object name and select.
    QList<QPair<QString, QString>> m_objects;
};
