#pragma once

#include "MailMessage.h"

#include <QString>

#include <stdexcept>

namespace kis::mail {

class MailError : public std::runtime_error
{
public:
    explicit MailError(const QString& text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString& Text() const { return m_text; }

private:
    QString m_text;
};

struct SmtpServer
{
    QString Host;
    int Port = 25;
    bool Login = false; // authenticate with User and Password
    QString User;
    QString Password;
    int TimeoutSeconds = 60;
};

// Sends one message over SMTP. The connection switches to TLS whenever the server offers it;
// a server that offers none gets the message in the clear. Throws MailError.
void Send(const SmtpServer& server, const Message& message);

} // namespace kis::mail
