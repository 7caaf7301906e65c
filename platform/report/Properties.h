#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace kis::report {

class Element;

// How a property is stored and edited.
enum class PropertyKind
{
    Length,    // millimetres
    Number,    // any real number (font size, pen width in points)
    Text,      // one line
    MultiLine, // several lines
    Boolean,
    Choice, // one of fixed values
    Color,  // an invalid colour means none
    FontFamily,
    Pipeline, // the name of a data pipeline
    Field,    // a field of the element's pipeline
    Script,   // code of an event
    Picture   // the bytes of a picture file
};

struct PropertyInfo
{
    QString Name;
    QString Caption; // what the designer shows
    PropertyKind Kind = PropertyKind::Text;
    QStringList Values;   // a choice: the stored values
    QStringList Captions; // a choice: the designer's texts, in the same order
};

// One property of an element class: how it is read and written as a QVariant. Choices travel as
// their stored value text, colours as QColor, pictures as QByteArray.
struct PropertyEntry
{
    PropertyInfo Info;
    std::function<QVariant(const Element&)> Get;
    std::function<void(Element&, const QVariant&)> Set;
};

using PropertyTable = std::vector<PropertyEntry>;

QColor ColorFromVariant(const QVariant& value);

template <class M> QVariant ToPropertyVariant(const M& value)
{
    return QVariant::fromValue(value);
}

template <class M> M FromPropertyVariant(const QVariant& value)
{
    if constexpr (std::is_same_v<M, double>)
        return value.toDouble();
    else if constexpr (std::is_same_v<M, int>)
        return value.toInt();
    else if constexpr (std::is_same_v<M, bool>)
        return value.typeId() == QMetaType::QString
                   ? value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                         value.toString() == QLatin1String("1")
                   : value.toBool();
    else if constexpr (std::is_same_v<M, QColor>)
        return ColorFromVariant(value);
    else if constexpr (std::is_same_v<M, QByteArray>)
        return value.toByteArray();
    else
        return value.toString();
}

// A property kept in a data member of T.
template <class T, class M>
PropertyEntry Member(const char* name, const char* caption, PropertyKind kind, M T::*member)
{
    return {
        {QString::fromLatin1(name), QString::fromUtf8(caption), kind, {}, {}},
        [member](const Element& e) { return ToPropertyVariant(static_cast<const T&>(e).*member); },
        [member](Element& e, const QVariant& v) { static_cast<T&>(e).*member = FromPropertyVariant<M>(v); }};
}

template <class E> struct ChoiceValue
{
    E Value;
    const char* Stored;
    const char* Caption;
};

// A property kept in an enumeration member of T, stored as the value's text.
template <class T, class E>
PropertyEntry Choice(const char* name, const char* caption, E T::*member,
                     std::initializer_list<ChoiceValue<E>> values)
{
    PropertyInfo info{QString::fromLatin1(name), QString::fromUtf8(caption), PropertyKind::Choice, {}, {}};
    std::vector<std::pair<E, QString>> table;
    for (const ChoiceValue<E>& v : values) {
        info.Values << QString::fromLatin1(v.Stored);
        info.Captions << QString::fromUtf8(v.Caption);
        table.emplace_back(v.Value, QString::fromLatin1(v.Stored));
    }
    return {std::move(info),
            [member, table](const Element& e) {
                for (const auto& [value, stored] : table)
                    if (value == static_cast<const T&>(e).*member)
                        return QVariant(stored);
                return QVariant();
            },
            [member, table](Element& e, const QVariant& v) {
                const QString text = v.toString();
                for (const auto& [value, stored] : table)
                    if (stored.compare(text, Qt::CaseInsensitive) == 0)
                        static_cast<T&>(e).*member = value;
            }};
}

// The base's entries followed by the class's own.
PropertyTable Extend(const PropertyTable& base, std::initializer_list<PropertyEntry> own);

} // namespace kis::report
