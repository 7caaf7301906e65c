#pragma once

#include <chrono>

namespace kis::test {

// Around every test of the executable: a modal window that stays open while no WhenModal step
// waits for one fails the running test and is closed, so that an unexpected question ends in a
// failure naming it instead of a test waiting for an answer that never comes.
void InstallModalWatchdog();
// How long such a window may stay open; returns the previous value.
std::chrono::milliseconds SetUnexpectedModalGrace(std::chrono::milliseconds grace);

} // namespace kis::test
