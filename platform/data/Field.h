#pragma once

#include "FieldType.h"

#include "core/Variant.h"

#include <QString>

#include <functional>

namespace kis::data {

class DataSet;

// A column of a data set; its value is the value in the data set's current record.
class Field
{
public:
    Field(DataSet& dataSet, QString name, FieldType dataType = FieldType::Unknown, int size = 0);

    DataSet& GetDataSet() const { return m_dataSet; }
    const QString& FieldName() const { return m_name; }
    FieldType DataType() const { return m_dataType; }
    int Size() const { return m_size; }
    // Position of the value in a record.
    int FieldNo() const { return m_fieldNo; }

    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void SetDisplayLabel(const QString& label) { m_displayLabel = label; }
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // True for a field defined before the data set opened (kept across close and open).
    bool Persistent() const { return m_persistent; }

    Variant Value() const;
    // Only while the data set edits or inserts; throws DataError otherwise.
    void SetValue(const Variant& value);
    // The value before the current edit began.
    Variant OldValue() const;
    bool IsNull() const { return Value().IsEmptyOrNull(); }
    void Clear() { SetValue(Variant::Null()); }

    QString AsString() const { return Value().AsString(); }
    std::int64_t AsLargeInt() const { return Value().AsInt64(); }
    int AsInteger() const { return Value().AsInt(); }
    double AsFloat() const { return Value().AsDouble(); }
    Currency AsCurrency() const { return Value().AsCurrency(); }
    bool AsBoolean() const { return Value().AsBool(); }
    QDateTime AsDateTime() const { return Value().AsDateTime(); }

    std::function<void(Field&)> OnChange;

private:
    friend class DataSet;
    DataSet& m_dataSet;
    QString m_name;
    QString m_displayLabel;
    FieldType m_dataType;
    int m_size;
    int m_fieldNo = -1;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_persistent = false;
    bool m_bound = false; // the source has the column
};

} // namespace kis::data
