/*
 * Paints two computed cells of a grid over a data set, a state picture and an elapsed time, and
 * reads a field of the focused row. Both delegates let the base class fill the style option and
 * then overwrite parts of it, so the data stay untouched. A view index is turned into a source row
 * before any value is read, since the rows are addressed by source row.
 */
#include "vpr_u_stopkydelegates.h"

#include "data/DataSet.h"
#include "data/DataSetModel.h"
#include "data/Field.h"
#include "ui/Grid.h"
#include "ui/GridView.h"

TVprStatusDelegate::TVprStatusDelegate(kis::ui::Grid& grid, QIcon running, QIcon stopped)
    : QStyledItemDelegate(grid.View()), m_grid(grid), m_running(std::move(running)),
      m_stopped(std::move(stopped))
{}

void TVprStatusDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the value 1 gives the running picture; 0 or any other number gives the stopped one.
    const bool running = m_grid.CellValue(m_grid.SourceRowOf(index), index.column()).toInt() == 1;
    option->text.clear();
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->icon = running ? m_running : m_stopped;
    option->decorationAlignment = Qt::AlignCenter;
}

TVprElapsedDelegate::TVprElapsedDelegate(kis::ui::Grid& grid, TextOfRow text)
    : QStyledItemDelegate(grid.View()), m_grid(grid), m_text(std::move(text))
{}

QString TVprElapsedDelegate::Text(const QModelIndex& index) const
{
    const int row = m_grid.SourceRowOf(index);
    const auto* model = qobject_cast<const kis::data::DataSetModel*>(m_grid.SourceModel());
    if (row < 0 || !model || !model->GetDataSet())
        return {};
    return m_text(*model->GetDataSet(), row);
}

void TVprElapsedDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // A cell of no source row keeps what the base class gave it; going on would blank its text.
    if (m_grid.SourceRowOf(index) < 0)
        return;
    option->text = Text(index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

kis::Variant VprFocusedValue(const kis::ui::Grid& grid, const QString& field)
{
    const auto* model = qobject_cast<const kis::data::DataSetModel*>(grid.SourceModel());
    const kis::data::DataSet* rows = model ? model->GetDataSet() : nullptr;
    const int row = grid.FocusedSourceRow();
    // The checks run from the data set to the row to the field: with 3 records, rows 0 to 2 pass.
    if (!rows || !rows->Active() || row < 0 || row >= rows->RecordCount() || !rows->FindField(field))
        return kis::Variant::Null();
    return rows->ValueAt(row, rows->FieldByName(field).FieldNo());
}
