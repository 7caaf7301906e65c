#pragma once

#include "core/Variant.h"

#include <QIcon>
#include <QStyledItemDelegate>

#include <functional>

namespace kis::data {
class DataSet;
}

namespace kis::ui {
class Grid;
}

// The state of a timed activity as a picture in its grid column: running or stopped.
class TVprStatusDelegate : public QStyledItemDelegate
{
public:
    TVprStatusDelegate(kis::ui::Grid& grid, QIcon running, QIcon stopped);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    kis::ui::Grid& m_grid;
    QIcon m_running;
    QIcon m_stopped;
};

// The elapsed time of an activity or slice row, as the window that shows the grid works it out
// (live while the row runs), right aligned.
class TVprElapsedDelegate : public QStyledItemDelegate
{
public:
    using TextOfRow = std::function<QString(const kis::data::DataSet& rows, int row)>;
    TVprElapsedDelegate(kis::ui::Grid& grid, TextOfRow text);

    // The text the cell shows now; empty for a cell of no row.
    QString Text(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    kis::ui::Grid& m_grid;
    TextOfRow m_text;
};

// The value of a field in the focused row of a grid over a data set; null when there is none.
kis::Variant VprFocusedValue(const kis::ui::Grid& grid, const QString& field);
