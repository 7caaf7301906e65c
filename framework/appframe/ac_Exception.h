#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <exception>

class QObject;

// Base of every exception the framework and the modules raise themselves. Creating one writes
// its message to the default log.
class EacException : public std::exception
{
public:
    explicit EacException(const QString& message, QObject* sender = nullptr, bool sendMail = false);

    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

    QObject* SenderObject() const { return m_sender; }
    void SetSenderObject(QObject* sender) { m_sender = sender; }
    bool SendMail() const { return m_sendMail; }

    void WriteMessageToLog() const;

private:
    QString m_message;
    QByteArray m_what;
    QPointer<QObject> m_sender;
    bool m_sendMail = false;
};
