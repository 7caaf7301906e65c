#pragma once

#include "SoapElement.h"

#include <QString>

#include <vector>

namespace kis::soap {

// Calls operations of one SOAP 1.1 service (RPC/encoded) at its endpoint. The SOAP action of
// an operation is the endpoint, "/" and the operation's name.
class Client
{
public:
    Client(const QString& endpoint, const QString& serviceNamespace, int timeoutSeconds = 60);

    const QString& Endpoint() const { return m_endpoint; }

    // The response element of the operation; throws SoapError on a transport error, an HTTP
    // error or a SOAP fault.
    Element Call(const QString& operation, const std::vector<Element>& parameters) const;

private:
    QString m_endpoint;
    QString m_namespace;
    int m_timeoutSeconds;
};

} // namespace kis::soap
