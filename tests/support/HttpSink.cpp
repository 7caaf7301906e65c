/*
 * Serves HTTP one connection at a time through blocking socket calls. The constructor starts the
 * thread and waits until it reports its port, so the address is known once the object exists.
 * Serve accepts a connection, has ReadRequest parse it, records the request and only then asks the
 * handler for the answer. The recorded list is shared with the test's thread under a mutex, and an
 * atomic flag ends the loop.
 */
#include "HttpSink.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <future>

namespace kis::test {

namespace {

bool ReadRequest(QTcpSocket& socket, HttpSink::Request& request)
{
    QByteArray data;
    qsizetype headerEnd = -1;
    while ((headerEnd = data.indexOf("\r\n\r\n")) < 0) {
        if (!socket.waitForReadyRead(5000))
            return false;
        data += socket.readAll();
    }
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.Method = requestLine.value(0);
    request.Path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.Headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    // A missing header converts to 0, so no body is awaited. With a length of 10 and 4 bytes
    // already read behind the headers, the loop waits for the other 6.
    const qsizetype length = request.Headers.value("content-length").toLongLong();
    request.Body = data.mid(headerEnd + 4);
    while (request.Body.size() < length) {
        if (!socket.waitForReadyRead(5000))
            return false;
        request.Body += socket.readAll();
    }
    return true;
}

} // namespace

HttpSink::HttpSink(Handler handler) : m_handler(std::move(handler))
{
    std::promise<quint16> port;
    std::future<quint16> listening = port.get_future();
    m_thread = std::thread([this, &port] { Serve([&port](quint16 value) { port.set_value(value); }); });
    m_port = listening.get();
}

HttpSink::~HttpSink()
{
    m_stop = true;
    m_thread.join();
}

QString HttpSink::Url(const QString& path) const
{
    // The path goes in last, so a "%1" inside it is not taken for a placeholder.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path);
}

QList<HttpSink::Request> HttpSink::Requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

void HttpSink::Serve(std::function<void(quint16)> listening)
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    listening(server.serverPort());
    while (!m_stop) {
        // The short wait bounds how long an idle server takes to notice m_stop, which the
        // destructor's join depends on.
        if (!server.waitForNewConnection(50))
            continue;
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        Request request;
        if (!ReadRequest(*socket, request))
            continue;
        {
            QMutexLocker lock(&m_mutex);
            m_requests << request;
        }
        // The handler runs in the server's thread with the mutex released, so it may call
        // Requests() itself and finds this request there.
        const Response response = m_handler(request);
        QByteArray answer = "HTTP/1.1 " + QByteArray::number(response.Status) + " Status\r\n";
        answer += "Content-Type: " + response.ContentType + "\r\n";
        answer += "Content-Length: " + QByteArray::number(response.Body.size()) + "\r\n";
        answer += "Connection: close\r\n\r\n";
        answer += response.Body;
        socket->write(answer);
        socket->waitForBytesWritten(5000);
        socket->disconnectFromHost();
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->waitForDisconnected(2000);
    }
}

} // namespace kis::test
