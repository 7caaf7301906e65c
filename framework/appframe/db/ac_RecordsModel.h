#pragma once

#include "core/Variant.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <vector>

// Rows of named columns held in memory, offered to views that edit them in place (the header
// gives each column's name under the data sets' field-name role). The owner
// stores the changes: a row is handed to OnPost after every edit a view makes, and a removal
// happens only when OnDelete agrees, so that a row the owner could not delete stays shown.
// While OnCanChange says no, views can neither edit, add nor remove rows.
class TacRecordsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using Row = std::vector<kis::Variant>;

    struct Column
    {
        QString Name;
        QString Caption;
        bool Editable = false;
    };

    explicit TacRecordsModel(std::vector<Column> columns, QObject* parent = nullptr);

    // -1 for a name the model has not.
    int ColumnOf(const QString& name) const;
    const QString& ColumnName(int column) const { return m_columns.at(column).Name; }
    const kis::Variant& Value(int row, const QString& column) const;
    // Changes values without handing the row to OnPost.
    void SetValues(int row, const std::vector<std::pair<QString, kis::Variant>>& values);
    const Row& RowAt(int row) const { return m_rows.at(row); }
    int Count() const { return static_cast<int>(m_rows.size()); }

    // Replaces every row; each holds one value a column, in the columns' order.
    void Reset(std::vector<Row> rows);
    void Clear() { Reset({}); }
    // Appends a row and hands it to OnPost; its index.
    int Append(const std::vector<std::pair<QString, kis::Variant>>& values);
    // Changes values and hands the row to OnPost.
    void Post(int row, const std::vector<std::pair<QString, kis::Variant>>& values);
    // Removes the row when OnDelete agrees.
    bool Delete(int row);

    // A new row the user still writes: edits stay in the row, OnPost gets it only from
    // PostPending. -1 for none.
    int PendingRow() const { return m_pendingRow; }
    // Appends an empty pending row (the values of OnNewRecord); its index, or the index of the row
    // already pending.
    int AppendPending();
    // Hands the pending row to OnPost; false without one.
    bool PostPending();
    // Drops the pending row.
    void CancelPending();

    std::function<bool()> OnCanChange;
    std::function<void(int row)> OnPost;
    std::function<bool(int row)> OnDelete;
    // Values of a row a view adds.
    std::function<std::vector<std::pair<QString, kis::Variant>>()> OnNewRecord;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Added rows are handed to OnPost with their first edit.
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

private:
    bool CanChange() const { return !OnCanChange || OnCanChange(); }
    Row NewRow(const std::vector<std::pair<QString, kis::Variant>>& values) const;
    void Assign(Row& row, const std::vector<std::pair<QString, kis::Variant>>& values) const;

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    int m_pendingRow = -1;
};
