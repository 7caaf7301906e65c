/*
 * Sends one POST through a fresh curl session and gathers the answer in memory. Options are set
 * first, Perform then blocks while AppendChunk fills the response body, and the status is read
 * last. A CurlError leaves as SoapError, so callers handle one family of errors.
 */
#include "HttpPost.h"

#include "SoapEnvelope.h"
#include "curl/CurlSession.h"

namespace kis::soap {

namespace {

// Returning any number other than the bytes received would make libcurl abort the transfer.
size_t AppendChunk(char* data, size_t size, size_t count, void* userData)
{
    static_cast<QByteArray*>(userData)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

} // namespace

HttpResponse HttpPost(const QString& url, const QByteArray& body, const QList<QByteArray>& headers,
                      int timeoutSeconds)
{
    try {
        curl::Session session;
        curl::StringList headerList;
        for (const QByteArray& header : headers)
            headerList.Append(header);
        // Send the body at once instead of waiting for "100 Continue".
        headerList.Append("Expect:");

        HttpResponse response;
        const QByteArray target = url.toUtf8();
        session.Set(CURLOPT_URL, target.constData());
        session.Set(CURLOPT_PROTOCOLS_STR, "http,https");
        session.Set(CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, so body must live until Perform returns. The
        // explicit size below lets the body contain zero bytes.
        session.Set(CURLOPT_POSTFIELDS, body.constData());
        session.Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        session.Set(CURLOPT_HTTPHEADER, headerList.Get());
        session.Set(CURLOPT_WRITEFUNCTION, &AppendChunk);
        session.Set(CURLOPT_WRITEDATA, &response.Body);
        session.Set(CURLOPT_CONNECTTIMEOUT, static_cast<long>(timeoutSeconds));
        // This limit covers the whole transfer, connecting included.
        session.Set(CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds));
        session.Perform();
        response.Status = session.ResponseCode();
        return response;
    } catch (const curl::CurlError& e) {
        throw SoapError(e.Text());
    }
}

} // namespace kis::soap
