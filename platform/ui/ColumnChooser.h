#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class ColumnChooser;
}

namespace kis::ui {

class Grid;

// A small tool window listing every column of a grid in the order shown; a tick shows or hides
// a column at once.
class ColumnChooser : public QDialog
{
    Q_OBJECT
public:
    explicit ColumnChooser(Grid* grid);
    ~ColumnChooser() override;

    void Refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Grid* m_grid;
    std::unique_ptr<Ui::ColumnChooser> m_ui;
    bool m_filling = false;
};

} // namespace kis::ui
