#pragma once

#include "core/Variant.h"

#include <QString>

namespace kis::report {

// A value as a report prints it, Czech style. Numbers take masks such as "#,##0.00" or
// "0.0 Kč" ("," groups thousands by blanks, "." is the decimal comma, "0" a digit always
// shown, "#" one shown when needed); dates and times take "dd.mm.yyyy hh:nn:ss" ("m" after
// "h" or before "s" is minutes too); booleans "Ano;Ne". Without a mask: numbers as they are
// with a decimal comma, dates "d.M.yyyy", date-times "d.M.yyyy H:mm", booleans "Ano"/"Ne".
QString FormatValue(const Variant& value, const QString& format);

} // namespace kis::report
