#pragma once

#include <QString>
#include <QStringList>

// A small SMTP sender for problem reports. A new mail takes its server, account and sender from
// the report settings (TacReportSettings); every mail asks for a read receipt to the sender.
class TacMail
{
public:
    TacMail();

    QStringList Attachments; // file names
    QString BlindCopy;
    QStringList Body;
    QString Copy;
    QString From;
    int Priority = 2; // 0 highest .. 2 normal .. 4 lowest
    QString ReadReceipt;
    QString Recipients; // separated by commas or semicolons
    QString ReplyTo;
    QString Subject;

    int AuthType = 0; // 0 none, 1 login
    QString Host;
    QString Password;
    int Port = 25;
    QString User;

    // True when the server took the mail; failures are shown in a message box.
    bool Send() const;
};

bool SendTextMail(const QString& body, const QString& recipients);
bool SendTextSubjMail(const QString& body, const QString& subject, const QString& recipients);
