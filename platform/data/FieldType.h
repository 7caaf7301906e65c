#pragma once

#include "fb/Statement.h"

namespace kis::data {

enum class FieldType
{
    Unknown,
    String,
    SmallInt,
    Integer,
    LargeInt,
    Float,
    Currency, // fixed point with up to four decimals
    Boolean,
    Date,
    Time,
    DateTime,
    Memo, // text blob
    Blob  // binary blob
};

// The field type of a column or parameter as the engine describes it.
FieldType FieldTypeOf(const fb::ColumnInfo& column);
// Characters of a text column (its byte length divided by the bytes of one character).
int TextSize(const fb::ColumnInfo& column);

} // namespace kis::data
