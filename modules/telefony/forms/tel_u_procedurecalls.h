#pragma once

#include "core/Variant.h"

#include <QString>

#include <utility>
#include <vector>

namespace kis::fb {
class Attachment;
}

// The inputs of one call of an executable procedure, by name.
using TTelCallParams = std::vector<std::pair<QString, kis::Variant>>;

// Runs the statement once for each set of inputs in one transaction of its own: all of them are
// written or, when the database refuses one, none (the error is thrown on).
void TelExecuteAll(kis::fb::Attachment& database, const QString& sql,
                   const std::vector<TTelCallParams>& calls);
