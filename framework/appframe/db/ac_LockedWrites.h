#pragma once

#include <QString>

#include <functional>

class TacDatabase;
class TacTransaction;

// How long a write that is nobody's work (the record of a login, a remembered choice) waits for
// another user's lock before it is left out, in seconds. Any user may lock a table of the settings
// database (a reservation needs no right): that must not stop another user's login.
constexpr int BriefLockWait = 2;

// Runs the write in a transaction of its own on the database, which waits at most BriefLockWait for
// another user's lock, and commits it. False when such a lock kept it out (nothing is written, the
// log says what); any other failure passes on.
bool WriteUnlessLocked(TacDatabase& database, const QString& what,
                       const std::function<void(TacTransaction&)>& write);
