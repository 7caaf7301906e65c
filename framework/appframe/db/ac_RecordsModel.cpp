/*
 * Keeps a table of variant rows in memory behind Qt's item model interface and tells its owner of
 * changes through callbacks. Calls from the owner find columns by name through ColumnOf, while
 * calls from views go by index and, when they write, first ask CanChange. Append, Post and setData
 * give OnPost the row's index once the row holds its new values; only the pending row waits for
 * PostPending. m_pendingRow is an index into m_rows, so inserting or removing rows before it has
 * to shift it.
 */
#include "ac_RecordsModel.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"

using kis::Variant;

TacRecordsModel::TacRecordsModel(std::vector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{}

int TacRecordsModel::ColumnOf(const QString& name) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

const Variant& TacRecordsModel::Value(int row, const QString& column) const
{
    // Static, so that the reference returned for an unknown column stays valid after the call.
    static const Variant none;
    const int index = ColumnOf(column);
    return index < 0 ? none : m_rows.at(row).at(index);
}

void TacRecordsModel::Assign(Row& row, const std::vector<std::pair<QString, Variant>>& values) const
{
    // Names without a column are skipped, and of a name given twice the later value stays.
    for (const auto& [name, value] : values)
        if (const int index = ColumnOf(name); index >= 0)
            row[index] = value;
}

TacRecordsModel::Row TacRecordsModel::NewRow(const std::vector<std::pair<QString, Variant>>& values) const
{
    // Starts with a null for each column, so that columns missing from the values still have their
    // place in the row.
    Row row(m_columns.size(), Variant::Null());
    Assign(row, values);
    return row;
}

void TacRecordsModel::SetValues(int row, const std::vector<std::pair<QString, Variant>>& values)
{
    Assign(m_rows.at(row), values);
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void TacRecordsModel::Reset(std::vector<Row> rows)
{
    beginResetModel();
    // The pending row goes with the old rows and is not handed to OnPost.
    m_pendingRow = -1;
    m_rows = std::move(rows);
    // Short rows are filled up with nulls and long ones cut, since data and setData index a row by
    // the model's columns.
    for (Row& row : m_rows)
        row.resize(m_columns.size(), Variant::Null());
    endResetModel();
}

int TacRecordsModel::Append(const std::vector<std::pair<QString, Variant>>& values)
{
    const int row = Count();
    beginInsertRows({}, row, row);
    m_rows.push_back(NewRow(values));
    endInsertRows();
    if (OnPost)
        OnPost(row);
    return row;
}

void TacRecordsModel::Post(int row, const std::vector<std::pair<QString, Variant>>& values)
{
    SetValues(row, values);
    if (OnPost)
        OnPost(row);
}

bool TacRecordsModel::Delete(int row)
{
    // The range is tested first, so OnDelete gets only valid indexes. The pending row is removed
    // without asking it.
    if (row < 0 || row >= Count() || (row != m_pendingRow && OnDelete && !OnDelete(row)))
        return false;
    beginRemoveRows({}, row, row);
    m_rows.erase(m_rows.begin() + row);
    // With row 5 pending, removing row 2 makes 4 the pending index.
    if (row == m_pendingRow)
        m_pendingRow = -1;
    else if (row < m_pendingRow)
        --m_pendingRow;
    endRemoveRows();
    return true;
}

int TacRecordsModel::AppendPending()
{
    if (m_pendingRow >= 0)
        return m_pendingRow;
    const int row = Count();
    beginInsertRows({}, row, row);
    m_rows.push_back(NewRow(OnNewRecord ? OnNewRecord() : std::vector<std::pair<QString, Variant>>{}));
    // Set before endInsertRows, so that a view reacting to the new row already finds it pending.
    m_pendingRow = row;
    endInsertRows();
    return row;
}

bool TacRecordsModel::PostPending()
{
    const int row = m_pendingRow;
    if (row < 0)
        return false;
    // Cleared before the callback, in which the row already counts as an ordinary one.
    m_pendingRow = -1;
    if (OnPost)
        OnPost(row);
    return true;
}

void TacRecordsModel::CancelPending()
{
    if (m_pendingRow >= 0)
        Delete(m_pendingRow);
}

int TacRecordsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

int TacRecordsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant TacRecordsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return m_rows.at(index.row()).at(index.column()).ToQVariant();
}

QVariant TacRecordsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    // Grids bind their declared columns by field name.
    if (role == kis::data::DataSetModel::FieldNameRole)
        return m_columns[section].Name;
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns[section].Caption.isEmpty() ? m_columns[section].Name : m_columns[section].Caption;
}

Qt::ItemFlags TacRecordsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_columns[index.column()].Editable && CanChange())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TacRecordsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !m_columns[index.column()].Editable || !CanChange())
        return false;
    m_rows.at(index.row()).at(index.column()) =
        value.isNull() ? Variant::Null() : Variant::FromQVariant(value);
    emit dataChanged(index, index);
    // Edits of the pending row stay in the model until PostPending.
    if (OnPost && index.row() != m_pendingRow)
        OnPost(index.row());
    return true;
}

bool TacRecordsModel::insertRows(int row, int count, const QModelIndex& parent)
{
    // A row equal to Count() is allowed and adds at the end.
    if (parent.isValid() || row < 0 || row > Count() || count < 1 || !CanChange())
        return false;
    const auto values = OnNewRecord ? OnNewRecord() : std::vector<std::pair<QString, Variant>>{};
    beginInsertRows({}, row, row + count - 1);
    m_rows.insert(m_rows.begin() + row, count, NewRow(values));
    // Pending row 4 becomes 6 when two rows are inserted at 1.
    if (m_pendingRow >= row)
        m_pendingRow += count;
    endInsertRows();
    return true;
}

bool TacRecordsModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (parent.isValid() || row < 0 || count < 1 || row + count > Count() || !CanChange())
        return false;
    bool all = true;
    // Runs from the last row to the first, so that a removal does not move the rows still to come:
    // row 2 with count 3 deletes 4, 3, 2. A refused row stays, the others are still tried, and the
    // answer is false.
    for (int i = row + count - 1; i >= row; --i)
        all = Delete(i) && all;
    return all;
}
