#pragma once

#include <mutex>

namespace kis::scan {

// Setting the library up, shutting it down, listing and opening devices run one at a time.
std::recursive_mutex& LibraryMutex();

} // namespace kis::scan
