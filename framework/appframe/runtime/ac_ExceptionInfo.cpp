/*
 * Collects what is known about an exception into a TacExceptionInfo and formats it as a full
 * report or a one-line title. Framework exceptions carry their own stack, which supplies the
 * address and source details; for others only the list of loaded modules is added. EacException's
 * constructors reach FormatExceptionInfo through the log, so this code also runs on half-built
 * exceptions. Code called from here must not create an EacException itself, as its constructor
 * would enter the same path again.
 */
#include "ac_ExceptionInfo.h"

#include "ac_Exception.h"
#include "ac_FileVersion.h"
#include "ac_StackTrace.h"
#include "ac_SystemInfo.h"
#include "appframe/appframeStrings.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>

#include <boost/core/demangle.hpp>

#include <typeinfo>
#include <utility>

using namespace appframeStrings;

namespace {

const QString LineEnd = QStringLiteral("\r\n");

// The sender must not be null; GetExceptionInfo checks that. A plain QObject has no superclass, so
// its ParentClassName stays empty.
void FillSender(TacExceptionInfo& info, const QObject* sender)
{
    const QMetaObject* meta = sender->metaObject();
    if (const QMetaObject* parent = meta->superClass())
        info.ParentClassName = QLatin1String(parent->className());
    info.SenderClass = QLatin1String(meta->className());
    info.SenderName = sender->objectName();
}

void FillApplication(TacExceptionInfo& info)
{
    const TacAppInfo& app = AppInfo();
    info.AppName = app.ReportTitle();
    info.AppPath = app.ExeName();
    info.AppVer = GetFileVersionWithBuildNumber(app.ExeName());
}

void FillComputer(TacExceptionInfo& info)
{
    const TacWindowsInfo& computer = WindowsInfo();
    info.User = computer.UserName();
    info.Computer = computer.ComputerName();
    info.OperatingSystem = computer.VersionText();
}

void FillSource(TacExceptionInfo& info, const TacStackTrace& stack)
{
    // A wrapped foreign exception has an empty trace; with no raise frame the source fields stay
    // blank.
    if (const TacStackTrace::Frame* raise = stack.RaiseFrame()) {
        info.ModuleName = raise->Module;
        // Without debug information there is no source position: neither a file nor a line 0.
        if (!raise->SourceFile.isEmpty() && raise->SourceLine > 0) {
            info.SourceFile = raise->SourceFile;
            info.SourceLine = QString::number(raise->SourceLine);
        }
        // The function name is kept even when the file and line are unknown.
        info.SourceProc = raise->Function;
    }
    info.CallStack = stack.Text();
    info.ModuleList = LoadedModulesText();
}

} // namespace

// typeid on the reference gives the dynamic type, and demangling makes it readable: GCC's
// "12EacException" becomes "EacException", the form that EacException::ClassName compares with.
QString ExceptionClassName(const std::exception& exception)
{
    return QString::fromStdString(boost::core::demangle(typeid(exception).name()));
}

// A framework exception hands over its QString directly; the text of any other is taken to be
// UTF-8.
QString ExceptionMessage(const std::exception& exception)
{
    if (const auto* framework = dynamic_cast<const EacException*>(&exception))
        return framework->Message();
    return QString::fromUtf8(exception.what());
}

TacExceptionInfo GetExceptionInfo(const QObject* sender, const std::exception* exception)
{
    TacExceptionInfo info;
    if (!exception)
        return info;
    // The message and class come first, so a failure while asking about the application or
    // computer does not cost the report its main facts.
    try {
        const auto* framework = dynamic_cast<const EacException*>(exception);
        info.Exception = exception;
        info.Message = ExceptionMessage(*exception);
        if (framework && framework->StackTrace().RaiseFrame())
            info.Address = FormatAddress(framework->StackTrace().RaiseFrame()->Address);
        // ClassName is preferred to typeid because it also finds the derived class while the
        // exception is still being constructed.
        info.ClassName = framework ? framework->ClassName() : ExceptionClassName(*exception);
        if (sender)
            FillSender(info, sender);
        FillApplication(info);
        FillComputer(info);
        if (framework)
            FillSource(info, framework->StackTrace());
        else
            info.ModuleList = LoadedModulesText();
        info.Date = QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
    } catch (...) {
        // The fields filled so far stay.
    }
    return info;
}

QString FormatExceptionInfo(const QObject* sender, const std::exception* exception)
{
    const TacExceptionInfo info = GetExceptionInfo(sender, exception);
    // The order here is the order of the report. The entries point into info, so it has to outlive
    // the loop.
    const std::pair<const char*, const QString*> lines[] = {
        {EMessage, &info.Message},
        {ESenderClass, &info.SenderClass},
        {ESenderName, &info.SenderName},
        {EClassName, &info.ClassName},
        {EParentClassName, &info.ParentClassName},
        {EAddress, &info.Address},
        {EAppName, &info.AppName},
        {EAppPath, &info.AppPath},
        {EAppVer, &info.AppVer},
        {EDate, &info.Date},
        {EUser, &info.User},
        {EComputer, &info.Computer},
        {EOperatingSystem, &info.OperatingSystem},
        {EModuleName, &info.ModuleName},
        {ESourceFile, &info.SourceFile},
        {ESourceLine, &info.SourceLine},
        {ESourceProc, &info.SourceProc},
        {ESourceModule, &info.SourceModule},
    };
    QString text;
    for (const auto& [label, value] : lines)
        text += QString::fromUtf8(label) + QStringLiteral(": ") + *value + u' ' + LineEnd;
    return text + info.CallStack + LineEnd + info.ModuleList + LineEnd;
}

QString FormatExceptionTitle(const QObject* sender, const std::exception* exception)
{
    const TacExceptionInfo info = GetExceptionInfo(sender, exception);
    // All eight values go into one arg call, so a "%1" inside an application or user name is not
    // taken for a placeholder. A null exception gives the labels with empty values.
    return QStringLiteral("%1: %2;  %3: %4;  %5: %6;  %7: %8")
        .arg(QString::fromUtf8(EAppName), info.AppName, QString::fromUtf8(EAppVer), info.AppVer,
             QString::fromUtf8(EComputer), info.Computer, QString::fromUtf8(EUser), info.User);
}
