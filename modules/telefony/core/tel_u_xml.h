#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace telefony {

// A read-only element of a call format description: name, attributes in document order, its
// own text and its child elements. Built with Qt Core's stream reader, so that the call-import
// service needs no XML module.
class TTelXmlElement
{
public:
    // Throws ETelError with the parser's message when the text is not well-formed, and when its
    // elements nest deeper than a description ever needs.
    static TTelXmlElement Parse(const QByteArray& xml);

    const QString& Name() const { return m_name; }
    // The text directly inside the element (comments and child elements left out).
    const QString& Text() const { return m_text; }
    const std::vector<TTelXmlElement>& Children() const { return m_children; }

    // Nullopt when the attribute is absent; names are exact.
    std::optional<QString> Attribute(QStringView name) const;
    QString AttributeText(QStringView name) const { return Attribute(name).value_or(QString()); }
    // The first child element of that name; nullptr when there is none.
    const TTelXmlElement* Child(QStringView name, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;
    const TTelXmlElement* FirstChild() const { return m_children.empty() ? nullptr : &m_children.front(); }

private:
    QString m_name;
    QString m_text;
    std::vector<std::pair<QString, QString>> m_attributes;
    std::vector<TTelXmlElement> m_children;

    friend class TTelXmlBuilder;
};

} // namespace telefony
