#pragma once

#include <QString>

#include <vector>

namespace kis::soap {

// One element of a SOAP message: a named value with its xsi:type, either text or a list of child
// elements. A type without a prefix belongs to the service's namespace; "xsd:" types are XML
// Schema's.
struct Element
{
    QString Name;
    QString Type;
    QString Text;
    std::vector<Element> Children;

    static Element Value(const QString& name, const QString& type, const QString& text);
    static Element Struct(const QString& name, const QString& type, std::vector<Element> children);

    // The first child of that name, nullptr when there is none.
    const Element* Child(const QString& name) const;
    // The text of the first child of that name, empty when there is none.
    QString ChildText(const QString& name) const;
};

} // namespace kis::soap
