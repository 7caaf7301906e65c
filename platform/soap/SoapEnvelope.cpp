/*
 * Translates between Element trees and SOAP 1.1 documents. WriteEnvelope declares the namespaces
 * and writes the parameters recursively through WriteElement; ReadResponse finds the body and lets
 * ReadElement build the tree of its first element. The two directions share the namespace
 * constants, and failures in reading end as SoapError or, for a fault, SoapFault.
 */
#include "SoapEnvelope.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kis::soap {

namespace {

const QString EnvelopeNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString EncodingNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString SchemaNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString InstanceNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString ServicePrefix = QStringLiteral("ns1");

// "Item" becomes "ns1:Item", while "xsd:int" has a prefix already and stays.
QString QualifiedType(const QString& type)
{
    return type.contains(u':') ? type : ServicePrefix + u':' + type;
}

// Children win over text: an element with both is written without its Text. The type attribute has
// to precede any content.
void WriteElement(QXmlStreamWriter& xml, const Element& element)
{
    xml.writeStartElement(element.Name);
    if (!element.Type.isEmpty())
        xml.writeAttribute(InstanceNs, QStringLiteral("type"), QualifiedType(element.Type));
    if (element.Children.empty()) {
        xml.writeCharacters(element.Text);
    } else {
        for (const Element& child : element.Children)
            WriteElement(xml, child);
    }
    xml.writeEndElement();
}

// Expects the reader on a start tag and leaves it on the matching end tag. Each nested call
// consumes its own end tag, so the first one seen here closes this element. On broken XML it
// returns what it has so far, and the caller must check hasError.
Element ReadElement(QXmlStreamReader& xml)
{
    Element element;
    element.Name = xml.name().toString();
    element.Type = xml.attributes().value(InstanceNs, QStringLiteral("type")).toString();
    while (xml.readNext() != QXmlStreamReader::Invalid) {
        if (xml.isEndElement())
            break;
        if (xml.isStartElement())
            element.Children.push_back(ReadElement(xml));
        else if (xml.isCharacters())
            element.Text += xml.text();
    }
    // Text beside child elements is taken for the indentation between them.
    if (!element.Children.empty())
        element.Text.clear();
    return element;
}

QString FaultText(const Element& fault)
{
    const QString text = fault.ChildText(QStringLiteral("faultstring"));
    const QString code = fault.ChildText(QStringLiteral("faultcode"));
    if (text.isEmpty())
        return QStringLiteral("Chyba SOAP %1").arg(code);
    return code.isEmpty() ? text : QStringLiteral("%1 (%2)").arg(text, code);
}

} // namespace

QByteArray WriteEnvelope(const QString& serviceNamespace, const QString& operation,
                         const std::vector<Element>& parameters)
{
    QByteArray document;
    QXmlStreamWriter xml(&document);
    xml.writeStartDocument();
    xml.writeNamespace(EnvelopeNs, QStringLiteral("SOAP-ENV"));
    xml.writeNamespace(EncodingNs, QStringLiteral("SOAP-ENC"));
    xml.writeNamespace(SchemaNs, QStringLiteral("xsd"));
    xml.writeNamespace(InstanceNs, QStringLiteral("xsi"));
    // The prefix is fixed because QualifiedType puts it into attribute values as plain text, where
    // the writer would not adapt it. Declarations made before the first start tag land on
    // Envelope.
    xml.writeNamespace(serviceNamespace, ServicePrefix);
    xml.writeStartElement(EnvelopeNs, QStringLiteral("Envelope"));
    xml.writeAttribute(EnvelopeNs, QStringLiteral("encodingStyle"), EncodingNs);
    xml.writeStartElement(EnvelopeNs, QStringLiteral("Body"));
    xml.writeStartElement(serviceNamespace, operation);
    for (const Element& parameter : parameters)
        WriteElement(xml, parameter);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return document;
}

Element ReadResponse(const QByteArray& document)
{
    QXmlStreamReader xml(document);
    bool inBody = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (!inBody) {
            // Everything before the body, such as a header, is passed over. The namespace must
            // match too, so a body from another SOAP version is not recognised.
            inBody = xml.namespaceUri() == EnvelopeNs && xml.name() == QStringLiteral("Body");
            continue;
        }
        Element response = ReadElement(xml);
        // A response cut off halfway must not be returned as if whole; the error is reported after
        // the loop.
        if (xml.hasError())
            break;
        if (response.Name == QStringLiteral("Fault"))
            throw SoapFault(FaultText(response));
        return response;
    }
    if (xml.hasError())
        throw SoapError(QStringLiteral("Odpověď služby není platné XML: %1").arg(xml.errorString()));
    throw SoapError(QStringLiteral("Odpověď služby neobsahuje obálku SOAP s odpovědí."));
}

} // namespace kis::soap
