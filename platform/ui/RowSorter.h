#pragma once

#include "GridRoles.h"

#include <QVariant>

#include <functional>
#include <vector>

namespace kis::ui {

// Sorts rows by several columns in the grid's order of values. Each column's values are read
// once and turned into keys of one kind (numbers, times or collation keys), so that a sort of
// 100 000 rows costs little more than sorting the bare keys; rows that tie keep their order.
void SortRows(std::vector<int>& rows, const std::vector<SortColumn>& sorting,
              const std::function<QVariant(int row, int column)>& value);

} // namespace kis::ui
