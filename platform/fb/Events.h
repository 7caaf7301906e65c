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
    // Whether the pace is kept for each event apart or for all events of the listener together.
    enum class Pacing
    {
        EachEvent,
        AllEvents
    };
    // Reports each event (or, with AllEvents, any event) at most once in `milliseconds`, however
    // often it is posted: the first arrival after a quiet while at once, the later ones together
    // when the while has passed, so the last change is always reported. 0 (the default) reports
    // every delivery.
    void SetMinimalInterval(int milliseconds, Pacing pacing = Pacing::EachEvent)
    {
        m_interval = milliseconds;
        m_pacing = pacing;
    }

signals:
    // `count` is how many times the event was posted (and committed) since the last delivery.
    void EventReceived(const QString& name, int count);
    // After the EventReceived of one report: the names it reported, each once.
    void EventsReceived(const QStringList& names);

private:
    class Callback;
    struct Block;
    void Deliver(int block, const QByteArray& counts);
    void Queue(Block& block);
    using Counts = QList<QPair<QString, int>>;
    // Reports what one delivery brought, as far as the pace lets it.
    void Report(const Counts& fired);
    // Reports the events held back whose while has passed.
    void ReportHeldBack();
    void Emit(const Counts& due);

    // Of the events paced together (one event, or all of them): when they were last reported (on
    // m_clock), and which came since, how often.
    struct Pace
    {
        qint64 Reported = -1;
        Counts HeldBack;
    };
    // Lets go of the fired requests of every listener on the attachment; their deliveries follow.
    static void ReleaseFired(const Attachment& database);

    Attachment& m_database;
    QStringList m_names;
    std::vector<std::unique_ptr<Block>> m_blocks;
    int m_interval = 0;
    Pacing m_pacing = Pacing::EachEvent;
    QElapsedTimer m_clock;
    QHash<QString, Pace> m_paces;
    QTimer m_heldBack;
};

} // namespace kis::fb
