#pragma once

#include "Summary.h"

#include <QAbstractItemModel>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kis::ui {

class ColumnEditor;

// A column that shows another table's text for the key in its field: the lookup model's row
// whose key column holds the value gives the text column's text.
struct GridLookup
{
    QPointer<QAbstractItemModel> Model;
    int KeyColumn = 0;
    int TextColumn = 1;
    bool IsSet() const { return !Model.isNull(); }
};

// A column as a list window declares it. The grid shows the declared columns only, whatever
// the query returns, and binds each to the source model's column of the same field name.
struct GridColumn
{
    GridColumn() = default;
    GridColumn(QString fieldName, QString caption = {}, int width = 100)
        : FieldName(std::move(fieldName)), Caption(std::move(caption)), Width(width)
    {}

    QString FieldName;
    QString Caption; // the field name when empty
    int Width = 100;
    bool Visible = true;
    // Offered in the column chooser; a column the window hid for good is not.
    bool Customizable = true;
    Qt::Alignment Alignment = {}; // empty: numbers right, the rest left
    QString DisplayFormat;        // "#,##0.00", "d.m.yyyy", ...
    GridLookup Lookup;
    SummaryKind FooterSummary = SummaryKind::None;
    SummaryKind GroupSummary = SummaryKind::None;
    // Summaries of the column that each group row shows in place of its row count.
    std::vector<GroupRowSummary> GroupRowSummaries;
    // The in-place editor of the cells; none keeps them read-only.
    std::shared_ptr<ColumnEditor> Editor;
    // A 1/0 column shown as a check box (1 checked) instead of its number.
    bool CheckBox = false;
    // The value a cell shows, sorts, groups and filters by, made from its whole source row in
    // place of the source's (a code's text that depends on other fields of the row).
    std::function<QVariant(int sourceRow)> RowValue;
    // The text a cell shows and exports, made from its whole source row (a quantity in its row's
    // unit); none: the column's text of its value.
    std::function<std::optional<QString>(int sourceRow)> RowText;
    // The picture a cell shows (an icon), made from its source row only when the cell is drawn: a
    // picture the list does not read with its rows, so hidden columns and rows off the screen cost
    // nothing.
    std::function<QVariant(int sourceRow)> RowPicture;

    QString Title() const { return Caption.isEmpty() ? FieldName : Caption; }
    bool Editable() const { return Editor != nullptr; }
};

} // namespace kis::ui
