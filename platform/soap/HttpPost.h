#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kis::soap {

struct HttpResponse
{
    long Status = 0;
    QByteArray Body;
};

// One HTTP(S) POST; any answer of the server is returned, whatever its status. Throws SoapError
// when no answer comes (no connection, time-out, refused certificate).
HttpResponse HttpPost(const QString& url, const QByteArray& body, const QList<QByteArray>& headers,
                      int timeoutSeconds);

} // namespace kis::soap
