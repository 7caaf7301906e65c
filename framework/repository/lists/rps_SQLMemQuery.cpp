#include "rps_SQLMemQuery.h"

#include "data/DataError.h"
#include "data/UpdateSql.h"
#include "fb/SqlText.h"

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
        if (name.isEmpty() || params.FindParam(name))
            continue;
        kis::data::Param& param = params.CreateParam(name);
        if (const kis::data::Param* old = m_params.FindParam(name))
            param = *old;
    }
    m_params = params;
}

void TSQLMemQuery::InternalOpen()
{
    const kis::fb::PositionalSql positional = kis::fb::ToPositional(m_sql);
    m_query = std::make_unique<QSqlQuery>(m_database);
    m_query->setForwardOnly(true);
    if (!m_query->prepare(positional.Sql))
        throw kis::data::DataError(m_query->lastError().text());
    for (std::size_t i = 0; i < positional.Names.size(); ++i) {
        const kis::data::Param* param = m_params.FindParam(positional.Names[i]);
        m_query->bindValue(static_cast<int>(i), param ? param->Value().ToQVariant() : QVariant());
    }
    if (!m_query->exec())
        throw kis::data::DataError(m_query->lastError().text());
    const QSqlRecord record = m_query->record();
    m_columnField.clear();
    for (int i = 0; i < record.count(); ++i) {
        const kis::data::Field* field =
            DefineField(record.fieldName(i), FieldTypeOf(record.field(i).metaType()), 0);
        m_columnField.push_back(field ? field->FieldNo() : -1);
    }
    CheckFieldsDefined();
}

bool TSQLMemQuery::InternalFetch(int count)
{
    if (!m_query)
        return false;
    for (int n = 0; n < count; ++n) {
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

bool TrpsGridSelectProc::RefreshCurrentRecord()
{
    if (!Active() || RecNo() == 0 || !UpdateObject() || UpdateObject()->RefreshSQL.trimmed().isEmpty())
        return false;
    return InternalRefreshRow();
}
