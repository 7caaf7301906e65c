#pragma once

#include <Qt>

namespace kis::ui {

// Item roles the grid's models answer besides Qt's own.
enum GridRole
{
    RowKindRole = Qt::UserRole + 100, // RowKind of the row
    SourceRowRole,                    // the source model's row of a data row, -1 for others
    GroupLevelRole,                   // depth of a group or group footer row, 0 at the top
    ValueRole,          // the value the cell sorts, filters and sums by (group rows: the group's value)
    GroupCountRole,     // data rows under a group row
    FieldNameHeaderRole // header: the field of the column
};

enum class RowKind
{
    Data,
    Group,
    GroupFooter
};

struct SortColumn
{
    int Column = -1;
    Qt::SortOrder Order = Qt::AscendingOrder;
    bool operator==(const SortColumn&) const = default;
};

} // namespace kis::ui
