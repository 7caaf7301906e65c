#pragma once

#include "ui/ColumnEditor.h"

#include <QColor>
#include <QString>
#include <QVariant>

#include "core/Variant.h"
#include "ui/GridColumn.h"

#include <functional>
#include <optional>
#include <utility>

namespace kis::data {
class DataSet;
}
namespace kis::ui {
class Grid;
}

// A grid column typed into cell by cell: a line edit over the cell's text. What the user types is
// turned into the value written by the column's conversion, which may also refuse it (the cell
// then keeps its value, and a text that does not read is refused with a message naming the
// column). Cells show their values through the column's text.
class TVprTextColumnEditor : public kis::ui::ColumnEditor
{
public:
    // The value to write for the text typed into the cell of the source row; none refuses it.
    using TConvert = std::function<std::optional<QVariant>(const QString& typed, int sourceRow)>;
    using TShow = std::function<QString(const QVariant& value)>;
    // The background of a cell; none for the view's own.
    using TBackground = std::function<std::optional<QColor>(int sourceRow)>;

    TVprTextColumnEditor(QString kind, int maxLength, TConvert convert, TShow show = {});

    static QString EditorKind() { return QStringLiteral("VprText"); }
    QString Kind() const override { return m_kind; }
    QAbstractItemDelegate* CreateDelegate(kis::ui::Grid& grid, int column) override;
    std::optional<QString> Text(const QVariant& value) const override;

    int MaxLength() const { return m_maxLength; }
    const TConvert& Convert() const { return m_convert; }
    TBackground Background;
    // Why a typed text the conversion refused does not read; empty when it reads (refused for
    // another reason the row shows, such as a time in a row that takes none).
    std::function<QString(const QString& typed)> Refusal;
    // How that message names the column; its caption when empty.
    QString RefusalCaption;
    // Enter in a cell's editor writes the cell and then calls this (the cell then stays current
    // without it): the grid's next cell to make current, as a spreadsheet moves on.
    std::function<void(kis::ui::Grid& grid)> OnEnter;
    // Told after a value was written into the cell of the source row.
    std::function<void(kis::ui::Grid& grid, int sourceRow, const QVariant& value)> OnWritten;

private:
    QString m_kind;
    int m_maxLength;
    TConvert m_convert;
    TShow m_show;
};

// "hh:mm" of a duration in days; of a time; of a date "dd.MM.yyyy"; and their readings of typed
// text (none for text that is none of them; an empty text is the null value); why a text is no
// time, no number of hours, no date.
QString VprShowHours(const QVariant& days);
QString VprShowTime(const QVariant& time);
QString VprShowDate(const QVariant& date);
std::optional<QVariant> VprReadTime(const QString& typed);
std::optional<QVariant> VprReadDate(const QString& typed);
QString VprTimeRefusal(const QString& typed);
QString VprHoursRefusal(const QString& typed);
QString VprDateRefusal(const QString& typed);

// The value of a field of a row of the data set; NULL when there is no such field.
kis::Variant VprRowValue(const kis::data::DataSet& rows, int row, const char* field);
// Shows the grid's column of the field by a text made from its row of the grid's data set.
using TVprRowText = std::function<QString(const kis::data::DataSet& rows, int row)>;
void VprShowColumnAs(kis::ui::Grid& grid, const QString& field, TVprRowText text);
// Shows the grid's column of a day fraction as hours and minutes.
void VprShowColumnAsHours(kis::ui::Grid& grid, const QString& field);
// The unit and unit-item columns of a list, shown by the units of the module and their items.
std::pair<kis::ui::GridColumn, kis::ui::GridColumn> VprUnitColumns(int unitWidth, int itemWidth);
// Makes the grid's unit column show its units and items (a list does it once it is built).
void VprActivateUnitColumns(kis::ui::Grid& grid);
