#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

namespace kis::mail {

struct Attachment
{
    QString FileName;
    QByteArray Content;
};

// An e-mail with a plain-text body and file attachments. Addresses are "user@host" or
// "Name <user@host>".
struct Message
{
    QString From;
    QStringList To;
    QStringList Cc;
    QStringList Bcc; // envelope only, never written into the headers
    QStringList ReplyTo;
    QString ReadReceiptTo; // asks the recipient's program for a read receipt when set
    QString Subject;
    QString Body;
    int Priority = 3; // X-Priority: 1 highest, 3 normal (not written), 5 lowest
    std::vector<Attachment> Attachments;

    // Every recipient of the envelope: To, Cc and Bcc.
    QStringList Recipients() const;
};

// Addresses separated by commas or semicolons, trimmed, empty items left out.
QStringList SplitAddresses(const QString& text);
// The bare "user@host" of an address, without a display name and angle brackets.
QString BareAddress(const QString& address);
// The message as sent over SMTP: headers, a UTF-8 text part and base64 attachments, CR LF lines.
QByteArray ComposeMessage(const Message& message, const QDateTime& date = QDateTime::currentDateTime());

} // namespace kis::mail
