/*
 * Gives a report one kind of cursor over its records, whether they lie in memory or in a data set.
 * Reading goes from Open through Value and Next until Eof. Fields are found by name in any letter
 * case, and an unknown one reads as an empty value instead of failing. Rows takes whole columns
 * without using the cursor. The data set version keeps no position of its own: it moves the cursor
 * of the data set itself.
 */
#include "Pipeline.h"

#include "data/DataSet.h"
#include "data/SqlDataSet.h"
#include "data/UpdateSql.h"

namespace kis::report {

Variant DataPipeline::Value(const QString& field) const
{
    const int index = FieldIndex(field);
    return index < 0 ? Variant() : Value(index);
}

bool DataPipeline::SetParameter(const QString&, const Variant&)
{
    return false;
}

// --- MemoryPipeline ---

MemoryPipeline::MemoryPipeline(QString name, QStringList fields, std::vector<std::vector<Variant>> rows)
    : DataPipeline(std::move(name)), m_fields(std::move(fields)), m_rows(std::move(rows))
{}

void MemoryPipeline::Open()
{
    // Open on an open pipeline keeps the position and is not counted. Reopen clears the flag
    // first, so it returns to the first record and counts.
    if (m_open)
        return;
    m_open = true;
    m_current = 0;
    ++m_openCount;
}

void MemoryPipeline::Reopen()
{
    m_open = false;
    Open();
}

void MemoryPipeline::Next()
{
    // The cursor stops one past the last row, where Eof holds; further calls change nothing.
    if (m_current < m_rows.size())
        ++m_current;
}

int MemoryPipeline::FieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Variant MemoryPipeline::Value(int field) const
{
    // A row may be shorter than the list of field names; the fields it lacks read as empty.
    if (Eof() || field < 0 || field >= static_cast<int>(m_rows[m_current].size()))
        return {};
    return m_rows[m_current][field];
}

std::vector<std::vector<Variant>> MemoryPipeline::Rows(const std::vector<int>& fields)
{
    std::vector<std::vector<Variant>> rows;
    rows.reserve(m_rows.size());
    for (const auto& row : m_rows) {
        std::vector<Variant> values;
        // Fields 1 and -1 of a row (a, b) give (b, empty): one value for each field asked, in the
        // order asked.
        for (int field : fields)
            values.push_back(field >= 0 && field < static_cast<int>(row.size()) ? row[field] : Variant());
        rows.push_back(std::move(values));
    }
    return rows;
}

// --- DataSetPipeline ---

DataSetPipeline::DataSetPipeline(QString name, data::DataSet* dataSet)
    : DataPipeline(std::move(name)), m_dataSet(dataSet)
{}

bool DataSetPipeline::IsOpen() const
{
    // The QPointer turns null when the data set is destroyed, and the pipeline then acts as
    // closed.
    return m_dataSet && m_dataSet->Active();
}

void DataSetPipeline::Open()
{
    if (m_dataSet && !m_dataSet->Active())
        m_dataSet->Open();
}

void DataSetPipeline::Reopen()
{
    if (!m_dataSet)
        return;
    m_dataSet->Close();
    m_dataSet->Open();
}

void DataSetPipeline::Close()
{
    if (m_dataSet)
        m_dataSet->Close();
}

void DataSetPipeline::First()
{
    if (IsOpen())
        m_dataSet->First();
}

void DataSetPipeline::Next()
{
    if (IsOpen())
        m_dataSet->Next();
}

bool DataSetPipeline::Eof() const
{
    return !IsOpen() || m_dataSet->Eof() || m_dataSet->IsEmpty();
}

QStringList DataSetPipeline::FieldNames() const
{
    return m_dataSet ? m_dataSet->FieldNames() : QStringList();
}

int DataSetPipeline::FieldCount() const
{
    return m_dataSet ? m_dataSet->FieldCount() : 0;
}

int DataSetPipeline::FieldIndex(const QString& name) const
{
    if (!m_dataSet)
        return -1;
    const QString key = name.toUpper();
    const auto cached = m_fieldIndex.constFind(key);
    // A reopened data set may have other fields: the cached index holds only while it names the field.
    if (cached != m_fieldIndex.constEnd() && *cached < m_dataSet->FieldCount() &&
        m_dataSet->Fields(*cached).FieldName().compare(name, Qt::CaseInsensitive) == 0)
        return *cached;
    const data::Field* field = m_dataSet->FindField(name);
    if (!field)
        return -1;
    // The index is found by the field's address. Names that are not found are not cached.
    for (int i = 0; i < m_dataSet->FieldCount(); ++i)
        if (&m_dataSet->Fields(i) == field) {
            m_fieldIndex.insert(key, i);
            return i;
        }
    return -1;
}

Variant DataSetPipeline::Value(int field) const
{
    // Eof is true without a data set, so the pointer is not null after it.
    if (Eof() || field < 0 || field >= m_dataSet->FieldCount())
        return {};
    return m_dataSet->Fields(field).Value();
}

std::vector<std::vector<Variant>> DataSetPipeline::Rows(const std::vector<int>& fields)
{
    std::vector<std::vector<Variant>> rows;
    if (!IsOpen())
        return rows;
    m_dataSet->FetchAll();
    rows.reserve(m_dataSet->RecordCount());
    for (int row = 0; row < m_dataSet->RecordCount(); ++row) {
        std::vector<Variant> values;
        for (int field : fields) {
            // ValueAt takes the field's FieldNo, not its index in the list. An index out of range
            // or a negative FieldNo gives an empty value.
            const int fieldNo =
                field >= 0 && field < m_dataSet->FieldCount() ? m_dataSet->Fields(field).FieldNo() : -1;
            values.push_back(fieldNo >= 0 ? m_dataSet->ValueAt(row, fieldNo) : Variant());
        }
        rows.push_back(std::move(values));
    }
    return rows;
}

bool DataSetPipeline::SetParameter(const QString& name, const Variant& value)
{
    // Only an SqlDataSet takes parameters here. The value is just stored; reading the records
    // again is left to a later Reopen.
    auto* query = qobject_cast<data::SqlDataSet*>(m_dataSet.data());
    if (!query)
        return false;
    data::Param* param = query->Params().FindParam(name);
    if (!param)
        return false;
    param->SetValue(value);
    return true;
}

} // namespace kis::report
