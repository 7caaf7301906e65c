/*
 * Ties database events to re-reads that stay quiet in the log. A per-thread count tells whether a
 * silence is in force, and an atomic interval is shared by the threads. ListenForRereads reads the
 * interval once into the new listener, and its handler writes one log line before silencing the
 * callback's own statements.
 */
#include "ac_DBEvents.h"

#include "ac_DBComponents.h"
#include "appframe/runtime/ac_Logger.h"

#include <atomic>

namespace {

// A count and not a flag, so silences can nest: with two alive it is 2, and the end of the inner
// one leaves 1, still active.
thread_local int silences = 0;
std::atomic<int> rereadInterval{3000};

} // namespace

TacDBLogSilence::TacDBLogSilence()
{
    ++silences;
}

TacDBLogSilence::~TacDBLogSilence()
{
    --silences;
}

bool TacDBLogSilence::Active()
{
    return silences > 0;
}

int EventRereadInterval()
{
    return rereadInterval;
}

void SetEventRereadInterval(int milliseconds)
{
    rereadInterval = milliseconds;
}

std::unique_ptr<kis::fb::EventListener> ListenForRereads(TacDatabase& database, const QStringList& names,
                                                         kis::fb::EventListener::Pacing pacing,
                                                         QObject* context,
                                                         std::function<void(const QStringList&)> reread)
{
    auto events = std::make_unique<kis::fb::EventListener>(database, names);
    events->SetMinimalInterval(EventRereadInterval(), pacing);
    // With context as the receiver, Qt drops the connection when it is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(events.get(), &kis::fb::EventListener::EventsReceived, context,
                     [context, reread = std::move(reread)](const QStringList& fired) {
                         WriteDBLog(FindLogger(context), true, [&] {
                             return QStringLiteral("%1: načítám znovu po událostech %2")
                                 .arg(GetComponentName(context), fired.join(QStringLiteral(", ")));
                         });
                         // Must come after the log line, which it would otherwise suppress. Its
                         // destructor also ends the silence when reread throws.
                         const TacDBLogSilence silence;
                         reread(fired);
                     });
    return events;
}
