/*
 * Serves rows of variants to item views as a flat table. Reads go through data(), while Insert,
 * Remove, Reset and Set change the rows and send the model signals that keep attached views and
 * their indexes in step.
 */
#pragma once

#include "QtPrinters.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

// A plain in-memory table for the grid's tests: named columns, typed values, and the
// structural changes a data set makes (insert, remove, reset, change).
class TableModel : public QAbstractTableModel
{
public:
    using Row = std::vector<QVariant>;

    explicit TableModel(QStringList fields, std::vector<Row> rows = {}, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_fields(std::move(fields)), m_rows(std::move(rows))
    {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A valid parent is a cell, and cells have no children.
        return parent.isValid() ? 0 : int(m_rows.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_fields.size());
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        const QVariant& value = m_rows[std::size_t(index.row())][std::size_t(index.column())];
        // Display gets text, edit the typed value: 12.5 reads as "12.5" or as the double. An
        // invalid value stays invalid in both roles, so it differs from an empty string.
        return role == Qt::DisplayRole && value.isValid() ? QVariant(value.toString()) : value;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
            return m_fields.value(section);
        return {};
    }

    void Insert(int at, std::vector<Row> rows)
    {
        // The last row is inclusive: three rows at 2 announce 2 to 4. An empty list would give an
        // end before the start, so pass at least one row.
        beginInsertRows({}, at, at + int(rows.size()) - 1);
        m_rows.insert(m_rows.begin() + at, rows.begin(), rows.end());
        endInsertRows();
    }
    void Remove(int first, int count)
    {
        beginRemoveRows({}, first, first + count - 1);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
        endRemoveRows();
    }
    void Reset(std::vector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    void Set(int row, int column, const QVariant& value)
    {
        // Stored before the signal, because views answer it by calling data().
        m_rows[std::size_t(row)][std::size_t(column)] = value;
        emit dataChanged(index(row, column), index(row, column));
    }

private:
    QStringList m_fields;
    // Each row needs a value for every field; data() indexes without a bounds check.
    std::vector<Row> m_rows;
};
