#pragma once

#include "appframe/runtime/ac_Exception.h"
#include "appframe/runtime/ac_Logger.h"

#include "data/SqlDataSet.h"
#include "data/UpdateSql.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"
#include "fb/Transaction.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class TacDatabase;
class TacDBCache;
class TacDBRoutines;
class TacQuery;

// Which of the application centre's two databases a form binds a transaction to.
enum class TDatabaseNames
{
    base,
    settings
};

class EDatabaseError : public EacException
{
public:
    explicit EDatabaseError(const QString& message) : EacException(message) {}
};

class EacDBComponents : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

class EDBGeneratorNotExists : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

class EDBCache : public EDatabaseError
{
public:
    using EDatabaseError::EDatabaseError;
};

QString RemoveQuotes(const QString& text);
QString RemoveBlanks(const QString& text);
// The statement with its parameter references replaced by value texts, for the log. Values of
// parameters whose names contain PASSWORD or HESLO are written as "***".
QString GetExpandedSQL(const QString& statement, const kis::data::ParamList& params, bool quotedNames);
QString GetExpandedSQL(const QString& statement, const kis::fb::Statement& prepared, bool quotedNames);

// Writes one time-stamped line to the logger when it logs database commands; with
// `dbCommandsGroup` under the DBCommands group, otherwise under the current one. Never throws.
void WriteDBLog(TacLogger* logger, bool dbCommandsGroup, const std::function<QString()>& line);

// A transaction bound to one of the centre's databases; its steps are written to the log.
class TacTransaction : public QObject, public kis::fb::Transaction
{
    Q_OBJECT
public:
    explicit TacTransaction(QObject* owner = nullptr);
    ~TacTransaction() override;

    TDatabaseNames DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(TDatabaseNames name) { m_databaseName = name; }
    TacLogger* Logger() const { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }

    TacDatabase* DefaultDatabase() const { return m_defaultDatabase; }
    void SetDefaultDatabase(TacDatabase* database);
    bool InTransaction() const { return IsActive(); }
    // Clearing it while a transaction runs rolls the transaction back.
    void SetActive(bool active);

    void Commit();
    void CommitRetaining();
    void Rollback();
    void RollbackRetaining();
    void StartTransaction();

private:
    void Log(const char* step);

    TDatabaseNames m_databaseName = TDatabaseNames::base;
    QPointer<TacLogger> m_logger;
    QPointer<TacDatabase> m_defaultDatabase;
};

// A database connection whose connect and disconnect are written to the log.
class TacDatabase : public QObject, public kis::fb::Attachment
{
    Q_OBJECT
public:
    explicit TacDatabase(QObject* owner = nullptr);
    ~TacDatabase() override;

    // "server/port:path", "server:path" or an embedded path.
    const QString& DatabaseName() const { return m_databaseName; }
    void SetDatabaseName(const QString& name) { m_databaseName = name; }
    // Connection parameter lines: "user_name=...", "password=...", "sql_role_name=...", "lc_ctype=...".
    const QStringList& Params() const { return m_params; }
    void SetParams(const QStringList& params) { m_params = params; }
    bool LoginPrompt() const { return false; }

    TacLogger* Logger() const { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }
    TacDBRoutines& Routines() const { return *m_routines; }
    // The in-memory copies of the tables SYS$CACHE lists; switched off when disconnecting.
    TacDBCache& Cache() const { return *m_cache; }
    // The transaction the components use for catalogue reads.
    kis::fb::Transaction& InternalTransaction() { return m_internalTransaction; }
    // The transaction the owner of the connection works in by default.
    TacTransaction* DefaultTransaction() const { return m_defaultTransaction; }
    void SetDefaultTransaction(TacTransaction* transaction) { m_defaultTransaction = transaction; }

    bool Connected() const { return IsConnected(); }
    void SetConnected(bool connected);
    void Open();
    void Close();

    // Transactions bound to this database are rolled back when it disconnects.
    void RegisterTransaction(TacTransaction* transaction);
    void UnregisterTransaction(TacTransaction* transaction);

    // Text of the connect line: the parameter lines without any that names a password.
    static QString ConnectParamsText(const QStringList& params);

protected:
    virtual void DoConnect();
    virtual void DoDisconnect();

private:
    QString m_databaseName;
    QStringList m_params;
    QPointer<TacLogger> m_logger;
    kis::fb::Transaction m_internalTransaction;
    std::unique_ptr<TacDBRoutines> m_routines;
    std::unique_ptr<TacDBCache> m_cache;
    QList<QPointer<TacTransaction>> m_transactions;
    QPointer<TacTransaction> m_defaultTransaction;
};

// Catalogue reads on one database: generators, table existence, table descriptions.
class TacDBRoutines
{
public:
    explicit TacDBRoutines(TacDatabase& database);
    ~TacDBRoutines();
    TacDBRoutines(const TacDBRoutines&) = delete;
    TacDBRoutines& operator=(const TacDBRoutines&) = delete;

    // The generator's next value; 0 without a connection; EDBGeneratorNotExists when the
    // generator does not exist or the read fails.
    qint64 GetGenerator(const QString& generatorName, int increment);
    bool TableExists(const QString& tableName);
    // The stored procedure's name as the catalogue holds it; empty when there is none.
    QString ProcedureName(const QString& procedureName);
    QString GetTableDescription(const QString& tableName);

private:
    TacDatabase& m_database;
    std::unique_ptr<TacTransaction> m_transaction;
    std::unique_ptr<TacQuery> m_query;
};

// The user exceptions of a database by name and number, so that modules can branch on the name of
// the exception a stored procedure raised.
class TacDBExceptions : public QObject
{
    Q_OBJECT
public:
    explicit TacDBExceptions(QObject* owner = nullptr);

