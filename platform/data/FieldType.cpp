/*
 * Turns the engine's description of a column into the data layer's own terms: FieldTypeOf picks
 * the field type from the SQL type, scale and blob subtype, and TextSize gives the width in
 * characters.
 */
#include "FieldType.h"

namespace kis::data {

FieldType FieldTypeOf(const fb::ColumnInfo& column)
{
    using namespace fb::sqltype;
    auto scaled = [&](FieldType whole) {
        if (column.Scale == 0)
            return whole;
        // A scale of -2 still fits the four decimals of Currency; -6 does not and becomes Float.
        return column.Scale >= -4 ? FieldType::Currency : FieldType::Float;
    };
    switch (column.SqlType) {
    case Varying:
    case Text:
        return FieldType::String;
    case Short:
        return scaled(FieldType::SmallInt);
    case Long:
        return scaled(FieldType::Integer);
    case Int64:
        return scaled(FieldType::LargeInt);
    case Float:
    case Double:
    case DFloat:
        return FieldType::Float;
    case Boolean:
        return FieldType::Boolean;
    case Date:
        return FieldType::Date;
    case Time:
        return FieldType::Time;
    case Timestamp:
        return FieldType::DateTime;
    case Blob:
        return column.SubType == 1 ? FieldType::Memo : FieldType::Blob;
    default:
        return FieldType::Unknown;
    }
}

int TextSize(const fb::ColumnInfo& column)
{
    if (!column.IsText())
        return 0;
    // 40 bytes in character set 4 give 10 characters.
    const unsigned bytesPerChar = column.CharSet == 4 ? 4 : (column.CharSet == 3 ? 3 : 1);
    return static_cast<int>(column.Length / bytesPerChar);
}

} // namespace kis::data
