/*
 * Matches declared grid columns to the sections of a source model and derives each cell's value,
 * text and alignment from both. SetColumns and SetSourceModel may come in either order, since each
 * calls Bind, which rebuilds the section map and drops the lookup caches. Value starts from
 * RawValue and may go through LookupText; Text tries the column's own texts before formatting
 * Value. Column arguments must lie within the declared columns.
 */
#include "ColumnSet.h"
#include "ColumnEditor.h"

#include "Values.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"

namespace kis::ui {

void ColumnSet::SetColumns(std::vector<GridColumn> columns)
{
    m_columns = std::move(columns);
    Bind();
}

// The model is not owned. Null unbinds: every column then has section -1 and no source value.
void ColumnSet::SetSourceModel(const QAbstractItemModel* model)
{
    m_model = model;
    Bind();
}

void ColumnSet::Bind()
{
    m_sections.assign(m_columns.size(), -1);
    m_lookups.assign(m_columns.size(), std::nullopt);
    if (!m_model)
        return;
    for (int section = 0; section < m_model->columnCount(); ++section) {
        QVariant name = m_model->headerData(section, Qt::Horizontal, data::DataSetModel::FieldNameRole);
        if (!name.isValid())
            name = m_model->headerData(section, Qt::Horizontal, Qt::DisplayRole);
        const int column = IndexOf(name.toString());
        // When the source has two sections of one name, the first keeps the column: with ID, Name,
        // ID the ID column reads section 0.
        if (column >= 0 && m_sections[std::size_t(column)] < 0)
            m_sections[std::size_t(column)] = section;
    }
}

int ColumnSet::IndexOf(const QString& fieldName) const
{
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].FieldName.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant ColumnSet::RawValue(int sourceRow, int column) const
{
    const int section = m_sections[std::size_t(column)];
    if (section < 0 || !m_model)
        return {};
    const QModelIndex index = m_model->index(sourceRow, section);
    QVariant value = m_model->data(index, Qt::EditRole);
    if (!value.isValid())
        value = m_model->data(index, Qt::DisplayRole);
    return NormalValue(std::move(value));
}

QVariant ColumnSet::Value(int sourceRow, int column) const
{
    const GridColumn& declared = m_columns[std::size_t(column)];
    // A column that makes its own value needs no source field, and its Lookup is not consulted.
    if (declared.RowValue)
        return NormalValue(declared.RowValue(sourceRow));
    QVariant value = RawValue(sourceRow, column);
    if (declared.Lookup.IsSet() && value.isValid())
        return LookupText(column, value);
    return value;
}

QString ColumnSet::Text(int sourceRow, int column) const
{
    if (const auto& rowText = m_columns[std::size_t(column)].RowText)
        if (std::optional<QString> text = rowText(sourceRow))
            return *text;
    // The editor gets the raw value, for a lookup column the key and not the looked-up text.
    if (const auto& editor = m_columns[std::size_t(column)].Editor)
        if (std::optional<QString> text = editor->Text(RawValue(sourceRow, column)))
            return *text;
    return Format(Value(sourceRow, column), column);
}

QString ColumnSet::Format(const QVariant& value, int column) const
{
    return FormatValue(value, m_columns[std::size_t(column)].DisplayFormat);
}

Qt::Alignment ColumnSet::AlignmentOf(int column, const QVariant& value) const
{
    // Just the horizontal part of the declared alignment counts; right and top becomes right and
    // vertically centred.
    const Qt::Alignment declared = m_columns[std::size_t(column)].Alignment & Qt::AlignHorizontal_Mask;
    if (declared)
        return declared | Qt::AlignVCenter;
    return (IsNumber(value) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void ColumnSet::ForgetLookups()
{
    m_lookups.assign(m_columns.size(), std::nullopt);
}

// The first call for a column reads the whole lookup model into a hash, so later cells cost one
// search. Changes in that model stay unseen until ForgetLookups or Bind. An unknown key gives
// null, not the key itself.
QVariant ColumnSet::LookupText(int column, const QVariant& key) const
{
    auto& cache = m_lookups[std::size_t(column)];
    const GridLookup& lookup = m_columns[std::size_t(column)].Lookup;
    if (!cache) {
        cache.emplace();
        const QAbstractItemModel* model = lookup.Model.data();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString text = model->index(row, lookup.TextColumn).data(Qt::DisplayRole).toString();
            // Both sides of the comparison go through GroupKey, so keys must be normalised the
            // same way here and in RawValue. For a repeated key the last row wins.
            cache->insert(GroupKey(NormalValue(model->index(row, lookup.KeyColumn).data(Qt::EditRole))),
                          text);
        }
    }
    const auto found = cache->constFind(GroupKey(key));
    return found == cache->constEnd() ? QVariant() : QVariant(*found);
}

} // namespace kis::ui
