#pragma once

#include "Attachment.h"

#include <functional>
#include <memory>
#include <utility>

namespace kis::fb {

// What the user sees of a call to the engine that takes long: made once the call has run for a
// while, dropped when it has ended.
class WaitNotice
{
public:
    virtual ~WaitNotice() = default;
};

// Makes the notice of a call; `stop` asks the call to end early. Both run on the main thread.
using WaitNoticeMaker = std::function<std::unique_ptr<WaitNotice>(std::function<void()> stop)>;

// The program that shows windows sets the maker (an empty one takes it back); without one,
// calls run as they come.
void SetWaitNoticeMaker(WaitNoticeMaker maker);

// Runs a call on the connection that the user waits for (reading a list, the data of a report).
// On the main thread of a program with a notice maker the call runs on a thread of its own while
// this one waits: a call that ends soon is only waited for, a longer one gets its notice and the
// main thread's events run meanwhile, so the program answers, and the notice's stop cancels the
// statement through the engine. When the application is told to end (its event loops quit), the
// call is stopped too. The call's failure, a cancelled one included, is thrown here.
void RunStoppable(Attachment& database, const std::function<void()>& call);

// Whether this is the thread that runs the application's events.
bool OnMainThread();

// Runs a call on the connection on a thread of its own while this thread's events run, until it
// has ended; for the main thread while a stoppable call occupies the connection (below).
void AwaitBeside(Attachment& database, const std::function<void()>& call);

// Runs any other call on the connection. While a stoppable call occupies the connection, the main
// thread's events run meanwhile and may reach it: a call of theirs waits for the engine until the
// stoppable call has ended, and is waited for so that the program keeps answering (the stoppable
// call's notice offers the stop meanwhile). Otherwise it runs at once.
template <class Call> void RunBeside(Attachment& database, Call&& call)
{
    if (database.Occupied() && OnMainThread())
        AwaitBeside(database, std::function<void()>(std::forward<Call>(call)));
    else
        call();
}

} // namespace kis::fb
