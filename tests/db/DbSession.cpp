/*
 * Runs the SQL of the database tests over one attachment and one transaction, and turns result
 * rows into hashes keyed by column name. Each statement goes through Running(), which starts the
 * transaction when none is active, so a test only has to commit or roll back. The free functions
 * build on this to take keys and grant roles, and ErrorOf turns an expected database error into a
 * value.
 */
#include "DbSession.h"

#include "fb/Statement.h"

#include <gtest/gtest.h>

namespace kis::test {

namespace {

// The key is the alias if there is one, otherwise the column name, in capitals: "select id as x"
// is read as row["X"]. Of two columns with the same key the later one wins, so joins need aliases.
Row CurrentRow(const fb::Statement& statement)
{
    Row row;
    for (int i = 0; i < statement.ColumnCount(); ++i) {
        const fb::ColumnInfo& column = statement.Column(i);
        row.insert((column.Alias.isEmpty() ? column.Name : column.Alias).toUpper(), statement.Value(i));
    }
    return row;
}

void Bind(fb::Statement& statement, const Params& params)
{
    for (const auto& [name, value] : params)
        statement.SetParam(name, value);
}

std::vector<Row> FetchedRows(fb::Statement& statement)
{
    statement.Execute();
    std::vector<Row> rows;
    while (statement.Fetch())
        rows.push_back(CurrentRow(statement));
    return rows;
}

} // namespace

DbSession::DbSession(const TestDatabase& db, const QString& user, const QString& role,
                     const QStringList& transaction)
    : DbSession(db.Params(user, role), transaction)
{
}

DbSession::DbSession(const fb::ConnectionParams& params, const QStringList& transaction)
    : m_transaction(m_database, transaction)
{
    // The transaction was built on the attachment before it was connected; it is first started by
    // a statement, which can only come after this.
    m_database.Attach(params);
}

// Started on demand, so after a commit or rollback the next statement begins a new transaction
// with the same parameters.
fb::Transaction& DbSession::Running()
{
    if (!m_transaction.IsActive())
        m_transaction.Start();
    return m_transaction;
}

std::vector<Row> DbSession::Select(const QString& sql, const Params& params)
{
    fb::Statement statement(m_database, Running(), sql);
    Bind(statement, params);
    return FetchedRows(statement);
}

std::vector<Row> DbSession::SelectBlock(const QString& block)
{
    fb::Statement statement(m_database, Running(), block, fb::Statement::Parameters::Positional);
    return FetchedRows(statement);
}

Row DbSession::Execute(const QString& sql, const Params& params)
{
    fb::Statement statement(m_database, Running(), sql);
    Bind(statement, params);
    statement.Execute();
    // EXECUTE PROCEDURE and INSERT ... RETURNING give one row of output.
    return statement.Type() == fb::StatementType::Select ? Row{} : CurrentRow(statement);
}

// Without an active transaction this does nothing, so it may be called twice or before any
// statement.
void DbSession::Commit()
{
    if (m_transaction.IsActive())
        m_transaction.Commit();
}

void DbSession::Rollback()
{
    if (m_transaction.IsActive())
        m_transaction.Rollback();
}

int NextKey(DbSession& session, const QString& generator)
{
    return session
        .Execute(QStringLiteral("EXECUTE PROCEDURE P_SYS$GENERATOR_NEXT(:NAME)"), {{"NAME", generator}})
        .value(QStringLiteral("ID"))
        .AsInt();
}

void GrantRoles(const TestDatabase& db, const QString& user, const QStringList& roles)
{
    DbSession sysdba(db, QStringLiteral("SYSDBA"), {});
    // GRANT takes identifiers, not parameters, so both names become part of the SQL text: "GRANT
    // USERS TO NOVAK".
    for (const QString& role : roles)
        sysdba.Execute(QStringLiteral("GRANT %1 TO %2").arg(role, user));
    sysdba.Commit();
}

fb::Error ErrorOf(const std::function<void()>& call)
{
    try {
        // Only fb::Error is caught; any other exception passes through to the test.
        call();
    } catch (const fb::Error& error) {
        return error;
    }
    ADD_FAILURE() << "the call raised no database error";
    // ADD_FAILURE does not stop the test, so the caller still needs an error object to go on with.
    return fb::Error(QStringLiteral("no error"));
}

} // namespace kis::test
