#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class QAbstractItemDelegate;

namespace kis::ui {

class Grid;

// A column's in-place editor as the column declares it: the grid asks it for the delegate that
// edits (and paints) the column's cells. A column without one stays read-only.
class ColumnEditor
{
public:
    virtual ~ColumnEditor() = default;

    // The kind of editor ("UnitsComboBox", "GridLookup", ...), by which a window finds its
    // columns of one kind.
    virtual QString Kind() const = 0;
    // The delegate of that column in the grid's view; the grid owns it.
    virtual QAbstractItemDelegate* CreateDelegate(Grid& grid, int column) = 0;
    // The text a cell shows (and exports) for its value; none: the value's own text.
    virtual std::optional<QString> Text(const QVariant& value) const
    {
        Q_UNUSED(value);
        return std::nullopt;
    }
};

} // namespace kis::ui
