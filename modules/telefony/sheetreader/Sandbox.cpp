#include "Sandbox.h"

#include "telefony/core/tel_u_sheetprotocol.h"

#include <QHashSeed>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <sched.h>
#include <seccomp.h>
#include <sys/mman.h>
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

// A filter rule; a rule the library cannot add leaves the program unconfined, so it never reads.
void Allow(scmp_filter_ctx filter, int call, std::initializer_list<scmp_arg_cmp> conditions = {})
{
    if (seccomp_rule_add_array(filter, SCMP_ACT_ALLOW, call, unsigned(conditions.size()),
                               conditions.begin()) != 0)
        _exit(2);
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

void LeaveNetwork()
{
    // Without the privilege for a network namespace alone, one of a user namespace of its own may
    // still be allowed.
    if (unshare(CLONE_NEWNET) != 0)
        unshare(CLONE_NEWUSER | CLONE_NEWNET);
}

void LimitOpenFiles(int count)
{
    Limit(RLIMIT_NOFILE, rlim_t(count), rlim_t(count));
}

void ConfineToStandardStreams()
{
    // Qt seeds its hashes from the kernel's random source on first use, which the filter refuses.
    QHashSeed::globalSeed();

    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ERRNO(EPERM));
    if (!filter)
        _exit(2);
    const scmp_arg_cmp input = SCMP_A0(SCMP_CMP_EQ, STDIN_FILENO);
    const scmp_arg_cmp output = SCMP_A0(SCMP_CMP_EQ, STDOUT_FILENO);
    const scmp_arg_cmp notExecutable = SCMP_A2(SCMP_CMP_MASKED_EQ, PROT_EXEC, 0);
    Allow(filter, SCMP_SYS(read), {input});
    Allow(filter, SCMP_SYS(pread64), {input});
    Allow(filter, SCMP_SYS(write), {output});
    Allow(filter, SCMP_SYS(brk));
    Allow(filter, SCMP_SYS(mmap), {notExecutable});
    Allow(filter, SCMP_SYS(mprotect), {notExecutable});
    Allow(filter, SCMP_SYS(mremap));
    Allow(filter, SCMP_SYS(munmap));
    Allow(filter, SCMP_SYS(madvise));
    // The C library's own locks and once-only calls, which end in an abort when the kernel refuses them.
    Allow(filter, SCMP_SYS(futex));
    Allow(filter, SCMP_SYS(rt_sigreturn));
    Allow(filter, SCMP_SYS(exit));
    Allow(filter, SCMP_SYS(exit_group));
    const int loaded = seccomp_load(filter);
    seccomp_release(filter);
    if (loaded != 0)
        _exit(2);
}

} // namespace sheetreader
