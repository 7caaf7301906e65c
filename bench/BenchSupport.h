#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace kis::bench {

// A small run: CI runs every benchmark once at a small size, so that a change of the rules cannot
// break one unseen; its figures are not judged. Asked for by KIS_BENCH_SMALL (anything but 0).
inline bool SmallRun()
{
    static const bool small = !qEnvironmentVariableIsEmpty("KIS_BENCH_SMALL") &&
                              qEnvironmentVariable("KIS_BENCH_SMALL") != QLatin1String("0");
    return small;
}

// The size of the work: the full one, or the small one in a small run.
inline int Size(int full, int small)
{
    return SmallRun() ? small : full;
}

// The figure of the same work at the larger size; a small run does the work at the smaller size
// only and takes its figure again.
inline double AtLargerSize(double smaller, const std::function<double()>& larger)
{
    return SmallRun() ? smaller : larger();
}

// What a printed figure says of its target; a small run's figures are not judged.
inline const char* Verdict(bool withinTarget)
{
    if (SmallRun())
        return "  (small run, not judged)";
    return withinTarget ? "" : "  ABOVE TARGET";
}

// Windows measured without a display, unless the caller chose a platform; call before the
// application object is made.
inline void PreferOffscreenWindows()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Best of `runs` wall-clock times in milliseconds.
inline double BestOf(int runs, const std::function<void()>& work)
{
    double best = 1e300;
    // A small run does the work once: it shows the work runs, not how fast.
    for (int i = 0; i < Size(runs, 1); ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

// Best times of two jobs measured in turns, so that both meet the same moods of a shared machine.
struct TurnTimes
{
    double ours;
    double bare;
};

inline TurnTimes BestOfInTurns(int runs, const std::function<void()>& ours, const std::function<void()>& bare)
{
    TurnTimes best{1e300, 1e300};
    for (int i = 0; i < Size(runs, 1); ++i) {
        best.ours = std::min(best.ours, BestOf(1, ours));
        best.bare = std::min(best.bare, BestOf(1, bare));
    }
    return best;
}

// A file of the run's folder with the content; the benchmark ends when it cannot be written.
inline QString WriteFile(const QTemporaryDir& dir, const char* name, const QByteArray& content)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

inline void PrintComparison(const char* what, double ours, double bare, double target)
{
    const double ratio = ours / bare;
    std::printf("%-40s ours %9.1f ms   bare %9.1f ms   ratio %.3f (target <= %.2f)%s\n", what, ours, bare,
                ratio, target, Verdict(ratio <= target));
    std::fflush(stdout);
}

// The same work at two sizes: how much the second costs against the first.
inline void PrintGrowth(const char* what, const char* firstSize, double first, const char* secondSize,
                        double second, double target)
{
    const double ratio = second / first;
    std::printf("%-20s %s %9.1f ms   %s %9.1f ms   ratio %.3f (target <= %.2f)%s\n", what, firstSize, first,
                secondSize, second, ratio, target, Verdict(ratio <= target));
    std::fflush(stdout);
}

// A figure against the limit it must stay under.
inline void PrintLimit(const char* what, double value, double limit, const char* unit)
{
    const double ratio = value / limit;
    std::printf("%-40s %9.1f %s   limit %9.1f %s   ratio %.3f (target <= 1.00)%s\n", what, value, unit, limit,
                unit, ratio, Verdict(ratio <= 1.0));
    std::fflush(stdout);
}

// A cost over the same work's base cost, against the extra allowed.
inline void PrintExtra(const char* what, const char* unit, double ours, double base, double target)
{
    const double extra = ours - base;
    std::printf("%-40s ours %9.1f %s   base %9.1f %s   extra %.1f %s (target <= %.0f %s)%s\n", what, ours,
                unit, base, unit, extra, unit, target, unit, Verdict(extra <= target));
    std::fflush(stdout);
}

} // namespace kis::bench
