#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTimer>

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
    // Reports each event at most once in `milliseconds`, however often it is posted: the first
    // arrival after a quiet while at once, the later ones together when the while has passed, so
    // the last change is always reported. 0 (the default) reports every delivery.
    void SetMinimalInterval(int milliseconds) { m_interval = milliseconds; }

signals:
    // `count` is how many times the event was posted (and committed) since the last delivery.
    void EventReceived(const QString& name, int count);

private:
    class Callback;
    struct Block;
    void Deliver(int block, const QByteArray& counts);
    void Queue(Block& block);
    void Report(const QString& name, int count);
    // Reports the events held back whose while has passed.
    void ReportHeldBack();

    // Of an event held back: when it was last reported (on m_clock) and how often it came since.
    struct Pace
    {
        qint64 Reported = -1;
        int HeldBack = 0;
    };
    // Lets go of the fired requests of every listener on the attachment; their deliveries follow.
    static void ReleaseFired(const Attachment& database);

    Attachment& m_database;
    QStringList m_names;
    std::vector<std::unique_ptr<Block>> m_blocks;
    int m_interval = 0;
    QElapsedTimer m_clock;
    QHash<QString, Pace> m_paces;
    QTimer m_heldBack;
};

} // namespace kis::fb
