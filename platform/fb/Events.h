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
// reported. Destroy the listener before its attachment is detached.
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

    Attachment& m_database;
    QStringList m_names;
    std::vector<std::unique_ptr<Block>> m_blocks;
    int m_interval = 0;
    QElapsedTimer m_clock;
    QHash<QString, Pace> m_paces;
    QTimer m_heldBack;
};

} // namespace kis::fb
