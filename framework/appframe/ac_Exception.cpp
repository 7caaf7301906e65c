/*
 * Keeps the message also as UTF-8 bytes, because what() returns a pointer into them, and logs it
 * on construction, even if the exception is never thrown.
 */
#include "ac_Exception.h"

#include "ac_Logger.h"
#include "appframeStrings.h"

EacException::EacException(const QString& message, QObject* sender, bool sendMail)
    : m_message(message), m_what(message.toUtf8()), m_sender(sender), m_sendMail(sendMail)
{
    WriteMessageToLog();
}

void EacException::WriteMessageToLog() const
{
    TacLogger* logger = DefaultLogger();
    if (!logger)
        return;
    logger->Writeln(QStringLiteral("%1: %2").arg(QString::fromUtf8(appframeStrings::SDoException), m_message),
                    lfTimeStamp);
}
