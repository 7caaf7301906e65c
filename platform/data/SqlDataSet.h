#pragma once

#include "DataSet.h"
#include "Params.h"

#include "fb/Transaction.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kis::fb {
class Attachment;
class Statement;
} // namespace kis::fb

namespace kis::data {

class UpdateSql;

// A data set read by one SELECT (or selectable procedure) through a Firebird attachment and
// transaction, written through an UpdateSql object. Opening starts the transaction when it is
// not running; a transaction ending for good first lets the data set fetch the rest.
class SqlDataSet : public DataSet, private fb::TransactionObserver
{
    Q_OBJECT
public:
    explicit SqlDataSet(QObject* owner = nullptr);
    ~SqlDataSet() override;

    fb::Attachment* Database() const { return m_database; }
    void SetDatabase(fb::Attachment* database);
    fb::Transaction* Transaction() const { return m_transaction; }
    void SetTransaction(fb::Transaction* transaction);

    const QString& SQL() const { return m_sql; }
    // Closes the data set; parameters are made from the names in the text, keeping the values
    // of names that stay.
    void SetSQL(const QString& sql);

    ParamList& Params() { return m_params; }
    const ParamList& Params() const { return m_params; }
    Param& ParamByName(const QString& name) { return m_params.ParamByName(name); }

    UpdateSql* UpdateObject() const;
    void SetUpdateObject(UpdateSql* updateObject);

    // On a new record whose field is still empty: the generator's next value (increment given).
    void SetGeneratorField(const QString& field, const QString& generator, int increment = 1);
    const QString& GeneratorField() const { return m_generatorField; }
    const QString& GeneratorName() const { return m_generatorName; }

    using DataSet::KeyFields;
    using DataSet::SetKeyFields;

    // A master data set: before opening, parameters named after its fields take their values,
    // and the data set is reopened when the master's current record changes.
    DataSet* DataSource() const { return m_master; }
    void SetDataSource(DataSet* master);

    // Runs the statement without reading rows (INSERT, UPDATE, EXECUTE PROCEDURE ...).
    void ExecSQL();
    std::uint64_t RowsAffected() const { return m_rowsAffected; }

    // The current record as the database holds it now, read through the update object's refresh
    // statement (the values of fields it does not read are the current ones); none without that
    // statement or when the record is no longer there.
    std::optional<std::vector<Variant>> StoredValues();

    bool Reading() const override { return m_reading; }

    // The prepared select statement (its parameter and column descriptions), or none.
    const fb::Statement* SelectStatement() const { return m_statement.get(); }
    bool Prepared() const;
    void Prepare();
    void Unprepare();

protected:
    // The statement the data set reads; descendants may build it.
    virtual QString SelectSQL() const { return m_sql; }
    // Copies the parameter values into the prepared statement.
    virtual void SetStatementParams(fb::Statement& statement);
    // Starts the connection's transaction when it does not run; throws when there is none.
    void ActivateConnection();
    // The prepared select (Prepare first).
    fb::Statement& PreparedStatement();
    // Executes the prepared select and defines the fields from its columns.
    void OpenCursor();

    void InternalOpen() override;
    bool InternalFetch(int count) override;
    void InternalClose() override;
    void InternalPost(bool inserting) override;
    void InternalDelete() override;
    void InternalInsert() override;
    bool GetCanModify() const override;
    virtual void InternalExecQuery();
    // Re-reads the current record through the update object's refresh statement; false when
    // there is none or it gives no row (the record is gone or no longer answers it).
    virtual bool InternalRefreshRow();
    // The generator's next value for a new record (the engine's GEN_ID with the increment); a
    // database that hands its keys out otherwise gets a descendant that asks it.
    virtual Variant NextGeneratorValue(const QString& generator, int increment);

private:
    void TransactionEnding(fb::Transaction& transaction) override;
    void TransactionDestroyed(fb::Transaction& transaction) override;
    void TakeMasterValues();
    void MasterChanged();
    // Runs a call on the select that the user may stop, while the program keeps answering.
    void ReadStoppably(const std::function<void()>& read);
    // The program's events run while a long read waits: none of them may use the select meanwhile.
    void RequireNotReading() const;

    fb::Attachment* m_database = nullptr;
    fb::Transaction* m_transaction = nullptr;
    QString m_sql;
    ParamList m_params;
    QPointer<UpdateSql> m_updateObject;
    QString m_generatorField;
    QString m_generatorName;
    int m_generatorIncrement = 1;
    QPointer<DataSet> m_master;
    QMetaObject::Connection m_masterConnection;
    std::unique_ptr<fb::Statement> m_statement;
    QString m_preparedSql;
    std::vector<int> m_columnField; // field index of each column, -1 when not read
    std::uint64_t m_rowsAffected = 0;
    bool m_reading = false; // a read of the select runs on another thread
};

} // namespace kis::data
