#pragma once

#include "data/DataSet.h"

#include <QString>

#include <vector>

// An in-memory table: a copy of another data set's columns and rows that stays readable after
// the source's transaction has ended. Read-only.
class TacMemTable : public kis::data::DataSet
{
    Q_OBJECT
public:
    explicit TacMemTable(QObject* owner = nullptr);

    // Replaces the columns and rows with those of the open source (read to its end) and opens.
    void ImportFromDataSet(kis::data::DataSet& source);

    // The table's own records, whatever a filter on the data set shows.
    int StoredRecordCount() const { return static_cast<int>(m_records.size()); }
    // Index of the column (case-insensitive), -1 when absent.
    int ColumnIndex(const QString& name) const;
    const kis::Variant& StoredValue(int record, int column) const { return m_records.at(record).at(column); }

protected:
    void InternalOpen() override;
    bool InternalFetch(int count) override;
    void InternalClose() override { m_fetched = 0; }

private:
    struct Column
    {
        QString Name;
        kis::data::FieldType Type;
        int Size;
    };

    std::vector<Column> m_columns;
    std::vector<std::vector<kis::Variant>> m_records;
    std::vector<int> m_columnField; // field number of each column while open, -1 when not shown
    std::size_t m_fetched = 0;
};
