/*
 * Runs a SELECT and feeds its rows to the DataSet base class. Opening takes the master's values
 * into the parameters, prepares the statement if needed, executes it and maps its columns to
 * fields; rows then arrive in batches through InternalFetch. Posting and deleting go to the
 * UpdateSql object in the same transaction. Reads of the cursor run through ReadStoppably, whose
 * m_reading flag keeps a second read or a close from touching the statement meanwhile. The data
 * set observes its transaction, so that it can read the remaining rows before the cursor is lost.
 */
#include "SqlDataSet.h"

#include "DataError.h"
#include "UpdateSql.h"

#include "fb/Attachment.h"
#include "fb/SqlText.h"
#include "fb/Statement.h"
#include "fb/StoppableCall.h"

#include <QScopeGuard>

namespace kis::data {

SqlDataSet::SqlDataSet(QObject* owner) : DataSet(owner) {}

SqlDataSet::~SqlDataSet()
{
    // The transaction may outlive the data set and would otherwise go on notifying a destroyed
    // observer.
    if (m_transaction)
        m_transaction->RemoveObserver(this);
}

void SqlDataSet::SetDatabase(fb::Attachment* database)
{
    if (database == m_database)
        return;
    // The prepared statements belong to the old connection, so they go before the pointer changes.
    Close();
    Unprepare();
    m_database = database;
}

void SqlDataSet::SetTransaction(fb::Transaction* transaction)
{
    if (transaction == m_transaction)
        return;
    Close();
    Unprepare();
    if (m_transaction)
        m_transaction->RemoveObserver(this);
    m_transaction = transaction;
    if (m_transaction)
        m_transaction->AddObserver(this);
    // A database set explicitly wins; the transaction's own one only fills the gap.
    if (!m_database && m_transaction)
        m_database = m_transaction->Database();
}

void SqlDataSet::SetSQL(const QString& sql)
{
    Close();
    Unprepare();
    m_sql = sql;
    ParamList params;
    for (const QString& name : fb::ToPositional(sql).Names) {
        // A name used twice, as :ID and :id, makes one parameter, because the lookup ignores case.
        if (name.isEmpty() || params.FindParam(name))
            continue;
        Param& param = params.CreateParam(name);
        // Copies the whole old parameter, its types as well as its value.
        if (const Param* old = m_params.FindParam(name))
            param = *old;
    }
    m_params = params;
}

UpdateSql* SqlDataSet::UpdateObject() const
{
    return m_updateObject;
}

void SqlDataSet::SetUpdateObject(UpdateSql* updateObject)
{
    // The old object is released only if it still points here; another data set may have taken it
    // over since.
    if (m_updateObject && m_updateObject->DataSet() == this)
        m_updateObject->SetDataSet(nullptr);
    m_updateObject = updateObject;
    if (updateObject)
        updateObject->SetDataSet(this);
}

void SqlDataSet::SetGeneratorField(const QString& field, const QString& generator, int increment)
{
    m_generatorField = field;
    m_generatorName = generator;
    m_generatorIncrement = increment;
}

void SqlDataSet::SetDataSource(DataSet* master)
{
    // Without this, the earlier master would still reopen the data set when its row changes.
    if (m_masterConnection)
        disconnect(m_masterConnection);
    m_master = master;
    if (master)
        m_masterConnection = connect(master, &DataSet::CurrentRowChanged, this, &SqlDataSet::MasterChanged);
}

void SqlDataSet::MasterChanged()
{
    if (!Active() || !m_master)
        return;
    if (State() != DataSetState::Browse)
        return; // never throw away an edit because the master moved
    // Opening again runs TakeMasterValues, which is how the new master row reaches the parameters.
    Close();
    Open();
}

void SqlDataSet::TakeMasterValues()
{
    // With the master closed, the parameters keep the values they already have.
    if (!m_master || !m_master->Active())
        return;
    for (const auto& param : m_params)
        if (const Field* field = m_master->FindField(param->Name()))
            param->SetValue(field->Value());
}

void SqlDataSet::ActivateConnection()
{
    if (!m_database || !m_database->IsConnected())
        throw DataError(QStringLiteral("Datová sada \"%1\" nemá připojenou databázi.").arg(objectName()));
    if (!m_transaction)
        throw DataError(QStringLiteral("Datová sada \"%1\" nemá transakci.").arg(objectName()));
    // A transaction without a database gets this one before Start needs it.
    if (!m_transaction->Database())
        m_transaction->SetDatabase(m_database);
    if (!m_transaction->IsActive())
        m_transaction->Start();
}

bool SqlDataSet::Prepared() const
{
    return m_statement && m_statement->IsPrepared();
}

void SqlDataSet::Prepare()
{
    ActivateConnection();
    const QString sql = SelectSQL();
    // Reopening with other parameter values reuses the statement; a changed text or another
    // transaction means preparing anew. SelectSQL is asked each time, since a descendant may build
    // a different text.
    if (Prepared() && m_preparedSql == sql && &m_statement->GetTransaction() == m_transaction)
        return;
    // Prepared in a local variable first: if the engine rejects the text, the previous statement
    // and m_preparedSql still match each other.
    auto statement = std::make_unique<fb::Statement>(*m_database, *m_transaction);
    statement->Prepare(sql);
    m_statement = std::move(statement);
    m_preparedSql = sql;
}

void SqlDataSet::Unprepare()
{
    m_statement.reset();
    m_preparedSql.clear();
    // The write statements were created on the same database and transaction, so they are dropped
    // together with the select.
    if (m_updateObject)
        m_updateObject->Unprepare();
}

void SqlDataSet::SetStatementParams(fb::Statement& statement)
{
    for (int i = 0; i < statement.ParamCount(); ++i) {
        const QString& name = statement.ParamNames()[i];
        // The statement's positions are matched to parameters by name, so one parameter used twice
        // fills both places. An unnamed or unknown one is sent as null.
        const Param* param = name.isEmpty() ? nullptr : m_params.FindParam(name);
        statement.SetParam(i, param ? param->Value() : Variant::Null());
    }
}

fb::Statement& SqlDataSet::PreparedStatement()
{
    if (!m_statement)
        throw DataError(QStringLiteral("Datová sada \"%1\" není připravena.").arg(objectName()));
    return *m_statement;
}

void SqlDataSet::InternalOpen()
{
    // Master values must be in the parameters before SetStatementParams copies them into the
    // statement.
    TakeMasterValues();
    Prepare();
    SetStatementParams(*m_statement);
    OpenCursor();
}

void SqlDataSet::ReadStoppably(const std::function<void()>& read)
{
    RequireNotReading();
    m_reading = true;
    // Clears the flag also when the read throws, for instance after the user stops it; otherwise
    // the data set would refuse every later read and close.
    const auto done = qScopeGuard([this] { m_reading = false; });
    fb::RunStoppable(*m_database, read);
}

void SqlDataSet::RequireNotReading() const
{
    if (m_reading)
        throw DataError(QStringLiteral("Datová sada \"%1\" právě čte data.").arg(objectName()));
}

void SqlDataSet::OpenCursor()
{
    ReadStoppably([this] { m_statement->Execute(); });
    // Built anew on each opening, as the columns may differ. With fields A, B, C and a select
    // returning C, A, the list becomes 2, 0, assuming field numbers follow that order from zero.
    m_columnField.clear();
    for (int c = 0; c < m_statement->ColumnCount(); ++c) {
        const fb::ColumnInfo& column = m_statement->Column(c);
        const QString name = column.Alias.isEmpty() ? column.Name : column.Alias;
        // Has to be asked before DefineField, which may add the field. A field that existed
        // earlier keeps its own Required setting.
        const bool known = FindField(name) != nullptr;
        Field* field = DefineField(name, FieldTypeOf(column), TextSize(column));
        if (field && !known)
            field->SetRequired(!column.Nullable);
        m_columnField.push_back(field ? field->FieldNo() : -1);
    }
}

bool SqlDataSet::InternalFetch(int count)
{
    // The statement is closed once its last row has been read, so a further call ends here.
    if (!m_statement || !m_statement->IsOpen())
        return false;
    // The rows are read where the statement runs, and enter the buffer (and its filter) here.
    const auto fields = static_cast<std::size_t>(FieldCount());
    std::vector<std::vector<Variant>> rows;
    bool more = true;
    // With count 100 and 30 rows left, 30 rows are collected and the result is false. If the read
    // throws, nothing of this batch has entered the buffer.
    ReadStoppably([&] {
        for (int n = 0; n < count; ++n) {
            if (!m_statement->Fetch()) {
                m_statement->Close();
                more = false;
                return;
            }
            // One slot per field, not per column: a field the select does not return stays empty,
            // and a column mapped to -1 is skipped.
            std::vector<Variant> values(fields);
            for (std::size_t c = 0; c < m_columnField.size(); ++c)
                if (const int f = m_columnField[c]; f >= 0)
                    values[static_cast<std::size_t>(f)] = m_statement->Value(static_cast<int>(c));
            rows.push_back(std::move(values));
        }
    });
    for (std::vector<Variant>& values : rows)
        AppendRecord(std::move(values));
    return more;
}

void SqlDataSet::InternalClose()
{
    // Closing the cursor while another thread fetches from it would pull it away under that read,
    // so the close is refused.
    RequireNotReading();
    if (m_statement)
        m_statement->Close();
}

void SqlDataSet::TransactionDestroyed(fb::Transaction& transaction)
{
    // Forgetting the pointer keeps the destructor from calling RemoveObserver on a transaction
    // that is gone.
    if (m_transaction == &transaction)
        m_transaction = nullptr;
}

void SqlDataSet::TransactionEnding(fb::Transaction&)
{
    // The cursor dies with the transaction: keep every record it still had.
    if (Active() && !AllFetched())
        FetchAll();
    if (m_statement)
        m_statement->Close();
}

bool SqlDataSet::GetCanModify() const
{
    return DataSet::GetCanModify() && m_updateObject;
}

void SqlDataSet::InternalInsert()
{
    if (m_generatorField.isEmpty() || m_generatorName.isEmpty())
        return;
    Field& field = FieldByName(m_generatorField);
    // A key already filled in is kept, and no generator number is used up.
    if (!field.IsNull())
        return;
    ActivateConnection();
    const Variant key = NextGeneratorValue(m_generatorName, m_generatorIncrement);
    if (key.IsNull())
        return;
    // The key is read-only for the user, not for the data set that numbers its records.
    const bool readOnly = field.ReadOnly();
    // The flag is lifted just for this one assignment and then put back as it was.
    field.SetReadOnly(false);
    field.SetValue(key);
    field.SetReadOnly(readOnly);
}

Variant SqlDataSet::NextGeneratorValue(const QString& generator, int increment)
{
    // GEN_ID works outside transaction control: a number drawn for a record that is later
    // cancelled or rolled back is not returned, so gaps in the keys are normal.
    fb::Statement statement(*m_database, *m_transaction,
                            QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE")
                                .arg(kis::fb::QuoteIdentifier(generator))
                                .arg(increment));
    statement.Execute();
    return statement.Fetch() ? statement.Value(0) : Variant::Null();
}

void SqlDataSet::InternalPost(bool inserting)
{
    if (!m_updateObject)
        DataSet::InternalPost(inserting);
    ActivateConnection();
    m_updateObject->Apply(inserting ? UpdateKind::Insert : UpdateKind::Modify);
    // Shows what the database really stored, such as values changed by a trigger. If the refresh
    // finds no row, the current values stay as they are.
    if (!m_updateObject->RefreshSQL.trimmed().isEmpty())
        InternalRefreshRow();
}

void SqlDataSet::InternalDelete()
{
    if (!m_updateObject)
        DataSet::InternalDelete();
    ActivateConnection();
    m_updateObject->Apply(UpdateKind::Delete);
}

std::optional<std::vector<Variant>> SqlDataSet::StoredValues()
{
    if (!m_updateObject || m_updateObject->RefreshSQL.trimmed().isEmpty())
        return std::nullopt;
    ActivateConnection();
    fb::Statement refresh(*m_database, *m_transaction, m_updateObject->RefreshSQL);
    for (int i = 0; i < refresh.ParamCount(); ++i) {
        QString name = refresh.ParamNames()[i];
        // The prefix tells which value is wanted and is cut off to find the field: OLD_ID and
        // NEW_ID both lead to ID.
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        if (old || name.startsWith(QLatin1String("NEW_"), Qt::CaseInsensitive))
            name = name.mid(4);
        const Field& field = FieldByName(name);
        // The record as it was read is the one asked for, even when its key is being changed.
        refresh.SetParam(i, old && State() == DataSetState::Edit ? field.OldValue() : field.Value());
    }
    refresh.Execute();
    if (!refresh.Fetch())
        return std::nullopt;
    // Starts from a copy of the current values, so columns of the refresh statement overwrite
    // their own fields and leave the others alone.
    std::vector<Variant> values = CurrentValues();
    for (int c = 0; c < refresh.ColumnCount(); ++c) {
        const fb::ColumnInfo& column = refresh.Column(c);
        if (const Field* field = FindField(column.Alias.isEmpty() ? column.Name : column.Alias))
            values[static_cast<std::size_t>(field->FieldNo())] = refresh.Value(c);
    }
    return values;
}

bool SqlDataSet::InternalRefreshRow()
{
    std::optional<std::vector<Variant>> stored = StoredValues();
    if (!stored)
        return false;
    MutableCurrentValues() = std::move(*stored);
    // RecNo counts from one and the event from zero: record 3 is announced as 2.
    DataEvent(DataEvent::RecordChange, RecNo() - 1);
    return true;
}

void SqlDataSet::ExecSQL()
{
    // Parameters named after master fields are filled here too, just as when opening.
    TakeMasterValues();
    InternalExecQuery();
}

void SqlDataSet::InternalExecQuery()
{
    Prepare();
    // Prepare may have created a new statement without values, so the parameters are set after it
    // and before each execution.
    SetStatementParams(*m_statement);
    m_statement->Execute();
    m_rowsAffected = m_statement->AffectedRows();
    m_statement->Close();
}

} // namespace kis::data
