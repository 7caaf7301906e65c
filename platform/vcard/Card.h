#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace kis::vcard {

// A parameter of a property line. A type given bare, as version 2.1 writes it ("TEL;HOME:"), is the
// parameter TYPE; a list of types ("TYPE=home,work") is one parameter per type. Names are in
// capitals, values as written.
struct Parameter
{
    QString Name;
    QString Value;
};

// One property of a card: its name in capitals, its parameters and its value split into the
// components of a structured value (family; given; ... of "N"), without escapes and encodings.
struct Property
{
    QString Group; // "item1" of "item1.TEL"
    QString Name;
    QList<Parameter> Parameters;
    QStringList Values;

    // The first value of a parameter, empty when there is none.
    QString ParameterValue(QStringView name) const;
    // The types in capitals; a PREF parameter (version 4.0) counts as the type PREF.
    QStringList Types() const;
    bool HasType(QStringView type) const;
    // A component, empty when the value has fewer.
    QString Component(int index) const;
    // The whole value: its components joined by ";".
    QString Text() const;
};

class Card
{
public:
    // The version the card said it was ("2.1", "3.0", "4.0"); empty when it said nothing.
    QString Version;
    QList<Property> Properties;

    // Adds a property with its components and bare types; returns it for further changes.
    Property& Add(const QString& name, const QStringList& values, const QStringList& types = {});
    // The properties of a name (case ignored) in their order.
    QList<const Property*> All(QStringView name) const;
    // The first of a name; none when the card has none.
    const Property* First(QStringView name) const;
};

} // namespace kis::vcard

// Made of Qt's own relocatable strings and lists: a list of them grows by moving memory.
Q_DECLARE_TYPEINFO(kis::vcard::Parameter, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(kis::vcard::Property, Q_RELOCATABLE_TYPE);
