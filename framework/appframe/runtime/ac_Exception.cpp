/*
 * Builds the framework's exceptions and logs each one from its constructor, so an exception is
 * logged on creation even if it is never thrown.
 */
#include "ac_Exception.h"

#include "ac_ExceptionInfo.h"
#include "ac_Logger.h"
#include "ac_StackTrace.h"
#include "appframe/appframeStrings.h"

EacException::EacException(const QString& message, QObject* sender, bool sendMail)
    : m_message(message), m_what(message.toUtf8()), m_sender(sender), m_sendMail(sendMail),
      m_stack(TacStackTrace::Capture())
{
    WriteMessageToLog();
}

EacException::EacException(const QString& message, int helpContext)
    : m_message(message), m_what(message.toUtf8()), m_helpContext(helpContext),
      m_stack(TacStackTrace::Capture())
{
    WriteMessageToLog();
}

// An empty trace is stored instead of a null pointer, because StackTrace dereferences it
// unchecked.
EacException::EacException(UnknownSource, const QString& message, QObject* sender)
    : m_message(message), m_what(message.toUtf8()), m_sender(sender),
      m_stack(std::make_shared<const TacStackTrace>())
{
    WriteMessageToLog();
}

EacException::~EacException() = default;

std::unique_ptr<EacException> EacException::Wrapping(const std::exception* foreign, QObject* sender)
{
    // The constructor is private, which rules out std::make_unique. A null foreign exception gives
    // an empty message.
    return std::unique_ptr<EacException>(
        new EacException(UnknownSource{}, foreign ? ExceptionMessage(*foreign) : QString(), sender));
}

// While EacException's constructor is logging, typeid still names the base, even if an
// EUserSettingsError is being built; the captured stack then supplies the derived name.
QString EacException::ClassName() const
{
    const QString name = ExceptionClassName(*this);
    // Inside the base constructor the object is only an EacException yet.
    if (name == QLatin1String("EacException") && !m_stack->ConstructedClass().isEmpty())
        return m_stack->ConstructedClass();
    return name;
}

void EacException::WriteMessageToLog() const
{
    try {
        TacLogger* logger = DefaultLogger();
        // Without a default logger nothing is written. Errors are swallowed below because one
        // escaping a constructor would replace the exception being raised.
        if (!logger)
            return;
        logger->Writeln(QStringLiteral("%1: %2 (%3)")
                            .arg(QString::fromUtf8(appframeStrings::SDoException), m_message,
                                 FormatExceptionInfo(m_sender, this)),
                        lfTimeStamp);
    } catch (...) {
    }
}
