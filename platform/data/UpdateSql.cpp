/*
 * Writes the current record of a SqlDataSet with one statement per kind of change. Apply first
 * fills the parameters from the fields, then executes; both steps get the statement from Query,
 * which prepares it on first use and keeps it for later records. The data set must have a database
 * and a transaction by then. An UpdateSql serves one data set at a time.
 */
#include "UpdateSql.h"

#include "DataError.h"
#include "SqlDataSet.h"

#include "fb/Statement.h"

namespace kis::data {

UpdateSql::UpdateSql(QObject* owner) : QObject(owner) {}

UpdateSql::~UpdateSql() = default;

const QString& UpdateSql::SQL(UpdateKind kind) const
{
    switch (kind) {
    case UpdateKind::Modify:
        return ModifySQL;
    case UpdateKind::Insert:
        return InsertSQL;
    case UpdateKind::Delete:
        return DeleteSQL;
    }
    return ModifySQL;
}

fb::Statement& UpdateSql::Query(UpdateKind kind)
{
    if (!m_dataSet || !m_dataSet->Database() || !m_dataSet->Transaction())
        throw DataError(QStringLiteral("Objekt zápisu nemá datovou sadu s databází a transakcí."));
    // Modify, Insert and Delete are 0, 1 and 2, the positions in m_queries and m_prepared.
    const auto index = static_cast<std::size_t>(kind);
    const QString& sql = SQL(kind);
    if (sql.trimmed().isEmpty())
        throw DataError(
            QStringLiteral("Datová sada \"%1\" nemá příkaz pro tento zápis.").arg(m_dataSet->objectName()));
    auto& query = m_queries[index];
    // The SQL texts are public and may change at any time, so the prepared text is compared on
    // each call.
    if (!query || m_prepared[index] != sql || !query->IsPrepared()) {
        query = std::make_unique<fb::Statement>(*m_dataSet->Database(), *m_dataSet->Transaction());
        query->Prepare(sql);
        m_prepared[index] = sql;
    } else if (&query->GetTransaction() != m_dataSet->Transaction()) {
        // Another transaction alone does not require preparing again; the statement is just moved
        // to it.
        query->SetTransaction(*m_dataSet->Transaction());
    }
    return *query;
}

void UpdateSql::SetParams(UpdateKind kind)
{
    fb::Statement& query = Query(kind);
    for (int i = 0; i < query.ParamCount(); ++i) {
        const QString name = query.ParamNames()[i];
        const bool old = name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive);
        const bool fresh = name.startsWith(QLatin1String("NEW_"), Qt::CaseInsensitive);
        const QString fieldName = old || fresh ? name.mid(4) : name;
        // For OLD_CODE the field CODE is tried first, and OLD_CODE itself only when there is no
        // CODE.
        const Field* field = m_dataSet->FindField(fieldName);
        if (!field)
            field = &m_dataSet->FieldByName(name); // a field whose own name starts with OLD_ or NEW_
        query.SetParam(i, old ? field->OldValue() : field->Value());
    }
}

void UpdateSql::ExecSQL(UpdateKind kind)
{
    fb::Statement& query = Query(kind);
    // Zero rows usually means the record was changed or deleted by someone else; two or more mean
    // the condition is not unique. The exception does not undo the statement, so the caller
    // decides about the transaction.
    query.Execute();
    // A procedure says no by an exception; the engine counts no rows for its call.
    if (query.Type() != fb::StatementType::ExecProcedure && query.AffectedRows() != 1)
        throw DataError(QStringLiteral("Zápis změn se nezdařil: příkaz změnil %1 záznamů místo jednoho.")
                            .arg(query.AffectedRows()));
}

void UpdateSql::Apply(UpdateKind kind)
{
    SetParams(kind);
    ExecSQL(kind);
}

void UpdateSql::Unprepare()
{
    // m_prepared may keep its texts, since Query prepares again whenever the statement itself is
    // gone.
    for (auto& query : m_queries)
        query.reset();
}

} // namespace kis::data
