#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <memory>

namespace kis::fb {
class Statement;
}

namespace kis::data {

class SqlDataSet;

enum class UpdateKind
{
    Modify,
    Insert,
    Delete
};

// The statements that write a data set's records. Their parameters are named after the fields:
// :NAME (or :NEW_NAME) takes the current value, :OLD_NAME the value before the edit.
class UpdateSql : public QObject
{
    Q_OBJECT
public:
    explicit UpdateSql(QObject* owner = nullptr);
    ~UpdateSql() override;

    QString ModifySQL, InsertSQL, DeleteSQL, RefreshSQL;
    const QString& SQL(UpdateKind kind) const;

    SqlDataSet* DataSet() const { return m_dataSet; }
    void SetDataSet(SqlDataSet* dataSet) { m_dataSet = dataSet; }

    // The prepared statement of a kind, in the data set's transaction. It keeps the values of its
    // last execution.
    fb::Statement& Query(UpdateKind kind);
    // Runs the statement of the kind for the current record; it must touch exactly one row.
    virtual void Apply(UpdateKind kind);
    // Frees the prepared statements (before the connection closes).
    void Unprepare();

protected:
    // Sets the statement's parameters from the data set's current record.
    void SetParams(UpdateKind kind);
    // Executes and requires exactly one affected row.
    void ExecSQL(UpdateKind kind);

private:
    SqlDataSet* m_dataSet = nullptr;
    std::array<std::unique_ptr<fb::Statement>, 3> m_queries;
    std::array<QString, 3> m_prepared; // the text each statement was prepared from
};

} // namespace kis::data
