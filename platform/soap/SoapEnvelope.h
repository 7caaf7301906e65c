#pragma once

#include "SoapElement.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>
#include <vector>

namespace kis::soap {

// A transport failure, an HTTP error or a SOAP fault.
class SoapError : public std::runtime_error
{
public:
    explicit SoapError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

// The service's own fault answer.
class SoapFault : public SoapError
{
public:
    using SoapError::SoapError;
};

// A SOAP 1.1 request in RPC/encoded style: the operation element in the service namespace with
// one child per parameter, each carrying its xsi:type.
QByteArray WriteEnvelope(const QString& serviceNamespace, const QString& operation,
                         const std::vector<Element>& parameters);

// The operation's response element (the first element of the body), with namespace prefixes
// dropped from names and kept in types. A SOAP fault raises SoapFault with the fault's text;
// a document that is no SOAP envelope raises SoapError.
Element ReadResponse(const QByteArray& document);

} // namespace kis::soap
