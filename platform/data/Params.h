#pragma once

#include "FieldType.h"

#include "core/Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace kis::data {

enum class ParamType
{
    Unknown,
    Input,
    Output,
    InputOutput,
    Result
};

// A named parameter of a statement or procedure. A parameter never assigned holds an empty value,
// one assigned null holds null.
class Param
{
public:
    Param(QString name, FieldType dataType = FieldType::Unknown, ParamType paramType = ParamType::Input)
        : m_name(std::move(name)), m_dataType(dataType), m_paramType(paramType)
    {}

    const QString& Name() const { return m_name; }
    FieldType DataType() const { return m_dataType; }
    void SetDataType(FieldType type) { m_dataType = type; }
    ParamType GetParamType() const { return m_paramType; }
    void SetParamType(ParamType type) { m_paramType = type; }
    // The size of a blob value, for logs.
    qsizetype Size() const;

    const Variant& Value() const { return m_value; }
    void SetValue(const Variant& value) { m_value = value; }
    bool IsNull() const { return m_value.IsEmptyOrNull(); }
    bool IsAssigned() const { return !m_value.IsEmpty(); }
    void Clear() { m_value = Variant::Null(); }
    QString AsString() const { return m_value.AsString(); }

private:
    QString m_name;
    FieldType m_dataType;
    ParamType m_paramType;
    Variant m_value;
};

// Parameters in order; names compare without regard to case.
class ParamList
{
public:
    ParamList() = default;
    ParamList(const ParamList& other) { Assign(other); }
    ParamList& operator=(const ParamList& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }

    int Count() const { return static_cast<int>(m_params.size()); }
    bool IsEmpty() const { return m_params.empty(); }
    Param& operator[](int index) { return *m_params.at(index); }
    const Param& operator[](int index) const { return *m_params.at(index); }
    Param* FindParam(const QString& name) const;
    // Throws DataError when there is no parameter of that name.
    Param& ParamByName(const QString& name) const;
    Param& CreateParam(const QString& name, FieldType dataType = FieldType::Unknown,
                       ParamType paramType = ParamType::Input);
    void Clear() { m_params.clear(); }
    void Assign(const ParamList& other);

    auto begin() const { return m_params.begin(); }
    auto end() const { return m_params.end(); }

private:
    std::vector<std::unique_ptr<Param>> m_params;
};

} // namespace kis::data
