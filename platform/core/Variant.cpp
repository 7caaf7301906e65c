/*
 * Converts one dynamically typed value into the C++ types the program asks for, and to and from
 * QVariant. The As methods look at the type held in m_value and either return a converted value or
 * end in Fail, which throws VariantError. Text goes through the parsing helpers first, which
 * accept several spellings of a number, date or time. ToQVariant and FromQVariant form a pair that
 * keeps empty, null and currency values apart on the way through Qt.
 */
#include "Variant.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace kis {

namespace {

// Day and month carry no leading zero, so 5 March 2024 is written as "5.3.2024".
const QString DateFormat = QStringLiteral("d.M.yyyy");
const QString DateTimeFormat = QStringLiteral("d.M.yyyy H:mm:ss");

// The message names the types but not the value. Because of noreturn, a case in the conversions
// may end with this call and needs no return after it.
[[noreturn]] void Fail(VariantType from, const char* to)
{
    throw VariantError(QStringLiteral("Hodnotu typu %1 nelze převést na %2.")
                           .arg(VariantTypeName(from), QLatin1String(to))
                           .toStdString());
}

// Takes a decimal comma as well as a point: "1,5" gives 1.5. Thousands separators are not
// understood, as "1,234.5" turns into "1.234.5" and gives nullopt.
std::optional<double> ParseDouble(QString text)
{
    text = text.trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

// The first format that yields a valid date wins. Failure is reported as an invalid QDate, so
// callers must test isValid.
QDate ParseDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const auto* format : {"d.M.yyyy", "yyyy-MM-dd", "d.M.yy"}) {
        const QDate d = QDate::fromString(t, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    return {};
}

// Text that holds only a date is accepted as well and means the start of that day, which is why
// ParseDate is tried last.
QDateTime ParseDateTime(const QString& text)
{
    const QString t = text.trimmed();
    for (const auto* format : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "yyyy-MM-dd HH:mm:ss",
                               "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(format));
        if (d.isValid())
            return d;
    }
    const QDate date = ParseDate(t);
    return date.isValid() ? date.startOfDay() : QDateTime();
}

} // namespace

// Some names differ from the enumerators: Int reads "Int64", Text reads "String" and Bool reads
// "Boolean".
QString VariantTypeName(VariantType type)
{
    switch (type) {
    case VariantType::Empty:
        return QStringLiteral("Empty");
    case VariantType::Null:
        return QStringLiteral("Null");
    case VariantType::Int:
        return QStringLiteral("Int64");
    case VariantType::Double:
        return QStringLiteral("Double");
    case VariantType::Currency:
        return QStringLiteral("Currency");
    case VariantType::Bool:
        return QStringLiteral("Boolean");
    case VariantType::Text:
        return QStringLiteral("String");
    case VariantType::Date:
        return QStringLiteral("Date");
    case VariantType::DateTime:
        return QStringLiteral("DateTime");
    case VariantType::Time:
        return QStringLiteral("Time");
    case VariantType::Bytes:
        return QStringLiteral("Bytes");
    case VariantType::Array:
        return QStringLiteral("Array");
    }
    return {};
}

// NullTag is private, so callers get a null value from here; a default-constructed Variant is
// Empty instead.
Variant Variant::Null()
{
    Variant v;
    v.m_value = NullTag{};
    return v;
}

// Bool does not count as numeric, although AsInt64 and AsDouble convert it to 0 or 1.
bool Variant::IsNumeric() const
{
    const auto t = Type();
    return t == VariantType::Int || t == VariantType::Double || t == VariantType::Currency;
}

// Fractions are rounded with halves going away from zero: 2.5 gives 3 and -2.5 gives -3. Empty and
// Null throw; they do not count as 0.
std::int64_t Variant::AsInt64() const
{
    switch (Type()) {
    case VariantType::Int:
        return std::get<std::int64_t>(m_value);
    case VariantType::Bool:
        return std::get<bool>(m_value) ? 1 : 0;
    case VariantType::Double: {
        const double d = std::get<double>(m_value);
        // llround has no defined result outside the 64-bit range. The limit lies just below 2^63
        // (about 9.223e18), so whatever passes fits, at the price of refusing a narrow band at the
        // very end.
        if (!std::isfinite(d) || std::abs(d) >= 9.2e18)
            Fail(Type(), "Int64");
        return static_cast<std::int64_t>(std::llround(d));
    }
    case VariantType::Currency: {
        const auto units = std::get<Currency>(m_value).ToScaled(0);
        return *units; // a currency always fits when scaled down
    }
    case VariantType::Text: {
        const QString t = std::get<QString>(m_value).trimmed();
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (ok)
            return v;
        // Reached only by text that is not a whole number, such as "2,5", which gives 3. Whole
        // numbers are taken directly above because a double cannot hold each integer beyond 2^53.
        // A NaN fails the comparison and so ends in Fail.
        if (const auto d = ParseDouble(t); d && std::abs(*d) < 9.2e18)
            return static_cast<std::int64_t>(std::llround(*d));
        Fail(Type(), "Int64");
    }
    default:
        Fail(Type(), "Int64");
    }
}

// Rounding and failures are those of AsInt64; a result outside int, such as 2147483648, throws and
// does not wrap around.
int Variant::AsInt() const
{
    const std::int64_t v = AsInt64();
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        Fail(Type(), "Integer");
    return static_cast<int>(v);
}

// An integer beyond 2^53 may lose its last digits here.
double Variant::AsDouble() const
{
    switch (Type()) {
    case VariantType::Int:
        return static_cast<double>(std::get<std::int64_t>(m_value));
    case VariantType::Double:
        return std::get<double>(m_value);
    case VariantType::Currency:
        return std::get<Currency>(m_value).ToDouble();
    case VariantType::Bool:
        return std::get<bool>(m_value) ? 1.0 : 0.0;
    case VariantType::Text:
        if (const auto d = ParseDouble(std::get<QString>(m_value)))
            return *d;
        Fail(Type(), "Double");
    default:
        Fail(Type(), "Double");
    }
}

// The conversions that can fail leave c empty, as does a type with no conversion, so the one check
// at the end covers both.
Currency Variant::AsCurrency() const
{
    std::optional<Currency> c;
    switch (Type()) {
    case VariantType::Currency:
        return std::get<Currency>(m_value);
    case VariantType::Int:
        c = Currency::FromScaled(std::get<std::int64_t>(m_value), 0);
        break;
    case VariantType::Double:
        c = Currency::FromDouble(std::get<double>(m_value));
        break;
    case VariantType::Bool:
        return Currency::FromUnits(std::get<bool>(m_value) ? 1 : 0);
    case VariantType::Text:
        c = Currency::FromString(std::get<QString>(m_value));
        break;
    default:
        break;
    }
    if (!c)
        Fail(Type(), "Currency");
    return *c;
}

// Text may be "true" or "false" in any case, or a whole number, where nonzero means true. "1,5"
// throws here, although AsInt64 accepts it.
bool Variant::AsBool() const
{
    switch (Type()) {
    case VariantType::Bool:
        return std::get<bool>(m_value);
    case VariantType::Int:
        return std::get<std::int64_t>(m_value) != 0;
    case VariantType::Double:
        return std::get<double>(m_value) != 0.0;
    case VariantType::Currency:
        return std::get<Currency>(m_value).Raw() != 0;
    case VariantType::Text: {
        const QString t = std::get<QString>(m_value).trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        bool ok = false;
        const qlonglong v = t.toLongLong(&ok);
        if (ok)
            return v != 0;
        Fail(Type(), "Boolean");
    }
    default:
        Fail(Type(), "Boolean");
    }
}

// A date-time loses its time of day. Text must be a date alone: "5.3.2024 10:00" matches none of
// the formats in ParseDate and throws.
QDate Variant::AsDate() const
{
    switch (Type()) {
    case VariantType::Date:
        return std::get<QDate>(m_value);
    case VariantType::DateTime:
        return std::get<QDateTime>(m_value).date();
    case VariantType::Text:
        if (const QDate d = ParseDate(std::get<QString>(m_value)); d.isValid())
            return d;
        Fail(Type(), "Date");
    default:
        Fail(Type(), "Date");
    }
}

// A date becomes the start of its day, and text is read by ParseDateTime, with or without a time.
QDateTime Variant::AsDateTime() const
{
    switch (Type()) {
    case VariantType::DateTime:
        return std::get<QDateTime>(m_value);
    case VariantType::Date:
        return std::get<QDate>(m_value).startOfDay();
    case VariantType::Time:
        // A time has no day of its own, so it is set on a fixed one: 10:30 becomes 30.12.1899
        // 10:30. AsTime gets the 10:30 back.
        return QDateTime(QDate(1899, 12, 30), std::get<QTime>(m_value));
    case VariantType::Text:
        if (const QDateTime d = ParseDateTime(std::get<QString>(m_value)); d.isValid())
            return d;
        Fail(Type(), "DateTime");
    default:
        Fail(Type(), "DateTime");
    }
}

// A date-time loses its day. A plain date throws; it is not taken as midnight.
QTime Variant::AsTime() const
{
    switch (Type()) {
    case VariantType::Time:
        return std::get<QTime>(m_value);
    case VariantType::DateTime:
        return std::get<QDateTime>(m_value).time();
    case VariantType::Text: {
        const QString t = std::get<QString>(m_value).trimmed();
        for (const auto* format : {"H:mm:ss", "H:mm", "H:mm:ss.zzz"}) {
            const QTime time = QTime::fromString(t, QLatin1String(format));
            if (time.isValid())
                return time;
        }
        Fail(Type(), "Time");
    }
    default:
        Fail(Type(), "Time");
    }
}

// Text is encoded as UTF-8, matching AsString, which decodes bytes as UTF-8. Bytes that are not
// valid UTF-8 do not survive a trip through text.
QByteArray Variant::AsBytes() const
{
    switch (Type()) {
    case VariantType::Bytes:
        return std::get<QByteArray>(m_value);
    case VariantType::Text:
        return std::get<QString>(m_value).toUtf8();
    default:
        Fail(Type(), "Bytes");
    }
}

// The reference points into this value, so it must not be used after the Variant is changed or
// destroyed.
const std::vector<Variant>& Variant::AsArray() const
{
    if (Type() != VariantType::Array)
        Fail(Type(), "Array");
    return std::get<VariantArray>(m_value).Items;
}

QString Variant::AsString() const
{
    switch (Type()) {
    case VariantType::Empty:
    case VariantType::Null:
        return {};
    case VariantType::Int:
        return QString::number(std::get<std::int64_t>(m_value));
    case VariantType::Double:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 prints as "0.3". From
        // 1e15 upwards the format switches to an exponent, "1e+15".
        return QString::number(std::get<double>(m_value), 'g', 15);
    case VariantType::Currency:
        return std::get<Currency>(m_value).ToString();
    case VariantType::Bool:
        return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    case VariantType::Text:
        return std::get<QString>(m_value);
    case VariantType::Date:
        return std::get<QDate>(m_value).toString(DateFormat);
    case VariantType::DateTime: {
        const QDateTime& dt = std::get<QDateTime>(m_value);
        // Midnight is left out, so 5 March 2024 0:00:00 prints as "5.3.2024". AsDateTime still
        // reads that text back as the start of the day.
        return dt.time() == QTime(0, 0) ? dt.date().toString(DateFormat) : dt.toString(DateTimeFormat);
    }
    case VariantType::Time:
        return std::get<QTime>(m_value).toString(QStringLiteral("H:mm:ss"));
    case VariantType::Bytes:
        return QString::fromUtf8(std::get<QByteArray>(m_value));
    case VariantType::Array:
        Fail(Type(), "String");
    }
    return {};
}

QVariant Variant::ToQVariant() const
{
    switch (Type()) {
    case VariantType::Empty:
        return {};
    case VariantType::Null:
        // A QVariant holding nullptr is valid but null, while the one for Empty is invalid.
        // FromQVariant tells the two apart by this.
        return QVariant::fromValue(nullptr);
    case VariantType::Int:
        return QVariant::fromValue<qlonglong>(std::get<std::int64_t>(m_value));
    case VariantType::Double:
        return std::get<double>(m_value);
    case VariantType::Currency:
        // Currency travels wrapped as a whole Variant, so FromQVariant can restore it as Currency
        // and not as a double or text.
        return QVariant::fromValue(*this);
    case VariantType::Bool:
        return std::get<bool>(m_value);
    case VariantType::Text:
        return std::get<QString>(m_value);
    case VariantType::Date:
        return std::get<QDate>(m_value);
    case VariantType::DateTime:
        return std::get<QDateTime>(m_value);
    case VariantType::Time:
        return std::get<QTime>(m_value);
    case VariantType::Bytes:
        return std::get<QByteArray>(m_value);
    case VariantType::Array: {
        QVariantList list;
        // Nested arrays are converted by recursion into nested lists.
        for (const Variant& item : AsArray())
            list.append(item.ToQVariant());
        return list;
    }
    }
    return {};
}

Variant Variant::FromQVariant(const QVariant& value)
{
    // An invalid QVariant also answers true to isNull, so this test must come first or Empty would
    // turn into Null.
    if (!value.isValid())
        return {};
    if (value.isNull())
        return Null();
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return static_cast<long long>(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong v = value.toULongLong();
        // An unsigned value above 9223372036854775807 does not fit the signed integer, so it
        // becomes a Double and may lose its last digits.
        if (v > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max()))
            return static_cast<double>(v);
        return static_cast<long long>(v);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QTime:
        return value.toTime();
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        std::vector<Variant> items;
        for (const QVariant& item : value.toList())
            items.push_back(FromQVariant(item));
        return items;
    }
    default:
        break;
    }
    // Unwraps what ToQVariant made of a currency. The exact type is compared because canConvert
    // also accepts types that merely have a conversion registered.
    if (value.canConvert<Variant>() && value.metaType() == QMetaType::fromType<Variant>())
        return value.value<Variant>();
    // Other types that have a text form arrive as Text and lose their own type.
    if (value.canConvert<QString>())
        return value.toString();
    throw VariantError("Hodnotu typu " + std::string(value.typeName()) + " nelze převést.");
}

} // namespace kis
