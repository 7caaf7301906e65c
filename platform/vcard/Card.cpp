/*
 * Reads and fills a parsed card by walking its lists in order, with no index beside them. Property
 * and parameter lookups ignore case through SameName, while Types relies on parameter names being
 * in capitals already. Add, All and First hand out references or pointers into Properties, which
 * hold only until that list changes.
 */
#include "Card.h"

namespace kis::vcard {

namespace {

// Names differ in their lengths mostly and are in capitals mostly: both checks spare the comparison
// ignoring case.
bool SameName(const QString& name, QStringView wanted)
{
    return name.size() == wanted.size() && (name == wanted || name.compare(wanted, Qt::CaseInsensitive) == 0);
}

} // namespace

QString Property::ParameterValue(QStringView name) const
{
    for (const Parameter& parameter : Parameters) {
        if (SameName(parameter.Name, name))
            return parameter.Value;
    }
    return {};
}

QStringList Property::Types() const
{
    // Built anew on each call, duplicates included; a PREF parameter counts whatever its value is.
    QStringList types;
    for (const Parameter& parameter : Parameters) {
        if (parameter.Name == u"TYPE")
            types << parameter.Value.toUpper();
        else if (parameter.Name == u"PREF")
            types << QStringLiteral("PREF");
    }
    return types;
}

bool Property::HasType(QStringView type) const
{
    return Types().contains(type.toString(), Qt::CaseInsensitive);
}

QString Property::Component(int index) const
{
    // An index outside the list, negative ones too, gives an empty string.
    return Values.value(index);
}

QString Property::Text() const
{
    // Semicolons inside a component are not escaped, so the joined text can't be split back
    // reliably.
    return Values.join(u';');
}

Property& Card::Add(const QString& name, const QStringList& values, const QStringList& types)
{
    Property property{{}, name.toUpper(), {}, values};
    for (const QString& type : types)
        property.Parameters.append({QStringLiteral("TYPE"), type});
    // The copy in the list is the one to return, so that changes by the caller reach the card.
    Properties.append(property);
    return Properties.last();
}

QList<const Property*> Card::All(QStringView name) const
{
    QList<const Property*> found;
    for (const Property& property : Properties) {
        if (SameName(property.Name, name))
            found << &property;
    }
    return found;
}

const Property* Card::First(QStringView name) const
{
    for (const Property& property : Properties) {
        if (SameName(property.Name, name))
            return &property;
    }
    return nullptr;
}

} // namespace kis::vcard
