#pragma once

#include "Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <cstdint>
#include <stdexcept>
#include <variant>
#include <vector>

namespace kis {

class Variant;

// An array of variants; its own type so that Variant can hold it by value.
struct VariantArray
{
    std::vector<Variant> Items;
    bool operator==(const VariantArray& other) const;
};

class VariantError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

enum class VariantType
{
    Empty, // never assigned
    Null,  // assigned, no value (SQL NULL)
    Int,
    Double,
    Currency,
    Bool,
    Text,
    Date,
    DateTime,
    Time,
    Bytes,
    Array
};

// The value that moves between parameter lists, database parameters and fields.
// "Empty" (never assigned) and "Null" (assigned without a value) stay apart.
class Variant
{
public:
    Variant() = default;
    Variant(int v) : m_value(std::int64_t(v)) {}
    Variant(long v) : m_value(std::int64_t(v)) {}
    Variant(long long v) : m_value(std::int64_t(v)) {}
    Variant(unsigned v) : m_value(std::int64_t(v)) {}
    Variant(double v) : m_value(v) {}
    Variant(Currency v) : m_value(v) {}
    Variant(bool v) : m_value(v) {}
    Variant(const QString& v) : m_value(v) {}
    Variant(const char* v) : m_value(QString::fromUtf8(v)) {}
    Variant(QDate v) : m_value(v) {}
    Variant(const QDateTime& v) : m_value(v) {}
    Variant(QTime v) : m_value(v) {}
    Variant(const QByteArray& v) : m_value(v) {}
    Variant(std::vector<Variant> items) : m_value(VariantArray{std::move(items)}) {}

    static Variant Null();

    VariantType Type() const { return static_cast<VariantType>(m_value.index()); }
    bool IsEmpty() const { return Type() == VariantType::Empty; }
    bool IsNull() const { return Type() == VariantType::Null; }
    bool IsEmptyOrNull() const { return IsEmpty() || IsNull(); }
    bool IsArray() const { return Type() == VariantType::Array; }
    bool IsNumeric() const;

    // Conversions; each throws VariantError when the value cannot be converted.
    std::int64_t AsInt64() const;
    int AsInt() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    bool AsBool() const;
    QDate AsDate() const;
    QDateTime AsDateTime() const;
    QTime AsTime() const;
    QByteArray AsBytes() const;
    const std::vector<Variant>& AsArray() const;
    // Text of any value: empty and null give "", numbers use ".", dates "d.M.yyyy",
    // date-times "d.M.yyyy H:mm:ss", booleans "True"/"False". Arrays throw.
    QString AsString() const;

    QVariant ToQVariant() const;
    static Variant FromQVariant(const QVariant& value);

    // Same type and value (a null equals a null, an empty an empty).
    bool operator==(const Variant& other) const { return m_value == other.m_value; }
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    struct NullTag
    {
        bool operator==(const NullTag&) const = default;
    };
    std::variant<std::monostate, NullTag, std::int64_t, double, Currency, bool, QString, QDate, QDateTime,
                 QTime, QByteArray, VariantArray>
        m_value;
};

inline bool VariantArray::operator==(const VariantArray& other) const
{
    return Items == other.Items;
}

// The name of a variant type for error texts.
QString VariantTypeName(VariantType type);

} // namespace kis

Q_DECLARE_METATYPE(kis::Variant)
