/*
 * Builds the element trees that requests are written from and looks up children in trees read from
 * answers.
 */
#include "SoapElement.h"

namespace kis::soap {

Element Element::Value(const QString& name, const QString& type, const QString& text)
{
    return Element{name, type, text, {}};
}

Element Element::Struct(const QString& name, const QString& type, std::vector<Element> children)
{
    return Element{name, type, {}, std::move(children)};
}

// Names are compared case-sensitively. The pointer refers into Children, so it ends with this
// element or when that list changes.
const Element* Element::Child(const QString& name) const
{
    for (const Element& child : Children) {
        if (child.Name == name)
            return &child;
    }
    return nullptr;
}

QString Element::ChildText(const QString& name) const
{
    const Element* child = Child(name);
    return child ? child->Text : QString();
}

} // namespace kis::soap
