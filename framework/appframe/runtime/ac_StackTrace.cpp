#include "ac_StackTrace.h"

#include "ac_SystemInfo.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <boost/core/demangle.hpp>
#include <boost/stacktrace.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include <dlfcn.h>
#include <link.h>

namespace {

QString ModuleOf(const void* address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    const QFileInfo module(QString::fromLocal8Bit(info.dli_fname));
    // The program is named as the report's AppPath names it, however it was started (a relative
    // path, a link to it).
    const QFileInfo program(AppInfo().ExeName());
    if ((module.isRelative() && module.fileName() == program.fileName()) ||
        (module.exists() && module.canonicalFilePath() == program.canonicalFilePath()))
        return AppInfo().ExeName();
    return module.absoluteFilePath();
}

// A constructor of an exception class, also one the class inherits from its base ("ENew::EBase(").
const QRegularExpression& ExceptionConstructor()
{
    static const QRegularExpression pattern(
        QStringLiteral("^(?:\\(anonymous namespace\\)::)?(?:[\\w:]+::)?(E\\w*)::(?:\\1|E\\w*)\\("));
    return pattern;
}

// An inlined constructor is named by its bare class name. Exception classes begin with E and the
// unit's prefix (EacException, ErpsAdminObjectError, ETelImportError), which no function name does.
const QRegularExpression& InlinedExceptionConstructor()
{
    static const QRegularExpression pattern(QStringLiteral("^(E(?:ac|fra|frm|rps)?[A-Z]\\w*)$"));
    return pattern;
}

bool IsCaptureFrame(const QString& function)
{
    return function.startsWith(QLatin1String("boost::stacktrace")) ||
           function.startsWith(QLatin1String("TacStackTrace::"));
}

struct ResolvedFrame
{
    quint64 Address = 0;
    QString Function;
    QString SourceFile;
    int SourceLine = 0;
    // The functions the compiler inlined at the address, innermost first: a derived exception's
    // constructor is most often one of them.
    QStringList Inlined;
};

int CollectInlined(void* data, uintptr_t, const char*, int, const char* function)
{
    if (function)
        static_cast<QStringList*>(data)->append(QString::fromStdString(boost::core::demangle(function)));
    return 0;
}

void IgnoreError(void*, const char*, int) {}

QStringList InlinedAt(const void* address)
{
    QStringList chain;
    ::backtrace_state* state =
        boost::stacktrace::detail::construct_state(boost::stacktrace::detail::program_location());
    // A return address: the call lies just before it.
    if (state && address)
        ::backtrace_pcinfo(state, reinterpret_cast<uintptr_t>(address) - 1, &CollectInlined, &IgnoreError,
                           &chain);
    if (!chain.isEmpty())
        chain.removeLast(); // the function holding them, which the frame names
    return chain;
}

std::vector<ResolvedFrame> ResolveHere(const boost::stacktrace::stacktrace& stack)
{
    std::vector<ResolvedFrame> frames;
    for (const boost::stacktrace::frame& frame : stack)
        frames.push_back({reinterpret_cast<quint64>(frame.address()), QString::fromStdString(frame.name()),
                          QString::fromStdString(frame.source_file()), static_cast<int>(frame.source_line()),
                          InlinedAt(frame.address())});
    return frames;
}

std::atomic<bool> resolverGone{false};

// Reads the debug information for every thread: libbacktrace keeps one state for each thread
// that reads it and never frees it, so a thread of its own keeps that to a single state.
class FrameResolver
{
public:
    static FrameResolver& Instance()
    {
        static FrameResolver resolver;
        return resolver;
    }

    ~FrameResolver()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
        resolverGone = true;
    }

    std::vector<ResolvedFrame> Resolve(const boost::stacktrace::stacktrace& stack)
    {
        std::packaged_task<std::vector<ResolvedFrame>()> task([&stack] { return ResolveHere(stack); });
        std::future<std::vector<ResolvedFrame>> result = task.get_future();
        {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return ResolveHere(stack);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_one();
        return result.get();
    }

private:
    FrameResolver() : m_thread([this] { Run(); }) {}

    void Run()
    {
        for (;;) {
            std::packaged_task<std::vector<ResolvedFrame>()> task;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
                if (m_tasks.empty())
                    return;
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            task();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<std::vector<ResolvedFrame>()>> m_tasks;
    bool m_stopping = false;
    std::thread m_thread;
};

std::vector<ResolvedFrame> Resolve(const boost::stacktrace::stacktrace& stack)
{
    if (resolverGone)
        return ResolveHere(stack);
    return FrameResolver::Instance().Resolve(stack);
}

int CollectModule(dl_phdr_info* info, size_t, void* data)
{
    auto* lines = static_cast<QStringList*>(data);
    QString name = QString::fromLocal8Bit(info->dlpi_name ? info->dlpi_name : "");
    if (name.isEmpty())
        name = lines->isEmpty() ? AppInfo().ExeName() : QString();
    if (!name.isEmpty())
        *lines << QStringLiteral("%1  %2").arg(FormatAddress(info->dlpi_addr), name);
    return 0;
}

} // namespace

QString FormatAddress(quint64 address)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(address, 16, 16, QLatin1Char('0')).toUpper();
}

std::shared_ptr<const TacStackTrace> TacStackTrace::Capture()
{
    auto trace = std::make_shared<TacStackTrace>();
    try {
        const boost::stacktrace::stacktrace stack;
        bool raiseFound = false;
        for (const ResolvedFrame& frame : Resolve(stack)) {
            // Frames of the capture and of the exception's constructors are not where it was raised.
            if (!raiseFound) {
                if (IsCaptureFrame(frame.Function))
                    continue;
                // Innermost first: the last one is the most derived.
                for (const QString& inlined : frame.Inlined)
                    if (const QRegularExpressionMatch constructor =
                            InlinedExceptionConstructor().match(inlined);
                        constructor.hasMatch())
                        trace->m_constructedClass = constructor.captured(1);
                const QRegularExpressionMatch constructor = ExceptionConstructor().match(frame.Function);
                if (constructor.hasMatch()) {
                    trace->m_constructedClass = constructor.captured(1);
                    continue;
                }
            }
            raiseFound = true;
            trace->m_frames.push_back({frame.Address, ModuleOf(reinterpret_cast<const void*>(frame.Address)),
                                       frame.Function, frame.SourceFile, frame.SourceLine});
        }
    } catch (...) {
        // Whatever was resolved stays; a report never fails for want of a stack.
    }
    return trace;
}

QString TacStackTrace::Text() const
{
    QStringList lines;
    for (const Frame& frame : m_frames) {
        QString line =
            QStringLiteral("%1  %2  %3")
                .arg(FormatAddress(frame.Address), QFileInfo(frame.Module).fileName(), frame.Function);
        if (!frame.SourceFile.isEmpty())
            line += QStringLiteral("  (%1:%2)").arg(frame.SourceFile).arg(frame.SourceLine);
        lines << line;
    }
    return lines.join(QStringLiteral("\r\n"));
}

QString LoadedModulesText()
{
    QStringList lines;
    ::dl_iterate_phdr(&CollectModule, &lines);
    return lines.join(QStringLiteral("\r\n"));
}
