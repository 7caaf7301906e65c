#include "Sandbox.h"

#include "telefony/core/tel_u_sheetprotocol.h"

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace sheetreader {

namespace {

// Lowers a limit; one that is lower already stays.
void Limit(int resource, rlim_t soft, rlim_t hard)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) == 0) {
        limit.rlim_max = std::min(limit.rlim_max, hard);
        limit.rlim_cur = std::min(limit.rlim_max, soft);
        if (setrlimit(resource, &limit) == 0)
            return;
    }
    _exit(2); // never read a workbook unconfined
}

void OnProcessorTimeLimit(int)
{
    _exit(telefony::sheetprotocol::ExitTimeLimit);
}

} // namespace

void EnterSandbox(int memoryMegabytes, int cpuSeconds)
{
    // Whatever the importing process left open without close-on-exec (a database file) is closed.
    close_range(3, ~0U, 0);
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);

    struct sigaction action = {};
    action.sa_handler = OnProcessorTimeLimit;
    sigaction(SIGXCPU, &action, nullptr);

    const rlim_t memory = rlim_t(memoryMegabytes) << 20;
    Limit(RLIMIT_DATA, memory, memory);
    // The hard limit kills the program should the signal not end it.
    Limit(RLIMIT_CPU, rlim_t(cpuSeconds), rlim_t(cpuSeconds) + 1);
    Limit(RLIMIT_FSIZE, 0, 0);
    Limit(RLIMIT_CORE, 0, 0);
    Limit(RLIMIT_NPROC, 0, 0);
}

void LimitOpenFiles(int count)
{
    Limit(RLIMIT_NOFILE, rlim_t(count), rlim_t(count));
}

} // namespace sheetreader
