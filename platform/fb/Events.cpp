/*
 * Listens for named Firebird events on an attachment and reports them as Qt signals with the
 * number of times each fired. The names are split into blocks, each with its own engine request
 * and callback. An engine request fires once: the callback posts the counts to the listener's
 * thread, where Deliver compares them with the previous ones, queues the next request and passes
 * the differences to Report. Report sends them out at once or holds them back until the interval
 * has passed, when a timer releases them. A global list of living listeners lets ReleaseFired find
 * the fired requests of an attachment.
 */
#include "Events.h"

#include "Attachment.h"
#include "Status.h"
#include "StoppableCall.h"

#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

namespace kis::fb {

namespace {

constexpr int NamesPerBlock = 15; // the engine's limit for one request
constexpr unsigned char EventBlockVersion = 1;

// The request buffer: version, then per name its length, its bytes and a 4-byte count.
QByteArray BuildEventBlock(const QStringList& names)
{
    QByteArray block(1, static_cast<char>(EventBlockVersion));
    for (const QString& name : names) {
        // The length has a single byte in the buffer, hence the cut at 255. The name "ab" alone
        // gives 8 bytes: version 1, length 2, the two letters and four zeros.
        const QByteArray bytes = name.toUtf8().left(255);
        block.append(static_cast<char>(bytes.size()));
        block.append(bytes);
        block.append(4, '\0');
    }
    return block;
}

// The listeners alive, each registered while it exists.
std::mutex listenersMutex;
std::vector<EventListener*>& Listeners()
{
    static std::vector<EventListener*> listeners;
    return listeners;
}

quint32 CountAt(const QByteArray& block, qsizetype pos)
{
    const auto* p = reinterpret_cast<const unsigned char*>(block.constData() + pos);
    // The count is stored low byte first: 05 01 00 00 is 261. The top byte is widened to unsigned
    // before the shift so that it cannot run into a sign bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
}

} // namespace

// Receives the engine's call on the engine's thread and forwards it to the listener's thread. It
// is reference counted because the engine may still hold it after its Block is gone; the initial
// count of 1 belongs to the Block.
class EventListener::Callback : public Firebird::IEventCallbackImpl<Callback, Firebird::CheckStatusWrapper>
{
public:
    Callback(EventListener* receiver, int block) : m_receiver(receiver), m_block(block) {}

    void Detach()
    {
        // Takes the same mutex as the engine's call, so once this returns no further delivery is
        // posted to the listener, which may then be destroyed.
        std::lock_guard lock(m_mutex);
        m_receiver = nullptr;
    }

    // The request it answers has fired (a cancelled one calls back without counts).
    bool Fired() const { return m_fired; }
    void Rearm() { m_fired = false; }

    // Engine thread.
    void eventCallbackFunction(unsigned length, const unsigned char* events) override
    {
        std::lock_guard lock(m_mutex);
        if (events)
            m_fired = true;
        if (!m_receiver || !events)
            return;
        // The counts are copied because the engine's buffer is only good during this call, while
        // the delivery runs later. The mutex stays held until the delivery is posted, so the
        // receiver cannot vanish in between.
        const QByteArray counts(reinterpret_cast<const char*>(events), static_cast<qsizetype>(length));
        const int block = m_block;
        EventListener* receiver = m_receiver;
        QMetaObject::invokeMethod(
            receiver, [receiver, block, counts] { receiver->Deliver(block, counts); }, Qt::QueuedConnection);
    }

    void addRef() override { ++m_refs; }
    int release() override
    {
        const int left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

private:
    std::mutex m_mutex;
    EventListener* m_receiver;
    const int m_block;
    std::atomic<int> m_refs{1};
    std::atomic<bool> m_fired{false};
};

struct EventListener::Block
{
    QStringList names;
    QByteArray buffer; // the counts the engine last reported
    Callback* callback = nullptr;
    Firebird::IEvents* events = nullptr;
    bool released = false;   // fired and let go; its delivery is on the way
    bool registered = false; // the registration's own call has arrived

