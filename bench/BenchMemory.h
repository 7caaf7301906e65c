#pragma once

#include "BenchSupport.h"

#include <QByteArray>
#include <QFile>

#include <malloc.h>

#include <cstdio>
#include <functional>

namespace kis::bench {

// A figure of the process's /proc/self/status ("VmRSS:", "VmHWM:") in bytes.
inline qint64 StatusBytes(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status");
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    qFatal("no %s in /proc/self/status", field.constData());
}

// The most memory the work held at once beyond what the process held before it: the heap's free
// memory goes back to the system and the high-water mark is reset first, so that only what the work
// itself touched counts.
inline qint64 PeakMemoryOf(const std::function<void()>& work)
{
    malloc_trim(0);
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (!reset.open(QIODevice::WriteOnly) || reset.write("5") != 1)
        qFatal("cannot reset the high-water mark of the resident memory");
    reset.close();
    const qint64 before = StatusBytes("VmRSS:");
    work();
    return StatusBytes("VmHWM:") - before;
}

// Peak memory against the size of what the reader was handed.
inline void PrintMemory(const char* what, qint64 peak, qint64 given, double target)
{
    const double ratio = double(peak) / double(given);
    std::printf("%-52s peak %8.1f MB   file %7.1f MB   ratio %.3f (target <= %.2f)%s\n", what,
                peak / 1048576.0, given / 1048576.0, ratio, target, Verdict(ratio <= target));
    std::fflush(stdout);
}

} // namespace kis::bench
