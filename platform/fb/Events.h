#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

namespace kis::fb {

class Attachment;

// Listens for database events (POST_EVENT) on one attachment. The engine calls back on its own
// thread; counts are handed to the listener's thread and reported there, and the request is
// queued again after each delivery. The call that answers the registration itself is not
// reported. Destroy the listener before its attachment is detached. Several listeners may share
// an attachment: the requests that have fired are let go before any new one is queued on it, since
// a server's client library gives a new request the place of a fired one still held, and letting
// the old one go later would cancel the new one.
class EventListener : public QObject
{
    Q_OBJECT
public:
    EventListener(Attachment& database, QStringList names, QObject* parent = nullptr);
    ~EventListener() override;

    const QStringList& Names() const { return m_names; }
    bool IsActive() const;
    // Stops listening; later events are not reported.
    void Cancel();

signals:
    // `count` is how many times the event was posted (and committed) since the last delivery.
    void EventReceived(const QString& name, int count);

private:
    class Callback;
    struct Block;
    void Deliver(int block, const QByteArray& counts);
    void Queue(Block& block);
    // Lets go of the fired requests of every listener on the attachment; their deliveries follow.
    static void ReleaseFired(const Attachment& database);

    Attachment& m_database;
    QStringList m_names;
    std::vector<std::unique_ptr<Block>> m_blocks;
};

} // namespace kis::fb