    ~Block()
    {
        if (callback) {
            callback->Detach();
            callback->release();
        }
    }
};

EventListener::EventListener(Attachment& database, QStringList names, QObject* parent)
    : QObject(parent), m_database(database), m_names(std::move(names))
{
    // 32 names make three blocks of 15, 15 and 2. Each callback gets its block's index, which
    // Deliver uses to find the block again.
    for (qsizetype first = 0; first < m_names.size(); first += NamesPerBlock) {
        auto block = std::make_unique<Block>();
        block->names = m_names.mid(first, NamesPerBlock);
        block->buffer = BuildEventBlock(block->names);
        block->callback = new Callback(this, static_cast<int>(m_blocks.size()));
        m_blocks.push_back(std::move(block));
    }
    {
        const std::lock_guard lock(listenersMutex);
        Listeners().push_back(this);
    }
    // Queuing waits until the lock above is given up, because Queue calls ReleaseFired, which
    // takes the same non-recursive mutex.
    for (auto& block : m_blocks)
        Queue(*block);
    m_clock.start();
    m_heldBack.setSingleShot(true);
    connect(&m_heldBack, &QTimer::timeout, this, &EventListener::ReportHeldBack);
}

EventListener::~EventListener()
{
    Cancel();
    const std::lock_guard lock(listenersMutex);
    std::erase(Listeners(), this);
}

bool EventListener::IsActive() const
{
    // A released block still counts, since its delivery is pending and will queue the next
    // request.
    return std::any_of(m_blocks.begin(), m_blocks.end(),
                       [](const auto& b) { return b->events != nullptr || b->released; });
}

// Lets go of requests that have fired on this attachment but whose delivery has not run yet, for
// all of its listeners. The released mark tells Deliver that the missing request is no
// cancellation.
void EventListener::ReleaseFired(const Attachment& database)
{
    const std::lock_guard lock(listenersMutex);
    for (EventListener* listener : Listeners()) {
        if (&listener->m_database != &database)
            continue;
        for (auto& block : listener->m_blocks)
            if (block->events && block->callback->Fired()) {
                std::exchange(block->events, nullptr)->release();
                block->released = true;
            }
    }
}

void EventListener::Queue(Block& block)
{
    ReleaseFired(m_database);
    // The mark is cleared before the request goes out, because the engine may call back at once
    // and a later reset would erase that.
    block.callback->Rearm();
    Status status;
    block.events =
        m_database.Handle()->queEvents(&status, block.callback, static_cast<unsigned>(block.buffer.size()),
                                       reinterpret_cast<const unsigned char*>(block.buffer.constData()));
}

void EventListener::Cancel()
{
    m_heldBack.stop();
    m_paces.clear();
    for (auto& block : m_blocks) {
        // Detaching stops new deliveries; with events null and released false, Deliver also
        // ignores those already posted.
        block->callback->Detach();
        block->released = false;
        if (!block->events)
            continue;
        Firebird::IEvents* events = std::exchange(block->events, nullptr);
        try {
            Status status;
            events->cancel(&status); // releases on success
        } catch (const Error&) {
            events->release(); // the attachment is gone already
        }
    }
}

void EventListener::Deliver(int index, const QByteArray& counts)
{
    if (index < 0 || index >= static_cast<int>(m_blocks.size()))
        return;
    Block& block = *m_blocks[index];
    if (Firebird::IEvents* fired = std::exchange(block.events, nullptr)) // a new request follows
        RunBeside(m_database, [fired] { fired->release(); });
    else if (!block.released)
        return; // cancelled meanwhile
    block.released = false;

    Counts fired;
    // Skips the version byte. For the name "ab" the length is at 1, the count at 4 and the next
    // entry at 8; a report too short for an entry ends the loop.
    qsizetype pos = 1;
    for (const QString& name : block.names) {
        const auto length = static_cast<unsigned char>(block.buffer[pos]);
        const qsizetype countPos = pos + 1 + length;
        if (countPos + 4 > counts.size() || countPos + 4 > block.buffer.size())
            break;
        const quint32 now = CountAt(counts, countPos);
        const quint32 before = CountAt(block.buffer, countPos);
        if (now > before)
            fired.append({name, static_cast<int>(now - before)});
        pos = countPos + 4;
    }
    block.buffer = counts.left(block.buffer.size());
    // The first delivery only sets the baseline: if it brings a count of 7 nothing is reported,
    // and a following 9 is reported as 2.
    const bool report = block.registered;
    block.registered = true;
    if (!m_database.IsConnected())
        return; // the attachment went away while this delivery waited
    // The next request is queued before anyone is told, and reporting comes last because a
    // receiver may destroy this listener.
    RunBeside(m_database, [&] { Queue(block); });
    if (report && !fired.isEmpty())
        Report(fired);
}

void EventListener::Report(const Counts& fired)
{
    if (m_interval <= 0) {
        Emit(fired);
        return;
    }
    const qint64 now = m_clock.elapsed();
    Counts due;
    QStringList reportedNow; // the paces of this delivery's events that go out at once
    for (const auto& [name, count] : fired) {
        // With AllEvents every name shares one pace; otherwise each name has its own.
        const QString key = m_pacing == Pacing::AllEvents ? QString() : name;
        Pace& pace = m_paces[key];
        // With an interval of 1000 ms, an event at 0 goes out at once, one at 300 is held and
        // starts the timer with 700, and one at 600 adds to the held count; the sum goes out at
        // 1000.
        const bool quiet =
            pace.HeldBack.isEmpty() && (pace.Reported < 0 || now - pace.Reported >= m_interval);
        // Events of one delivery that share a pace go out together; without this the first would
        // set Reported and hold back the rest.
        if (quiet || reportedNow.contains(key)) {
            pace.Reported = now;
            reportedNow.append(key);
            due.append({name, count});
            continue;
        }
        const auto held = std::find_if(pace.HeldBack.begin(), pace.HeldBack.end(),
                                       [&name](const auto& entry) { return entry.first == name; });
        if (held != pace.HeldBack.end())
            held->second += count;
        else
            pace.HeldBack.append({name, count});
        if (!m_heldBack.isActive())
            m_heldBack.start(static_cast<int>(std::max<qint64>(0, pace.Reported + m_interval - now)));
    }
    Emit(due);
}

void EventListener::ReportHeldBack()
{
    const qint64 now = m_clock.elapsed();
    qint64 next = -1;
    Counts due;
    for (Pace& pace : m_paces) {
        if (pace.HeldBack.isEmpty())
            continue;
        if (now - pace.Reported >= m_interval) {
            due.append(std::exchange(pace.HeldBack, {}));
            pace.Reported = now;
        } else {
            // At 1000 with an interval of 1000, a pace last reported at 400 has 400 left. The
            // shortest such wait restarts the timer, before Emit, which may end this object's
            // life.
            const qint64 wait = pace.Reported + m_interval - now;
            next = next < 0 ? wait : std::min(next, wait);
        }
    }
    if (next >= 0)
        m_heldBack.start(static_cast<int>(next));
    Emit(due);
}

void EventListener::Emit(const Counts& due)
{
    if (due.isEmpty())
        return;
    // A listener may cancel or destroy this one while it is told.
    const QPointer<EventListener> alive(this);
    QStringList names;
    for (const auto& [name, count] : due) {
        // Checked before each signal, since the receiver of the previous one may have destroyed
        // the listener; due belongs to the caller's stack and stays valid.
        if (!alive)
            return;
        emit EventReceived(name, count);
        if (!names.contains(name))
            names.append(name);
    }
    if (alive)
        emit EventsReceived(names);
}

} // namespace kis::fb
