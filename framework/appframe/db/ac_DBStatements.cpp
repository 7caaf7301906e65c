// The statement components of ac_DBComponents: TacSQL, TacStoredProc and TacUpdateSQL.
#include "ac_DBComponents.h"

#include "fb/SqlText.h"

#include "appframe/runtime/ac_Logger.h"

#include "data/DataError.h"

using kis::Variant;
namespace fb = kis::fb;
namespace data = kis::data;

namespace {

// Checks the connection before the transaction. It does not ask whether the transaction is
// running; the callers decide that for themselves.
void RequireConnection(const QObject* component, TacDatabase* database, TacTransaction* transaction)
{
    if (!database || !database->Connected())
        throw EacDBComponents(
            QStringLiteral("%1: databáze není připojena.").arg(GetComponentName(component)));
    if (!transaction)
        throw EacDBComponents(
            QStringLiteral("%1: transakce není nastavena.").arg(GetComponentName(component)));
}

} // namespace

// --- TacSQL ---

TacSQL::TacSQL(QObject* owner) : QObject(owner)
{
    m_logger = FindLogger(owner);
}

TacSQL::~TacSQL() = default;

// A prepared statement belongs to the database it was made on, so it is dropped here and the next
// Prepare makes another.
void TacSQL::SetDatabase(TacDatabase* database)
{
    m_statement.reset();
    m_database = database;
}

// The transaction's default database is taken only while none is set. A later transaction on
// another database therefore leaves the first database in place.
void TacSQL::SetTransaction(TacTransaction* transaction)
{
    m_statement.reset();
    m_transaction = transaction;
    if (!m_database && transaction)
        m_database = transaction->DefaultDatabase();
}

void TacSQL::SetSQL(const QString& sql)
{
    m_statement.reset();
    m_sql = sql;
}

// Needs a transaction that is already running, where TacStoredProc::Prepare would start one for
// itself.
void TacSQL::Prepare()
{
    if (m_statement && m_statement->IsPrepared())
        return;
    RequireConnection(this, m_database, m_transaction);
    if (!m_transaction->IsActive())
        throw EacDBComponents(QStringLiteral("%1: transakce není spuštěna.").arg(GetComponentName(this)));
    // The member is assigned only once the preparation has succeeded, so after a syntax error the
    // next call tries again and does not meet a half-made statement.
    auto statement = std::make_unique<fb::Statement>(*m_database, *m_transaction);
    statement->Prepare(m_sql);
    m_statement = std::move(statement);
}

// Setting a parameter prepares the statement, so the connection, the running transaction and the
// SQL text must be in place first. A later SetSQL or SetTransaction drops the statement together
// with its values.
void TacSQL::SetParam(const QString& name, const Variant& value)
{
    Prepare();
    m_statement->SetParam(name, value);
}

void TacSQL::ExecQuery()
{
    Prepare();
    WriteDBLog(m_logger, true, [&] {
        return QStringLiteral("%1.BeforeExec [ %2 ]")
            .arg(GetComponentName(this), GetExpandedSQL(m_sql, *m_statement, false));
    });
    m_statement->Execute();
    // Three outcomes: an open cursor has its first row fetched at once, so m_eof tells whether
    // there is one; output columns without a cursor count as one row; a statement without columns
    // stays at the end.
    m_eof = true;
    if (m_statement->IsOpen())
        m_eof = !m_statement->Fetch();
    else if (m_statement->ColumnCount() > 0)
        m_eof = false; // a procedure's output row
}

// The output row of a procedure has no cursor behind it, so the first Next after it goes straight
// to the end.
void TacSQL::Next()
{
    if (!m_eof && m_statement && m_statement->IsOpen())
        m_eof = !m_statement->Fetch();
    else
        m_eof = true;
}

Variant TacSQL::FieldByName(const QString& name) const
{
    if (!m_statement || m_eof)
        throw EacDBComponents(QStringLiteral("%1: není načten žádný řádek.").arg(GetComponentName(this)));
    return m_statement->Value(name);
}

std::uint64_t TacSQL::RowsAffected() const
{
    return m_statement ? m_statement->AffectedRows() : 0;
}

// The statement stays prepared and can be executed again without another Prepare.
void TacSQL::Close()
{
    if (m_statement)
        m_statement->Close();
    m_eof = true;
}

// --- TacStoredProc ---

TacStoredProc::TacStoredProc(QObject* owner) : QObject(owner)
{
    m_logger = FindLogger(owner);
}

TacStoredProc::~TacStoredProc() = default;

void TacStoredProc::SetDatabase(TacDatabase* database)
{
    UnPrepare();
    m_database = database;
}

void TacStoredProc::SetTransaction(TacTransaction* transaction)
{
    // The prepared statement is moved to the new transaction and kept, which spares another
    // reading of the catalogue in Prepare.
    if (m_statement && transaction)
        m_statement->SetTransaction(*transaction);
    m_transaction = transaction;
    if (!m_database && transaction)
        m_database = transaction->DefaultDatabase();
}

void TacStoredProc::SetStoredProcName(const QString& name)
{
    // Setting the same name again keeps the statement and the parameter values. With another name
    // the values must go, because Prepare would carry them over to inputs of the same name.
    if (name == m_procName)
        return;
    UnPrepare();
    m_params.Clear();
    m_procName = name;
}

data::Param& TacStoredProc::ParamByName(const QString& name)
{
    if (!Prepared())
        Prepare();
    return m_params.ParamByName(name);
}

