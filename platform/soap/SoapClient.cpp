/*
 * Turns an operation call into one HTTP round trip: WriteEnvelope builds the request, HttpPost
 * sends it, ReadResponse parses the answer. The client keeps no state between calls.
 */
#include "SoapClient.h"

#include "HttpPost.h"
#include "SoapEnvelope.h"

namespace kis::soap {

Client::Client(const QString& endpoint, const QString& serviceNamespace, int timeoutSeconds)
    : m_endpoint(endpoint), m_namespace(serviceNamespace), m_timeoutSeconds(timeoutSeconds)
{}

Element Client::Call(const QString& operation, const std::vector<Element>& parameters) const
{
    const QByteArray request = WriteEnvelope(m_namespace, operation, parameters);
    const QByteArray action = '"' + QStringLiteral("%1/%2").arg(m_endpoint, operation).toUtf8() + '"';
    const HttpResponse response =
        HttpPost(m_endpoint, request, {"Content-Type: text/xml; charset=utf-8", "SOAPAction: " + action},
                 m_timeoutSeconds);
    if (response.Status == 200)
        return ReadResponse(response.Body);
    // A fault comes with an error status; its text says more than the status.
    try {
        // Parsed just to see whether it throws a fault. SoapFault must be caught before its base
        // SoapError; a body that is no fault, or no SOAP at all, ends in the HTTP status error
        // below.
        ReadResponse(response.Body);
    } catch (const SoapFault&) {
        throw;
    } catch (const SoapError&) {
    }
    throw SoapError(
        QStringLiteral("Služba %1 odpověděla stavem HTTP %2.").arg(m_endpoint).arg(response.Status));
}

} // namespace kis::soap
