#pragma once

#include "HttpSink.h"

#include <QByteArray>
#include <QString>

namespace kis::test {

// The operation a request to the issue tracker's web service names in its SOAP action.
inline QString TrackerOperation(const HttpSink::Request& request)
{
    const QString action = QString::fromUtf8(request.Headers.value("soapaction"));
    return action.mid(action.lastIndexOf(u'/') + 1).remove(u'"');
}

// The tracker's answer to an operation, `inner` being the return element.
inline QByteArray TrackerAnswer(const QString& operation, const QString& inner)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                          "xmlns:ns1=\"http://futureware.biz/mantisconnect\" "
                          "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                          "<SOAP-ENV:Body><ns1:%1Response>%2</ns1:%1Response></SOAP-ENV:Body>"
                          "</SOAP-ENV:Envelope>")
        .arg(operation, inner)
        .toUtf8();
}

} // namespace kis::test
