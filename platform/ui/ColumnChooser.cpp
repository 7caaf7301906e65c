/*
 * Lists the grid's customizable columns with a tick for each visible one, and passes a changed
 * tick straight to the grid. The list is rebuilt whenever the window is shown.
 */
#include "ColumnChooser.h"

#include "Grid.h"
#include "ui_ColumnChooser.h"

namespace kis::ui {

ColumnChooser::ColumnChooser(Grid* grid)
    : QDialog(grid, Qt::Tool), m_grid(grid), m_ui(std::make_unique<Ui::ColumnChooser>())
{
    m_ui->setupUi(this);
    connect(m_ui->columns, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!m_filling)
            m_grid->SetColumnVisible(item->data(Qt::UserRole).toInt(), item->checkState() == Qt::Checked);
    });
}

ColumnChooser::~ColumnChooser() = default;

void ColumnChooser::Refresh()
{
    // Setting an item's data or tick emits itemChanged. Unguarded, setData would hide a visible
    // column, as its item is not ticked yet.
    m_filling = true;
    m_ui->columns->clear();
    for (int column : m_grid->VisualOrder()) {
        if (!m_grid->Column(column).Customizable)
            continue;
        auto* item = new QListWidgetItem(m_grid->Column(column).Title(), m_ui->columns);
        // List rows differ from column numbers once columns are moved or skipped, so the item
        // carries the number.
        item->setData(Qt::UserRole, column);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(m_grid->ColumnVisible(column) ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

void ColumnChooser::showEvent(QShowEvent* event)
{
    Refresh();
    QDialog::showEvent(event);
}

} // namespace kis::ui
