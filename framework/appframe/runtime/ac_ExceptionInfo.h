#pragma once

#include <QString>

#include <exception>

class QObject;

// The facts of one problem report. Missing sources leave their fields empty.
struct TacExceptionInfo
{
    const std::exception* Exception = nullptr;
    QString ClassName;
    QString ParentClassName; // the base class of the sender's class
    QString Message;
    QString Address;
    QString AppName;
    QString AppPath;
    QString AppVer;
    QString Date;
    QString User;
    QString Computer;
    QString SenderClass;
    QString SenderName;
    QString ModuleName;
    QString SourceFile;
    QString SourceLine;
    QString SourceProc;
    QString SourceModule; // always empty
    QString CallStack;
    QString ModuleList;
    QString OperatingSystem;
};

// The class name of any exception, demangled ("EacException", "kis::fb::Error").
QString ExceptionClassName(const std::exception& exception);
// The text of any exception: a framework exception's message, else what().
QString ExceptionMessage(const std::exception& exception);

TacExceptionInfo GetExceptionInfo(const QObject* sender, const std::exception* exception);
// Eighteen lines "label: value " ended by CR LF, then the call stack and the module list, each
// ended by CR LF.
QString FormatExceptionInfo(const QObject* sender, const std::exception* exception);
// "AppName: ..;  AppVer: ..;  Computer: ..;  User: .."
QString FormatExceptionTitle(const QObject* sender, const std::exception* exception);
