// TacTable of ac_DBComponents: a table data set with generated statements and logged steps.
#include "ac_DBComponents.h"

#include "fb/SqlText.h"

#include "appframe/appframeStrings.h"
#include "appframe/runtime/ac_Logger.h"

#include "data/DataError.h"
#include "fb/Attachment.h"
#include "fb/Statement.h"

namespace data = kis::data;
namespace fb = kis::fb;

namespace {

const QString CannotWorkWithProperty = QString::fromUtf8(appframeStrings::strCannotWorkWithProperty);

} // namespace

TacTable::TacTable(QObject* owner) : SqlDataSet(owner), m_update(std::make_unique<data::UpdateSql>())
{
    m_logger = FindLogger(owner);
}

TacTable::~TacTable()
{
    // Closed here, while the object is still a whole TacTable, and nothing may be thrown out of a
    // destructor.
    try {
        Close();
    } catch (...) {
    }
}

void TacTable::SetTableName(const QString& name)
{
    // An open table is closed without an error, even when the name stays the same; TacSelectProc
    // refuses a new name while open.
    Close();
    m_tableName = name;
}

QString TacTable::MasterFields() const
{
    // This property is not supported: reading it always throws, as does MasterSource.
    throw EacDBComponents(CannotWorkWithProperty);
}

QString TacTable::MasterSource() const
{
    throw EacDBComponents(CannotWorkWithProperty);
}

QString TacTable::SelectSQL() const
{
    QString sql = QStringLiteral("SELECT * FROM ") + kis::fb::QuoteIdentifier(m_tableName);
    // The filter is a bare SQL condition; it takes effect with the next statement built from this
    // text.
    if (Filtered() && !m_filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_filter;
    return sql;
}

QString TacTable::InsertStatement() const
{
    return m_update->InsertSQL;
}

QString TacTable::ModifyStatement() const
{
    return m_update->ModifySQL;
}

QString TacTable::DeleteStatement() const
{
    return m_update->DeleteSQL;
}

QString TacTable::TableInfo() const
{
    QString kind;
    // Both bits may be set: X is then written as System View "X", and with neither bit as Table
    // "X".
    if (m_tableTypes & ttSystem)
        kind += QStringLiteral("System ");
    if (m_tableTypes & ttView)
        kind += QStringLiteral("View ");
    if (kind.isEmpty())
        kind = QStringLiteral("Table ");
    return kind + u'"' + m_tableName + u'"';
}

void TacTable::BuildStatements()
{
    // The primary key decides which row a write touches; a table without one stays read-only.
    m_keyColumns.clear();
    {
        // A key constraint is backed by an index whose segments are the key's columns in order.
        // The name is compared as a bound value, so m_tableName must be spelled as the catalogue
        // has it; otherwise no key is found.
        fb::Statement keys(
            *Database(), *Transaction(),
            QStringLiteral(
                "SELECT S.RDB$FIELD_NAME FROM RDB$RELATION_CONSTRAINTS C "
                "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
                "WHERE C.RDB$RELATION_NAME = :TABLE_NAME AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                "ORDER BY S.RDB$FIELD_POSITION"));
        keys.SetParam(0, m_tableName);
        keys.Execute();
        while (keys.Fetch())
            m_keyColumns << keys.Value(0).AsString().trimmed();
    }
    const QStringList fields = FieldNames();
    QStringList columns;
    QStringList values;
    QStringList assignments;
    for (const QString& field : fields) {
        columns << kis::fb::QuoteIdentifier(field);
        // Fields ID and NAME with the key ID give, apart from the quoting, INSERT INTO T (ID,
        // NAME) VALUES (:ID, :NAME) and UPDATE T SET ID = :ID, NAME = :NAME WHERE ID = :OLD_ID.
        values << u':' + kis::fb::QuoteIdentifier(field);
        assignments << kis::fb::QuoteIdentifier(field) + QStringLiteral(" = :") +
                           kis::fb::QuoteIdentifier(field);
    }
    // The OLD_ prefix keeps the key's former value apart from the new one, so that an update that
    // changes the key can still name its row.
    QStringList where;
    for (const QString& key : m_keyColumns)
        where << kis::fb::QuoteIdentifier(key) + QStringLiteral(" = :") +
                     kis::fb::QuoteIdentifier(QStringLiteral("OLD_") + key);
    const QString table = kis::fb::QuoteIdentifier(m_tableName);
    // The texts are put in by a single arg call, so a percent sign and digit inside a name are not
    // taken for a marker.
    m_update->InsertSQL =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QLatin1String(", ")), values.join(QLatin1String(", ")));
    // Without key columns the condition would be empty, and an update or delete without one would
    // touch every row.
    if (where.isEmpty()) {
        m_update->ModifySQL.clear();
        m_update->DeleteSQL.clear();
    } else {
        m_update->ModifySQL =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                .arg(table, assignments.join(QLatin1String(", ")), where.join(QLatin1String(" AND ")));
        m_update->DeleteSQL =
            QStringLiteral("DELETE FROM %1 WHERE %2").arg(table, where.join(QLatin1String(" AND ")));
    }
    // The data set gets a plain pointer; m_update stays owned by the table. Without a key it gets
    // none, though the insert text is still there for the log.
    SetUpdateObject(m_keyColumns.isEmpty() ? nullptr : m_update.get());
}

void TacTable::InternalOpen()
{
    if (m_tableName.isEmpty())
        throw data::DataError(QStringLiteral("Datová sada \"%1\" nemá jméno tabulky.").arg(objectName()));
    SqlDataSet::InternalOpen();
    // Comes after the inherited open because the statements are built from the data set's field
    // names.
    BuildStatements();
}

void TacTable::DoBeforeOpen()
{
    SqlDataSet::DoBeforeOpen();
}

void TacTable::DoBeforeDelete()
{
    // Logged before the inherited step, so that a deletion which that step stops by throwing is in
    // the log too.
    WriteDBLog(m_logger, false, [&] {
        return QStringLiteral("%1.BeforeDelete [ %2 ] [ %3 ]")
            .arg(GetComponentName(this), TableInfo(), DeleteStatement());
    });
    SqlDataSet::DoBeforeDelete();
}

void TacTable::DoBeforeInsert()
{
    WriteDBLog(m_logger, false, [&] {
        return QStringLiteral("%1.BeforeInsert [ %2 ] [ %3 ]")
            .arg(GetComponentName(this), TableInfo(), InsertStatement());
    });
    SqlDataSet::DoBeforeInsert();
}

void TacTable::DoBeforeRefresh()
{
    WriteDBLog(m_logger, false, [&] {
        return QStringLiteral("%1.BeforeRefresh [ %2 ] [ Filter = %3 ]")
            .arg(GetComponentName(this), TableInfo(), m_filter);
    });
    SqlDataSet::DoBeforeRefresh();
}

void TacTable::DoBeforePost()
{
    // All three statements are logged, as this step does not tell an insert from an update.
    WriteDBLog(m_logger, false, [&] {
        return QStringLiteral("%1.BeforePost [%2] [ Insert = %3 ] [ Update = %4 ] [ Delete = %5 ]")
            .arg(GetComponentName(this), TableInfo(), InsertStatement().trimmed(),
                 ModifyStatement().trimmed(), DeleteStatement().trimmed());
    });
    SqlDataSet::DoBeforePost();
}
