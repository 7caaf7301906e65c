/*
 * Implements two data sets that can also read a single record again by key. The in-memory query
 * turns its named markers into positions, binds the values in Execute() and lets the base class
 * pull rows through InternalOpen() and InternalFetch(); its ReadRecord() wraps the same statement
 * in an outer select. The procedure data set reruns its generated statement with one parameter
 * changed for the moment. Both ReadRecord() methods return values ordered by field number, not by
 * column position, and leave the loaded rows alone.
 */
#include "rps_SQLMemQuery.h"

#include "data/DataError.h"
#include "data/UpdateSql.h"
#include "fb/SqlText.h"
#include "fb/Statement.h"

#include "appframe/db/ac_DBComponents.h"

#include <QScopeGuard>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

kis::data::FieldType FieldTypeOf(QMetaType type)
{
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return kis::data::FieldType::LargeInt;
    case QMetaType::Double:
        return kis::data::FieldType::Float;
    case QMetaType::QByteArray:
        return kis::data::FieldType::Blob;
    // Other types, such as dates and booleans, are defined as text fields.
    default:
        return kis::data::FieldType::String;
    }
}

} // namespace

TSQLMemQuery::TSQLMemQuery(QObject* owner) : DataSet(owner) {}

TSQLMemQuery::~TSQLMemQuery() = default;

void TSQLMemQuery::SetSQL(const QString& sql)
{
    Close();
    m_sql = sql;
    kis::data::ParamList params;
    for (const QString& name : kis::fb::ToPositional(sql).Names) {
        // A marker used twice appears twice among the names but gets one parameter.
        if (name.isEmpty() || params.FindParam(name))
            continue;
        kis::data::Param& param = params.CreateParam(name);
        // The old parameter is copied whole, so a value set before the statement changed carries
        // over to the marker of the same name.
        if (const kis::data::Param* old = m_params.FindParam(name))
            param = *old;
    }
    m_params = params;
}

std::unique_ptr<QSqlQuery> TSQLMemQuery::Execute(const QString& wrapping, const QList<QVariant>& extra)
{
    const kis::fb::PositionalSql positional = kis::fb::ToPositional(m_sql);
    auto query = std::make_unique<QSqlQuery>(m_database);
    query->setForwardOnly(true);
    if (!query->prepare(wrapping.arg(positional.Sql)))
        throw kis::data::DataError(query->lastError().text());
    int position = 0;
    // Binding goes by occurrence, not by parameter: for "A = :ID OR B = :ID" the value of ID is
    // bound at positions 0 and 1, and the first extra value then lands at position 2. A name
    // without a parameter is bound as null.
    for (const QString& name : positional.Names) {
        const kis::data::Param* param = m_params.FindParam(name);
        query->bindValue(position++, param ? param->Value().ToQVariant() : QVariant());
    }
    for (const QVariant& value : extra)
        query->bindValue(position++, value);
    if (!query->exec())
        throw kis::data::DataError(query->lastError().text());
    return query;
}

std::optional<std::vector<kis::Variant>> TSQLMemQuery::ReadRecord(const QString& keyField,
                                                                  const kis::Variant& key)
{
    // The statement becomes a subquery and the key's "?" follows it, which is why the key is
    // passed as an extra value. This runs as a query of its own, so a fetch in progress keeps its
    // place.
    const std::unique_ptr<QSqlQuery> query =
        Execute(QStringLiteral("SELECT * FROM (%1) WHERE ") + kis::fb::QuoteIdentifier(keyField) +
                    QStringLiteral(" = ?"),
                {key.ToQVariant()});
    if (!query->next())
        return std::nullopt;
    std::vector<kis::Variant> values(static_cast<std::size_t>(FieldCount()));
    const QSqlRecord record = query->record();
    // Columns are matched to fields by name; a field with no matching column keeps a default
    // Variant.
    for (int i = 0; i < record.count(); ++i)
        if (const kis::data::Field* field = FindField(record.fieldName(i)))
            values[static_cast<std::size_t>(field->FieldNo())] = kis::Variant::FromQVariant(query->value(i));
    return values;
}

void TSQLMemQuery::InternalOpen()
{
    m_query = Execute();
    const QSqlRecord record = m_query->record();
    m_columnField.clear();
    for (int i = 0; i < record.count(); ++i) {
        const kis::data::Field* field =
            DefineField(record.fieldName(i), FieldTypeOf(record.field(i).metaType()), 0);
        // One entry is added per column, even for a column without a field, because
        // InternalFetch() uses the column position as the index here.
        m_columnField.push_back(field ? field->FieldNo() : -1);
    }
    CheckFieldsDefined();
}

bool TSQLMemQuery::InternalFetch(int count)
{
    if (!m_query)
        return false;
    for (int n = 0; n < count; ++n) {
        // The end is noticed only when a row is missing. With 4 rows and a count of 2, two calls
        // return true and the third returns false; the query is released then, and later calls
        // stop at the test above.
        if (!m_query->next()) {
            m_query.reset();
            return false;
        }
        std::vector<kis::Variant> values(static_cast<std::size_t>(FieldCount()));
        for (std::size_t i = 0; i < m_columnField.size(); ++i)
            if (m_columnField[i] >= 0)
                values[static_cast<std::size_t>(m_columnField[i])] =
                    kis::Variant::FromQVariant(m_query->value(static_cast<int>(i)));
        AppendRecord(std::move(values));
    }
    return true;
}

void TSQLMemQuery::InternalClose()
{
    m_query.reset();
}

std::optional<std::vector<kis::Variant>> TrpsGridSelectProc::ReadRecord(const QString& keyParam,
                                                                        const kis::Variant& key)
{
    if (!Active())
        return std::nullopt;
    ActivateConnection();
    kis::fb::Statement statement(*Database(), *Transaction(), GeneratedSQL());
    {
        // The list's own parameters, its key alone changed for this one read.
        kis::data::Param& param = Params().ParamByName(keyParam);
        const kis::data::Param listValue = param;
        // The guard puts the list's value back even if a call below throws; otherwise the list's
        // next opening would use this one key.
        const auto restore = qScopeGuard([&] { param = listValue; });
        param.SetValue(key);
        // The statement has to take its values before the block ends, since the guard then
        // restores the list's value. The log text is built inside the block for the same reason,
        // to show the key actually used.
        SetStatementParams(statement);
        WriteDBLog(Logger(), true, [&] {
            return QStringLiteral("%1.ExecSQL [ %2 ]")
                .arg(GetComponentName(this), GetExpandedSQL(RemoveQuotes(GeneratedSQL()), Params(), false));
        });
    }
    statement.Execute();
    // Only the first row is taken.
    if (!statement.Fetch())
        return std::nullopt;
    std::vector<kis::Variant> values(static_cast<std::size_t>(FieldCount()));
    for (int c = 0; c < statement.ColumnCount(); ++c) {
        const kis::fb::ColumnInfo& column = statement.Column(c);
        // A column's alias wins over its own name when the field is looked up.
        if (const kis::data::Field* field = FindField(column.Alias.isEmpty() ? column.Name : column.Alias))
            values[static_cast<std::size_t>(field->FieldNo())] = statement.Value(c);
    }
    return values;
}

bool TrpsGridSelectProc::RefreshCurrentRecord()
{
    // A record number of 0 means there is no current record. A refresh statement of blanks alone
    // counts as none.
    if (!Active() || RecNo() == 0 || !UpdateObject() || UpdateObject()->RefreshSQL.trimmed().isEmpty())
        return false;
    return InternalRefreshRow();
}
