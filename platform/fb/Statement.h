#pragma once

#include "core/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kis::fb {

class Attachment;
class Transaction;

// SQL type codes of the engine (without the nullable bit).
namespace sqltype {
constexpr unsigned Varying = 448;
constexpr unsigned Text = 452;
constexpr unsigned Double = 480;
constexpr unsigned Float = 482;
constexpr unsigned Long = 496;
constexpr unsigned Short = 500;
constexpr unsigned Timestamp = 510;
constexpr unsigned Blob = 520;
constexpr unsigned DFloat = 530;
constexpr unsigned Array = 540;
constexpr unsigned Quad = 550;
constexpr unsigned Time = 560;
constexpr unsigned Date = 570;
constexpr unsigned Int64 = 580;
constexpr unsigned Boolean = 32764;
constexpr unsigned Null = 32766;
} // namespace sqltype

enum class StatementType
{
    Unknown = 0,
    Select = 1,
    Insert = 2,
    Update = 3,
    Delete = 4,
    Ddl = 5,
    GetSegment = 6,
    PutSegment = 7,
    ExecProcedure = 8,
    StartTransaction = 9,
    Commit = 10,
    Rollback = 11,
    SelectForUpdate = 12,
    SetGenerator = 13,
    Savepoint = 14
};

// Description of an output column or an input parameter.
struct ColumnInfo
{
    QString Name;     // field name (empty for an expression)
    QString Alias;    // the name the statement gives it
    QString Relation; // table or procedure it comes from
    unsigned SqlType = 0;
    int SubType = 0;
    int Scale = 0;
    unsigned Length = 0; // bytes
    unsigned CharSet = 0;
    bool Nullable = true;

    bool IsBlob() const { return SqlType == sqltype::Blob; }
    bool IsText() const { return SqlType == sqltype::Text || SqlType == sqltype::Varying; }
};

// One prepared statement with named parameters (:NAME, :"NAME"; names compare without regard
// to case) bound from kis::Variant. A select is read with Execute and Fetch; other statements
// run with Execute, and a procedure's output is read right after it.
class Statement
{
public:
    enum class Parameters
    {
        Named,     // :NAME and :"NAME" become parameters
        Positional // the text goes to the engine as it stands (PSQL bodies, scripts)
    };

    Statement(Attachment& database, Transaction& transaction);
    Statement(Attachment& database, Transaction& transaction, const QString& sql,
              Parameters style = Parameters::Named);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void Prepare(const QString& sql, Parameters style = Parameters::Named);
    void Unprepare();
    // False also when its connection was closed or replaced since it was prepared.
    bool IsPrepared() const;
    const QString& Sql() const { return m_sql; }
    StatementType Type() const { return m_type; }
    Transaction& GetTransaction() const { return *m_transaction; }
    void SetTransaction(Transaction& transaction);

    // Parameters: one entry per distinct name, in order of first occurrence.
    int ParamCount() const { return static_cast<int>(m_paramNames.size()); }
    const QStringList& ParamNames() const { return m_paramNames; }
    int ParamIndex(const QString& name) const; // -1 when absent
    // The description of a parameter (of its first occurrence).
    const ColumnInfo& ParamInfo(int index) const;
    void SetParam(const QString& name, const Variant& value); // throws Error for an unknown name
    void SetParam(int index, const Variant& value);
    const Variant& Param(int index) const;
    void ClearParams();

    void Execute();
    // Next row of an executed select; false at the end.
    bool Fetch();
    void Close();
    bool IsOpen() const;
    std::uint64_t AffectedRows() const;

    int ColumnCount() const { return static_cast<int>(m_columns.size()); }
    const ColumnInfo& Column(int index) const { return m_columns.at(index); }
    // Index of the column with this alias (or field name), case-insensitive; -1 when absent.
    int ColumnIndex(const QString& name) const;
    bool IsNull(int index) const;
    Variant Value(int index) const;
    Variant Value(const QString& name) const;
    // Hands a blob column of the current row on segment by segment, for contents too large to hold
    // whole; nothing for null. Reading stops early when onSegment answers false.
    void StreamBlob(int index, const std::function<bool(QByteArrayView segment)>& onSegment) const;

private:
    struct Input;
    void RequirePrepared() const;
    void BuildInputMessage();
    Variant Decode(int index) const;

    Attachment* m_database;
    Transaction* m_transaction;
    QString m_sql;
    StatementType m_type = StatementType::Unknown;
    QStringList m_paramNames;
    std::vector<int> m_positionParam; // distinct parameter of each "?" marker
    std::vector<Variant> m_paramValues;
    std::vector<ColumnInfo> m_inputs; // per marker
    std::vector<ColumnInfo> m_columns;
    std::vector<unsigned> m_columnOffsets;
    std::vector<unsigned> m_columnNullOffsets;
    std::unique_ptr<unsigned char[]> m_outBuffer;
    std::unique_ptr<Input> m_input;
    struct Handles;
    std::unique_ptr<Handles> m_handles;
    bool m_hasOutputRow = false;
    std::uint64_t m_serial = 0; // the connection it was prepared on
};

} // namespace kis::fb
