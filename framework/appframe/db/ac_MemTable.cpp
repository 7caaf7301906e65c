/*
 * Copies the columns and values of another data set into vectors and serves them as a data set of
 * its own. The import fills the vectors and opens the table; opening defines the fields, and
 * fetching then turns stored records into rows, batch by batch.
 */
#include "ac_MemTable.h"

#include "data/Field.h"

namespace data = kis::data;
using kis::Variant;

TacMemTable::TacMemTable(QObject* owner) : DataSet(owner)
{
    SetReadOnlyMode(true);
}

void TacMemTable::ImportFromDataSet(data::DataSet& source)
{
    Close();
    m_columns.clear();
    m_records.clear();
    for (int i = 0; i < source.FieldCount(); ++i) {
        const data::Field& field = source.Fields(i);
        m_columns.push_back({field.FieldName(), field.DataType(), field.Size()});
    }
    // Must come before the loop, whose bound is the record count: rows not yet read would be
    // missing from the copy.
    source.FetchAll();
    for (int row = 0; row < source.RecordCount(); ++row) {
        std::vector<Variant> record;
        record.reserve(m_columns.size());
        for (int i = 0; i < source.FieldCount(); ++i)
            record.push_back(source.ValueAt(row, source.Fields(i).FieldNo()));
        m_records.push_back(std::move(record));
    }
    Open();
}

int TacMemTable::ColumnIndex(const QString& name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void TacMemTable::InternalOpen()
{
    m_fetched = 0;
    m_columnField.clear();
    for (const Column& column : m_columns) {
        const data::Field* field = DefineField(column.Name, column.Type, column.Size);
        m_columnField.push_back(field ? field->FieldNo() : -1);
    }
}

bool TacMemTable::InternalFetch(int count)
{
    // With 5 records and a count of 2, successive calls stop at 2, 4 and 5 and return true, true
    // and false: the result says whether records remain.
    for (; count > 0 && m_fetched < m_records.size(); --count, ++m_fetched) {
        std::vector<Variant> values(static_cast<std::size_t>(FieldCount()));
        // Stored records are ordered by column but row buffers by field number; a column without a
        // field is left out.
        for (std::size_t i = 0; i < m_columnField.size(); ++i)
            if (m_columnField[i] >= 0)
                values[static_cast<std::size_t>(m_columnField[i])] = m_records[m_fetched][i];
        AppendRecord(std::move(values));
    }
    return m_fetched < m_records.size();
}
