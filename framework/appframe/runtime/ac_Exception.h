#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <exception>
#include <memory>

class QObject;
class TacStackTrace;

// Base of every exception the framework and the modules raise themselves. Creating one captures
// the call stack and writes the full problem report to the default log.
class EacException : public std::exception
{
public:
    // sendMail only marks the exception: its report is mailed when the user sends it from the
    // exception dialog, never without asking.
    explicit EacException(const QString& message, QObject* sender = nullptr, bool sendMail = false);
    EacException(const QString& message, int helpContext);
    ~EacException() override;

    // A framework exception standing for a foreign one (standard library, Qt, a data set). Where
    // that was raised is not known here, so its report names no source location.
    static std::unique_ptr<EacException> Wrapping(const std::exception* foreign, QObject* sender);

    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }
    int HelpContext() const { return m_helpContext; }
    // The exception's own class, also while its constructors run.
    QString ClassName() const;

    QObject* SenderObject() const { return m_sender; }
    void SetSenderObject(QObject* sender) { m_sender = sender; }
    bool SendMail() const { return m_sendMail; }
    // Where the exception was created; never null.
    const TacStackTrace& StackTrace() const { return *m_stack; }

    // "Nastala výjimka!: <message> (<report>)" on one time-stamped line of the default logger.
    void WriteMessageToLog() const;
    // The report to the support address, with the zipped log; True when the mail went out.
    bool SendMessageByMail() const;
    // A new issue at the issue tracker, with the zipped log; False when it could not be filed.
    bool PostProblemToMantisBugTracker() const;

private:
    struct UnknownSource
    {};
    EacException(UnknownSource, const QString& message, QObject* sender);

    QString m_message;
    QByteArray m_what;
    QPointer<QObject> m_sender;
    bool m_sendMail = false;
    int m_helpContext = 0;
    std::shared_ptr<const TacStackTrace> m_stack;
};