    TacTransaction* Transaction() const { return m_transaction; }
    // Setting none is ignored.
    void SetTransaction(TacTransaction* transaction);
    bool Active() const { return m_active; }
    // True reads the catalogue (when the transaction's database is connected), False clears.
    void SetActive(bool active);

    // The number of the user exception a database error carries (from the engine's status,
    // never from its text); -1 for any other error.
    static int GetIndexByException(const std::exception& error);
    QString GetNameByIndex(int number) const;
    QString GetNameByException(const std::exception& error) const;
    int GetIndexByName(const QString& name) const;

private:
    QPointer<TacTransaction> m_transaction;
    bool m_active = false;
    std::vector<std::pair<QString, int>> m_exceptions; // ascending number
};

// A plain statement whose execution is written to the log.
class TacSQL : public QObject
{
    Q_OBJECT
public:
    explicit TacSQL(QObject* owner = nullptr);
    ~TacSQL() override;

    TacDatabase* Database() const { return m_database; }
    void SetDatabase(TacDatabase* database);
    TacTransaction* Transaction() const { return m_transaction; }
    void SetTransaction(TacTransaction* transaction);
    TacLogger* Logger() const { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }
    const QString& SQL() const { return m_sql; }
    void SetSQL(const QString& sql);

    void Prepare();
    void SetParam(const QString& name, const kis::Variant& value);
    // Writes the log line, then runs the statement; a select stands on its first row.
    void ExecQuery();
    bool Eof() const { return m_eof; }
    void Next();
    kis::Variant FieldByName(const QString& name) const;
    std::uint64_t RowsAffected() const;
    void Close();
    const kis::fb::Statement* Statement() const { return m_statement.get(); }

private:
    QPointer<TacDatabase> m_database;
    QPointer<TacTransaction> m_transaction;
    QPointer<TacLogger> m_logger;
    QString m_sql;
    std::unique_ptr<kis::fb::Statement> m_statement;
    bool m_eof = true;
};

// An executable stored procedure: input parameters set by name, output parameters read by name
// after ExecProc. A successful execution is written to the log.
class TacStoredProc : public QObject
{
    Q_OBJECT
public:
    explicit TacStoredProc(QObject* owner = nullptr);
    ~TacStoredProc() override;

    TacDatabase* Database() const { return m_database; }
    void SetDatabase(TacDatabase* database);
    TacTransaction* Transaction() const { return m_transaction; }
    void SetTransaction(TacTransaction* transaction);
    TacLogger* Logger() const { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }
    const QString& StoredProcName() const { return m_procName; }
    void SetStoredProcName(const QString& name);

    kis::data::ParamList& Params() { return m_params; }
    // Prepares first when needed; throws for a name the procedure does not have.
    kis::data::Param& ParamByName(const QString& name);
    void Prepare();
    void UnPrepare();
    bool Prepared() const { return m_statement && m_statement->IsPrepared(); }
    void ExecProc();
    // The statement the component generated for the procedure.
    const QString& SelectSQL() const { return m_selectSql; }

protected:
    virtual void InternalExecQuery();

private:
    QPointer<TacDatabase> m_database;
    QPointer<TacTransaction> m_transaction;
    QPointer<TacLogger> m_logger;
    QString m_procName;
    QString m_selectSql;
    kis::data::ParamList m_params;
    std::unique_ptr<kis::fb::Statement> m_statement;
};

// Update SQL of a query: the statement of each write is written to the log; with
// AlowMultipleRecords a statement may change several rows (but not none).
class TacUpdateSQL : public kis::data::UpdateSql
{
    Q_OBJECT
public:
    explicit TacUpdateSQL(QObject* owner = nullptr);

    bool AlowMultipleRecords() const { return m_alowMultipleRecords; }
    void SetAlowMultipleRecords(bool value) { m_alowMultipleRecords = value; }
    TacLogger* Logger() const { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }

    void Apply(kis::data::UpdateKind kind) override;

private:
    bool m_alowMultipleRecords = false;
    QPointer<TacLogger> m_logger;
};

// A table data set that cannot be linked to a master; its steps are written to the log.
class TacTable : public kis::data::SqlDataSet
{
    Q_OBJECT
public:
    enum TableType
    {
        ttSystem = 0x1,
        ttView = 0x2
    };

    explicit TacTable(QObject* owner = nullptr);
    ~TacTable() override;

    TacLogger* Logger() const { return m_logger; }
    void SetLogger(TacLogger* logger) { m_logger = logger; }
    const QString& TableName() const { return m_tableName; }
    void SetTableName(const QString& name);
    int TableTypes() const { return m_tableTypes; }
    void SetTableTypes(int types) { m_tableTypes = types; }
    const QString& Filter() const { return m_filter; }
    void SetFilter(const QString& filter) { m_filter = filter; }

    // Master-detail linking is not offered by this component.
    QString MasterFields() const;
    QString MasterSource() const;

    QString InsertStatement() const;
    QString ModifyStatement() const;
    QString DeleteStatement() const;

protected:
    QString SelectSQL() const override;
    void InternalOpen() override;
    void DoBeforeDelete() override;
    void DoBeforeInsert() override;
    void DoBeforeOpen() override;
    void DoBeforePost() override;
    void DoBeforeRefresh() override;

private:
    QString TableInfo() const;
    void BuildStatements();

    QPointer<TacLogger> m_logger;
    QString m_tableName;
    int m_tableTypes = 0;
    QString m_filter;
    QStringList m_keyColumns;
    std::unique_ptr<kis::data::UpdateSql> m_update;
};
