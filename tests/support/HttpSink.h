#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace kis::test {

// An HTTP server on 127.0.0.1 in a thread of its own, so that a client may block the test's
// thread while it waits for the answer. It records every request and answers through a handler.
class HttpSink
{
public:
    struct Request
    {
        QByteArray Method;
        QByteArray Path;
        QMap<QByteArray, QByteArray> Headers; // names in lower case
        QByteArray Body;
    };
    struct Response
    {
        int Status = 200;
        QByteArray Body;
        QByteArray ContentType = "text/xml; charset=utf-8";
    };
    using Handler = std::function<Response(const Request&)>;

    explicit HttpSink(Handler handler);
    ~HttpSink();
    HttpSink(const HttpSink&) = delete;
    HttpSink& operator=(const HttpSink&) = delete;

    quint16 Port() const { return m_port; }
    QString Url(const QString& path) const;
    QList<Request> Requests() const;

private:
    void Serve(std::function<void(quint16)> listening);

    Handler m_handler;
    std::atomic<bool> m_stop{false};
    quint16 m_port = 0;
    mutable QMutex m_mutex;
    QList<Request> m_requests;
    std::thread m_thread;
};

} // namespace kis::test
