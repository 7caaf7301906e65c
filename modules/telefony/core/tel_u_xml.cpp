#include "tel_u_xml.h"

#include "tel_u_errors.h"

#include "core/Cp1250.h"

#include <QXmlStreamReader>

namespace telefony {

namespace {

// A description is a few levels deep; a deeper one is refused before it can exhaust the stack.
constexpr int MaxDepth = 64;

} // namespace

class TTelXmlBuilder
{
public:
    static TTelXmlElement Read(QXmlStreamReader& reader, int depth = 1)
    {
        if (depth > MaxDepth)
            throw ETelError(
                QStringLiteral("Popis formátu je vnořen hlouběji než do %1 úrovní.").arg(MaxDepth));
        TTelXmlElement element;
        element.m_name = reader.name().toString();
        for (const QXmlStreamAttribute& attribute : reader.attributes())
            element.m_attributes.emplace_back(attribute.qualifiedName().toString(),
                                              attribute.value().toString());
        while (!reader.atEnd()) {
            switch (reader.readNext()) {
            case QXmlStreamReader::StartElement:
                element.m_children.push_back(Read(reader, depth + 1));
                break;
            case QXmlStreamReader::Characters:
                element.m_text += reader.text();
                break;
            case QXmlStreamReader::EndElement:
                return element;
            default:
                break;
            }
        }
        return element;
    }
};

namespace {

// Descriptions stored by Windows tools declare windows-1250, which Qt's stream reader may not
// decode by itself; such text is decoded here and handed over as Unicode.
bool DeclaresCp1250(const QByteArray& xml)
{
    const QByteArray head = xml.left(200).toLower();
    const qsizetype end = head.indexOf("?>");
    if (!head.trimmed().startsWith("<?xml") || end < 0)
        return false;
    const QByteArray declaration = head.left(end);
    return declaration.contains("windows-1250") || declaration.contains("cp1250");
}

} // namespace

TTelXmlElement TTelXmlElement::Parse(const QByteArray& xml)
{
    QXmlStreamReader reader;
    if (DeclaresCp1250(xml)) {
        QString text = kis::FromCp1250(xml);
        // The declaration would otherwise ask the reader to decode once more.
        text.remove(0, text.indexOf(QLatin1String("?>")) + 2);
        reader.addData(text);
    } else {
        reader.addData(xml);
    }
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            TTelXmlElement root = TTelXmlBuilder::Read(reader);
            while (!reader.atEnd())
                reader.readNext();
            if (reader.hasError())
                break;
            return root;
        }
    }
    throw ETelError(reader.hasError() ? reader.errorString() : QStringLiteral("Popis formátu je prázdný."));
}

std::optional<QString> TTelXmlElement::Attribute(QStringView name) const
{
    for (const auto& [key, value] : m_attributes) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

const TTelXmlElement* TTelXmlElement::Child(QStringView name, Qt::CaseSensitivity cs) const
{
    for (const TTelXmlElement& child : m_children) {
        if (child.m_name.compare(name, cs) == 0)
            return &child;
    }
    return nullptr;
}

} // namespace telefony
