#pragma once

#include "GridColumn.h"

#include <QHash>

#include <optional>
#include <vector>

namespace kis::ui {

// The declared columns bound to a source model's columns by field name; the one place where a
// cell's value and text come from.
class ColumnSet
{
public:
    void SetColumns(std::vector<GridColumn> columns);
    void SetSourceModel(const QAbstractItemModel* model);
    // Binds the columns again after the source's columns changed.
    void Bind();

    int Count() const { return int(m_columns.size()); }
    const GridColumn& At(int column) const { return m_columns.at(std::size_t(column)); }
    GridColumn& At(int column) { return m_columns.at(std::size_t(column)); }
    const std::vector<GridColumn>& All() const { return m_columns; }
    // -1 when no column shows that field.
    int IndexOf(const QString& fieldName) const;
    // The source column of a declared column, -1 when the source has no such field.
    int SourceColumn(int column) const { return m_sections.at(std::size_t(column)); }

    // The value by which the cell sorts, filters and sums: the source's value (the lookup's
    // text for a lookup column, the column's own value of the row when it makes one), null when
    // there is none.
    QVariant Value(int sourceRow, int column) const;
    // The source's own value (a lookup column's key), null when there is none.
    QVariant RawValue(int sourceRow, int column) const;
    // The column's own text of the row or its editor's text when it has one, else the formatted
    // value.
    QString Text(int sourceRow, int column) const;
    QString Format(const QVariant& value, int column) const;
    Qt::Alignment AlignmentOf(int column, const QVariant& value) const;
    // Lookup texts are read again on next use.
    void ForgetLookups();

private:
    QVariant LookupText(int column, const QVariant& key) const;

    std::vector<GridColumn> m_columns;
    std::vector<int> m_sections;
    const QAbstractItemModel* m_model = nullptr;
    mutable std::vector<std::optional<QHash<QString, QString>>> m_lookups;
};

} // namespace kis::ui
