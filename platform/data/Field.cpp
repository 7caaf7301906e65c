/*
 * Passes a field's reads and writes on to its data set, which holds the values of the current
 * record.
 */
#include "Field.h"

#include "DataError.h"
#include "DataSet.h"

namespace kis::data {

Field::Field(DataSet& dataSet, QString name, FieldType dataType, int size)
    : m_dataSet(dataSet), m_name(std::move(name)), m_dataType(dataType), m_size(size)
{}

Variant Field::Value() const
{
    return m_dataSet.FieldValue(*this);
}

void Field::SetValue(const Variant& value)
{
    m_dataSet.SetFieldValue(*this, value);
    // Not reached when SetFieldValue throws, so a refused value raises no OnChange.
    if (OnChange)
        OnChange(*this);
}

Variant Field::OldValue() const
{
    return m_dataSet.OldFieldValue(*this);
}

} // namespace kis::data
