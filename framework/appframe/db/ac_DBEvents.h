#pragma once

#include "fb/Events.h"

#include <QStringList>

#include <functional>
#include <memory>

class QObject;
class TacDatabase;

// While one lives, the database components of its thread log no statements (WriteDBLog): work that
// runs many statements on its own, as a re-read on events does, writes one line of its own instead.
class TacDBLogSilence
{
public:
    TacDBLogSilence();
    ~TacDBLogSilence();
    TacDBLogSilence(const TacDBLogSilence&) = delete;
    TacDBLogSilence& operator=(const TacDBLogSilence&) = delete;

    // Whether one lives on the calling thread.
    static bool Active();
};

// However many events arrive, what re-reads on them runs at most once in this while (ms; 3000 unless
// set): the first event after a quiet while at once, the rest together at its end, so that the last
// change is read. Any user can post any event: they must not cost the other users' programs more.
int EventRereadInterval();
// For the listeners made from now on; 0 lets every delivery through (tests that are not about the
// pace).
void SetEventRereadInterval(int milliseconds);

// Listens to events of the connected database for work that re-reads what they name: `reread` gets
// the names that arrived (each once) on the context's thread, paced over EventRereadInterval() for
// each event apart or for all together. One re-read writes one line to the context's log, however
// many statements it runs.
std::unique_ptr<kis::fb::EventListener> ListenForRereads(TacDatabase& database, const QStringList& names,
                                                         kis::fb::EventListener::Pacing pacing,
                                                         QObject* context,
                                                         std::function<void(const QStringList&)> reread);