// Reads the parameters from the catalogue, builds the call from the inputs, prepares it and fills
// the parameter list with the types the engine reports. If the transaction is not running, it is
// started for this work and committed at the end, so the caller still has to start it before
// ExecProc.
void TacStoredProc::Prepare()
{
    if (Prepared())
        return;
    RequireConnection(this, m_database, m_transaction);
    if (m_procName.trimmed().isEmpty())
        throw EacDBComponents(
            QStringLiteral("%1: chybí jméno uložené procedury.").arg(GetComponentName(this)));
    const bool started = !m_transaction->IsActive();
    if (started)
        m_transaction->Start();

    // The procedure's parameters in their declared order, from the catalogue.
    struct Declared
    {
        QString name;
        bool output;
    };
    std::vector<Declared> declared;
    {
        // The block ends the catalogue statement before the procedure's own is prepared. Sorting
        // by type and then by number puts the inputs (type 0) first, each group in declared order,
        // which the counters below rely on.
        fb::Statement catalogue(
            *m_database, *m_transaction,
            QStringLiteral("SELECT RDB$PARAMETER_NAME, RDB$PARAMETER_TYPE FROM RDB$PROCEDURE_PARAMETERS "
                           "WHERE RDB$PROCEDURE_NAME = :NAME AND RDB$PACKAGE_NAME IS NULL "
                           "ORDER BY RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"));
        catalogue.SetParam(QStringLiteral("NAME"), m_procName);
        catalogue.Execute();
        while (catalogue.Fetch())
            declared.push_back({catalogue.Value(0).AsString().trimmed(), catalogue.Value(1).AsInt() != 0});
    }
    QStringList inputs;
    for (const Declared& p : declared)
        if (!p.output)
            inputs << u':' + kis::fb::QuoteIdentifier(p.name);
    m_selectSql = QStringLiteral("Execute Procedure %1 %2")
                      .arg(kis::fb::QuoteIdentifier(m_procName), inputs.join(QLatin1String(", ")));

    auto statement = std::make_unique<fb::Statement>(*m_database, *m_transaction);
    statement->Prepare(m_selectSql);
    data::ParamList params;
    int input = 0;
    int output = 0;
    // Inputs and outputs are counted apart: with inputs A and B and output C, A and B take
    // ParamInfo(0) and ParamInfo(1), and C takes Column(0).
    for (const Declared& p : declared) {
        const fb::ColumnInfo& info = p.output ? statement->Column(output++) : statement->ParamInfo(input++);
        data::Param& param = params.CreateParam(p.name, data::FieldTypeOf(info),
                                                p.output ? data::ParamType::Output : data::ParamType::Input);
        // Input values set before a repeated preparation, as after SetDatabase, are carried over
        // by name; outputs start without a value.
        if (const data::Param* old = m_params.FindParam(p.name); old && !p.output)
            param.SetValue(old->Value());
    }
    // Replaced only after the steps above have succeeded, so a failed preparation leaves the
    // earlier list and its values.
    m_params = params;
    m_statement = std::move(statement);
    if (started)
        m_transaction->Commit();
}

void TacStoredProc::UnPrepare()
{
    m_statement.reset();
}

void TacStoredProc::ExecProc()
{
    if (!Prepared())
        Prepare();
    // Checked after Prepare, which may have started and committed a transaction of its own.
    if (!m_transaction->IsActive())
        throw EacDBComponents(QStringLiteral("%1: transakce není spuštěna.").arg(GetComponentName(this)));
    InternalExecQuery();
}

void TacStoredProc::InternalExecQuery()
{
    m_statement->SetTransaction(*m_transaction);
    for (const auto& param : m_params)
        if (param->GetParamType() == data::ParamType::Input)
            m_statement->SetParam(param->Name(), param->Value());
    m_statement->Execute();
    // Results go back into the list by column alias; a column without a matching parameter is
    // passed over.
    for (int c = 0; c < m_statement->ColumnCount(); ++c)
        if (data::Param* param = m_params.FindParam(m_statement->Column(c).Alias))
            param->SetValue(m_statement->Value(c));
    // Comes after Execute, so a call that throws leaves no line here, and the list already holds
    // the output values.
    WriteDBLog(m_logger, true, [&] {
        return QStringLiteral("%1.BeforeExec [ %2 ]")
            .arg(GetComponentName(this), GetExpandedSQL(RemoveBlanks(m_selectSql), m_params, true));
    });
}

// --- TacUpdateSQL ---

TacUpdateSQL::TacUpdateSQL(QObject* owner) : UpdateSql(owner)
{
    m_logger = FindLogger(owner);
}

void TacUpdateSQL::Apply(data::UpdateKind kind)
{
    SetParams(kind);
    WriteDBLog(m_logger, true, [&] {
        const char* word = kind == data::UpdateKind::Modify   ? "Modify"
                           : kind == data::UpdateKind::Insert ? "Insert"
                                                              : "Delete";
        return QStringLiteral("%1.%2SQL Exec [ %3 ]")
            .arg(GetComponentName(this), QLatin1String(word), SQL(kind).trimmed());
    });
    if (!m_alowMultipleRecords) {
        ExecSQL(kind);
        return;
    }
    // Here the number of changed rows may be anything but zero: 5 rows pass, 0 rows throw.
    fb::Statement& query = Query(kind);
    query.Execute();
    // A procedure says no by an exception; the engine counts no rows for its call.
    if (query.Type() != fb::StatementType::ExecProcedure && query.AffectedRows() == 0)
        throw data::DataError(QStringLiteral("Zápis změn se nezdařil: příkaz nezměnil žádný záznam."));
}
