/*
 * Checks both directions of a SOAP exchange: the XML written for a call and what the client makes
 * of the reply. The first test parses the written envelope again, so it compares names, namespaces
 * and types instead of raw text. The second gives each case its own HTTP sink with a canned reply,
 * and expects either the returned element, a SoapFault or a SoapError. It then looks at the
 * request the sink recorded.
 */
#include "HttpSink.h"
#include "soap/SoapClient.h"
#include "soap/SoapEnvelope.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using kis::soap::Element;
using kis::test::HttpSink;

namespace {

const QString Ns = QStringLiteral("urn:test");

// Declares the prefixes s, xsi and t that the case bodies rely on. The body is inserted as it is,
// so it must already be escaped XML.
QByteArray Envelope(const QByteArray& body)
{
    return "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:t=\"urn:test\"><s:Body>" +
           body + "</s:Body></s:Envelope>";
}

} // namespace

TEST(SoapTest, RequestCarriesTypedParametersInTheServiceNamespace)
{
    const QByteArray request = kis::soap::WriteEnvelope(
        Ns, QStringLiteral("add"),
        {Element::Value(QStringLiteral("text"), QStringLiteral("xsd:string"),
                        QStringLiteral("a < b & \"c\"")),
         Element::Struct(
             QStringLiteral("item"), QStringLiteral("Item"),
             {Element::Value(QStringLiteral("id"), QStringLiteral("xsd:integer"), QStringLiteral("7"))})});
    QXmlStreamReader xml(request);
    QStringList seen;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString type =
            xml.attributes()
                .value(QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"), QStringLiteral("type"))
                .toString();
        // A missing type leaves the last part empty, as in "urn:test|add|"; the parameters have no
        // namespace, so their entries start with "|".
        seen << xml.namespaceUri().toString() + u'|' + xml.name().toString() + u'|' + type;
        if (xml.name() == QStringLiteral("text")) {
            // Reading the text also consumes the end tag, so the loop goes on with the next
            // sibling. The parser has undone the escaping, so the original text must come back.
            EXPECT_EQ(xml.readElementText(), QStringLiteral("a < b & \"c\""));
        }
    }
    EXPECT_FALSE(xml.hasError());
    EXPECT_EQ(seen, QStringList({"http://schemas.xmlsoap.org/soap/envelope/|Envelope|",
                                 "http://schemas.xmlsoap.org/soap/envelope/|Body|", "urn:test|add|",
                                 "|text|xsd:string", "|item|ns1:Item", "|id|xsd:integer"}));
}

TEST(SoapTest, ResponsesFaultsAndHttpErrorsAreToldApart)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        QString result; // the returned text, or the start of the error
        bool fault;
    };
    const Case cases[] = {
        {"answer", 200,
         Envelope("<t:addResponse><return xsi:type=\"xsd:integer\">42</return></t:addResponse>"), "42",
         false},
        {"fault", 500,
         Envelope(
             "<s:Fault><faultcode>s:Client</faultcode><faultstring>Access denied</faultstring></s:Fault>"),
         "Access denied (s:Client)", true},
        {"error page", 404, "<html>Not found</html>", "Služba", false},
        {"no envelope", 200, "<html>Not found</html>", "Odpověď služby neobsahuje", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler keeps a reference to the case, which lives in the table and so outlasts the
        // sink.
        HttpSink sink([&c](const HttpSink::Request&) { return HttpSink::Response{c.status, c.body}; });
        const kis::soap::Client client(sink.Url(QStringLiteral("/service.php")), Ns);
        try {
            const Element response = client.Call(QStringLiteral("add"), {});
            EXPECT_EQ(response.ChildText(QStringLiteral("return")), c.result);
            EXPECT_EQ(response.Child(QStringLiteral("return"))->Type, QStringLiteral("xsd:integer"));
        } catch (const kis::soap::SoapFault& e) {
            EXPECT_TRUE(c.fault);
            // The fault's text is the faultstring followed by the faultcode in brackets.
            EXPECT_EQ(e.Text(), c.result);
        } catch (const kis::soap::SoapError& e) {
            EXPECT_FALSE(c.fault);
            // Only the start is compared. An error in the "answer" case fails here too, as its
            // text would have to start with "42".
            EXPECT_TRUE(e.Text().startsWith(c.result)) << e.Text().toStdString();
        }
        // One call sends one request, even after a 404 or 500; the assertion also guards the index
        // below.
        ASSERT_EQ(sink.Requests().size(), 1);
        EXPECT_EQ(sink.Requests()[0].Headers.value("soapaction"),
                  '"' + sink.Url(QStringLiteral("/service.php/add")).toUtf8() + '"');
        EXPECT_EQ(sink.Requests()[0].Headers.value("content-type"), "text/xml; charset=utf-8");
    }
}
