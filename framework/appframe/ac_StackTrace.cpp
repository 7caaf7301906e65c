/*
 * Captures the call stack where an exception is raised and turns it, like the list of loaded
 * modules, into report text. Capture drops the leading frames of its own machinery and of
 * exception constructors, remembering the constructed class, and resolves each remaining frame to
 * module, function and source position. Text formats the result later without touching the stack
 * again.
 */
#include "ac_StackTrace.h"

#include "ac_SystemInfo.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <boost/stacktrace.hpp>

#include <dlfcn.h>
#include <link.h>

namespace {

QString ModuleOf(const void* address)
{
    Dl_info info{};
    if (::dladdr(address, &info) == 0 || !info.dli_fname)
        return {};
    const QFileInfo module(QString::fromLocal8Bit(info.dli_fname));
    // The program itself is named as it was started.
    if (module.isRelative() && module.fileName() == QFileInfo(AppInfo().ExeName()).fileName())
        return AppInfo().ExeName();
    return module.absoluteFilePath();
}

// "EacException::EacException(QString const&)" matches and captures "EacException". The
// back-reference demands the same name on both sides of "::", so ordinary methods of such a class
// don't match.
const QRegularExpression& ExceptionConstructor()
{
    static const QRegularExpression pattern(QStringLiteral("^(?:[\\w:]+::)?(E\\w*)::\\1\\("));
    return pattern;
}

bool IsCaptureFrame(const QString& function)
{
    return function.startsWith(QLatin1String("boost::stacktrace")) ||
           function.startsWith(QLatin1String("TacStackTrace::"));
}

int CollectModule(dl_phdr_info* info, size_t, void* data)
{
    auto* lines = static_cast<QStringList*>(data);
    QString name = QString::fromLocal8Bit(info->dlpi_name ? info->dlpi_name : "");
    // The first unnamed entry is the program itself, so it gets the program's path; later unnamed
    // ones are left out. Returning 0 keeps the iteration going.
    if (name.isEmpty())
        name = lines->isEmpty() ? AppInfo().ExeName() : QString();
    if (!name.isEmpty())
        *lines << QStringLiteral("%1  %2").arg(FormatAddress(info->dlpi_addr), name);
    return 0;
}

} // namespace

// 0x1a2b becomes "0x0000000000001A2B". The prefix is added after toUpper, which keeps its "x"
// small.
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
        for (const boost::stacktrace::frame& frame : stack) {
            Frame item;
            item.Address = reinterpret_cast<quint64>(frame.address());
            item.Function = QString::fromStdString(frame.name());
            // Frames of the capture and of the exception's constructors are not where it was raised.
            if (!raiseFound) {
                if (IsCaptureFrame(item.Function))
                    continue;
                const QRegularExpressionMatch constructor = ExceptionConstructor().match(item.Function);
                if (constructor.hasMatch()) {
                    // Base constructors lie deeper in the call chain and come first, so each
                    // further match overwrites the name and the most derived class remains.
                    trace->m_constructedClass = constructor.captured(1);
                    continue;
                }
            }
            // Switches the filter off for good: a constructor further out is part of the real call
            // path and is kept.
            raiseFound = true;
            item.Module = ModuleOf(frame.address());
            item.SourceFile = QString::fromStdString(frame.source_file());
            item.SourceLine = static_cast<int>(frame.source_line());
            trace->m_frames.push_back(std::move(item));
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
