#pragma once

#include "lock/NamedLock.h"

// Named locks between the processes of this system (the platform's named mutexes).
using kis::lock::AcquireNamedLock;
using kis::lock::IsNamedLockHeld;
using kis::lock::NamedLockFileName;

// Held by the running application; the updater waits until it is gone.
inline constexpr char ApplicationLockName[] = "KestrovanIS";
